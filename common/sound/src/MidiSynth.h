// The General MIDI synthesizer: one FluidSynth synthesizer rendering the tune being played into the
// mixer's music stream, in place of SDL_mixer's MIDI decoder. Not part of the library's interface.
//
// SDL_mixer makes a synthesizer with FluidSynth's default settings for every tune it decodes: 256
// voices and every sample of the soundfont in memory, some 14 MiB. This one is made when a tune starts
// with none there, with the settings the game's tunes need (see MidiSynth.cpp), and freed when the
// mixer closes or no tune has played for a while.
//
// A looping tune whose cache file is ready plays from that file instead (MusicCache.h), on an audio
// device of its own, and no synthesizer is held; one that changes over to its file while it plays
// streams it through the hook, so that it goes on without a gap.
//
// Everything here is called on the thread that plays the sounds; SDL's audio thread only renders. The
// synthesizer renders 16-bit stereo, the only format the mixer is opened with.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <fluidsynth.h>

#include "MusicCacheDetail.h"

namespace SOUND::detail::synth {

// The loudness of the synthesizer at full music volume.
constexpr float kFullVolumeGain = 1.2f;
// The densest game tune sounds 79 voices at once, notes and release tails together. FluidSynth's
// default of 256 costs some 10 KiB a voice.
constexpr int kPolyphony = 128;

// Samples are read when a tune selects their instrument, except for `WholeFont` (the music cache's
// renderer): FluidSynth's loading on demand is not safe while another synthesizer of the process loads
// on demand too, and a renderer running beside the game's player would crash in it.
enum class Samples { OnDemand, WholeFont };
// A synthesizer with the soundfont loaded and the settings the game's tunes are played with, rendering
// at `rate` frames a second; `settings` receives what delete_fluid_settings must free after it. Null
// with the reason when it cannot be made. The live tune and the cache's renderings both come from here,
// so that they sound the same.
fluid_synth_t* Make(int rate, const char* soundFont, float gain, fluid_settings_t*& settings, std::string& reason,
                    Samples samples = Samples::OnDemand);
// The running mixer's frames a second; 0 without a mixer.
int MixerRate();

// Renders into the mixer just opened (its music hook).
void Connect();
// Starts a Standard MIDI File from its beginning, once or looping for ever, in place of whatever
// played; makes the synthesizer first when there is none. While paused the tune waits for
// Pause(false). Empty on success, else the reason.
std::string Start(std::string_view midi, bool loop);
// Plays a cache file rendered at `rate` in place of whatever played, from its start, on its own device
// (through the mixer where there is none to be had); frees the synthesizer.
void StartStream(std::unique_ptr<cache::Stream> stream, int rate);
// SDL's name of the device cache files play on (the next one opened); empty for the default device.
// SDL's disk driver takes it as the file to write.
void SetStreamDevice(std::string name);
// Changes a tune the synthesizer plays over to its cache file, at the same place, and frees the
// synthesizer; false (the synthesizer plays on) when there is no such tune or the file cannot seek.
bool HandOver(std::unique_ptr<cache::Stream> stream);
// True while a cache file plays (or waits, paused).
bool Streaming();
// True once the playing cache file failed to decode; it plays silence until the tune starts again.
bool StreamFailed();
// Silences the tune at once and drops it; the synthesizer stays.
void Stop();
// A paused synthesizer renders nothing and its tune stands still. Holds for synthesizers made later.
void Pause(bool paused);
// 0..100: the loudness of what plays and of what will.
void SetVolume(int percent);
// A tune started and not over, or one paused.
bool Busy();
// Busy, and played through the mixer.
bool HoldsMixer();
// Frees the synthesizer and its tune, or the cache file playing (with its device), unless told to
// leave a file playing on its own device; true when anything was freed.
enum class Leave { Nothing, OwnDevice };
bool Release(Leave leave = Leave::Nothing);

}  // namespace SOUND::detail::synth
