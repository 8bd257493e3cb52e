// The FluidSynth synthesizer behind LuMidi, the mixer hook through which SDL's audio thread has it
// render, and the audio device of its own on which a cache file plays.
#include "MidiSynth.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include <SDL.h>
#include <SDL_mixer.h>
#include <fluidsynth.h>

#include "SoundDetail.h"

namespace {

namespace synth = SOUND::detail::synth;
using Stream = SOUND::detail::cache::Stream;

// A cache file started from its beginning plays on an audio device of its own, with buffers four times
// the mixer's (about 186 ms): SDL's audio thread then wakes some 5 times a second for the tune instead
// of 22, and the mixer, whose short buffers keep a click with its button, closes while no effect
// sounds. A tune takes that much longer to start, pause or change loudness, which music can.
constexpr int kStreamFrames = 8192;
// Everything renders 16-bit stereo.
constexpr int kFrameBytes = 2 * int(sizeof(int16_t));

// The render hook reads everything below the mutex under it; only this thread writes it.
struct SynthState {
    std::mutex mutex;
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    fluid_player_t* player = nullptr;   // the tune started last; null when stopped
    int64_t liveFrames = 0;             // rendered by the synthesizer since the player started
    std::unique_ptr<Stream> stream;     // the cache file playing, or null
    bool streamFailed = false;
    SDL_AudioDeviceID streamDevice = 0; // the stream's own device; 0 when it plays through the mixer
    int streamRate = 0;                 // what that device was opened for
    bool paused = false;
    int volume = 100;                   // 0..100
};
SynthState g_state;
std::string g_streamDeviceName;         // SDL's name of the device cache files play on; empty: the default

float Gain(int volume)
{
    return synth::kFullVolumeGain * float(volume) / 100.0f;
}

// A cache file holds the tune at full volume; the synthesizer's gain scales it the same way.
void ApplyVolume(int16_t* samples, int count, int volume)
{
    if (volume >= 100)
        return;
    for (int i = 0; i < count; ++i)
        samples[i] = int16_t(int(samples[i]) * volume / 100);
}

// Fills `bytes` of `buffer` from the cache file playing; silence once it failed. The caller holds the
// mutex.
void PlayStream(Uint8* buffer, int bytes)
{
    const int frames = bytes / kFrameBytes;
    auto* samples = reinterpret_cast<int16_t*>(buffer);
    if (g_state.streamFailed || !g_state.stream->Read(samples, frames)) {
        g_state.streamFailed = true;
        std::memset(buffer, 0, size_t(bytes));
        return;
    }
    ApplyVolume(samples, frames * 2, g_state.volume);
}

// SDL's audio thread, once for every mixer buffer. The buffer holds silence; the effects are mixed
// into it afterwards.
void Render(void*, Uint8* buffer, int bytes)
{
    std::lock_guard lock(g_state.mutex);
    if (g_state.paused)
        return;
    if (g_state.stream) {
        if (!g_state.streamDevice)
            PlayStream(buffer, bytes);
        return;
    }
    if (!g_state.player)
        return;
    const int frames = bytes / kFrameBytes;
    fluid_synth_write_s16(g_state.synth, frames, buffer, 0, 2, buffer, 1, 2);
    g_state.liveFrames += frames;
}

// The audio thread of the stream's own device, once for every buffer, which it hands over unfilled.
void RenderStream(void*, Uint8* buffer, int bytes)
{
    std::lock_guard lock(g_state.mutex);
    if (g_state.paused || !g_state.stream)
        std::memset(buffer, 0, size_t(bytes));
    else
        PlayStream(buffer, bytes);
}

// A device for a cache file at `rate` frames a second, not yet running; 0 when there is none to be had,
// and the file then plays through the mixer. SDL's disk driver writes every device it opens to the one
// file it is told, unless a device is named, so there it plays through the mixer as well.
SDL_AudioDeviceID OpenStreamDevice(int rate)
{
    const char* driver = SDL_GetCurrentAudioDriver();
    if (g_streamDeviceName.empty() && driver && std::strcmp(driver, "disk") == 0)
        return 0;
    SDL_AudioSpec wanted{};
    wanted.freq = rate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = kStreamFrames;
    wanted.callback = RenderStream;
    SDL_AudioSpec obtained{};
    // SDL converts for a device that wants another rate or format: the file holds what it holds.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(
        g_streamDeviceName.empty() ? nullptr : g_streamDeviceName.c_str(), 0, &wanted, &obtained, 0);
    // Some drivers have one device only (SDL's dummy driver): said once.
    static bool told = false;
    if (device == 0 && !std::exchange(told, true))
        SOUND::detail::Trace(std::string("tunes play through the mixer: no audio device of their own (") +
                             SDL_GetError() + ")");
    return device;
}

// What a tune played from a cache file leaves when it goes: the file and its device. The device closes
// before the file goes, and outside the mutex: closing waits for its audio thread, which may be waiting
// for the mutex.
struct DetachedStream {
    std::unique_ptr<Stream> stream;
    SDL_AudioDeviceID device = 0;
    int rate = 0;

    DetachedStream() = default;
    DetachedStream(DetachedStream&&) = default;
    DetachedStream& operator=(DetachedStream&& other) noexcept
    {
        Close();
        stream = std::move(other.stream);
        device = std::exchange(other.device, 0);
        rate = other.rate;
        return *this;
    }
    ~DetachedStream() { Close(); }
    explicit operator bool() const { return stream != nullptr; }

private:
    void Close()
    {
        if (device)
            SDL_CloseAudioDevice(std::exchange(device, 0));
        stream.reset();
    }
};

// Takes the cache file playing, and its device, off the state. The caller holds the mutex.
DetachedStream DetachStream()
{
    DetachedStream detached;
    detached.stream = std::move(g_state.stream);
    detached.device = std::exchange(g_state.streamDevice, 0);
    detached.rate = std::exchange(g_state.streamRate, 0);
    return detached;
}

// Makes the synthesizer for the running mixer unless there is one. Empty on success, else the reason.
std::string Load()
{
    if (g_state.synth)
        return {};
    const char* soundFont = SOUND::detail::SoundFont();
    const int rate = synth::MixerRate();
    if (!soundFont || rate == 0)
        return "no soundfont or no mixer for the synthesizer";
    std::string reason;
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* made = synth::Make(rate, soundFont, Gain(g_state.volume), settings, reason);
    if (!made)
        return reason;
    std::lock_guard lock(g_state.mutex);
    g_state.settings = settings;
    g_state.synth = made;
    return {};
}

// The caller holds the mutex.
void DropPlayer()
{
    if (g_state.player)
        delete_fluid_player(g_state.player);
    g_state.player = nullptr;
}

// Frees the synthesizer; true when there was one. The player must be gone.
bool FreeSynth()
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

}  // namespace

namespace SOUND::detail::synth {

fluid_synth_t* Make(int rate, const char* soundFont, float gain, fluid_settings_t*& settings, std::string& reason,
                    Samples samples)
{
    settings = new_fluid_settings();
    if (!settings) {
        reason = "FluidSynth has no memory for its settings";
        return nullptr;
    }
    fluid_settings_setnum(settings, "synth.sample-rate", double(rate));
    fluid_settings_setint(settings, "synth.polyphony", synth::kPolyphony);
    // The player reads an instrument's samples from the soundfont when a tune selects it, rather than
    // all 6 MiB of them up front: a tune uses a handful of the 128 instruments.
    fluid_settings_setint(settings, "synth.dynamic-sample-loading", samples == Samples::OnDemand ? 1 : 0);
    // Pinning them in memory would only keep the system from paging out a game left in the background.
    fluid_settings_setint(settings, "synth.lock-memory", 0);
    // FluidSynth builds the tables all its synthesizers share in the first new_fluid_synth of the
    // process, and one made meanwhile on another thread (the music cache's renderer beside the game's
    // player) goes ahead with them half built: that rendering came out wrong now and then. So
    // synthesizers are made one at a time.
    static std::mutex making;
    fluid_synth_t* made = nullptr;
    {
        std::lock_guard lock(making);
        made = new_fluid_synth(settings);
    }
    if (!made || fluid_synth_sfload(made, soundFont, 1) == FLUID_FAILED) {
        if (made)
            delete_fluid_synth(made);
        delete_fluid_settings(settings);
        settings = nullptr;
        reason = std::string("the soundfont ") + soundFont + " does not load";
        return nullptr;
    }
    // FluidSynth's own default gain is 0.2. SDL_mixer's decoder played a tune at full music volume
    // with 1.2, the loudness the game's tunes were checked at; they keep it.
    fluid_synth_set_gain(made, gain);
    return made;
}

int MixerRate()
{
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    return Mix_QuerySpec(&rate, &format, &channels) == 0 ? 0 : rate;
}

void Connect()
{
    Mix_HookMusic(Render, nullptr);
}

std::string Start(std::string_view midi, bool loop)
{
    if (std::string reason = Load(); !reason.empty())
        return reason;
    DetachedStream stream;   // closed outside the lock
    std::lock_guard lock(g_state.mutex);
    stream = DetachStream();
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
    g_state.liveFrames = 0;
    return {};
}

void StartStream(std::unique_ptr<cache::Stream> stream, int rate)
{
    DetachedStream old;   // closed outside the lock
    {
        std::lock_guard lock(g_state.mutex);
        DropPlayer();
        old = DetachStream();
    }
    // The device of the tune before plays this one as well, unless the rate changed; a new one is
    // opened without the lock, and its audio thread starts once it is unpaused.
    const SDL_AudioDeviceID device =
        old.device && old.rate == rate ? std::exchange(old.device, 0) : OpenStreamDevice(rate);
    {
        std::lock_guard lock(g_state.mutex);
        g_state.stream = std::move(stream);
        g_state.streamFailed = false;
        g_state.streamDevice = device;
        g_state.streamRate = device ? rate : 0;
    }
    if (device)
        SDL_PauseAudioDevice(device, 0);
    if (FreeSynth())
        ReturnFreedMemory();
}

bool HandOver(std::unique_ptr<cache::Stream> stream)
{
    {
        std::lock_guard lock(g_state.mutex);
        if (!g_state.player || g_state.stream || stream->Frames() <= 0)
            return false;
        // The hook waits for the lock, so the file takes over exactly where the synthesizer stopped.
        if (!stream->Seek(stream->PlaceOf(g_state.liveFrames)))
            return false;
        DropPlayer();
        g_state.stream = std::move(stream);
        g_state.streamFailed = false;
    }
    FreeSynth();
    return true;
}

bool Streaming()
{
    std::lock_guard lock(g_state.mutex);
    return g_state.stream != nullptr;
}

bool StreamFailed()
{
    std::lock_guard lock(g_state.mutex);
    return g_state.stream && g_state.streamFailed;
}

void Stop()
{
    DetachedStream stream;   // closed outside the lock
    std::lock_guard lock(g_state.mutex);
    DropPlayer();
    stream = DetachStream();
}

void Pause(bool paused)
{
    std::lock_guard lock(g_state.mutex);
    g_state.paused = paused;
}

void SetVolume(int percent)
{
    std::lock_guard lock(g_state.mutex);
    g_state.volume = percent;
    if (g_state.synth)
        fluid_synth_set_gain(g_state.synth, Gain(percent));
}

bool Busy()
{
    std::lock_guard lock(g_state.mutex);
    if (g_state.stream)
        return true;
    return g_state.player &&
           (g_state.paused || fluid_player_get_status(g_state.player) == FLUID_PLAYER_PLAYING);
}

bool HoldsMixer()
{
    {
        std::lock_guard lock(g_state.mutex);
        if (g_state.streamDevice)
            return false;
    }
    return Busy();
}

bool Release(Leave leave)
{
    DetachedStream stream;   // closed outside the lock
    {
        std::lock_guard lock(g_state.mutex);
        if (leave == Leave::Nothing || !g_state.streamDevice)
            stream = DetachStream();
    }
    const bool synthFreed = FreeSynth();
    return synthFreed || stream;
}

void SetStreamDevice(std::string name)
{
    g_streamDeviceName = std::move(name);
}

}  // namespace SOUND::detail::synth
