// LuMidi: music. A tune keeps its Standard MIDI File; only the tune being played is decoded, because
// every decoded tune holds a FluidSynth synthesizer with the whole soundfont loaded.
#include "SoundDetail.h"

#include <algorithm>
#include <string>

#include <SDL.h>
#include <SDL_mixer.h>

#include "common/Files.h"
#include "sound/Sound.h"

namespace {

struct Tune {
    LuString path;
    std::string midi;   // must outlive the Mix_Music decoded from it
};

// Application-wide music settings and the one tune the mixer plays.
struct MusicState {
    bool enabled = true;
    bool paused = false;
    int volume = 100;                    // 0..100, until the game applies its setting
    const Tune* current = nullptr;       // asked to play; only remembered while music is disabled
    bool loop = false;
    bool startOnResume = false;          // `current` was asked to play while paused
    Mix_Music* decoded = nullptr;        // the decoded form of `decodedFrom`
    const Tune* decodedFrom = nullptr;
};
MusicState g_music;

int MixerVolume(int volume)
{
    return (volume * MIX_MAX_VOLUME + 50) / 100;
}

void FreeDecoded()
{
    if (g_music.decoded) {
        Mix_HaltMusic();
        Mix_FreeMusic(g_music.decoded);
    }
    g_music.decoded = nullptr;
    g_music.decodedFrom = nullptr;
}

// Starts the current tune from its beginning; false (reported) when the mixer refuses it. Without a
// device (any more) it answers as if played.
bool StartCurrent()
{
    const Tune* music = g_music.current;
    if (!SOUND::detail::WakeMixer())
        return true;
    if (g_music.decodedFrom != music) {
        FreeDecoded();
        // freesrc = 1: the Mix_Music owns the RWops, the LuMidi owns the bytes behind it.
        SDL_RWops* rw = SDL_RWFromConstMem(music->midi.data(), int(music->midi.size()));
        g_music.decoded = rw ? Mix_LoadMUSType_RW(rw, MUS_MID, 1) : nullptr;
        if (!g_music.decoded) {
            SOUND::detail::ReportError(music->path, Mix_GetError());
            g_music.current = nullptr;
            return false;
        }
        g_music.decodedFrom = music;
    }
    // Started and paused at once, the tune could slip a mixer buffer through in between.
    g_music.startOnResume = g_music.paused;
    if (g_music.paused) {
        Mix_HaltMusic();
        return true;
    }
    if (Mix_PlayMusic(g_music.decoded, g_music.loop ? -1 : 0) != 0) {
        SOUND::detail::ReportError(music->path, Mix_GetError());
        g_music.current = nullptr;
        return false;
    }
    Mix_VolumeMusic(MixerVolume(g_music.volume));
    return true;
}

// A tune goes away (its LuMidi is destroyed or loads another): nothing may refer to it any more.
void Forget(const Tune* music)
{
    if (!music)
        return;
    if (g_music.current == music) {
        g_music.current = nullptr;
        g_music.startOnResume = false;
    }
    if (g_music.decodedFrom == music)
        FreeDecoded();
}

}  // namespace

struct LuMidi::Music : Tune {};

void SOUND::detail::ReleaseMusic()
{
    FreeDecoded();
}

bool SOUND::detail::MusicBusy()
{
    // While paused the decoded tune is kept, so that it resumes where it was.
    return g_music.decoded && (g_music.paused || Mix_PlayingMusic());
}

LuMidi::LuMidi() = default;

LuMidi::~LuMidi()
{
    Forget(music_.get());
}

bool LuMidi::Init()
{
    return SOUND::SupportsMusic();
}

int LuMidi::LoadSong(std::string_view path)
{
    auto music = std::make_unique<Music>();
    music->path = COMMON::ResolvePath(path);
    std::string file;
    if (!COMMON::ReadFile(music->path, file)) {
        SOUND::detail::ReportError(music->path, "cannot be read");
        return 0;
    }
    std::string reason = SOUND::detail::UnwrapRmi(file, music->midi);
    if (reason.empty())
        reason = SOUND::detail::CheckSmf(music->midi);
    if (reason.empty() && music->midi.size() > size_t(SDL_MAX_SINT32))
        reason = "too large for a tune";
    if (!reason.empty()) {
        SOUND::detail::ReportError(music->path, reason);
        return 0;
    }
    Forget(music_.get());
    music_ = std::move(music);
    return 1;
}

int LuMidi::Play(int loop, int, int, int)
{
    if (!music_)
        return 0;
    g_music.current = music_.get();
    g_music.loop = loop != 0;
    if (!g_music.enabled || !SOUND::SupportsMusic())
        return 1;
    return StartCurrent() ? 1 : 0;
}

bool LuMidi::IsLoaded() const
{
    return music_ != nullptr;
}

void LuMidi::Enable()
{
    const bool wasEnabled = g_music.enabled;
    g_music.enabled = true;
    if (!wasEnabled && g_music.current && SOUND::SupportsMusic())
        StartCurrent();
}

void LuMidi::Disable()
{
    g_music.enabled = false;
    g_music.startOnResume = false;
    if (SOUND::MixerRunning())
        Mix_HaltMusic();
    // A looping tune comes back with Enable; a tune played once is over.
    if (!g_music.loop)
        g_music.current = nullptr;
}

bool LuMidi::IsEnabled()
{
    return g_music.enabled;
}

void LuMidi::StopAll()
{
    if (SOUND::MixerRunning())
        Mix_HaltMusic();
    g_music.current = nullptr;
    g_music.startOnResume = false;
}

void LuMidi::PauseAll(bool paused)
{
    g_music.paused = paused;
    if (!paused && g_music.startOnResume && g_music.current && g_music.enabled && SOUND::SupportsMusic()) {
        StartCurrent();
        return;
    }
    // While Idle has the mixer closed there is no tune to pause or resume.
    if (!SOUND::MixerRunning())
        return;
    if (paused)
        Mix_PauseMusic();
    else
        Mix_ResumeMusic();
}

void LuMidi::SetDefaultVolume(int volume)
{
    g_music.volume = std::clamp(volume, 0, 100);
    if (SOUND::MixerRunning())
        Mix_VolumeMusic(MixerVolume(g_music.volume));
}

int LuMidi::DefaultVolume()
{
    return g_music.volume;
}
