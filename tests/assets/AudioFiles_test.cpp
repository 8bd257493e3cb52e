// The sound effects and tunes as files: exactly the ones the game names, in the form the sound library
// plays (16-bit PCM WAVE; a Standard MIDI file in a RIFF RMID wrapper), effects short, audible, with
// headroom and no click at either end; tunes of one to two minutes that end cleanly on a bar line so
// that they loop, every note ended, instruments and volumes set on every channel they use, and each
// tune with its own tempo and lead instrument.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>

#include "AudioFiles.h"

namespace fs = std::filesystem;
using namespace audiotest;

namespace {

TEST(SoundFolder, HoldsExactlyTheEffectsAndTunesTheGameNames) {
    std::set<std::string> expected;
    for (const std::string& n : EffectNames()) expected.insert(n + ".tgw");
    for (const std::string& n : TuneNames()) expected.insert(n + ".rmi");
    std::set<std::string> found;
    for (const auto& e : fs::directory_iterator(SoundsDir())) found.insert(e.path().filename().string());
    EXPECT_EQ(found, expected);
}

TEST(Effects, ArePlayableShortAudibleAndCleanAtBothEnds) {
    std::set<std::vector<int16_t>> seen;
    for (const std::string& name : EffectNames()) {
        SCOPED_TRACE(name);
        const Wave w = ReadWave(SoundsDir() + name + ".tgw");
        ASSERT_EQ(w.problem, "");
        EXPECT_EQ(w.format, 1) << "not PCM";
        EXPECT_EQ(w.bits, 16);
        EXPECT_TRUE(w.channels == 1 || w.channels == 2);
        EXPECT_TRUE(w.rate == 22050 || w.rate == 44100) << w.rate;
        ASSERT_FALSE(w.samples.empty());
        const double seconds = double(w.samples.size()) / w.channels / w.rate;
        EXPECT_GE(seconds, 0.02);
        EXPECT_LE(seconds, 3.0);
        int peak = 0;
        double energy = 0;
        for (int16_t s : w.samples) {
            peak = std::max(peak, std::abs(int(s)));
            energy += double(s) * s;
        }
        const double rms = std::sqrt(energy / w.samples.size());
        EXPECT_GT(peak, 32768 / 8) << "too quiet to hear over the music";
        EXPECT_LT(peak, 32768 * 9 / 10) << "no headroom for two effects at once";
        EXPECT_GT(rms, 300.0);
        // A sound that starts or stops away from zero clicks.
        EXPECT_LT(std::abs(int(w.samples.front())), 328);
        EXPECT_LT(std::abs(int(w.samples.back())), 328);
        EXPECT_TRUE(seen.insert(w.samples).second) << "the same sound as another effect";
    }
}

TEST(Effects, ButtonSoundsAreTheShortestAndQuietest) {
    // They play on every hover and click, so they must not crowd the board's sounds.
    auto stats = [](const std::string& name) {
        const Wave w = ReadWave(SoundsDir() + name + ".tgw");
        int peak = 0;
        for (int16_t s : w.samples) peak = std::max(peak, std::abs(int(s)));
        return std::make_pair(double(w.samples.size()) / std::max(1, w.channels) / std::max(1, w.rate), peak);
    };
    const auto hover = stats("Button Mouseover"), click = stats("Button Click");
    EXPECT_LE(hover.first, 0.15);
    EXPECT_LE(click.first, 0.15);
    for (const std::string& name : EffectNames()) {
        if (name.rfind("Button", 0) == 0) continue;
        SCOPED_TRACE(name);
        EXPECT_LT(hover.second, stats(name).second);
    }
}

TEST(Tunes, LoopCleanlyAndLastOneToTwoMinutes) {
    for (const std::string& name : TuneNames()) {
        SCOPED_TRACE(name);
        const Tune t = ReadTune(SoundsDir() + name + ".rmi");
        ASSERT_EQ(t.problem, "");
        EXPECT_EQ(t.format, 1);
        EXPECT_GT(t.division, 0);
        EXPECT_EQ(t.hanging, std::vector<std::string>{});
        const double seconds = t.Seconds(t.end);
        EXPECT_GE(seconds, 60.0);
        EXPECT_LE(seconds, 120.0);
        // The piece ends on a bar line, so a loop keeps the beat, and nothing sounds past its end.
        const uint32_t bar = uint32_t(t.division) * t.beatsPerBar * 4 / t.beatUnit;
        EXPECT_EQ(t.end % bar, 0u) << "ends in the middle of a bar";
        ASSERT_FALSE(t.notes.empty());
        uint32_t first = t.end, last = 0;
        for (const Note& n : t.notes) {
            first = std::min(first, n.on);
            last = std::max(last, n.off);
        }
        EXPECT_LE(last, t.end);
        EXPECT_LT(first, uint32_t(t.division)) << "a silent start would leave a gap in the loop";
    }
}

TEST(Tunes, SetUpEveryChannelTheyPlayOn) {
    for (const std::string& name : TuneNames()) {
        SCOPED_TRACE(name);
        const Tune t = ReadTune(SoundsDir() + name + ".rmi");
        ASSERT_EQ(t.problem, "");
        std::set<int> channels;
        for (const Note& n : t.notes) {
            channels.insert(n.channel);
            EXPECT_GE(n.velocity, 1);
            if (n.channel == 9) {
                EXPECT_GE(n.key, 35) << "not a General MIDI drum";
                EXPECT_LE(n.key, 81) << "not a General MIDI drum";
            } else {
                EXPECT_GE(n.key, 24);
                EXPECT_LE(n.key, 108);
            }
        }
        EXPECT_GE(channels.size(), 3u) << "a tune needs more than a melody";
        for (int c : channels) {
            if (c != 9) {
                EXPECT_GE(t.programs[c], 0) << "channel " << c << " plays without an instrument";
            }
            EXPECT_TRUE(t.volumeSet[c]) << "channel " << c << " plays at whatever volume was left";
        }
    }
}

TEST(Tunes, EachHasItsOwnCharacter) {
    std::set<std::pair<uint32_t, int>> seen;
    for (const std::string& name : TuneNames()) {
        SCOPED_TRACE(name);
        const Tune t = ReadTune(SoundsDir() + name + ".rmi");
        ASSERT_EQ(t.problem, "");
        ASSERT_FALSE(t.tempos.empty());
        // The lead: the channel with the most notes outside the drums.
        int counts[16] = {};
        for (const Note& n : t.notes) {
            if (n.channel != 9) ++counts[n.channel];
        }
        const int lead = int(std::max_element(counts, counts + 16) - counts);
        EXPECT_GE(counts[lead], 80) << "a melody of a few notes only";
        EXPECT_TRUE(seen.insert({t.tempos.front().second, t.programs[lead]}).second) << "same tempo and lead as another tune";
    }
}

}  // namespace
