// Builders of the test sound files.
#include "SoundTestFiles.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <numbers>

#include <gtest/gtest.h>

namespace soundtest {
namespace {

void PutLe(std::string& s, uint32_t v, int bytes)
{
    // This writes the low `bytes` bytes, least significant first.
    for (int i = 0; i < bytes; ++i)
        s.push_back(char(v >> (8 * i)));
}

void PutBe(std::string& s, uint32_t v, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        s.push_back(char(v >> (8 * i)));
}

void PutVarLen(std::string& s, uint32_t v)
{
    // This is a MIDI variable-length number: seven bits per byte, the most significant group
    // first, with the high bit set on every byte but the last. For example, 200 becomes 0x81 0x48.
    std::string bytes(1, char(v & 0x7f));
    while (v >>= 7)
        bytes.insert(bytes.begin(), char(0x80 | (v & 0x7f)));
    s += bytes;
}

}  // namespace

std::string RiffChunk(std::string_view id, std::string_view data)
{
    std::string s(id);
    PutLe(s, uint32_t(data.size()), 4);
    s += data;
    // RIFF chunks are word aligned, so an odd size gets a pad byte that the size field does not
    // count.
    if (data.size() % 2)
        s.push_back('\0');
    return s;
}

std::string RiffFile(std::string_view form, std::string_view chunks)
{
    std::string s = "RIFF";
    // The RIFF size counts the form type's four bytes plus the chunks.
    PutLe(s, uint32_t(4 + chunks.size()), 4);
    s += form;
    s += chunks;
    return s;
}

std::string SineWav(int hz, int milliseconds, int amplitude)
{
    constexpr int kRate = 22050;
    std::string fmt;
    PutLe(fmt, 1, 2);          // PCM
    PutLe(fmt, 1, 2);          // mono
    PutLe(fmt, kRate, 4);
    PutLe(fmt, kRate * 2, 4);  // bytes per second
    PutLe(fmt, 2, 2);          // block align
    PutLe(fmt, 16, 2);
    std::string pcm;
    // Frames are a whole number: 500 ms at 22050 Hz gives 11025.
    const int frames = kRate * milliseconds / 1000;
    for (int i = 0; i < frames; ++i)
        PutLe(pcm, uint32_t(int16_t(std::lround(amplitude * std::sin(2 * std::numbers::pi * hz * i / kRate)))), 2);
    return RiffFile("WAVE", RiffChunk("fmt ", fmt) + RiffChunk("data", pcm));
}

std::string Smf(std::initializer_list<int> notes, int ticks, int program)
{
    std::string track;
    track += std::string("\x00\xff\x51\x03\x07\xa1\x20", 7);   // tempo: 500000 us per quarter
    // A program change on the first channel comes before any note.
    track += std::string("\x00\xc0", 2) + char(program);
    for (int note : notes) {
        // Each note starts at delta zero and its note-off follows `ticks` later, so the notes play
        // one after another without overlap.
        track += std::string("\x00\x90", 2) + char(note) + char(100);
        PutVarLen(track, uint32_t(ticks));
        track += std::string("\x80", 1) + char(note) + char(0);
    }
    track += std::string("\x00\xff\x2f\x00", 4);

    std::string smf = "MThd";
    PutBe(smf, 6, 4);
    PutBe(smf, 0, 2);   // format 0
    PutBe(smf, 1, 2);   // one track
    // At 96 ticks and 500000 us per quarter, ticks = 96 holds each note half a second.
    PutBe(smf, 96, 2);  // ticks per quarter
    smf += "MTrk";
    PutBe(smf, uint32_t(track.size()), 4);
    return smf + track;
}

std::string Rmi(std::string_view smf)
{
    // The display chunk is odd-sized, so the "data" chunk lies behind a pad byte.
    const std::string info = "INFO" + RiffChunk("INAM", "Test tune");
    const std::string display = std::string("\x01\x00\x00\x00", 4) + "Tune!";
    return RiffFile("RMID", RiffChunk("LIST", info) + RiffChunk("DISP", display) + RiffChunk("data", smf));
}

std::string TempDir()
{
    const char* env = std::getenv("SORVALY_TEST_TMP");
    // An empty SORVALY_TEST_TMP counts as unset. Trailing slashes are stripped, but a lone "/" is
    // kept.
    std::string dir = env && *env ? env : ::testing::TempDir();
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    return dir;
}

std::string WriteTempFile(std::string_view name, std::string_view bytes)
{
    std::string path = TempDir() + "/" + std::string(name);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    // A failed write is reported non-fatally, and the path is still returned.
    EXPECT_TRUE(out.good()) << "cannot write " << path;
    return path;
}

}  // namespace soundtest
