// The audio device: opening and closing the mixer, closing it while the game is silent (Idle) and
// giving back the memory sound held, whether tunes can play, failure reports, and the application
// layer that holds the device for the game's lifetime.
#include "SoundDetail.h"

#include <malloc.h>

#include <cstdint>
#include <cstdio>
#include <utility>

#include <SDL.h>
#include <SDL_mixer.h>

#include "MusicCacheDetail.h"
#include "common/Files.h"
#include "sound/Sound.h"

namespace {

// Debian's General MIDI soundfonts, best first.
const char* const kSoundFonts[] = {
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
    "/usr/share/sounds/sf2/default-GM.sf2",
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",
};

constexpr int kFrequency = 44100;
constexpr int kChannels = 2;
// About 46 ms: SDL's audio thread wakes once a chunk, some 22 times a second while music plays, and
// a click is still heard with its button.
constexpr int kChunkFrames = 2048;

// SDL's audio thread wakes for every chunk even while the device is paused, so a silent game closes
// the mixer instead (after SOUND::detail::kQuietBeforeReleaseMs). Reopening delays the next sound by
// the device's start-up, so the quiet between two clicks should not close it.
struct DeviceState {
    bool tried = false;                  // OpenAudio ran since the last CloseAudio
    bool open = false;                   // there is a device, whether the mixer runs now or not
    const char* soundFont = nullptr;     // tunes can play
    bool mixerClosed = false;            // closed by Idle until the next sound
    SOUND::detail::QuietTime quiet;      // nothing playing
};
DeviceState g_device;

LuString g_lastError;
SOUND::ErrorHandler g_errorHandler;

const char* FindSoundFont()
{
    for (const char* path : kSoundFonts)
        if (COMMON::exists(path))
            return path;
    return nullptr;
}

bool OpenMixer()
{
    // Only the rate may differ from what is asked: the synthesizer renders 16-bit stereo straight into
    // the mixer's buffer, and SDL converts for a device that wants another format.
    if (Mix_OpenAudioDevice(kFrequency, AUDIO_S16SYS, kChannels, kChunkFrames, nullptr,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE) != 0)
        return false;
    SOUND::detail::ConnectMusic();
    return true;
}

// Nothing decoded for the mixer may outlive it; effects and the tune decode again when played.
void CloseMixer()
{
    SOUND::detail::ReleaseMixerMusic();
    SOUND::detail::ReleaseEffects();
    Mix_CloseAudio();
    SOUND::detail::ReturnFreedMemory();
}

// No device, or none any more: the library stays silent until CloseAudio and the next OpenAudio.
void LoseDevice(const char* what)
{
    std::fprintf(stderr, "sorvaly: %s (%s), playing silent\n", what, Mix_GetError());
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_device.open = false;
    g_device.soundFont = nullptr;
}

}  // namespace

namespace SOUND {

bool OpenAudio()
{
    if (g_device.tried)
        return g_device.open;
    g_device.tried = true;

    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "sorvaly: no audio (%s), playing silent\n", SDL_GetError());
        return false;
    }
    // No decoder of SDL_mixer's is initialised: effects are WAV files, which need none, and tunes play
    // through the library's own synthesizer.
    if (!OpenMixer()) {
        LoseDevice("no audio device");
        return false;
    }
    g_device.open = true;
    g_device.soundFont = FindSoundFont();
    if (!g_device.soundFont)
        std::fprintf(stderr, "sorvaly: no General MIDI soundfont found, music stays silent\n");
    // The effect channels are set up by their owner when first used.
    return true;
}

void CloseAudio()
{
    detail::cache::Shutdown();
    if (g_device.open) {
        detail::ReleaseMusic();
        if (!g_device.mixerClosed)
            CloseMixer();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    g_device = DeviceState{};
}

bool AudioOpen()
{
    return g_device.open;
}

bool MixerRunning()
{
    return g_device.open && !g_device.mixerClosed;
}

uint32_t Idle(uint32_t nowMs)
{
    if (!g_device.open)
        return 0;
    // A tune from the music cache may play on without the mixer.
    const uint32_t music = detail::IdleMusic(nowMs);
    if (g_device.mixerClosed)
        return music;
    if (!g_device.quiet.Over(Mix_Playing(-1) > 0 || detail::MusicHoldsMixer(), nowMs)) {
        const uint32_t device = g_device.quiet.Left(nowMs);
        return music == 0 || (device != 0 && device < music) ? device : music;
    }
    CloseMixer();
    g_device.mixerClosed = true;
    g_device.quiet.Restart();
    return 0;
}

bool SupportsMusic()
{
    return g_device.open && g_device.soundFont != nullptr;
}

const LuString& LastError()
{
    return g_lastError;
}

void SetErrorHandler(ErrorHandler handler)
{
    g_errorHandler = std::move(handler);
}

namespace detail {

bool WakeMixer()
{
    if (!g_device.open)
        return false;
    g_device.quiet.Restart();
    if (!g_device.mixerClosed)
        return true;
    if (!OpenMixer()) {
        LoseDevice("the audio device did not open again");
        return false;
    }
    g_device.mixerClosed = false;
    return true;
}

const char* SoundFont()
{
    return g_device.soundFont;
}

void ReturnFreedMemory()
{
    // The synthesizer's soundfont and the converted effects are thousands of blocks of all sizes.
    // Once they are freed, glibc keeps every page that lies below a block still in use (the game
    // allocates all the time): some 6 MiB after a tune. This gives them back to the system, in a
    // millisecond or so.
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

void ReportError(std::string_view file, std::string_view reason)
{
    g_lastError = LuString(file);
    g_lastError.append(": ").append(reason);
    Trace(g_lastError);
}

void Trace(std::string_view text)
{
    if (g_errorHandler)
        g_errorHandler(LuString(text));
    else
        std::fprintf(stderr, "sorvaly: %.*s\n", int(text.size()), text.data());
}

}  // namespace detail
}  // namespace SOUND

bool LuSoundEnabledApp::Init()
{
    SOUND::OpenAudio();
    return LuWinApp::Init();
}

void LuSoundEnabledApp::Uninit()
{
    LuMidi::StopAll();
    LuWave::Uninit();
    SOUND::CloseAudio();
    LuWinApp::Uninit();
}
