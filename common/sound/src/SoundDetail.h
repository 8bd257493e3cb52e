// What the parts of the sound library share: the device state, failure reports and the RIFF and MIDI
// file checks. Not part of the library's interface.
#pragma once

#include <string>
#include <string_view>

namespace SOUND::detail {

// Records "<file>: <reason>" as the last error and hands it to the error handler.
void ReportError(std::string_view file, std::string_view reason);

// Before anything is decoded or started: opens the mixer again when Idle closed it, and starts the
// quiet time anew. False when there is no device (any more): the library then stays silent.
bool WakeMixer();
// Whether a tune holds the mixer: one playing or paused.
bool MusicBusy();

// Called before the mixer goes away (CloseAudio, Idle): halt and free everything decoded for it. The
// file contents stay, so that the sounds can be decoded again once the mixer is back.
void ReleaseEffects();
void ReleaseMusic();

// Checks a RIFF WAVE file: the magic, the chunk list, a "fmt " chunk of at least 16 bytes and a
// "data" chunk, all inside the file. Empty when it is sound, else the reason.
std::string CheckWave(std::string_view file);
// UnwrapRmi with the reason of a refusal (empty on success).
std::string UnwrapRmi(std::string_view file, std::string& midi);
// Checks a Standard MIDI File's header and that the track chunks it announces lie inside the data.
// Empty when it is sound, else the reason.
std::string CheckSmf(std::string_view midi);

}  // namespace SOUND::detail
