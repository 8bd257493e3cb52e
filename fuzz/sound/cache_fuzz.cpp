// Feeds arbitrary bytes to the music cache's reader as a cache file: the full check, and (whatever the
// check says, since a file may change after it was checked) streaming it with seeks and loops. A file
// that passes the check must play in a loop for ever.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "MusicCacheDetail.h"
#include "RunFolder.h"
#include "sound/MusicCache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = FUZZ_SUPPORT::Folder("cache") + "/tune.flac";
    constexpr int kRate = 44100;
    FUZZ_SUPPORT::WriteFile(path, std::string_view(reinterpret_cast<const char*>(data), size));

    int64_t frames = 0;
    const bool good = SOUND::cache::Check(path, "fuzz", kRate, &frames).empty();
    auto stream = SOUND::detail::cache::Stream::Open(path, "fuzz", kRate);
    FUZZ_SUPPORT::Check(!good || (stream && stream->Frames() == frames), "fuzz_sound_cache",
                        "a file that passed the check does not open for streaming");
    if (!stream) return 0;
    int16_t buffer[2 * 700];
    // Past the end twice over: the loop goes back to the second pass.
    for (int64_t played = 0; played < 2 * stream->Frames() + 700; played += 700) {
        const bool read = stream->Read(buffer, 700);
        FUZZ_SUPPORT::Check(read || !good, "fuzz_sound_cache", "a checked file fails to stream");
        if (!read) break;
    }
    // A seek elsewhere may fail on a checked file (the tune then stays with the synthesizer); it must
    // only fail cleanly.
    if (stream->Seek(stream->PlaceOf(3 * stream->Frames() / 2))) stream->Read(buffer, 700);
    return 0;
}
