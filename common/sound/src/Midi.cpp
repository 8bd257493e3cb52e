// LuMidi: music. A tune keeps its Standard MIDI File; the one being played is rendered by the library's
// single synthesizer (MidiSynth), which holds the soundfont only while tunes play, or, once the music
// cache holds a looping tune, streamed from its cache file.
#include "SoundDetail.h"

#include <algorithm>
#include <string>

#include <SDL.h>

#include "MidiSynth.h"
#include "MusicCacheDetail.h"
#include "common/Files.h"
#include "sound/Sound.h"

namespace {

namespace synth = SOUND::detail::synth;
namespace cache = SOUND::detail::cache;

struct Tune {
    LuString path;
    std::string midi;
};

// Application-wide music settings and the tune the synthesizer has.
struct MusicState {
    bool enabled = true;
    int volume = 100;                    // 0..100, until the game applies its setting
    const Tune* current = nullptr;       // asked to play; only remembered while music is disabled
    bool loop = false;
    const Tune* started = nullptr;       // the synthesizer's tune: playing, paused or over
    std::string startedKey;              // its music cache key; empty when it is not cached
    SOUND::detail::QuietTime quiet;      // without a tune, for freeing the synthesizer
};
MusicState g_music;

// Starts the current tune from its beginning (while paused it waits for the resume); false (reported)
// when the synthesizer refuses it. Without a device (any more) it answers as if played.
bool StartCurrent()
{
    const Tune* music = g_music.current;
    if (!SOUND::detail::WakeMixer())
        return true;
    g_music.startedKey.clear();
    if (g_music.loop && SOUND::cache::Enabled()) {
        const int rate = synth::MixerRate();
        g_music.startedKey = SOUND::cache::Key(music->midi, SOUND::detail::SoundFont(), rate);
        if (auto stream = cache::Find(music->path, music->midi, g_music.startedKey, rate)) {
            synth::StartStream(std::move(stream), rate);
            g_music.started = music;
            g_music.quiet.Restart();
            return true;
        }
    }
    if (std::string reason = synth::Start(music->midi, g_music.loop); !reason.empty()) {
        SOUND::detail::ReportError(music->path, reason);
        g_music.current = nullptr;
        g_music.started = nullptr;
        return false;
    }
    g_music.started = music;
    g_music.quiet.Restart();
    return true;
}

void StopStarted()
{
    synth::Stop();
    g_music.started = nullptr;
}

// A tune goes away (its LuMidi is destroyed or loads another): nothing may refer to it any more.
void Forget(const Tune* music)
{
    if (!music)
        return;
    if (g_music.current == music)
        g_music.current = nullptr;
    if (g_music.started == music)
        StopStarted();
}

}  // namespace

struct LuMidi::Music : Tune {};

void SOUND::detail::ConnectMusic()
{
    synth::Connect();
}

void SOUND::detail::ReleaseMusic()
{
    synth::Release();
    g_music.started = nullptr;
    g_music.quiet.Restart();
}

void SOUND::detail::ReleaseMixerMusic()
{
    synth::Release(synth::Leave::OwnDevice);
    if (!synth::Streaming()) {
        g_music.started = nullptr;
        g_music.quiet.Restart();
    }
}

namespace {

// The tune the synthesizer plays changes over to its cache file as soon as the file is ready; a cache
// file that fails while it plays is thrown away and the tune starts again through the synthesizer.
void UseCache()
{
    const std::string ready = cache::Poll();
    const Tune* music = g_music.started;
    if (!music || g_music.current != music)
        return;
    if (synth::StreamFailed()) {
        cache::Discard(music->path);
        StartCurrent();
        return;
    }
    if (!ready.empty() && ready == g_music.startedKey && !synth::Streaming())
        if (auto stream = cache::Find(music->path, music->midi, ready, synth::MixerRate()))
            if (synth::HandOver(std::move(stream)))
                SOUND::detail::ReturnFreedMemory();   // the synthesizer's soundfont is gone
}

}  // namespace

uint32_t SOUND::detail::IdleMusic(uint32_t nowMs)
{
    UseCache();
    // A synthesizer left without a tune holds the soundfont's instruments for nothing; the next tune
    // makes one again in a few tens of milliseconds.
    if (g_music.quiet.Over(MusicBusy(), nowMs) && synth::Release()) {
        g_music.started = nullptr;
        ReturnFreedMemory();
    }
    return g_music.quiet.Left(nowMs);
}

bool SOUND::detail::MusicBusy()
{
    return synth::Busy();
}

bool SOUND::detail::MusicHoldsMixer()
{
    return synth::HoldsMixer();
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
    StopStarted();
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
    StopStarted();
    g_music.current = nullptr;
}

void LuMidi::PauseAll(bool paused)
{
    // A tune started while paused waits in the synthesizer; the mixer stays open for it.
    synth::Pause(paused);
}

void LuMidi::SetDefaultVolume(int volume)
{
    g_music.volume = std::clamp(volume, 0, 100);
    synth::SetVolume(g_music.volume);
}

int LuMidi::DefaultVolume()
{
    return g_music.volume;
}
