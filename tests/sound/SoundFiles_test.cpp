// The file checks of the sound library: RMID unwrapping, refusal of broken effects and tunes with the
// file and reason, and the silent mode when no audio device opens.
#include "sound/Sound.h"

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SoundTestFiles.h"

namespace {

using namespace soundtest;

// The MIDI bytes that each successful unwrap must yield; the broken tunes in BadFiles are also
// built from them.
const std::string kSmf = Smf({60, 64, 67});

// One input for UnwrapRmi. ok says whether it must succeed, and on success the unwrapped bytes
// must equal kSmf.
struct UnwrapCase {
    const char* name;
    std::string file;
    bool ok;
};

TEST(UnwrapRmi, FindsTheMidiFileOrRefuses)
{
    const std::string rmi = Rmi(kSmf);
    std::string dataSizeTooLarge = RiffFile("RMID", RiffChunk("data", kSmf));
    // Byte 16 is taken as the low byte of the data chunk's little-endian size. It follows the
    // 12-byte RIFF header and the 4-byte chunk id.
    dataSizeTooLarge[16] = char(kSmf.size() + 2);   // more than the file holds, even with a pad byte
    const UnwrapCase cases[] = {
        {"rmi with padded chunks", rmi, true},
        {"plain midi file", kSmf, true},
        {"data chunk cut short", rmi.substr(0, rmi.size() - 5), false},
        {"data size beyond the end", dataSizeTooLarge, false},
        {"chunk header cut short", RiffFile("RMID", RiffChunk("LIST", "INFO")) + "da", false},
        {"wave instead of rmid", RiffFile("WAVE", RiffChunk("data", kSmf)), false},
        {"not riff", "RIFX" + rmi.substr(4), false},
        {"no data chunk", RiffFile("RMID", RiffChunk("LIST", "INFO")), false},
        {"data is no midi file", RiffFile("RMID", RiffChunk("data", "MThX" + kSmf.substr(4))), false},
        {"riff header cut short", rmi.substr(0, 10), false},
        {"empty", "", false},
    };
    // SCOPED_TRACE adds the case name to each failure. An ASSERT_EQ failure returns from the test,
    // so later cases are not run.
    for (const UnwrapCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string midi;
        ASSERT_EQ(SOUND::UnwrapRmi(c.file, midi), c.ok);
        // The output string is compared only on success; what UnwrapRmi leaves in it after a
        // refusal is not checked.
        if (c.ok) {
            EXPECT_EQ(midi, kSmf);
        }
    }
}

// The audio driver for the next OpenAudio. A driver SDL does not know leaves the library silent.
void UseAudioDriver(const char* driver)
{
    // The device is closed first because an open attempt's answer stands until CloseAudio (see
    // OpeningIsTriedOnceUntilClosed). Without this, the new driver would never be tried.
    SOUND::CloseAudio();
    setenv("SDL_AUDIODRIVER", driver, 1);
}

// One broken effect or tune, with the text its refusal must contain.
struct BadFileCase {
    const char* name;
    bool tune;              // LuMidi::LoadSong, else LuWave::Create
    // Only null matters: with null no file is written, otherwise content is written to a temporary
    // file.
    const char* bytes;      // null: the file does not exist
    std::string content;
    const char* reason;     // part of the error text
};

std::vector<BadFileCase> BadFiles()
{
    const std::string wav = SineWav(440, 100);
    const std::string rmi = Rmi(kSmf);
    // A "fmt " chunk of 4 bytes followed by a small data chunk, so the only fault is the fmt
    // length.
    std::string shortFmt = RiffFile("WAVE", RiffChunk("fmt ", std::string_view("\x01\x00\x01\x00", 4)) + RiffChunk("data", "ab"));
    std::string trackPastEnd = kSmf;
    trackPastEnd[21] = char(trackPastEnd[21] + 1);   // the track's size, big-endian, low byte
    std::string missingTrack = kSmf;
    missingTrack[11] = 2;                             // two tracks announced, one present
    std::string zeroDivision = kSmf;
    zeroDivision[12] = zeroDivision[13] = 0;
    // Takes the 24 bytes after the 12-byte RIFF header, which is the fmt chunk with a 16-byte
    // body, and adds an empty data chunk.
    const std::string noSamples = RiffFile("WAVE", wav.substr(12, 24) + RiffChunk("data", ""));
    std::string unknownEncoding = wav;
    unknownEncoding[20] = unknownEncoding[21] = '\x77';   // the "fmt " chunk's format tag
    return {
        {"effect missing", false, nullptr, {}, "cannot be read"},
        {"effect empty", false, "", {}, "not a RIFF WAVE file"},
        {"effect is a tune", false, "", rmi, "not a RIFF WAVE file"},
        {"effect cut short", false, "", wav.substr(0, wav.size() - 7), "chunk runs past the end"},
        {"effect fmt too short", false, "", shortFmt, "shorter than 16 bytes"},
        {"effect without data", false, "", RiffFile("WAVE", wav.substr(12, 24)), "no \"data\" chunk"},
        {"effect in an unknown encoding", false, "", unknownEncoding, "format tag"},
        {"effect without samples", false, "", noSamples, "no samples"},
        {"tune missing", true, nullptr, {}, "cannot be read"},
        {"tune is an effect", true, "", wav, "not a RIFF RMID file"},
        {"tune cut short", true, "", rmi.substr(0, rmi.size() - 3), "chunk runs past the end"},
        {"tune data no midi", true, "", RiffFile("RMID", RiffChunk("data", wav)), "no Standard MIDI File"},
        {"tune track past end", true, "", Rmi(trackPastEnd), "track runs past the end"},
        {"tune track missing", true, "", Rmi(missingTrack), "fewer tracks"},
        {"tune zero division", true, "", zeroDivision, "time division of 0"},
    };
}

// Each test runs once per driver name. SetUp closes the device and sets the driver, and TearDown
// closes it so the next test opens afresh.
class SoundFiles : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { UseAudioDriver(GetParam()); }
    void TearDown() override { SOUND::CloseAudio(); }
};

// Broken files are refused with the file and the reason, and the object keeps what it had.
TEST_P(SoundFiles, BrokenFilesAreRefusedWithFileAndReason)
{
    // The result is not checked: with the unknown driver opening fails, and the refusals must be
    // the same either way.
    SOUND::OpenAudio();
    const std::string goodWav = WriteTempFile("Good.tgw", SineWav(440, 100));
    const std::string goodRmi = WriteTempFile("good.rmi", Rmi(kSmf));
    for (const BadFileCase& c : BadFiles()) {
        SCOPED_TRACE(c.name);
        // The extension follows the kind of file, so "tune missing" becomes "tune missing.rmi".
        const std::string fileName = std::string(c.name) + (c.tune ? ".rmi" : ".tgw");
        // For a missing file the path is built in the temp folder but nothing is written there.
        const std::string path = c.bytes ? WriteTempFile(fileName, c.content) : TempDir() + "/" + fileName;
        if (c.tune) {
            LuMidi midi;
            // A good tune is loaded first, so the lines below can show that the failed load kept
            // it.
            ASSERT_NE(midi.LoadSong(goodRmi), 0) << SOUND::LastError();
            EXPECT_EQ(midi.LoadSong(path), 0);
            EXPECT_TRUE(midi.IsLoaded());
            EXPECT_NE(midi.Play(0), 0);
            // Stops the tune before the next case creates another.
            LuMidi::StopAll();
        } else {
            LuWave wave;
            ASSERT_NE(wave.Create(goodWav), 0) << SOUND::LastError();
            EXPECT_EQ(wave.Create(path), 0);
            EXPECT_TRUE(wave.IsLoaded());
            // The name still reports the good effect, upper-cased from "Good.tgw", so the failed
            // Create replaced nothing.
            EXPECT_EQ(wave.FileName(), "GOOD.TGW");
        }
        // The error text must name the path followed by ": ", then contain the case's reason.
        EXPECT_NE(SOUND::LastError().find(path + ": "), std::string::npos) << SOUND::LastError();
        EXPECT_NE(SOUND::LastError().find(c.reason), std::string::npos) << SOUND::LastError();
    }
}

// The same checks hold without a device and with one: effects are decoded when loaded either way.
INSTANTIATE_TEST_SUITE_P(Devices, SoundFiles, ::testing::Values("sorvaly-no-such-driver", "dummy"));

TEST(SilentMode, AnswersAsIfEverythingPlayed)
{
    UseAudioDriver("sorvaly-no-such-driver");
    EXPECT_FALSE(SOUND::OpenAudio());
    EXPECT_FALSE(SOUND::AudioOpen());
    EXPECT_FALSE(SOUND::SupportsMusic());

    LuWave unloaded;
    // Play on an effect with nothing loaded answers 0 even in silent mode.
    EXPECT_EQ(unloaded.Play(), 0);
    LuWave wave;
    ASSERT_NE(wave.Create(WriteTempFile("Button Click.tgw", SineWav(880, 50))), 0);
    EXPECT_EQ(wave.FileName(), "BUTTON CLICK.TGW");
    EXPECT_NE(wave.Play(), 0);

    LuMidi midi;
    // With no device, Init fails and Play answers 0 until a song is loaded. After LoadSong, Play
    // succeeds without sound.
    EXPECT_FALSE(midi.Init());
    EXPECT_EQ(midi.Play(1), 0);
    ASSERT_NE(midi.LoadSong(WriteTempFile("intro.rmi", Rmi(kSmf))), 0);
    EXPECT_NE(midi.Play(1), 0);
    LuMidi::PauseAll(true);
    LuMidi::PauseAll(false);
    LuMidi::SetDefaultVolume(30);
    // The volume is still stored with no device.
    EXPECT_EQ(LuMidi::DefaultVolume(), 30);
    LuMidi::StopAll();
    SOUND::CloseAudio();
}

TEST(SilentMode, OpeningIsTriedOnceUntilClosed)
{
    UseAudioDriver("sorvaly-no-such-driver");
    EXPECT_FALSE(SOUND::OpenAudio());
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_FALSE(SOUND::OpenAudio());   // the first answer stands
    SOUND::CloseAudio();
    // After CloseAudio the dummy driver, set above, is tried and opens.
    EXPECT_TRUE(SOUND::OpenAudio());
    EXPECT_TRUE(SOUND::AudioOpen());
    SOUND::CloseAudio();
    EXPECT_FALSE(SOUND::AudioOpen());
}

// Out-of-range volumes are clamped: 150 becomes 100 and -5 becomes 0.
TEST(SoundSettings, VolumeIsClampedToPercent)
{
    LuMidi::SetDefaultVolume(150);
    EXPECT_EQ(LuMidi::DefaultVolume(), 100);
    LuMidi::SetDefaultVolume(-5);
    EXPECT_EQ(LuMidi::DefaultVolume(), 0);
    // The default volume is shared by every LuMidi, so it is put back for later tests.
    LuMidi::SetDefaultVolume(100);
}

}  // namespace
