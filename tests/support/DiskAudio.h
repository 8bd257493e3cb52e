// What reaches the speakers: SDL's disk audio driver, set up for the scope, writes the mix to a file
// (44.1 kHz, stereo, 16 bits, as the game opens the device).
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ScopedEnv.h"

namespace soundtest {

// A file a device of SDL's disk driver writes.
class DiskFile {
public:
    explicit DiskFile(std::string file) : file_(std::move(file)) {}
    ~DiskFile();  // removes the file
    DiskFile(const DiskFile&) = delete;
    DiskFile& operator=(const DiskFile&) = delete;

    const std::string& Path() const { return file_; }
    // Bytes written so far.
    long Written() const;
    // The samples of `bytes` bytes from byte `from` on, once the device has written that far (and a
    // buffer more). A device that has not got there within `patience` is a test failure, and the
    // answer is empty.
    std::vector<int16_t> Samples(long from, long bytes, std::chrono::seconds patience) const;

private:
    std::string file_;
};

// The disk driver set up for the scope, writing the devices opened without a name to `file`.
class DiskAudio : public DiskFile {
public:
    // Set before the device is opened. In real time the driver waits one buffer's time per buffer (the
    // MIDI player steps through a tune by the clock); otherwise it mixes as fast as the machine can.
    explicit DiskAudio(const std::string& file, bool realTime = false);

private:
    testfiles::ScopedEnv driver_, output_, delay_;
};

// The loudest sample.
int Peak(const std::vector<int16_t>& samples);

}  // namespace soundtest
