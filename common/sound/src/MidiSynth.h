// The General MIDI synthesizer: one FluidSynth synthesizer rendering the tune being played into the
// mixer's music stream, in place of SDL_mixer's MIDI decoder. Not part of the library's interface.
//
// SDL_mixer makes a synthesizer with FluidSynth's default settings for every tune it decodes: 256
// voices and every sample of the soundfont in memory, some 14 MiB. This one is made when a tune starts
// with none there, with the settings the game's tunes need (see MidiSynth.cpp), and freed when the
// mixer closes or no tune has played for a while.
//
// Everything here is called on the thread that plays the sounds; SDL's audio thread only renders. The
// synthesizer renders 16-bit stereo, the only format the mixer is opened with.
#pragma once

#include <string>
#include <string_view>

namespace SOUND::detail::synth {

// Renders into the mixer just opened (its music hook).
void Connect();
// Starts a Standard MIDI File from its beginning, once or looping for ever, in place of whatever
// played; makes the synthesizer first when there is none. While paused the tune waits for
// Pause(false). Empty on success, else the reason.
std::string Start(std::string_view midi, bool loop);
// Silences the tune at once and drops it; the synthesizer stays.
void Stop();
// A paused synthesizer renders nothing and its tune stands still. Holds for synthesizers made later.
void Pause(bool paused);
// 0..100: the loudness of what plays and of what will.
void SetVolume(int percent);
// A tune started and not over, or one paused.
bool Busy();
// Frees the synthesizer and its tune; true when there was one.
bool Release();

}  // namespace SOUND::detail::synth
