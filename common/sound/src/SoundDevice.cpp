// The audio device: opening and closing the mixer, closing it while the game is silent (Idle), whether
// tunes can play, failure reports, and the application layer that holds the device for the game's
// lifetime.
#include "SoundDetail.h"

#include <cstdint>
#include <cstdio>
#include <utility>

#include <SDL.h>
#include <SDL_mixer.h>

#include "common/Files.h"
#include "sound/Sound.h"

namespace {

// Debian's General MIDI soundfonts, best first. SDL_mixer ignores SDL_SOUNDFONTS once a path is set
// in code, and without one FluidSynth loads tunes that play nothing.
const char* const kSoundFonts[] = {
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
    "/usr/share/sounds/sf2/default-GM.sf2",
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",
};

constexpr int kFrequency = 44100;
constexpr int kChannels = 2;
constexpr int kChunkFrames = 1024;   // about 23 ms: short enough for button clicks

// SDL's audio thread wakes for every chunk even while the device is paused, so a silent game closes
// the mixer instead. Reopening delays the next sound by the device's start-up, so the quiet between
// two clicks should not close it.
constexpr uint32_t kQuietBeforeCloseMs = 2000;

struct DeviceState {
    bool tried = false;         // OpenAudio ran since the last CloseAudio
    bool open = false;          // there is a device, whether the mixer runs now or not
    bool musicReady = false;
    bool mixerClosed = false;   // closed by Idle until the next sound
    bool quiet = false;         // Idle found nothing playing, since quietSince
    uint32_t quietSince = 0;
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
    return Mix_OpenAudio(kFrequency, AUDIO_S16SYS, kChannels, kChunkFrames) == 0;
}

// No device, or none any more: the library stays silent until CloseAudio and the next OpenAudio.
void LoseDevice(const char* what)
{
    std::fprintf(stderr, "sorvaly: %s (%s), playing silent\n", what, Mix_GetError());
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_device.open = false;
    g_device.musicReady = false;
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
    // MID support loads FluidSynth; a failure here only means that tunes will not play.
    Mix_Init(MIX_INIT_MID);
    const char* soundFont = FindSoundFont();
    if (soundFont)
        Mix_SetSoundFonts(soundFont);
    if (!OpenMixer()) {
        LoseDevice("no audio device");
        return false;
    }
    g_device.open = true;
    g_device.musicReady = soundFont != nullptr && Mix_HasMusicDecoder("MIDI");
    if (!g_device.musicReady)
        std::fprintf(stderr, "sorvaly: %s, music stays silent\n",
                     soundFont ? "SDL_mixer has no MIDI decoder" : "no General MIDI soundfont found");
    // The effect channels are set up by their owner when first used.
    LuMidi::SetDefaultVolume(LuMidi::DefaultVolume());
    return true;
}

void CloseAudio()
{
    if (g_device.open) {
        if (!g_device.mixerClosed) {
            detail::ReleaseMusic();
            detail::ReleaseEffects();
            Mix_CloseAudio();
        }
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

void Idle(uint32_t nowMs)
{
    if (!MixerRunning())
        return;
    if (Mix_Playing(-1) > 0 || detail::MusicBusy()) {
        g_device.quiet = false;
        return;
    }
    if (!g_device.quiet) {
        g_device.quiet = true;
        g_device.quietSince = nowMs;
        return;
    }
    if (nowMs - g_device.quietSince < kQuietBeforeCloseMs)
        return;
    // Nothing decoded for the mixer may outlive it; effects and the tune decode again when played.
    detail::ReleaseMusic();
    detail::ReleaseEffects();
    Mix_CloseAudio();
    g_device.mixerClosed = true;
    g_device.quiet = false;
}

bool SupportsMusic()
{
    return g_device.open && g_device.musicReady;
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
    g_device.quiet = false;
    if (!g_device.mixerClosed)
        return true;
    if (!OpenMixer()) {
        LoseDevice("the audio device did not open again");
        return false;
    }
    g_device.mixerClosed = false;
    LuMidi::SetDefaultVolume(LuMidi::DefaultVolume());
    return true;
}

void ReportError(std::string_view file, std::string_view reason)
{
    g_lastError = LuString(file);
    g_lastError.append(": ").append(reason);
    if (g_errorHandler)
        g_errorHandler(g_lastError);
    else
        std::fprintf(stderr, "sorvaly: %s\n", g_lastError.c_str());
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
