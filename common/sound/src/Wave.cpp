// LuWave: sound effects. An effect keeps its samples as its file has them and converts them to the
// mixer's format when first played; closing the mixer releases the converted form.
#include "SoundDetail.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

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

// Samples as SDL_LoadWAV_RW hands them out.
struct FreeWav {
    void operator()(Uint8* samples) const { SDL_FreeWAV(samples); }
};
using WavSamples = std::unique_ptr<Uint8, FreeWav>;

// An effect's samples and their form for the mixer. Every one alive is listed, so that closing the
// device can release what was converted for it.
class EffectData {
public:
    EffectData(LuString path, const SDL_AudioSpec& spec, WavSamples samples, Uint32 bytes)
        : path_(std::move(path)), spec_(spec), samples_(std::move(samples)), bytes_(bytes)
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

    // The effect in the running mixer's format (the caller woke it); null, with the reason reported,
    // when it cannot be converted.
    Mix_Chunk* Decoded()
    {
        if (mix_)
            return mix_;
        int rate = 0;
        Uint16 format = 0;
        int channels = 0;
        Mix_QuerySpec(&rate, &format, &channels);
        Uint8* data = samples_.get();
        Uint32 bytes = bytes_;
        if (rate != spec_.freq || format != spec_.format || channels != spec_.channels) {
            if (!Convert(rate, format, channels)) {
                SOUND::detail::ReportError(path_, SDL_GetError());
                return nullptr;
            }
            data = converted_.data();
            bytes = Uint32(converted_.size());
        }
        // The chunk only points at the samples: they stay ours, and Release frees them after it.
        mix_ = Mix_QuickLoad_RAW(data, bytes);
        if (!mix_) {
            SOUND::detail::ReportError(path_, Mix_GetError());
            std::vector<Uint8>().swap(converted_);
        }
        return mix_;
    }

    void Release()
    {
        // Mix_FreeChunk halts the channels still playing it.
        if (mix_)
            Mix_FreeChunk(mix_);
        mix_ = nullptr;
        std::vector<Uint8>().swap(converted_);
    }

private:
    // Never destroyed: effects held by static objects may outlive this file's statics.
    static std::set<EffectData*>& All()
    {
        static auto* all = new std::set<EffectData*>;
        return *all;
    }

    // Fills converted_ with the samples in the given format. Mix_LoadWAV_RW would convert in a buffer
    // made for the worst case of SDL's converter and keep all of it: 16 times the samples of a
    // 22 kHz mono effect on a 44.1 kHz stereo mixer, where 4 times are used.
    bool Convert(int rate, Uint16 format, int channels)
    {
        SDL_AudioStream* stream =
            SDL_NewAudioStream(spec_.format, spec_.channels, spec_.freq, format, Uint8(channels), rate);
        if (!stream)
            return false;
        bool ok = SDL_AudioStreamPut(stream, samples_.get(), int(bytes_)) == 0 &&
                  SDL_AudioStreamFlush(stream) == 0;
        if (ok) {
            const int size = SDL_AudioStreamAvailable(stream);
            converted_.resize(size_t(size));
            ok = SDL_AudioStreamGet(stream, converted_.data(), size) == size;
        }
        SDL_FreeAudioStream(stream);
        if (!ok)
            std::vector<Uint8>().swap(converted_);
        return ok;
    }

    LuString path_;
    SDL_AudioSpec spec_;
    WavSamples samples_;
    Uint32 bytes_;
    std::vector<Uint8> converted_;   // the samples in the mixer's format, unless they are in it already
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
    // SDL has the last word on the encoding, with or without a device.
    SDL_AudioSpec spec{};
    Uint8* samples = nullptr;
    Uint32 bytes = 0;
    SDL_RWops* rw = SDL_RWFromConstMem(wav.data(), int(wav.size()));
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &spec, &samples, &bytes)) {
        SOUND::detail::ReportError(file, SDL_GetError());
        return 0;
    }
    if (bytes == 0) {
        SDL_FreeWAV(samples);
        SOUND::detail::ReportError(file, "no samples");   // the mixer refuses to play it
        return 0;
    }
    chunk_ = std::make_unique<Chunk>(std::move(file), spec, WavSamples(samples), bytes);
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
