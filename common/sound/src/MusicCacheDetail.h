// The music cache inside the sound library: streaming a cache file from the mixer's thread, and the
// background job that checks or renders one. Not part of the library's interface (see MusicCache.h).
//
// Find, Poll, Discard and Shutdown are called on the thread that plays the sounds; a Stream is used by
// one thread at a time (made on the sounds' thread, read by SDL's audio thread under the synthesizer's
// mutex).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "sound/MusicCache.h"

namespace SOUND::detail::cache {

// A checked cache file, decoded a little at a time: the first pass of the tune, then the second pass
// over and over.
class Stream {
public:
    ~Stream();
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    // Opens a file for streaming; null when its header is not what `key` and `rate` ask for. The
    // content is not checked here: only files that passed Check come this way.
    static std::unique_ptr<Stream> Open(const std::string& path, const std::string& key, int rate);

    // The file's length in frames.
    int64_t Frames() const;
    // Where in the file a tune that has played `played` frames from its start, looping, stands now.
    int64_t PlaceOf(int64_t played) const;
    // Continues from `frame` (0 <= frame < Frames()); false when the file does not seek.
    bool Seek(int64_t frame);
    // Fills `frames` frames of interleaved 16-bit stereo, going on from the loop frame when the end is
    // reached; false when the file fails to decode (the buffer then holds rubbish).
    bool Read(int16_t* out, int frames);

    struct Decoder;

private:
    explicit Stream(std::unique_ptr<Decoder> decoder);
    std::unique_ptr<Decoder> decoder_;
};

// A stream of the tune when its cache file was checked in this process and has not changed since;
// otherwise null, and a background job checks the file or renders it anew (after any job running),
// unless writing it failed before in this process.
std::unique_ptr<Stream> Find(std::string_view tunePath, std::string_view midi, const std::string& key, int rate);
// Collects a finished job (writing a trace line when it failed) and starts the one waiting. Answers the
// key of a file that has just become ready, else empty.
std::string Poll();
// The tune's cache file failed while playing: it is removed, and made again when the tune is next found.
void Discard(std::string_view tunePath);
// Stops a running job and waits for it; forgets the one waiting.
void Shutdown();

}  // namespace SOUND::detail::cache
