// What the parts of the sound library share: the device state, failure reports and the RIFF and MIDI
// file checks. Not part of the library's interface.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace SOUND::detail {

// How long the game must be silent before Idle lets go of what sound holds: the mixer (and SDL's audio
// thread with it) once nothing at all plays, the synthesizer once no tune plays.
constexpr uint32_t kQuietBeforeReleaseMs = 2000;

// The quiet time of one thing on Idle's clock.
class QuietTime {
public:
    // Called on each Idle with whether the thing is busy now; true once no call has found it busy for
    // the quiet time, counted from the first call that found it quiet.
    bool Over(bool busy, uint32_t nowMs)
    {
        if (busy || !counting_) {
            counting_ = !busy;
            since_ = nowMs;
            return false;
        }
        return nowMs - since_ >= kQuietBeforeReleaseMs;
    }
    // Starts the quiet time anew at the next call.
    void Restart() { counting_ = false; }
    // Milliseconds until a quiet time being counted is over; 0 when none is counted or it is over.
    uint32_t Left(uint32_t nowMs) const
    {
        const uint32_t passed = nowMs - since_;
        return counting_ && passed < kQuietBeforeReleaseMs ? kQuietBeforeReleaseMs - passed : 0;
    }

private:
    bool counting_ = false;
    uint32_t since_ = 0;
};

// Records "<file>: <reason>" as the last error and hands it to the error handler.
void ReportError(std::string_view file, std::string_view reason);
// Hands a note about something the player does not notice (the music cache falling back to the
// synthesizer) to the error handler, without making it the last error.
void Trace(std::string_view text);

// Before anything is decoded or started: opens the mixer again when Idle closed it, and starts the
// quiet time anew. False when there is no device (any more): the library then stays silent.
bool WakeMixer();
// The General MIDI soundfont found when the device opened; null when there is none.
const char* SoundFont();
// Whether there is a tune: one playing or paused.
bool MusicBusy();
// Whether it plays through the mixer (a cache file may play on a device of its own).
bool MusicHoldsMixer();
// Called each time the mixer opens: the synthesizer renders into it.
void ConnectMusic();

// Called before the mixer goes away (CloseAudio, Idle): halt and free everything decoded for it. The
// file contents stay, so that the sounds can be decoded again once the mixer is back.
void ReleaseEffects();
void ReleaseMixerMusic();
// Called before the audio goes away (CloseAudio): halts and frees the tune, wherever it plays.
void ReleaseMusic();
// Called by Idle while the mixer runs: frees the synthesizer once no tune has played for the quiet time.
// Answers the milliseconds until it has that to do, 0 when nothing is waiting.
uint32_t IdleMusic(uint32_t nowMs);
// Hands the pages of what was just freed back to the system (see the definition).
void ReturnFreedMemory();

// Checks a RIFF WAVE file: the magic, the chunk list, a "fmt " chunk of at least 16 bytes and a
// "data" chunk, all inside the file. Empty when it is sound, else the reason.
std::string CheckWave(std::string_view file);
// UnwrapRmi with the reason of a refusal (empty on success).
std::string UnwrapRmi(std::string_view file, std::string& midi);
// Checks a Standard MIDI File's header and that the track chunks it announces lie inside the data.
// Empty when it is sound, else the reason.
std::string CheckSmf(std::string_view midi);

}  // namespace SOUND::detail
