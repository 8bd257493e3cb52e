// The music cache: the key of a rendering, the FLAC files (rendering, checking, streaming) and the
// background job that makes them.
//
// A cache file is a FLAC stream of 16-bit stereo at the mixer's rate whose Vorbis comment carries
// "SORVALY_KEY=<key>" and "SORVALY_LOOP=<frame>"; its STREAMINFO announces the frame count and the MD5
// checksum of the audio. It holds the first two passes of the tune as the looping synthesizer plays
// them: the first starts from silence, the second with the last notes of the first still sounding, as
// every later pass does. Playing goes on from the loop frame, the start of the second pass.
#include "MusicCacheDetail.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <FLAC/metadata.h>
#include <FLAC/stream_decoder.h>
#include <FLAC/stream_encoder.h>
#include <fluidsynth.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "MidiSynth.h"
#include "SoundDetail.h"
#include "common/Files.h"

namespace {

namespace cache = SOUND::detail::cache;
namespace synth = SOUND::detail::synth;

constexpr const char* kKeyField = "SORVALY_KEY";
constexpr const char* kLoopField = "SORVALY_LOOP";
// Raised when a change to rendering or to the file layout makes every older file stale.
constexpr int kFormatVersion = 3;
// No game tune comes near; a MIDI file that never ends is not rendered for ever.
constexpr int64_t kLongestTuneSeconds = 15 * 60;
// The synthesizer's own block: the player looks at the tune once a block, so rendering block by block
// ends the pass exactly where the looping synthesizer starts the next.
constexpr int kBlockFrames = 64;

std::atomic<bool> g_enabled{true};

uint64_t Fnv1a(std::string_view bytes)
{
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

std::string Hex(uint64_t value)
{
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

using COMMON::FileIdentity;

}  // namespace

// ---- Decoding --------------------------------------------------------------------------------------

struct SOUND::detail::cache::Stream::Decoder {
    FLAC__StreamDecoder* flac = nullptr;
    bool keepSamples = true;            // a check only counts them
    // From the header.
    bool haveInfo = false;
    unsigned rate = 0;
    unsigned channels = 0;
    unsigned bits = 0;
    uint64_t total = 0;
    bool haveChecksum = false;
    std::string key;
    int64_t loopStart = -1;
    // Decoding.
    bool failed = false;                // the decoder reported an error
    uint64_t decoded = 0;               // frames decoded since the start or the last seek
    std::vector<int16_t> pending;       // decoded, interleaved, not read yet (from `offset` on)
    size_t offset = 0;
    int64_t position = 0;               // the frame Read hands out next

    ~Decoder()
    {
        if (flac) {
            FLAC__stream_decoder_finish(flac);
            FLAC__stream_decoder_delete(flac);
        }
    }
};

namespace {

using Decoder = cache::Stream::Decoder;

FLAC__StreamDecoderWriteStatus OnWrite(const FLAC__StreamDecoder*, const FLAC__Frame* frame,
                                       const FLAC__int32* const buffer[], void* data)
{
    auto* d = static_cast<Decoder*>(data);
    const unsigned frames = frame->header.blocksize;
    if (frame->header.channels != 2 || frame->header.bits_per_sample != 16)
        return FLAC__STREAM_DECODER_WRITE_STATUS_ABORT;
    d->decoded += frames;
    if (d->keepSamples) {
        if (d->offset == d->pending.size()) {
            d->pending.clear();
            d->offset = 0;
        }
        // Sized once and filled by index: this loop runs for every frame of a tune streamed.
        const size_t at = d->pending.size();
        d->pending.resize(at + 2 * size_t(frames));
        int16_t* out = d->pending.data() + at;
        const FLAC__int32* left = buffer[0];
        const FLAC__int32* right = buffer[1];
        for (unsigned i = 0; i < frames; ++i) {
            out[2 * i] = int16_t(left[i]);
            out[2 * i + 1] = int16_t(right[i]);
        }
    }
    return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
}

void OnMetadata(const FLAC__StreamDecoder*, const FLAC__StreamMetadata* metadata, void* data)
{
    auto* d = static_cast<Decoder*>(data);
    if (metadata->type == FLAC__METADATA_TYPE_STREAMINFO) {
        const auto& info = metadata->data.stream_info;
        d->haveInfo = true;
        d->rate = info.sample_rate;
        d->channels = info.channels;
        d->bits = info.bits_per_sample;
        d->total = info.total_samples;
        d->haveChecksum = false;
        for (FLAC__byte b : info.md5sum)
            d->haveChecksum = d->haveChecksum || b != 0;
    } else if (metadata->type == FLAC__METADATA_TYPE_VORBIS_COMMENT) {
        const auto& comments = metadata->data.vorbis_comment;
        const std::string keyPrefix = std::string(kKeyField) + "=";
        const std::string loopPrefix = std::string(kLoopField) + "=";
        for (FLAC__uint32 i = 0; i < comments.num_comments; ++i) {
            std::string_view entry(reinterpret_cast<const char*>(comments.comments[i].entry),
                                   comments.comments[i].length);
            if (entry.substr(0, keyPrefix.size()) == keyPrefix)
                d->key = std::string(entry.substr(keyPrefix.size()));
            if (entry.substr(0, loopPrefix.size()) == loopPrefix) {
                const std::string digits(entry.substr(loopPrefix.size()));
                d->loopStart = !digits.empty() && digits.size() < 12 &&
                                       digits.find_first_not_of("0123456789") == std::string::npos
                                   ? std::stoll(digits)
                                   : -1;
            }
        }
    }
}

void OnError(const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus, void* data)
{
    static_cast<Decoder*>(data)->failed = true;
}

// Opens the file and reads its header; the reason when it is not the rendering asked for.
std::unique_ptr<Decoder> OpenDecoder(const std::string& path, const std::string& key, int rate, bool check,
                                     std::string& reason)
{
    auto d = std::make_unique<Decoder>();
    d->keepSamples = !check;
    d->flac = FLAC__stream_decoder_new();
    if (!d->flac) {
        reason = "no memory for a decoder";
        return nullptr;
    }
    FLAC__stream_decoder_set_md5_checking(d->flac, check);
    FLAC__stream_decoder_set_metadata_respond(d->flac, FLAC__METADATA_TYPE_VORBIS_COMMENT);
    if (FLAC__stream_decoder_init_file(d->flac, path.c_str(), OnWrite, OnMetadata, OnError, d.get()) !=
        FLAC__STREAM_DECODER_INIT_STATUS_OK) {
        reason = "cannot be opened";
        return nullptr;
    }
    if (!FLAC__stream_decoder_process_until_end_of_metadata(d->flac) || d->failed || !d->haveInfo)
        reason = "is not a FLAC file";
    else if (d->channels != 2 || d->bits != 16)
        reason = "is not 16-bit stereo";
    else if (int(d->rate) != rate)
        reason = "was rendered at another rate";
    else if (d->key != key)
        reason = "was rendered from another tune, soundfont or setting";
    else if (d->total == 0 || d->total > uint64_t(kLongestTuneSeconds) * d->rate)
        reason = "announces no length or an impossible one";
    else if (d->loopStart < 0 || uint64_t(d->loopStart) >= d->total)
        reason = "has no loop frame inside it";
    else if (!d->haveChecksum)
        reason = "carries no checksum";
    if (!reason.empty())
        return nullptr;
    return d;
}

}  // namespace

namespace SOUND::detail::cache {

Stream::Stream(std::unique_ptr<Decoder> decoder) : decoder_(std::move(decoder)) {}

Stream::~Stream() = default;

std::unique_ptr<Stream> Stream::Open(const std::string& path, const std::string& key, int rate)
{
    std::string reason;
    std::unique_ptr<Decoder> decoder = OpenDecoder(path, key, rate, false, reason);
    if (!decoder)
        return nullptr;
    return std::unique_ptr<Stream>(new Stream(std::move(decoder)));
}

int64_t Stream::Frames() const
{
    return int64_t(decoder_->total);
}

int64_t Stream::PlaceOf(int64_t played) const
{
    const int64_t loop = decoder_->loopStart;
    return played < Frames() ? played : loop + (played - loop) % (Frames() - loop);
}

bool Stream::Seek(int64_t frame)
{
    Decoder& d = *decoder_;
    if (frame < 0 || frame >= Frames())
        return false;
    d.pending.clear();
    d.offset = 0;
    // The decoder hands out the frame holding the target from the target on.
    if (!FLAC__stream_decoder_seek_absolute(d.flac, FLAC__uint64(frame)) || d.failed)
        return false;
    d.position = frame;
    return true;
}

bool Stream::Read(int16_t* out, int frames)
{
    Decoder& d = *decoder_;
    while (frames > 0) {
        if (d.offset == d.pending.size()) {
            if (d.position >= Frames()) {
                if (!Seek(d.loopStart))
                    return false;
                continue;
            }
            if (FLAC__stream_decoder_get_state(d.flac) == FLAC__STREAM_DECODER_END_OF_STREAM ||
                !FLAC__stream_decoder_process_single(d.flac) || d.failed)
                return false;   // ended before the length it announced, or broken
            continue;
        }
        const int available = int((d.pending.size() - d.offset) / 2);
        const int take = int(std::min<int64_t>({int64_t(frames), int64_t(available), Frames() - d.position}));
        std::memcpy(out, d.pending.data() + d.offset, size_t(take) * 2 * sizeof(int16_t));
        out += take * 2;
        frames -= take;
        d.offset += size_t(take) * 2;
        d.position += take;
        if (d.position >= Frames()) {
            d.pending.clear();
            d.offset = 0;
        }
    }
    return true;
}

}  // namespace SOUND::detail::cache

// ---- Rendering -------------------------------------------------------------------------------------

namespace {

struct Job {
    std::string tunePath;
    std::string file;
    std::string key;
    std::string midi;
    std::string soundFont;
    int rate = 0;
};

// Everything one rendering holds, freed in any case.
struct Rendering {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    fluid_player_t* player = nullptr;
    FLAC__StreamEncoder* encoder = nullptr;
    FLAC__StreamMetadata* comment = nullptr;
    FLAC__StreamMetadata* padding = nullptr;
    std::string temporary;
    int lock = -1;

    ~Rendering()
    {
        if (encoder) {
            FLAC__stream_encoder_finish(encoder);
            FLAC__stream_encoder_delete(encoder);
        }
        if (comment)
            FLAC__metadata_object_delete(comment);
        if (padding)
            FLAC__metadata_object_delete(padding);
        if (!temporary.empty())
            std::remove(temporary.c_str());
        if (lock >= 0)
            ::close(lock);
        if (player)
            delete_fluid_player(player);
        if (synth)
            delete_fluid_synth(synth);
        if (settings)
            delete_fluid_settings(settings);
    }
};

// Adds the loop frame to the finished file's Vorbis comment, in the padding the encoder left for it.
bool WriteLoopStart(const std::string& path, int64_t loopStart)
{
    FLAC__Metadata_Chain* chain = FLAC__metadata_chain_new();
    FLAC__Metadata_Iterator* it = FLAC__metadata_iterator_new();
    bool written = false;
    if (chain && it && FLAC__metadata_chain_read(chain, path.c_str())) {
        FLAC__metadata_iterator_init(it, chain);
        do {
            FLAC__StreamMetadata* block = FLAC__metadata_iterator_get_block(it);
            if (block->type != FLAC__METADATA_TYPE_VORBIS_COMMENT)
                continue;
            FLAC__StreamMetadata_VorbisComment_Entry entry;
            written = FLAC__metadata_object_vorbiscomment_entry_from_name_value_pair(
                          &entry, kLoopField, std::to_string(loopStart).c_str()) &&
                      FLAC__metadata_object_vorbiscomment_append_comment(block, entry, false) &&
                      FLAC__metadata_chain_write(chain, true, false);
            break;
        } while (FLAC__metadata_iterator_next(it));
    }
    if (it)
        FLAC__metadata_iterator_delete(it);
    if (chain)
        FLAC__metadata_chain_delete(chain);
    return written;
}

// Renders the first two passes of the tune into `job.file` (through a temporary file renamed over it). Empty on
// success, else the reason.
std::string Render(const Job& job, const std::atomic<bool>& cancel)
{
    Rendering r;
    // The folder may be missing or unwritable, or a file may stand in its way: found out before the
    // synthesizer is made.
    COMMON::MakeDirectory(COMMON::ExtractDirectory(job.file));
    std::string temporary;
    const int fd = COMMON::MakeTemporaryFor(job.file, temporary);
    if (fd < 0)
        return std::string("cannot be written: ") + std::strerror(errno);
    r.temporary = temporary;
    // The encoder closes its descriptor when it finishes; the file stays locked against another copy
    // of the game sweeping leftovers until it is renamed into place.
    r.lock = ::dup(fd);
    FILE* out = ::fdopen(fd, "w+b");
    if (!out) {
        ::close(fd);
        return "cannot be written";
    }

    std::string reason;
    r.synth = synth::Make(job.rate, job.soundFont.c_str(), synth::kFullVolumeGain, r.settings, reason,
                          synth::Samples::WholeFont);
    r.player = r.synth ? new_fluid_player(r.synth) : nullptr;
    if (!r.synth || !r.player || fluid_player_add_mem(r.player, job.midi.data(), job.midi.size()) != FLUID_OK) {
        std::fclose(out);
        return r.synth ? "FluidSynth refuses the MIDI file" : reason;
    }
    fluid_synth_system_reset(r.synth);
    // Looping as it plays in the game, so that the pass ends where the game's starts again.
    fluid_player_set_loop(r.player, -1);

    r.encoder = FLAC__stream_encoder_new();
    r.comment = FLAC__metadata_object_new(FLAC__METADATA_TYPE_VORBIS_COMMENT);
    r.padding = FLAC__metadata_object_new(FLAC__METADATA_TYPE_PADDING);
    FLAC__StreamMetadata_VorbisComment_Entry entry;
    if (!r.encoder || !r.comment || !r.padding ||
        !FLAC__metadata_object_vorbiscomment_entry_from_name_value_pair(&entry, kKeyField, job.key.c_str()) ||
        !FLAC__metadata_object_vorbiscomment_append_comment(r.comment, entry, false)) {
        std::fclose(out);
        return "no memory for the encoder";
    }
    FLAC__stream_encoder_set_channels(r.encoder, 2);
    FLAC__stream_encoder_set_bits_per_sample(r.encoder, 16);
    FLAC__stream_encoder_set_sample_rate(r.encoder, unsigned(job.rate));
    FLAC__stream_encoder_set_compression_level(r.encoder, 5);
    r.padding->length = 64;   // room for the loop frame, known once the tune has been rendered
    FLAC__StreamMetadata* metadata[] = {r.comment, r.padding};
    FLAC__stream_encoder_set_metadata(r.encoder, metadata, 2);
    // The encoder owns the file from here on and closes it when finished.
    if (FLAC__stream_encoder_init_FILE(r.encoder, out, nullptr, nullptr) != FLAC__STREAM_ENCODER_INIT_STATUS_OK) {
        std::fclose(out);
        return "the encoder does not start";
    }

    fluid_player_play(r.player);
    int16_t block[kBlockFrames * 2];
    FLAC__int32 wide[kBlockFrames * 2];
    const int64_t longest = kLongestTuneSeconds * job.rate;
    int64_t frames = 0;
    int64_t loopStart = -1;
    int lastTick = -1;
    for (;;) {
        if (cancel.load(std::memory_order_relaxed))
            return "cancelled";
        if (frames >= longest)
            return "plays longer than the cache takes";
        // The player moves on at the start of a block: a block whose tick went back already holds the
        // next pass.
        fluid_synth_write_s16(r.synth, kBlockFrames, block, 0, 2, block, 1, 2);
        const int tick = fluid_player_get_current_tick(r.player);
        if (fluid_player_get_status(r.player) != FLUID_PLAYER_PLAYING)
            return "the tune stops instead of looping";
        if (tick < lastTick) {
            if (loopStart >= 0)
                break;
            loopStart = frames;
        }
        lastTick = tick;
        for (int i = 0; i < kBlockFrames * 2; ++i)
            wide[i] = block[i];
        if (!FLAC__stream_encoder_process_interleaved(r.encoder, wide, kBlockFrames))
            return "cannot be written (disk full?)";
        frames += kBlockFrames;
    }
    const bool finished = FLAC__stream_encoder_finish(r.encoder);
    FLAC__stream_encoder_delete(std::exchange(r.encoder, nullptr));
    if (!finished)
        return "cannot be written (disk full?)";
    if (!WriteLoopStart(temporary, loopStart))
        return "cannot be written (disk full?)";
    if (std::rename(temporary.c_str(), job.file.c_str()) != 0)
        return std::string("cannot be renamed into place: ") + std::strerror(errno);
    r.temporary.clear();
    return {};
}

// Checks the file and renders it anew unless it passes. Empty when the file is ready.
std::string Prepare(const Job& job, const std::atomic<bool>& cancel)
{
    if (SOUND::cache::Check(job.file, job.key, job.rate).empty())
        return {};
    if (std::string reason = Render(job, cancel); !reason.empty())
        return reason;
    // Read back once: what was written is what will be played.
    return SOUND::cache::Check(job.file, job.key, job.rate);
}

// What the worker thread shares with the sounds' thread: it outlives the Jobs record when a worker
// is let go unfinished.
struct Work {
    Job job;
    std::atomic<bool> cancel{false};
    std::atomic<bool> finished{false};
    std::string result;   // the worker's reason; read once `finished`
};

// The background job and what the cache knows about its files, all on the sounds' thread.
struct Jobs {
    std::thread worker;
    std::shared_ptr<Work> running;
    std::optional<Job> waiting;
    std::map<std::string, std::pair<std::string, FileIdentity>> ready;   // file -> key, identity
    std::set<std::string> failed;                     // file and key of renderings that could not be written
    bool sweptTemporaries = false;

    ~Jobs() { Stop(); }

    void Start(Job job)
    {
        if (!sweptTemporaries) {
            // Renderings cut short by the end of a process.
            COMMON::RemoveLeftoverTemporaries(COMMON::ExtractDirectory(job.file));
            sweptTemporaries = true;
        }
        running = std::make_shared<Work>();
        running->job = std::move(job);
        worker = std::thread([work = running] {
            // The player's game comes first: this thread takes what the processor has left.
            ::setpriority(PRIO_PROCESS, ::syscall(SYS_gettid), 19);
            work->result = Prepare(work->job, work->cancel);
            work->finished = true;
        });
    }

    // A finished worker is joined. One still busy is told to stop and let go: at the lowest priority on
    // a busy machine it may not run again for seconds (loading the soundfont, which it cannot leave),
    // and the game must not wait for it to close. What it leaves half written is a temporary file.
    void Stop()
    {
        if (running) {
            running->cancel = true;
            if (running->finished)
                worker.join();
            else
                worker.detach();
        }
        running.reset();
        waiting.reset();
    }

    bool Knows(const std::string& file, const std::string& key) const
    {
        return (running && running->job.key == key) || (waiting && waiting->key == key) ||
               failed.count(file + '\n' + key);
    }
};

Jobs g_jobs;

}  // namespace

// ---- The cache's interface -------------------------------------------------------------------------

namespace SOUND::cache {

void Enable(bool on)
{
    g_enabled = on;
}

bool Enabled()
{
    return g_enabled;
}

std::string Key(std::string_view midi, const std::string& soundFont, int rate)
{
    const std::optional<FileIdentity> font = COMMON::IdentifyFile(soundFont);
    if (!font)
        return {};
    int major = 0, minor = 0, micro = 0;
    fluid_version(&major, &minor, &micro);
    char text[512];
    std::snprintf(text, sizeof text,
                  "v%d fluidsynth %d.%d.%d rate %d gain %.3f polyphony %d soundfont %s %lld %lld tune %s %zu",
                  kFormatVersion, major, minor, micro, rate, double(synth::kFullVolumeGain), synth::kPolyphony,
                  soundFont.c_str(), static_cast<long long>(font->size), static_cast<long long>(font->mtimeNs),
                  Hex(Fnv1a(midi)).c_str(), midi.size());
    return text;
}

std::string FileFor(std::string_view tunePath)
{
    // The tune's own name keeps the folder readable; the hash of its path tells tunes of the same name
    // apart.
    const LuString fileName = COMMON::ExtractFileName(tunePath);
    std::string name;
    for (char c : std::string_view(fileName))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return std::string(COMMON::CacheDir()) + name.substr(0, 40) + "-" + Hex(Fnv1a(tunePath)) + ".flac";
}

std::string Check(const std::string& path, const std::string& key, int rate, int64_t* frames)
{
    std::string reason;
    std::unique_ptr<Decoder> d = OpenDecoder(path, key, rate, true, reason);
    if (!d)
        return reason;
    const bool decoded = FLAC__stream_decoder_process_until_end_of_stream(d->flac) && !d->failed &&
                         FLAC__stream_decoder_get_state(d->flac) == FLAC__STREAM_DECODER_END_OF_STREAM;
    if (!decoded)
        return "does not decode";
    if (d->decoded != d->total)
        return "holds " + std::to_string(d->decoded) + " of the " + std::to_string(d->total) + " frames it announces";
    // Finishing compares the checksum of what was decoded with the one in the header.
    if (!FLAC__stream_decoder_finish(d->flac))
        return "does not match its checksum";
    // Played as the mixer plays it: through to the end, back to the loop frame, and on to the end
    // again and a little past it. The seeks back are what linear decoding does not try.
    std::unique_ptr<detail::cache::Stream> stream = detail::cache::Stream::Open(path, key, rate);
    if (!stream)
        return "does not open for playing";
    constexpr int kChunk = 4096;
    std::vector<int16_t> buffer(2 * kChunk);
    for (int64_t left = 2 * int64_t(d->total) - d->loopStart + 1; left > 0; left -= kChunk)
        if (!stream->Read(buffer.data(), int(std::min<int64_t>(left, kChunk))))
            return "does not play through its loop";
    if (frames)
        *frames = int64_t(d->total);
    return {};
}

bool Streaming()
{
    return synth::Streaming();
}

void SetDevice(std::string name)
{
    synth::SetStreamDevice(std::move(name));
}

}  // namespace SOUND::cache

namespace SOUND::detail::cache {

std::unique_ptr<Stream> Find(std::string_view tunePath, std::string_view midi, const std::string& key, int rate)
{
    if (!SOUND::cache::Enabled() || key.empty())
        return nullptr;
    const std::string file = SOUND::cache::FileFor(tunePath);
    if (auto known = g_jobs.ready.find(file); known != g_jobs.ready.end()) {
        if (known->second.first == key && COMMON::IdentifyFile(file) == known->second.second)
            if (std::unique_ptr<Stream> stream = Stream::Open(file, key, rate))
                return stream;
        g_jobs.ready.erase(known);
    }
    if (g_jobs.Knows(file, key))
        return nullptr;
    Job job{std::string(tunePath), file, key, std::string(midi), SOUND::detail::SoundFont(), rate};
    if (g_jobs.running)
        g_jobs.waiting = std::move(job);   // only the latest tune asked for is worth waiting for
    else
        g_jobs.Start(std::move(job));
    return nullptr;
}

std::string Poll()
{
    if (!g_jobs.running || !g_jobs.running->finished)
        return {};
    g_jobs.worker.join();
    const std::shared_ptr<Work> work = std::move(g_jobs.running);
    const Job& job = work->job;
    std::string readyKey;
    const std::optional<FileIdentity> identity = COMMON::IdentifyFile(job.file);
    if (work->result.empty() && identity) {
        g_jobs.ready[job.file] = {job.key, *identity};
        readyKey = job.key;
    } else {
        g_jobs.failed.insert(job.file + '\n' + job.key);
        SOUND::detail::Trace("the music cache " + job.file + " " + work->result +
                             "; the tune plays through the synthesizer");
    }
    if (g_jobs.waiting) {
        Job next = std::move(*g_jobs.waiting);
        g_jobs.waiting.reset();
        g_jobs.Start(std::move(next));
    }
    return readyKey;
}

void Discard(std::string_view tunePath)
{
    const std::string file = SOUND::cache::FileFor(tunePath);
    g_jobs.ready.erase(file);
    std::remove(file.c_str());
}

void Shutdown()
{
    g_jobs.Stop();
}

}  // namespace SOUND::detail::cache
