// Every effect and tune of the game played through the game's sound library, with SDL writing the
// mixed output to a file: each one is heard, and none drives the output into clipping (runs of
// samples stuck at full scale). Tunes play through FluidSynth with the General MIDI soundfont, at the
// loudest music volume, for their first three seconds. Effects are mixed as fast as the machine can;
// tunes in real time, because the MIDI player steps through a tune by the clock, not by the samples
// written.
#include "sound/Sound.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "AudioFiles.h"
#include "DiskAudio.h"

namespace {

using namespace audiotest;

constexpr long kBytesPerSecond = 44100 * 2 * 2;  // the device: 44.1 kHz, stereo, 16 bits

struct Heard {
    int peak = 0;
    int clippedRun = 0;  // the longest run of samples at full scale
};

class Playback : public ::testing::Test {
protected:
    void SetUp() override { Open(false); }

    void Open(bool realTime) {
        SOUND::CloseAudio();
        audio_.reset();
        static int count = 0;
        audio_ = std::make_unique<soundtest::DiskAudio>(
            std::string(std::getenv("SORVALY_TEST_TMP")) + "/playback-" + std::to_string(++count) + ".raw", realTime);
        ASSERT_TRUE(SOUND::OpenAudio());
        LuWave::Enable(true);
        LuWave::SetIgnoreList({});
        LuMidi::Enable();
        LuMidi::PauseAll(false);
        LuMidi::SetDefaultVolume(100);
    }

    void TearDown() override {
        LuMidi::StopAll();
        SOUND::CloseAudio();
        audio_.reset();
    }

    long Written() const { return audio_->Written(); }

    // What the device wrote from `from` on, `bytes` of it, once it has got that far.
    Heard Listen(long from, long bytes) const {
        const std::vector<int16_t> samples = audio_->Samples(from, bytes, std::chrono::seconds(60));
        Heard h;
        h.peak = soundtest::Peak(samples);
        int run = 0;
        for (int16_t s : samples) {
            run = (s >= 32767 || s <= -32767) ? run + 1 : 0;
            h.clippedRun = std::max(h.clippedRun, run);
        }
        return h;
    }

    std::unique_ptr<soundtest::DiskAudio> audio_;
};

TEST_F(Playback, EveryEffectIsHeardWithoutClipping) {
    for (const std::string& name : EffectNames()) {
        SCOPED_TRACE(name);
        Open(false);  // a fresh device and output file for each effect
        LuWave wave;
        ASSERT_NE(wave.Create(SoundsDir() + name + ".tgw"), 0) << SOUND::LastError();
        const long start = Written();
        ASSERT_NE(wave.Play(), 0) << SOUND::LastError();
        // From just before the start to well after the longest effect (3 seconds) has ended. The device
        // mixes faster than real time, so it may have written a while of silence before the effect
        // started: everything written up to the return of Play is listened to as well.
        const Heard h = Listen(start, Written() - start + kBytesPerSecond * 3);
        EXPECT_GT(h.peak, 2000);
        EXPECT_LT(h.clippedRun, 2) << "clips at full scale";
    }
}

TEST_F(Playback, EveryTuneIsHeardWithoutClipping) {
    ASSERT_TRUE(SOUND::SupportsMusic()) << "no MIDI decoder or soundfont";
    for (const std::string& name : TuneNames()) {
        SCOPED_TRACE(name);
        Open(true);
        LuMidi midi;
        ASSERT_TRUE(midi.Init());
        ASSERT_NE(midi.LoadSong(SoundsDir() + name + ".rmi"), 0) << SOUND::LastError();
        const long start = Written();
        ASSERT_NE(midi.Play(1), 0) << SOUND::LastError();
        const Heard h = Listen(start, kBytesPerSecond * 3);
        EXPECT_GT(h.peak, 2000);
        EXPECT_LT(h.clippedRun, 2) << "clips at full scale";
        LuMidi::StopAll();
    }
}

}  // namespace
