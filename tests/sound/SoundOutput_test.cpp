// What really reaches the speakers: the audio device writes to a file through SDL's disk driver, and
// the tests look for non-silent samples after the moment a sound should start (or stop). Also the
// mixer closing while nothing plays, and opening again for the next sound, and the memory sound holds.
#include "sound/Sound.h"

#include <malloc.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "SoundTestFiles.h"

namespace {

using namespace soundtest;

constexpr long kBytesPerSecond = 44100 * 2 * 2;   // the device: 44.1 kHz, stereo, 16 bits
// Past this many bytes after a stop, nothing mixed before the stop can still reach the file: a few
// mixer buffers plus the file's write buffer.
constexpr long kSettle = 32 * 1024;

// The threads of SDL's audio devices in this process ("SDLAudioP2" and the like).
int AudioThreads()
{
    int count = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::string name;
        std::getline(std::ifstream(task.path() / "comm"), name);
        count += name.rfind("SDLAudio", 0) == 0;
    }
    return count;
}

// Bytes allocated through malloc, in every arena (the audio thread allocates as well).
long HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return long(info.uordblks + info.hblkhd);
}

// The process's resident memory, in bytes.
long ResidentBytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6) * 1024;
    return -1;
}

// AddressSanitizer's allocator replaces glibc's, whose figures the memory tests read.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kGlibcAllocator = false;
#else
constexpr bool kGlibcAllocator = true;
#endif

constexpr long kMiB = 1024 * 1024;

// One audio device writing to its own file, opened at the start of each test.
class DiskAudio : public ::testing::Test {
protected:
    void SetUp() override
    {
        SOUND::CloseAudio();
        NewOutputFile();
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIODELAY", "0", 1);   // write as fast as the mixer can mix
        ASSERT_TRUE(SOUND::OpenAudio());
        LuWave::Enable(true);
        LuWave::SetIgnoreList({});
        LuMidi::Enable();
        LuMidi::PauseAll(false);
        LuMidi::SetDefaultVolume(100);
    }

    void TearDown() override
    {
        LuMidi::StopAll();
        SOUND::CloseAudio();
        std::remove(file_.c_str());
    }

    // The device opened next writes to a file of its own (tests that start over drop the output of
    // before).
    void NewOutputFile()
    {
        if (!file_.empty())
            std::remove(file_.c_str());
        static int count = 0;
        file_ = TempDir() + "/disk-audio-" + std::to_string(++count) + ".raw";
        setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
    }

    // Idle at each time; then the mixer must run or not, as told.
    void IdleUntil(std::initializer_list<uint32_t> times, bool running) const
    {
        for (uint32_t now : times)
            SOUND::Idle(now);
        EXPECT_EQ(SOUND::MixerRunning(), running);
        if (running)
            RunUntil(Written(), 4096);   // the audio thread names itself once it runs
        EXPECT_EQ(AudioThreads(), running ? 1 : 0);
        EXPECT_TRUE(SOUND::AudioOpen());
    }

    // How much the device has written so far.
    long Written() const
    {
        struct stat st {};
        return stat(file_.c_str(), &st) == 0 ? long(st.st_size) : 0;
    }

    // Lets the device run until it has written `bytes` past `from`.
    void RunUntil(long from, long bytes) const
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (Written() < from + bytes) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the audio device stopped writing";
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    // The largest sample magnitude in the output from `from` to `after` bytes past what is written now,
    // once the device has run that far. Called right after starting a sound with `from` taken just
    // before: the device may have run ahead by any amount in between (the test thread can lose the
    // processor), so the window stretches from before the start to well after it.
    int PeakSince(long from, long after = kBytesPerSecond / 2) const
    {
        const long bytes = std::max(Written(), from) + after - from;
        RunUntil(from, bytes + 8192);   // the file's write buffer may hold the end back
        std::ifstream in(file_, std::ios::binary);
        in.seekg(from);
        std::vector<int16_t> samples(size_t(bytes) / 2);
        in.read(reinterpret_cast<char*>(samples.data()), std::streamsize(samples.size() * 2));
        EXPECT_EQ(in.gcount(), std::streamsize(samples.size() * 2));
        int peak = 0;
        for (int16_t s : samples)
            peak = std::max(peak, std::abs(int(s)));
        return peak;
    }

    std::string file_;
};

using Effects = DiskAudio;

struct EffectCase {
    const char* name;
    std::vector<LuString> ignore;
    bool enabled;
    bool heard;
};

TEST_F(Effects, PlayUnlessDisabledOrIgnored)
{
    const std::string path = WriteTempFile("Tile Matched.tgw", SineWav(440, 400));
    const EffectCase cases[] = {
        {"plain", {}, true, true},
        {"other names ignored", {"ERROR.TGW", "TILE MATCHED"}, true, true},
        {"ignored", {"TILE MATCHED.TGW"}, true, false},
        {"ignored in another case and folder", {"Sounds\\tile matched.tgw"}, true, false},
        {"effects disabled", {}, false, false},
    };
    for (const EffectCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        LuWave wave;
        ASSERT_NE(wave.Create(path), 0) << SOUND::LastError();
        LuWave::SetIgnoreList(c.ignore);
        LuWave::Enable(c.enabled);
        const long start = Written();
        EXPECT_NE(wave.Play(), 0);
        const int peak = PeakSince(start);
        if (c.heard) {
            EXPECT_GT(peak, 3000);
        } else {
            EXPECT_EQ(peak, 0);
        }
    }
}

TEST_F(Effects, DisablingSilencesPlayingEffects)
{
    LuWave wave;
    ASSERT_NE(wave.Create(WriteTempFile("long.tgw", SineWav(440, 3000))), 0) << SOUND::LastError();
    const long start = Written();
    ASSERT_NE(wave.Play(), 0);
    ASSERT_GT(PeakSince(start, kBytesPerSecond / 4), 3000);
    LuWave::Enable(false);
    EXPECT_EQ(PeakSince(Written() + kSettle), 0);
}

TEST_F(Effects, FailedCreateKeepsTheLoadedEffect)
{
    LuWave wave;
    ASSERT_NE(wave.Create(WriteTempFile("Error.tgw", SineWav(440, 400))), 0) << SOUND::LastError();
    EXPECT_EQ(wave.Create(TempDir() + "/no such effect.tgw"), 0);
    const long start = Written();
    ASSERT_NE(wave.Play(), 0);
    EXPECT_GT(PeakSince(start), 3000);
}

TEST_F(Effects, SurviveClosingAndReopeningTheDevice)
{
    LuWave wave;
    ASSERT_NE(wave.Create(WriteTempFile("Tile Selected.tgw", SineWav(440, 400))), 0) << SOUND::LastError();
    ASSERT_NE(wave.Play(), 0);
    SetUp();   // closes the device, which releases the decoded effect, and opens a new one
    const long start = Written();
    ASSERT_NE(wave.Play(), 0);
    EXPECT_GT(PeakSince(start), 3000);
}

TEST_F(Effects, AQuietMixerClosesAndTheNextEffectOpensItAgain)
{
    LuWave wave;
    ASSERT_NE(wave.Create(WriteTempFile("Button Click.tgw", SineWav(440, 50))), 0) << SOUND::LastError();
    struct Step {
        const char* name;
        uint32_t now;
        bool playFirst;
        bool running;
    };
    const Step steps[] = {
        {"the quiet starts", 1000, false, true},
        {"not two seconds yet", 2999, false, true},
        {"an effect starts the quiet anew", 3500, true, true},
        {"not two seconds since", 5499, false, true},
        {"two seconds of quiet", 5500, false, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.playFirst) {
            const long start = Written();
            ASSERT_NE(wave.Play(), 0);
            ASSERT_GT(PeakSince(start), 3000);   // and it is over
        }
        IdleUntil({step.now}, step.running);
    }
    const long written = Written();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(Written(), written) << "the device is closed";

    NewOutputFile();
    ASSERT_NE(wave.Play(), 0);
    EXPECT_TRUE(SOUND::MixerRunning());
    EXPECT_GT(PeakSince(0), 3000) << "heard at once";
}

class Music : public DiskAudio {
protected:
    void SetUp() override
    {
        DiskAudio::SetUp();
        ASSERT_TRUE(SOUND::SupportsMusic()) << "no MIDI decoder or soundfont";
    }

    // Loads and starts a looping tune; answers the output position just before the start.
    long StartTune(LuMidi& midi, std::string_view name)
    {
        EXPECT_TRUE(midi.Init());
        EXPECT_NE(midi.LoadSong(WriteTempFile(name, Rmi(Smf({60, 64, 67, 72})))), 0) << SOUND::LastError();
        const long start = Written();
        EXPECT_NE(midi.Play(1), 0) << SOUND::LastError();
        return start;
    }
};

TEST_F(Music, RiffMidiTunePlays)
{
    LuMidi midi;
    const long start = StartTune(midi, "intro.rmi");
    EXPECT_GT(PeakSince(start, kBytesPerSecond), 1000);
}

TEST_F(Music, PlainMidiFilePlays)
{
    LuMidi midi;
    ASSERT_NE(midi.LoadSong(WriteTempFile("plain.mid", Smf({67, 72}))), 0) << SOUND::LastError();
    const long start = Written();
    ASSERT_NE(midi.Play(1), 0) << SOUND::LastError();
    EXPECT_GT(PeakSince(start, kBytesPerSecond), 1000);
}

TEST_F(Music, DisableStopsAndEnableResumesALoopingTune)
{
    LuMidi midi;
    ASSERT_GT(PeakSince(StartTune(midi, "playing1.rmi")), 1000);
    LuMidi::Disable();
    EXPECT_FALSE(LuMidi::IsEnabled());
    EXPECT_EQ(PeakSince(Written() + kSettle), 0);
    LuMidi::Enable();
    EXPECT_GT(PeakSince(Written() + kSettle), 1000);
}

TEST_F(Music, PlayWhileDisabledWaitsForEnable)
{
    LuMidi::Disable();
    LuMidi midi;
    const long start = StartTune(midi, "playing2.rmi");
    EXPECT_EQ(PeakSince(start), 0);
    LuMidi::Enable();
    EXPECT_GT(PeakSince(Written() + kSettle), 1000);
}

TEST_F(Music, PauseAllPausesAndResumes)
{
    LuMidi midi;
    ASSERT_GT(PeakSince(StartTune(midi, "playing3.rmi")), 1000);
    LuMidi::PauseAll(true);
    EXPECT_EQ(PeakSince(Written() + kSettle), 0);
    LuMidi other;   // a tune started while paused waits as well
    EXPECT_EQ(PeakSince(StartTune(other, "playing7.rmi")), 0);
    LuMidi::PauseAll(false);
    EXPECT_GT(PeakSince(Written() + kSettle), 1000);
}

TEST_F(Music, VolumeAppliesAtOnce)
{
    LuMidi midi;
    const int full = PeakSince(StartTune(midi, "playing4.rmi"), kBytesPerSecond);
    ASSERT_GT(full, 1000);
    LuMidi::SetDefaultVolume(0);
    // The drop is immediate; what is left is the synthesizer's reverb dying away, and after it only
    // FluidSynth's dither of one step, although the looping tune goes on striking notes.
    const long quiet = Written() + kSettle;
    EXPECT_LT(PeakSince(quiet), full / 20);
    EXPECT_LE(PeakSince(quiet + kBytesPerSecond, kBytesPerSecond), 2);
    LuMidi::SetDefaultVolume(100);
    EXPECT_GT(PeakSince(Written() + kSettle), 1000);
}

TEST_F(Music, StopAllAndDestroyingTheTuneSilenceIt)
{
    {
        LuMidi midi;
        ASSERT_GT(PeakSince(StartTune(midi, "playing5.rmi")), 1000);
    }
    EXPECT_EQ(PeakSince(Written() + kSettle), 0);

    LuMidi midi;
    ASSERT_GT(PeakSince(StartTune(midi, "playing6.rmi")), 1000);
    LuMidi::StopAll();
    EXPECT_EQ(PeakSince(Written() + kSettle), 0);
    LuMidi::Enable();   // StopAll forgets the tune: nothing comes back
    EXPECT_EQ(PeakSince(Written() + kSettle), 0);
}

TEST_F(Music, APlayingOrPausedTuneKeepsTheMixerAndEnableBringsItBack)
{
    LuMidi midi;
    ASSERT_GT(PeakSince(StartTune(midi, "playing1.rmi")), 1000);
    IdleUntil({0, 5000}, true);
    LuMidi::PauseAll(true);
    IdleUntil({10000, 15000}, true);
    LuMidi::PauseAll(false);
    LuMidi::Disable();
    IdleUntil({20000, 22000}, false);

    NewOutputFile();
    LuMidi::Enable();   // the looping tune comes back, decoded again for the new mixer
    EXPECT_GT(PeakSince(0, kBytesPerSecond), 1000);
}

// ---- Memory --------------------------------------------------------------------------------------

// Under AddressSanitizer the tests below run for what they play, without the memory figures.
TEST_F(Effects, AnEffectTakesItsConvertedSizeOnlyWhileTheMixerRuns)
{
    // Two seconds of 22 kHz mono; the mixer wants 44.1 kHz stereo: four times the bytes.
    constexpr long kConverted = 2 * 44100 * 2 * 2;
    LuWave wave;
    ASSERT_NE(wave.Create(WriteTempFile("Player Wins.tgw", SineWav(440, 2000))), 0) << SOUND::LastError();
    const long before = HeapInUse();
    const long start = Written();
    ASSERT_NE(wave.Play(), 0);
    EXPECT_GT(PeakSince(start), 3000);
    if (kGlibcAllocator) {
        EXPECT_LT(HeapInUse() - before, kConverted * 5 / 4) << "converted in a buffer for the worst case";
    }

    RunUntil(Written(), 2 * kBytesPerSecond + kSettle);   // it was heard, so it started: now it is over
    IdleUntil({1000, 3000}, false);
    if (kGlibcAllocator) {
        EXPECT_LT(HeapInUse() - before, 64 * 1024) << "the closed mixer's effect stays converted";
    }
    NewOutputFile();
    ASSERT_NE(wave.Play(), 0);
    EXPECT_GT(PeakSince(0), 3000) << "converted again";
}

// The synthesizer, with the soundfont's instruments, is freed once no tune has played for two seconds,
// although effects keep the mixer running; the next tune makes it again.
TEST_F(Music, TheSynthesizerIsFreedTwoSecondsAfterTheLastTune)
{
    // On the device's real clock, so that the effect still plays through the Idle calls below.
    SOUND::CloseAudio();
    unsetenv("SDL_DISKAUDIODELAY");
    ASSERT_TRUE(SOUND::OpenAudio());
    LuWave wave;
    ASSERT_NE(wave.Create(WriteTempFile("Game - Classic.tgw", SineWav(440, 1000))), 0) << SOUND::LastError();
    ASSERT_NE(wave.Play(), 0);
    const long before = HeapInUse();

    LuMidi midi;
    EXPECT_GT(PeakSince(StartTune(midi, "playing2.rmi"), kBytesPerSecond / 4), 1000);
    const long loaded = HeapInUse() - before;
    if (kGlibcAllocator) {
        EXPECT_GT(loaded, 2 * kMiB) << "the soundfont's instruments are loaded";
        // FluidSynth's defaults (every sample of the soundfont, 256 voices) take some 14 MiB.
        EXPECT_LT(loaded, 10 * kMiB);
    }

    LuMidi::Disable();
    ASSERT_NE(wave.Play(), 0);
    struct Step {
        const char* name;
        uint32_t now;
        bool held;
    };
    const Step steps[] = {
        {"the quiet starts", 1000, true},
        {"not two seconds yet", 2999, true},
        {"two seconds without a tune", 3000, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        SOUND::Idle(step.now);
        ASSERT_TRUE(SOUND::MixerRunning()) << "the effect keeps the mixer";
        if (kGlibcAllocator) {
            EXPECT_EQ(HeapInUse() - before > loaded / 2, step.held);
        }
    }

    LuMidi::Enable();
    EXPECT_GT(PeakSince(Written() + kSettle, kBytesPerSecond / 4), 1000) << "the tune comes back";
}

// glibc keeps freed pages that lie below blocks still in use; the soundfont's thousands of blocks,
// freed with the synthesizer, would stay resident.
TEST_F(Music, ClosingTheMixerGivesItsMemoryBackToTheSystem)
{
    if (!kGlibcAllocator)
        GTEST_SKIP() << "reads the resident memory of glibc's heap";
    // The first tune of a process also pages in the synthesizer's code and the mixer's lasting tables,
    // which stay resident whatever the mixer does; one tune plays and ends before the count starts.
    {
        LuMidi first;
        ASSERT_GT(PeakSince(StartTune(first, "playing3.rmi")), 1000);
        LuMidi::StopAll();
    }
    IdleUntil({0, 2000}, false);
    const long before = ResidentBytes();
    std::vector<std::unique_ptr<char[]>> afterwards;
    {
        LuMidi midi;
        ASSERT_GT(PeakSince(StartTune(midi, "playing3.rmi")), 1000);
        ASSERT_GT(ResidentBytes() - before, 4 * kMiB) << "the synthesizer is resident";
        // What the game allocates in the meantime lies above the synthesizer's blocks.
        for (int i = 0; i < 64; ++i)
            afterwards.push_back(std::make_unique<char[]>(1000));
        LuMidi::StopAll();
    }
    IdleUntil({0, 2000}, false);
    EXPECT_LT(ResidentBytes() - before, 2 * kMiB);
}

}  // namespace
