// What really reaches the speakers: the audio device writes to a file through SDL's disk driver, and
// the tests look for non-silent samples after the moment a sound should start (or stop). Also the
// mixer closing while nothing plays, and opening again for the next sound, and the memory sound holds.
#include "sound/Sound.h"

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "DiskAudio.h"
#include "SoundTestFiles.h"
#include "sound/MusicCache.h"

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
class DiskAudioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SOUND::CloseAudio();
        NewOutputFile();   // written as fast as the mixer can mix
        ASSERT_TRUE(SOUND::OpenAudio());
        LuWave::Enable(true);
        LuWave::SetIgnoreList({});
        LuMidi::Enable();
        LuMidi::PauseAll(false);
        LuMidi::SetDefaultVolume(100);
        // The synthesizer's own tests: no background rendering runs beside them (the memory figures
        // would count it). The music cache's tests switch it on.
        SOUND::cache::Enable(false);
    }

    void TearDown() override
    {
        LuMidi::StopAll();
        SOUND::CloseAudio();
        audio_.reset();
    }

    // The device opened next writes to a file of its own (tests that start over drop the output of
    // before).
    void NewOutputFile()
    {
        audio_.reset();
        static int count = 0;
        audio_ = std::make_unique<DiskAudio>(TempDir() + "/disk-audio-" + std::to_string(++count) + ".raw");
    }

    // Idle at each time; then the mixer must run or not, as told. Answers the last Idle's answer.
    uint32_t IdleUntil(std::initializer_list<uint32_t> times, bool running) const
    {
        uint32_t due = 0;
        for (uint32_t now : times)
            due = SOUND::Idle(now);
        EXPECT_EQ(SOUND::MixerRunning(), running);
        if (running)
            RunUntil(Written(), 4096);   // the audio thread names itself once it runs
        EXPECT_EQ(AudioThreads(), running ? 1 : 0);
        EXPECT_TRUE(SOUND::AudioOpen());
        return due;
    }

    // How much the device has written so far.
    long Written() const { return audio_->Written(); }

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
    int PeakSince(long from, long after = kBytesPerSecond / 2) const { return PeakIn(*audio_, from, after); }

    // The same in the output of any device.
    static int PeakIn(const DiskFile& file, long from, long after = kBytesPerSecond / 2)
    {
        const long bytes = std::max(file.Written(), from) + after - from;
        return Peak(file.Samples(from, bytes, std::chrono::seconds(20)));
    }

    std::unique_ptr<DiskAudio> audio_;
};

using Effects = DiskAudioTest;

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
        uint32_t due;   // when Idle asks to be called again: the loop sleeps no longer
    };
    const Step steps[] = {
        {"the quiet starts", 1000, false, true, 2000},
        {"not two seconds yet", 2999, false, true, 1},
        {"an effect starts the quiet anew", 3500, true, true, 2000},
        {"not two seconds since", 5499, false, true, 1},
        {"two seconds of quiet", 5500, false, false, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.playFirst) {
            const long start = Written();
            ASSERT_NE(wave.Play(), 0);
            ASSERT_GT(PeakSince(start), 3000);   // and it is over
        }
        EXPECT_EQ(IdleUntil({step.now}, step.running), step.due);
    }
    const long written = Written();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(Written(), written) << "the device is closed";

    NewOutputFile();
    ASSERT_NE(wave.Play(), 0);
    EXPECT_TRUE(SOUND::MixerRunning());
    EXPECT_GT(PeakSince(0), 3000) << "heard at once";
}

class Music : public DiskAudioTest {
protected:
    void SetUp() override
    {
        DiskAudioTest::SetUp();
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
        uint32_t due;   // when Idle asks to be called again
    };
    const Step steps[] = {
        {"the quiet starts", 1000, true, 2000},
        {"not two seconds yet", 2999, true, 1},
        {"two seconds without a tune", 3000, false, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        EXPECT_EQ(SOUND::Idle(step.now), step.due) << "the loop would sleep past the end of the quiet";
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

// ---- The music cache -----------------------------------------------------------------------------

// A looping tune is rendered into the cache in the background and streamed from there, on a device of
// its own once it starts from the file (which writes to a file of its own here).
class MusicCache : public Music {
protected:
    void SetUp() override
    {
        NewMusicFile();
        Music::SetUp();
        SOUND::cache::Enable(true);
        SOUND::SetErrorHandler([this](const LuString& text) { notes_.push_back(text); });
    }

    void TearDown() override
    {
        SOUND::SetErrorHandler({});
        Music::TearDown();
        SOUND::cache::SetDevice("");
        music_.reset();
    }

    // The tune's device opened next writes to a file of its own.
    void NewMusicFile()
    {
        music_.reset();
        static int count = 0;
        music_ = std::make_unique<DiskFile>(TempDir() + "/disk-music-" + std::to_string(++count) + ".raw");
        SOUND::cache::SetDevice(music_->Path());
    }

    // Loads `smf` as a tune of that name and plays it looping.
    void Play(LuMidi& midi, const std::string& name, const std::string& smf)
    {
        ASSERT_NE(midi.LoadSong(WriteTempFile(name, Rmi(smf))), 0) << SOUND::LastError();
        ASSERT_NE(midi.Play(1), 0) << SOUND::LastError();
    }

    // Runs Idle, as the game's loop does, until the tune plays from its cache file; false after 30 s.
    bool WaitForStream()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!SOUND::cache::Streaming()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            now_ += 50;
            SOUND::Idle(now_);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    static std::string CacheFile(const std::string& name) { return SOUND::cache::FileFor(TempDir() + "/" + name); }

    static std::string KeyOf(const std::string& smf)
    {
        return SOUND::cache::Key(smf, "/usr/share/sounds/sf2/TimGM6mb.sf2", 44100);
    }

    uint32_t now_ = 0;
    std::vector<LuString> notes_;
    std::unique_ptr<DiskFile> music_;
};

// Past this many bytes of the tune's device after a change, nothing it played before can still reach
// its file: its buffers are four times the mixer's.
constexpr long kStreamSettle = 4 * kSettle;

TEST_F(MusicCache, ATunePlaysLiveUntilItsRenderingIsReadyThenFromTheFile)
{
    const std::string smf = Smf({60, 64, 67, 72});
    LuMidi midi;
    const long start = Written();
    Play(midi, "cached1.rmi", smf);
    EXPECT_FALSE(SOUND::cache::Streaming()) << "the first play cannot wait for the rendering";
    EXPECT_GT(PeakSince(start), 1000);
    ASSERT_TRUE(WaitForStream());
    EXPECT_EQ(SOUND::cache::Check(CacheFile("cached1.rmi"), KeyOf(smf), 44100), "");
    EXPECT_GT(PeakSince(Written() + kSettle, kBytesPerSecond), 1000) << "the file plays on";

    LuMidi::StopAll();
    EXPECT_FALSE(SOUND::cache::Streaming());
    const long again = music_->Written();
    Play(midi, "cached1.rmi", smf);
    EXPECT_TRUE(SOUND::cache::Streaming()) << "played from the file at once";
    EXPECT_GT(PeakIn(*music_, again), 1000);
    EXPECT_TRUE(notes_.empty()) << notes_.front();
}

// Started from its file, a tune needs no mixer: the mixer closes after the quiet time, as in a silent
// game, and the tune plays on its own device, which pauses and closes with it.
TEST_F(MusicCache, ACachedTunePlaysOnItsOwnDeviceWhileTheMixerCloses)
{
    const std::string smf = Smf({60, 64, 67, 72});
    LuMidi midi;
    Play(midi, "own.rmi", smf);
    ASSERT_TRUE(WaitForStream());
    LuMidi::StopAll();
    Play(midi, "own.rmi", smf);
    ASSERT_TRUE(SOUND::cache::Streaming());

    SOUND::Idle(now_ += 50);
    EXPECT_EQ(SOUND::Idle(now_ += 2000), 0u) << "nothing to wake for";
    EXPECT_FALSE(SOUND::MixerRunning());
    const long mixed = Written();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(Written(), mixed) << "the mixer is closed";
    EXPECT_EQ(AudioThreads(), 1) << "the tune's device runs alone";
    EXPECT_GT(PeakIn(*music_, music_->Written() + kStreamSettle, kBytesPerSecond), 1000) << "the tune plays on";

    LuMidi::PauseAll(true);
    EXPECT_EQ(PeakIn(*music_, music_->Written() + kStreamSettle), 0) << "paused";
    LuMidi::PauseAll(false);
    EXPECT_GT(PeakIn(*music_, music_->Written() + kStreamSettle, kBytesPerSecond), 1000) << "resumed";
    EXPECT_TRUE(SOUND::cache::Streaming());

    LuMidi::StopAll();
    EXPECT_EQ(AudioThreads(), 0) << "stopped, its device is closed";
    EXPECT_TRUE(notes_.empty()) << notes_.front();
}

// The two ways of playing a tune must sound the same: the file holds what the synthesizer plays.
TEST_F(MusicCache, TheRenderingIsWhatTheSynthesizerPlays)
{
    const std::string smf = Smf({60, 67, 64, 72}, 48, 40);
    // The samples of one pass from its first sound on.
    auto onePass = [&](bool cached) {
        SOUND::CloseAudio();
        NewOutputFile();
        NewMusicFile();
        EXPECT_TRUE(SOUND::OpenAudio());
        LuMidi midi;
        Play(midi, "compare.rmi", smf);
        EXPECT_EQ(SOUND::cache::Streaming(), cached);
        const DiskFile& out = cached ? *music_ : *audio_;   // the tune's own device plays the file
        PeakIn(out, out.Written(), 5 * kBytesPerSecond);
        // Read while the device still writes (the tune's own device closes with the tune).
        const std::vector<int16_t> samples = out.Samples(0, out.Written(), std::chrono::seconds(20));
        LuMidi::StopAll();
        const auto first = std::find_if(samples.begin(), samples.end(), [](int16_t s) { return std::abs(s) > 64; });
        return std::vector<int16_t>(first, samples.end());
    };
    {
        LuMidi midi;
        Play(midi, "compare.rmi", smf);
        ASSERT_TRUE(WaitForStream());
        LuMidi::StopAll();
    }
    SOUND::cache::Enable(false);
    const std::vector<int16_t> live = onePass(false);
    SOUND::cache::Enable(true);
    const std::vector<int16_t> cached = onePass(true);
    // The tune lasts a second: its first pass starts from silence, the second with the end of the first
    // still sounding. Those two are the same sample for sample (but for the synthesizer's dither); later
    // passes of the synthesizer differ from each other as much as from the file: a note may start a
    // 64-frame block earlier or later.
    constexpr size_t kTwoPasses = 2 * 43900 * 2;   // from the first sound, a little after the start
    ASSERT_GE(std::min(live.size(), cached.size()), 2 * kTwoPasses) << "four passes were heard both ways";
    int worst = 0;
    for (size_t i = 0; i < kTwoPasses; ++i)
        worst = std::max(worst, std::abs(int(live[i]) - int(cached[i])));
    auto peak = [](const std::vector<int16_t>& samples) {
        return *std::max_element(samples.begin() + kTwoPasses, samples.begin() + 2 * kTwoPasses);
    };
    EXPECT_NEAR(peak(cached), peak(live), peak(live) / 20) << "the file goes on playing its second pass";
    EXPECT_LE(worst, 4) << "the streamed tune differs from the synthesizer's";
}

TEST_F(MusicCache, AStaleRenderingIsMadeAgain)
{
    LuMidi midi;
    const std::string before = Smf({60, 64, 67, 72});
    Play(midi, "changing.rmi", before);
    ASSERT_TRUE(WaitForStream());
    LuMidi::StopAll();

    // The same file name with another tune in it: the old rendering is not played.
    const std::string after = Smf({72, 67, 64, 60}, 96, 19);
    Play(midi, "changing.rmi", after);
    EXPECT_FALSE(SOUND::cache::Streaming());
    ASSERT_TRUE(WaitForStream());
    const std::string file = CacheFile("changing.rmi");
    EXPECT_EQ(SOUND::cache::Check(file, KeyOf(after), 44100), "");
    EXPECT_NE(SOUND::cache::Check(file, KeyOf(before), 44100), "");
}

// The key changes with everything the rendering depends on.
TEST_F(MusicCache, TheKeyFollowsTheTuneTheSoundfontAndTheRate)
{
    const std::string font = WriteTempFile("font.sf2", std::string(1000, 'x'));
    const std::string smf = Smf({60, 64});
    const std::string key = SOUND::cache::Key(smf, font, 44100);
    ASSERT_FALSE(key.empty());
    EXPECT_EQ(SOUND::cache::Key(smf, font, 44100), key);

    struct Case {
        const char* name;
        std::function<std::string()> key;
    };
    const Case cases[] = {
        {"another tune", [&] { return SOUND::cache::Key(Smf({60, 65}), font, 44100); }},
        {"another rate", [&] { return SOUND::cache::Key(smf, font, 48000); }},
        {"the soundfont rewritten",
         [&] {
             std::this_thread::sleep_for(std::chrono::milliseconds(20));
             WriteTempFile("font.sf2", std::string(1000, 'y'));
             return SOUND::cache::Key(smf, font, 44100);
         }},
        {"the soundfont grown",
         [&] {
             WriteTempFile("font.sf2", std::string(1001, 'x'));
             return SOUND::cache::Key(smf, font, 44100);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NE(c.key(), key);
    }
    EXPECT_EQ(SOUND::cache::Key(smf, TempDir() + "/no-such.sf2", 44100), "") << "no soundfont, no key";
}

TEST_F(MusicCache, ADamagedRenderingIsNeverPlayedAndIsMadeAgain)
{
    struct Damage {
        const char* name;
        std::function<void(std::string&)> apply;
    };
    const Damage damages[] = {
        {"cut in half", [](std::string& bytes) { bytes.resize(bytes.size() / 2); }},
        {"cut before the audio", [](std::string& bytes) { bytes.resize(100); }},
        {"empty", [](std::string& bytes) { bytes.clear(); }},
        {"rubbish", [](std::string& bytes) { bytes.assign(bytes.size(), '\x5a'); }},
        {"one audio byte changed", [](std::string& bytes) { bytes[bytes.size() * 2 / 3] ^= 0x10; }},
    };
    const std::string smf = Smf({60, 64, 67, 72});
    const std::string file = CacheFile("damaged.rmi");
    LuMidi midi;
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        Play(midi, "damaged.rmi", smf);
        ASSERT_TRUE(WaitForStream());
        LuMidi::StopAll();

        std::string bytes;
        {
            std::ifstream in(file, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
        damage.apply(bytes);
        std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
        EXPECT_NE(SOUND::cache::Check(file, KeyOf(smf), 44100), "");

        const long start = Written();
        Play(midi, "damaged.rmi", smf);
        EXPECT_FALSE(SOUND::cache::Streaming()) << "the damaged file is played";
        EXPECT_GT(PeakSince(start), 1000) << "the synthesizer plays meanwhile";
        ASSERT_TRUE(WaitForStream()) << "made again";
        EXPECT_EQ(SOUND::cache::Check(file, KeyOf(smf), 44100), "");
        LuMidi::StopAll();
    }
}

TEST_F(MusicCache, WhenNoRenderingCanBeWrittenTheTunePlaysLive)
{
    // A file stands where the cache folder should be.
    const std::string home = TempDir() + "/blocked-cache";
    std::filesystem::create_directories(home);
    WriteTempFile("blocked-cache/sorvaly", "not a folder");
    const char* old = std::getenv("XDG_CACHE_HOME");
    const std::string saved = old ? old : "";
    setenv("XDG_CACHE_HOME", home.c_str(), 1);

    const LuString lastError = SOUND::LastError();
    LuMidi midi;
    const long start = Written();
    Play(midi, "unwritable.rmi", Smf({60, 64, 67, 72}));
    EXPECT_GT(PeakSince(start), 1000);
    // The job runs at the lowest priority: on a busy machine it may wait a while.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (notes_.empty() && std::chrono::steady_clock::now() < deadline) {
        SOUND::Idle(now_ += 50);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(notes_.size(), 1u) << "one trace line";
    EXPECT_NE(notes_.front().find("cannot be written"), std::string::npos) << notes_.front();
    EXPECT_FALSE(SOUND::cache::Streaming());
    EXPECT_GT(PeakSince(Written() + kSettle, kBytesPerSecond), 1000) << "the synthesizer plays on";
    EXPECT_EQ(SOUND::LastError(), lastError) << "not a failure of the tune";

    if (old)
        setenv("XDG_CACHE_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_CACHE_HOME");
}

}  // namespace
