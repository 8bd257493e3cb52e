/*
 * Runs SDL's disk audio driver through scoped environment variables and reads back the mix it
 * writes. DiskAudio sets the driver, the output file and a zero delay for its lifetime. DiskFile
 * polls the file's size until enough has been written, then reads 16-bit samples from it. On
 * destruction the variables are restored first, as members, and then the base destructor removes
 * the file.
 */
#include "DiskAudio.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

namespace soundtest {

DiskAudio::DiskAudio(const std::string& file, bool realTime)
    : DiskFile(file), driver_("SDL_AUDIODRIVER", "disk"), output_("SDL_DISKAUDIOFILE", file), delay_("SDL_DISKAUDIODELAY", "0") {
    // Removing the zero delay set just above lets the driver pace itself in real time.
    if (realTime) delay_.Unset();
}

DiskFile::~DiskFile() { std::remove(file_.c_str()); }

long DiskFile::Written() const {
    struct stat st {};
    return stat(file_.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : 0;
}

std::vector<int16_t> DiskFile::Samples(long from, long bytes, std::chrono::seconds patience) const {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    // The extra 8192 bytes wait for one buffer past the requested range.
    while (Written() < from + bytes + 8192) {
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "the audio device stopped writing";
            return {};
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::ifstream in(file_, std::ios::binary);
    in.seekg(from);
    std::vector<int16_t> samples(static_cast<size_t>(bytes) / 2);
    in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 2));
    return samples;
}

int Peak(const std::vector<int16_t>& samples) {
    int peak = 0;
    for (int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

}  // namespace soundtest
