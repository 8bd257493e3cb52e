// The FluidSynth synthesizer behind LuMidi, and the mixer hook through which SDL's audio thread has it
// render.
#include "MidiSynth.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <utility>

#include <SDL.h>
#include <SDL_mixer.h>
#include <fluidsynth.h>

#include "SoundDetail.h"

namespace {

// FluidSynth's own default gain is 0.2. SDL_mixer's decoder played a tune at full music volume with
// 1.2, the loudness the game's tunes were checked at; they keep it.
constexpr float kFullVolumeGain = 1.2f;
// The densest game tune sounds 79 voices at once, notes and release tails together. FluidSynth's
// default of 256 costs some 10 KiB a voice.
constexpr int kPolyphony = 128;

// The render hook reads `synth`, `player` and `paused` under the mutex; only this thread writes them.
struct SynthState {
    std::mutex mutex;
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    fluid_player_t* player = nullptr;   // the tune started last; null when stopped
    bool paused = false;
    int volume = 100;                   // 0..100
};
SynthState g_state;

float Gain(int volume)
{
    return kFullVolumeGain * float(volume) / 100.0f;
}

// SDL's audio thread, once for every mixer buffer. The buffer holds silence; the effects are mixed
// into it afterwards.
void Render(void*, Uint8* stream, int bytes)
{
    std::lock_guard lock(g_state.mutex);
    if (!g_state.player || g_state.paused)
        return;
    constexpr int kFrameBytes = 2 * int(sizeof(int16_t));
    fluid_synth_write_s16(g_state.synth, bytes / kFrameBytes, stream, 0, 2, stream, 1, 2);
}

// Makes the synthesizer for the running mixer unless there is one. Empty on success, else the reason.
std::string Load()
{
    if (g_state.synth)
        return {};
    const char* soundFont = SOUND::detail::SoundFont();
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    if (!soundFont || Mix_QuerySpec(&rate, &format, &channels) == 0)
        return "no soundfont or no mixer for the synthesizer";

    fluid_settings_t* settings = new_fluid_settings();
    if (!settings)
        return "FluidSynth has no memory for its settings";
    fluid_settings_setnum(settings, "synth.sample-rate", double(rate));
    fluid_settings_setint(settings, "synth.polyphony", kPolyphony);
    // An instrument's samples are read from the soundfont when a tune selects it, rather than all 6
    // MiB of them up front: a tune uses a handful of the 128 instruments.
    fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
    // Pinning them in memory would only keep the system from paging out a game left in the background.
    fluid_settings_setint(settings, "synth.lock-memory", 0);
    fluid_synth_t* synth = new_fluid_synth(settings);
    if (!synth || fluid_synth_sfload(synth, soundFont, 1) == FLUID_FAILED) {
        if (synth)
            delete_fluid_synth(synth);
        delete_fluid_settings(settings);
        return std::string("the soundfont ") + soundFont + " does not load";
    }
    fluid_synth_set_gain(synth, Gain(g_state.volume));

    std::lock_guard lock(g_state.mutex);
    g_state.settings = settings;
    g_state.synth = synth;
    return {};
}

// The caller holds the mutex.
void DropPlayer()
{
    if (g_state.player)
        delete_fluid_player(g_state.player);
    g_state.player = nullptr;
}

}  // namespace

namespace SOUND::detail::synth {

void Connect()
{
    Mix_HookMusic(Render, nullptr);
}

std::string Start(std::string_view midi, bool loop)
{
    if (std::string reason = Load(); !reason.empty())
        return reason;
    std::lock_guard lock(g_state.mutex);
    DropPlayer();
    // Whatever the last tune left sounding goes, and its instruments and controllers with it.
    fluid_synth_system_reset(g_state.synth);
    fluid_player_t* player = new_fluid_player(g_state.synth);
    if (!player)
        return "FluidSynth has no memory for a player";
    if (fluid_player_add_mem(player, midi.data(), midi.size()) != FLUID_OK) {
        delete_fluid_player(player);
        return "FluidSynth refuses the MIDI file";
    }
    fluid_player_set_loop(player, loop ? -1 : 1);
    fluid_player_play(player);
    g_state.player = player;
    return {};
}

void Stop()
{
    std::lock_guard lock(g_state.mutex);
    DropPlayer();
}

void Pause(bool paused)
{
    std::lock_guard lock(g_state.mutex);
    g_state.paused = paused;
}

void SetVolume(int percent)
{
    g_state.volume = percent;
    if (g_state.synth)
        fluid_synth_set_gain(g_state.synth, Gain(percent));
}

bool Busy()
{
    std::lock_guard lock(g_state.mutex);
    return g_state.player &&
           (g_state.paused || fluid_player_get_status(g_state.player) == FLUID_PLAYER_PLAYING);
}

bool Release()
{
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    {
        std::lock_guard lock(g_state.mutex);
        DropPlayer();
        settings = std::exchange(g_state.settings, nullptr);
        synth = std::exchange(g_state.synth, nullptr);
    }
    if (!synth)
        return false;
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    return true;
}

}  // namespace SOUND::detail::synth
