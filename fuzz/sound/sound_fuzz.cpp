// Feeds arbitrary bytes to the sound library's readers: the RIFF MIDI unwrapping, and the effect and tune
// loaders (through a file, as the game loads them) with no audio device: the file checks and SDL's WAV
// decoding run, nothing is played.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

#include "sound/Sound.h"

namespace {

bool WriteScratch(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

std::string ScratchFile() {
    // Memory-backed when available: the loaders read a real file, and a disk would set the pace.
    const char* tmp = std::getenv("TMPDIR");
    std::string dir = tmp ? tmp : (::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp");
    return dir + "/sorvaly-sound-fuzz-" + std::to_string(::getpid());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = ScratchFile();
    static const bool quiet = (SOUND::SetErrorHandler([](const LuString&) {}), true);
    (void)quiet;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);

    std::string midi;
    if (SOUND::UnwrapRmi(bytes, midi) && midi.size() > bytes.size()) std::abort();

    if (!WriteScratch(path + ".tgw", bytes) || !WriteScratch(path + ".rmi", bytes)) return 0;
    LuWave wave;
    wave.Create(path + ".tgw");
    LuMidi tune;
    tune.LoadSong(path + ".rmi");
    return 0;
}
