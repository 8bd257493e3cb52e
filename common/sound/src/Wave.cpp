// LuWave: sound effects. An effect keeps its file's bytes and decodes them for the mixer when it is
// created or first played with the device open; closing the mixer releases the decoded form.
#include "SoundDetail.h"

#include <set>
#include <string>
#include <utility>

#include <SDL.h>
#include <SDL_mixer.h>

#include "common/Files.h"
#include "sound/Sound.h"

namespace {

constexpr int kEffectChannels = 16;

// Application-wide effect settings.
bool g_enabled = true;
std::set<LuString> g_ignored;   // upper-case file names
void* g_window = nullptr;       // kept for the callers; SDL needs no owner window

LuString UpperFileName(std::string_view path)
{
    LuString name = COMMON::ExtractFileNameAndExt(path);
    return name.toupper();
}

// An effect's file and its decoded form. Every one alive is listed, so that closing the device can
// release what was decoded for it.
class EffectData {
public:
    EffectData(LuString path, std::string wav) : path_(std::move(path)), wav_(std::move(wav))
    {
        All().insert(this);
    }
    ~EffectData()
    {
        Release();
        All().erase(this);
    }
    EffectData(const EffectData&) = delete;
    EffectData& operator=(const EffectData&) = delete;

    static void ReleaseAll()
    {
        for (EffectData* data : All())
            data->Release();
    }

    const LuString& Path() const { return path_; }

    // The effect decoded for the running mixer (the caller woke it); null, with the reason reported,
    // when the mixer refuses the data.
    Mix_Chunk* Decoded()
    {
        if (mix_)
            return mix_;
        SDL_RWops* rw = SDL_RWFromConstMem(wav_.data(), int(wav_.size()));
        mix_ = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
        if (!mix_)
            SOUND::detail::ReportError(path_, Mix_GetError());
        return mix_;
    }

    void Release()
    {
        // Mix_FreeChunk halts the channels still playing it.
        if (mix_)
            Mix_FreeChunk(mix_);
        mix_ = nullptr;
    }

private:
    // Never destroyed: effects held by static objects may outlive this file's statics.
    static std::set<EffectData*>& All()
    {
        static auto* all = new std::set<EffectData*>;
        return *all;
    }

    LuString path_;
    std::string wav_;
    Mix_Chunk* mix_ = nullptr;
};

}  // namespace

struct LuWave::Chunk : EffectData {
    using EffectData::EffectData;
};

void SOUND::detail::ReleaseEffects()
{
    Mix_HaltChannel(-1);
    EffectData::ReleaseAll();
}

LuWave::LuWave() = default;
LuWave::~LuWave() = default;

int LuWave::Create(std::string_view path)
{
    LuString file = COMMON::ResolvePath(path);
    std::string wav;
    if (!COMMON::ReadFile(file, wav)) {
        SOUND::detail::ReportError(file, "cannot be read");
        return 0;
    }
    if (std::string reason = SOUND::detail::CheckWave(wav); !reason.empty()) {
        SOUND::detail::ReportError(file, reason);
        return 0;
    }
    if (wav.size() > size_t(SDL_MAX_SINT32)) {
        SOUND::detail::ReportError(file, "too large for a sound effect");
        return 0;
    }
    auto chunk = std::make_unique<Chunk>(std::move(file), std::move(wav));
    // With a device the mixer has the last word on the format; without one the RIFF check must do.
    if (SOUND::detail::WakeMixer() && !chunk->Decoded())
        return 0;
    chunk_ = std::move(chunk);
    name_ = UpperFileName(path);
    return 1;
}

int LuWave::Play(int, int, int)
{
    if (!chunk_)
        return 0;
    if (!g_enabled || g_ignored.count(name_) || !SOUND::detail::WakeMixer())
        return 1;
    Mix_Chunk* mix = chunk_->Decoded();
    if (!mix)
        return 0;
    if (Mix_AllocateChannels(-1) < kEffectChannels)
        Mix_AllocateChannels(kEffectChannels);
    if (Mix_PlayChannel(-1, mix, 0) >= 0)
        return 1;
    // Every channel is busy: the newest effect matters more than the oldest.
    const int oldest = Mix_GroupOldest(-1);
    if (oldest >= 0 && Mix_PlayChannel(oldest, mix, 0) >= 0)
        return 1;
    SOUND::detail::ReportError(chunk_->Path(), Mix_GetError());
    return 0;
}

bool LuWave::IsLoaded() const
{
    return chunk_ != nullptr;
}

void LuWave::Enable(bool on)
{
    g_enabled = on;
    if (!on && SOUND::MixerRunning())
        Mix_HaltChannel(-1);
}

bool LuWave::IsEnabled()
{
    return g_enabled;
}

void LuWave::RegisterWindow(void* window)
{
    g_window = window;
}

void LuWave::SetIgnoreList(const std::vector<LuString>& names)
{
    g_ignored.clear();
    for (const LuString& name : names)
        g_ignored.insert(UpperFileName(name));
}

void LuWave::Uninit()
{
    if (SOUND::MixerRunning()) {
        Mix_HaltChannel(-1);
        Mix_AllocateChannels(0);
    }
}
