// The framework's application run headless: the sound settings it applies at start-up, the splash
// picture, input dropped by a state change, the build text and the fatal-error report, and the level
// map joined to it (LuLattraGame).
#include "AppHarness.h"
#include "KernelSession.h"
#include "ScopedEnv.h"

#include "common/Files.h"
#include "common/Registry.h"
#include "gameapp/GameApp.h"
#include "gameapp/LattraGame.h"
#include "kernel/AppDetail.h"
#include "kernel/Dialog.h"
#include "kernel/KernelDetail.h"
#include "kernel/Mivor.h"
#include "sound/Sound.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

// Each key delivered through OnKey is recorded in order, so a test can tell exactly which input
// reached the game and which was dropped.
class GameApp : public LuGameApp {
public:
    GameApp() : LuGameApp("Sorvaly Test") {}
    void OnKey(unsigned key, bool) override { keys.push_back(key); }
    std::vector<unsigned> keys;
};

using testfiles::ScopedEnv;

// SetUp calls apptest::PrepareSettings before every test. The VirtualTime member lives as long as
// the test does.
class GameAppStart : public ::testing::Test {
protected:
    void SetUp() override { apptest::PrepareSettings(); }
    apptest::VirtualTime time_;
};

// Each case writes a different combination of stored values before the start. The test then checks
// which sound systems the start switched on and what it wrote back to the settings.
TEST_F(GameAppStart, TheSoundSettingsSwitchMusicAndEffects) {
    struct Case {
        const char* name;
        const char* audioDriver;
        int enableMusic;  // -1: absent
        int enableSounds;
        int volume;       // -1: absent
        bool music;
        bool effects;
        int expectedVolume;  // the volume set, and stored; -1: not read
    };
    // Two cases show how expectedVolume works. "a volume beyond 100" stores 300 and expects the
    // start to set and store 100. The "no-such-audio-driver" case expects -1: music cannot be
    // enabled, so the volume must stay at the marker value 1 set below.
    const Case cases[] = {
        {"fresh settings", "dummy", -1, -1, -1, true, true, 50},
        {"music on without music support", "no-such-audio-driver", 1, 1, 70, false, true, -1},
        {"music off", "dummy", 0, 1, 70, false, true, -1},
        {"effects off", "dummy", 1, 0, 30, true, false, 30},
        {"a volume beyond 100", "dummy", 1, 1, 300, true, true, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The settings are prepared again for each case, so values written by one case do not leak
        // into the next.
        apptest::PrepareSettings();
        ScopedEnv driver("SDL_AUDIODRIVER", c.audioDriver);
        LuReg settings;
        // All four values are deleted first, so a -1 in a case really means the value is absent,
        // not left over from earlier.
        for (const char* name : {"EnableMusic", "EnableSounds", "MusicVolume", "DisabledSounds"}) settings.Delete(name);
        if (c.enableMusic >= 0) settings.PutDword("EnableMusic", static_cast<uint32_t>(c.enableMusic));
        if (c.enableSounds >= 0) settings.PutDword("EnableSounds", static_cast<uint32_t>(c.enableSounds));
        if (c.volume >= 0) settings.PutDword("MusicVolume", static_cast<uint32_t>(c.volume));
        // The opposite of what the settings should give, so that the start must change it.
        c.music ? LuMidi::Disable() : LuMidi::Enable();
        LuWave::Enable(!c.effects);
        // Volume 1 is a marker. In the cases that expect the volume not to be read, it must still
        // be 1 after the start.
        LuMidi::SetDefaultVolume(1);

        GameApp app;
        ASSERT_TRUE(apptest::Start(app));
        const bool supported = MIVOR::SupportsMusic();
        // The skip applies only to cases that want music on a machine that cannot play it. The app
        // is finished first so the kernel is shut down. GTEST_SKIP leaves the whole test, so the
        // cases after this one do not run.
        if (c.music && !supported) {
            apptest::Finish(app);
            GTEST_SKIP() << "this machine plays no music (no soundfont or no MIDI decoder)";
        }
        EXPECT_EQ(LuMidi::IsEnabled(), c.music);
        EXPECT_EQ(LuWave::IsEnabled(), c.effects);
        // A default of 99 tells an absent value apart from a written one. A setting the case left
        // absent must come back stored as 1.
        EXPECT_EQ(settings.GetDword("EnableMusic", 99), c.enableMusic < 0 ? 1u : static_cast<uint32_t>(c.enableMusic));
        EXPECT_EQ(settings.GetDword("EnableSounds", 99), c.enableSounds < 0 ? 1u : static_cast<uint32_t>(c.enableSounds));
        if (c.expectedVolume >= 0) {
            EXPECT_EQ(LuMidi::DefaultVolume(), c.expectedVolume);
            if (c.volume < 0) {
                EXPECT_EQ(settings.GetDword("MusicVolume", 99), 50u) << "the default is stored";
            }
        } else {
            EXPECT_EQ(LuMidi::DefaultVolume(), 1) << "the volume is left alone";
            EXPECT_EQ(settings.Has("MusicVolume"), c.volume >= 0);
        }
        // DisabledSounds must exist exactly when effects are on. In the "effects off" case it
        // stays deleted.
        EXPECT_EQ(settings.Has("DisabledSounds"), c.effects) << "written when effects are on";
        apptest::Finish(app);
    }
}

// The splash is an 800 x 600 bitmap of a single colour, so the centre pixel (400, 300) must hold
// that colour in the front buffer's 565 form. A second app started without a splash must show
// black, which proves the picture is not carried over.
TEST_F(GameAppStart, TheSplashPictureIsShownOnceAtStart) {
    const uint32_t colour = kerneltest::Rgb(0, 128, 248);
    const std::string splash = kerneltest::WriteBmp24("splash.bmp", 800, 600, [colour](int, int) { return colour; });
    GameApp app;
    app.SetSplashPicture(splash);
    ASSERT_TRUE(apptest::Start(app));
    LuPixel pixel{};
    ASSERT_TRUE(MIVOR::detail::FrontBuffer().GetPixel(400, 300, pixel));
    EXPECT_EQ(pixel.colour, kerneltest::Raw565(colour));
    apptest::Finish(app);

    GameApp plain;
    ASSERT_TRUE(apptest::Start(plain));
    ASSERT_TRUE(MIVOR::detail::FrontBuffer().GetPixel(400, 300, pixel));
    EXPECT_EQ(pixel.colour, 0u) << "no splash, a black screen";
    apptest::Finish(plain);
}

// The first ChangeState(0), Drain and clear throw away anything queued during start-up. After
// that, a posted 'a' and a pressed 'b' both come before ChangeState(1), so neither may reach
// OnKey. Only 'c', posted after the change, arrives.
TEST_F(GameAppStart, AStateChangeDropsWaitingInput) {
    GameApp app;
    ASSERT_TRUE(apptest::Start(app));
    app.ChangeState(0);
    apptest::Drain(app);
    app.keys.clear();

    app.PostKey('a');
    apptest::Key(SDLK_b, true);
    app.ChangeState(1);
    apptest::Drain(app);
    EXPECT_TRUE(app.keys.empty()) << "typed before the change";

    app.PostKey('c');
    apptest::Drain(app);
    EXPECT_EQ(app.keys, (std::vector<unsigned>{'c'}));
    apptest::Finish(app);
}

// Each case checks the trimming rules. Leading blanks and a trailing "\r\n" are removed, and only
// the first line counts. An empty file gives an empty text, while a missing file gives "N/A".
TEST_F(GameAppStart, TheBuildTextIsTheFirstLineOfTheBuildNumberFile) {
    struct Case {
        const char* name;
        const char* file;  // null: no file
        const char* text;
    };
    const Case cases[] = {
        {"a build number", "417 (0123abcdef)\n", "417 (0123abcdef)"},
        {"blanks and a second line", " \t12\r\nsecond line\n", "12"},
        {"an empty file", "", ""},
        {"no file", nullptr, "N/A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own scratch folder, named after the case, so files from one case
        // cannot be seen by another.
        const std::string folder = kerneltest::Scratch(std::string("build-") + c.name);
        std::filesystem::create_directories(folder);
        if (c.file) std::ofstream(folder + "/" + LuGameApp::kBuildFile) << c.file;
        ScopedEnv data("SORVALY_DATA_DIR", folder);
        GameApp app;
        EXPECT_EQ(app.BuildText(), c.text);
        // The file is deleted between the two calls. The same text coming back proves the app read
        // it once and kept it.
        std::filesystem::remove(folder + "/" + LuGameApp::kBuildFile);
        EXPECT_EQ(app.BuildText(), c.text) << "read once";
    }

    // The build writes the file into the data folder from the source tree's history.
    GameApp app;
    // This call uses the real data folder rather than a scratch one. The expected pattern is
    // digits, a space, then hex digits in parentheses, as in "417 (0123abcdef)".
    const std::string built = app.BuildText();
    if (COMMON::exists(LuWinApp::RootDir() + LuGameApp::kBuildFile)) {
        EXPECT_TRUE(std::regex_match(built, std::regex("[0-9]+ \\([0-9a-f]+\\)"))) << built;
    } else {
        EXPECT_EQ(built, "N/A") << "built outside a git checkout";
    }
}

TEST_F(GameAppStart, AFatalErrorReportsTheGameVersionAndBuild) {
    // With the "threadsafe" style, the death test re-runs the test binary to execute the
    // statement. The setenv inside the block therefore changes only the child's environment.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string folder = kerneltest::Scratch("abort-data");
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/" + LuGameApp::kBuildFile) << "77 (feedbeef00)\n";
    // The child must exit with code 1 and print the abort message, then "Game Version: 1.2" and
    // the build line from the scratch file. The dots and parentheses are escaped because the
    // expected output is a regular expression.
    EXPECT_EXIT(
        {
            setenv("SORVALY_DATA_DIR", folder.c_str(), 1);
            GameApp app;
            app.OnAbort("Out of video memory!\n");
        },
        ::testing::ExitedWithCode(1),
        "Out of video memory!\nGame Version: 1\\.2\nBuild Number: 77 \\(feedbeef00\\)\n\nVideo driver: ");
}

// A game whose start and options dialogs are plain dialogs the test ends.
class DialogGame : public GameApp {
public:
    // Each call counts itself in made. The test opens two option dialogs and two start dialogs, so
    // made must reach 4.
    LuDirectXDialog* GetStartDialog() override {
        ++made;
        return new LuDirectXDialog();
    }
    LuDirectXDialog* GetOptionsDialog() override {
        ++made;
        return new LuDirectXDialog();
    }
    int made = 0;
};

// A game that has neither dialog.
class NoDialogGame : public GameApp {
public:
    // With no dialog at all, DisplayStartDialog must answer 1 (play) and DisplayOptionsDialog 0.
    LuDirectXDialog* GetStartDialog() override { return nullptr; }
    LuDirectXDialog* GetOptionsDialog() override { return nullptr; }
};

// Each case first turns effects on. The driver then clears EnableSounds, as unticking the dialog's
// box would. IDOK must apply that change and switch effects off, while IDCANCEL must leave them
// on. Full-screen support is on only while the dialog runs.
TEST_F(GameAppStart, TheDialogsRunModallyAndConfirmedOptionsApplyTheSoundSettings) {
    DialogGame app;
    ASSERT_TRUE(apptest::Start(app));
    LuReg settings;
    struct Case {
        int result;
        bool applied;
    };
    for (const Case& c : {Case{LuDirectXDialog::IDOK, true}, Case{LuDirectXDialog::IDCANCEL, false}}) {
        SCOPED_TRACE(c.result);
        settings.PutDword("EnableSounds", 1);
        app.ApplySoundSettings();
        ASSERT_TRUE(LuWave::IsEnabled());
        bool allowedFullScreen = false;
        MIVOR::detail::SetDialogDriver([&](LuDirectXDialog& d) {
            allowedFullScreen = LuDirectXDialog::FullScreenSupportEnabled();
            settings.PutDword("EnableSounds", 0);  // what the dialog's check box would do
            d.EndDialog(c.result);
        });
        EXPECT_EQ(app.DisplayOptionsDialog(), 0u);
        EXPECT_TRUE(allowedFullScreen);
        EXPECT_FALSE(LuDirectXDialog::FullScreenSupportEnabled());
        EXPECT_EQ(LuWave::IsEnabled(), !c.applied);
    }
    for (int result : {1, 2}) {
        // The code the start dialog ends with, 1 or 2, must come back unchanged from
        // DisplayStartDialog.
        MIVOR::detail::SetDialogDriver([result](LuDirectXDialog& d) { d.EndDialog(result); });
        EXPECT_EQ(app.DisplayStartDialog(), static_cast<unsigned>(result));
    }
    EXPECT_EQ(app.made, 4);
    // The driver is cleared so that no later dialog is ended by a lambda left over from this test.
    MIVOR::detail::SetDialogDriver({});
    apptest::Finish(app);

    NoDialogGame plain;
    EXPECT_EQ(plain.DisplayStartDialog(), 1u) << "no start dialog: play";
    EXPECT_EQ(plain.DisplayOptionsDialog(), 0u);
    EXPECT_FALSE(LuDirectXDialog::FullScreenSupportEnabled());
}

// The level map joined to the framework, on the game's own data.
class LevelGame : public LuLattraGame {
public:
    LevelGame() : LuLattraGame("Sorvaly Test") {}
    // Records each piece file as its name plus the Width value of its [Tile] section, and counts
    // every layout tile the level adds.
    void OnPieceFile(LuInifile& file, const LuString& name) override {
        pieceFiles.push_back(name + " " + file.GetValue("Tile", "Width"));
    }
    void AddLayoutTile(const SECTION&) override { ++pieces; }
    std::vector<std::string> pieceFiles;
    int pieces = 0;
};

// The test is skipped when the build does not generate the game data. Otherwise it checks the
// order: before Start, LuLattra::Init must return 0. Once started, there must be one piece file
// (Tile.PCE, width 48), a "Tiles" overlay, and no error.
TEST_F(GameAppStart, TheLevelMapStartsAfterTheFrameworkAndStopsBeforeIt) {
    if (!COMMON::exists(LuWinApp::RootDir() + "Levels/SKILL1/Level_001.map")) {
        GTEST_SKIP() << "this build does not generate the game data";
    }
    LevelGame game;
    EXPECT_EQ(game.LuLattra::Init(LuWinApp::RootDir()), 0) << "not before the kernel";
    ASSERT_TRUE(apptest::Start(game));
    EXPECT_EQ(game.pieceFiles, (std::vector<std::string>{"Tile.PCE 48"}));
    EXPECT_EQ(game.LevelDir(), LuWinApp::RootDir() + "Levels\\");
    ASSERT_NE(DELAYED_OVERLAY::FindDOverlay(LuString("Tiles")), nullptr) << "the catalogue's tile set";
    EXPECT_TRUE(game.LastError().empty()) << game.LastError();

    // Level {1, 1} must add 144 layout tiles and carry the title parameter "Turtle".
    ASSERT_TRUE(game.Load({1, 1}));
    EXPECT_EQ(game.pieces, 144);
    EXPECT_EQ(game.GetParameter("Title", ""), "Turtle");

    // After Finish, the overlay records must be empty. The level must either be gone or hold no
    // objects, and the kernel must no longer be initialised.
    apptest::Finish(game);
    EXPECT_TRUE(DELAYED_OVERLAY::Records().IsEmpty());
    EXPECT_TRUE(game.CurrentLevel().IsNone() || game.Objects().IsEmpty());
    EXPECT_FALSE(MIVOR::Initialized());
}

TEST_F(GameAppStart, BadPieceAndCatalogueFilesAreReportedAndSkipped) {
    const std::string folder = kerneltest::Scratch("bad-data");
    std::filesystem::create_directories(folder + "/Pieces");
    std::ofstream(folder + "/tiles.dat") << "[Tiles]\nCols=9\nRows=five\n";
    std::ofstream(folder + "/Pieces/A.PCE") << "[Tile]\nWidth=48\nthis line is wrong\n";
    std::ofstream(folder + "/Pieces/b.pce") << "[Tile]\nWidth=40\n";
    ScopedEnv data("SORVALY_DATA_DIR", folder);

    LevelGame game;
    ASSERT_TRUE(apptest::Start(game)) << "bad data files do not stop the game";
    EXPECT_EQ(game.pieceFiles, (std::vector<std::string>{"b.pce 40"}));
    EXPECT_TRUE(DELAYED_OVERLAY::Records().IsEmpty());
    const std::string trace = apptest::TraceText();
    // The trace must name the refused file with its full path and the line number. For the
    // catalogue it must also give the reason, "Rows must be a whole number".
    EXPECT_NE(trace.find("Image catalogue \"" + folder + "/tiles.dat\" refused, line 3: Rows must be a whole number"),
              std::string::npos);
    EXPECT_NE(trace.find("Piece file \"" + folder + "/Pieces/A.PCE\" refused, line 3:"), std::string::npos);
    EXPECT_NE(game.LastError().find("A.PCE"), std::string::npos) << game.LastError();
    apptest::Finish(game);
}

}  // namespace
