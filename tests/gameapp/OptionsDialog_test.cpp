// The options dialog run headless beside the running kernel and driven with QTest: what it shows from
// the settings, what Ok stores and applies (effects that stop playing, the window mode), and the volume
// that acts at once and comes back on Cancel.
#include "AppHarness.h"
#include "DialogDriver.h"
#include "DialogFixture.h"
#include "DiskAudio.h"
#include "OptionsDlg.h"
#include "SoundTestFiles.h"

#include "common/Registry.h"
#include "kernel/Dialog.h"
#include "kernel/MivorApp.h"
#include "sound/Sound.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace dialogtest;
using Dlg = CBasicOptionsDlg;

class OptionsDialog : public ::testing::Test {
protected:
    // The data folder's environment variable lives in a unique_ptr so a test can swap in a folder
    // of its own. The four sound settings are deleted, so every test starts with them absent.
    void SetUp() override {
        data_ = std::make_unique<ScopedEnv>("SORVALY_DATA_DIR", MakeDataFolder("options-data"));
        LuReg settings;
        for (const char* name : {"EnableSounds", "EnableMusic", "MusicVolume", "DisabledSounds"}) settings.Delete(name);
    }
    // Starting is kept separate from SetUp so a test can open the dialog before the start, or
    // choose the window mode first.
    void Start(bool windowed = true) {
        apptest::PrepareSettings(windowed);
        ASSERT_TRUE(apptest::Start(app_));
        started_ = true;
    }
    // Finish is called only when Start succeeded, so a test that never started, or whose start
    // assertion failed, does not finish an app that is not running.
    void TearDown() override {
        if (started_) apptest::Finish(app_);
    }

    apptest::VirtualTime time_;
    std::unique_ptr<ScopedEnv> data_;
    DialogApp app_;
    bool started_ = false;
};

// The effects as the list names them: those whose box is checked, or those whose box is not.
std::vector<std::string> Effects(QListWidget* list, bool checked) {
    std::vector<std::string> out;
    for (int i = 0; i < list->count(); ++i) {
        const QListWidgetItem* item = list->item(i);
        if ((item->checkState() == Qt::Checked) == checked) out.push_back(item->text().toStdString());
    }
    return out;
}

// The list must exist. It is sorted so the comparison does not depend on the order the dialog
// stored names in.
std::vector<LuString> StoredDisabledSounds() {
    std::vector<LuString> disabled;
    EXPECT_TRUE(LuConstReg().GetStrList("DisabledSounds", disabled));
    std::sort(disabled.begin(), disabled.end());
    return disabled;
}

TEST_F(OptionsDialog, OpeningShowsTheSettingsAndTheEffectsThatMayPlay) {
    Start();
    struct Case {
        const char* name;
        bool engineChoice;
        bool advancedButton;
        uint32_t windowed;
        uint32_t engine;
    };
    const Case cases[] = {
        {"with the engine choice and the advanced button", true, true, 1, 1},
        {"without them", false, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LuReg settings;
        settings.PutDword("EnableSounds", 0);
        settings.PutDword("EnableMusic", 1);
        settings.PutDword("MusicVolume", 70);
        // "CLICK.WAV" is disabled, so "Click" must be the only unticked effect in the list, while
        // "Error" and "Tile Matched" are ticked.
        settings.PutStrList("DisabledSounds", {"CLICK.WAV"});
        LuReg("Mivor").PutDword("Engine", c.engine);
        LuReg("Mivor").PutDword("Windowed", c.windowed);
        app_.engineChoice = c.engineChoice;
        app_.advancedButton = c.advancedButton;
        DialogSteps steps;
        steps.Then([&](LuDirectXDialog& d) {
            auto* sounds = Control<QListWidget>(d, Dlg::kSoundListId);
            EXPECT_EQ(Effects(sounds, true), (std::vector<std::string>{"Error", "Tile Matched"}));
            EXPECT_EQ(Effects(sounds, false), (std::vector<std::string>{"Click"}));
            EXPECT_FALSE(Control<QCheckBox>(d, Dlg::kSoundEffectsId)->isChecked());
            EXPECT_FALSE(sounds->isEnabled()) << "effects are off";
            EXPECT_TRUE(Control<QCheckBox>(d, Dlg::kMusicId)->isChecked());
            auto* volume = Control<QSlider>(d, Dlg::kVolumeId);
            EXPECT_EQ(volume->value(), 70);
            EXPECT_EQ(volume->minimum(), 0);
            EXPECT_EQ(volume->maximum(), 100);
            EXPECT_EQ(volume->pageStep(), 10);
            // The slider runs from 0 to 100 in steps of 10. It is enabled only when the machine
            // can play music.
            EXPECT_EQ(volume->isEnabled(), MIVOR::SupportsMusic());
            EXPECT_EQ(Control<QRadioButton>(d, Dlg::kWindowId)->isChecked(), c.windowed == 1);
            EXPECT_EQ(Control<QRadioButton>(d, Dlg::kFullScreenId)->isChecked(), c.windowed == 0);
            EXPECT_EQ(Control<QRadioButton>(d, Dlg::kEngine3DId)->isChecked(), c.engine == 1);
            EXPECT_EQ(Control<QGroupBox>(d, Dlg::kTechnologyGroupId)->isVisible(), c.engineChoice);
            EXPECT_EQ(Control<QPushButton>(d, Dlg::kAdvancedId)->isVisible(), c.advancedButton);

            // The list follows the effects switch.
            ClickIndicator(Control<QCheckBox>(d, Dlg::kSoundEffectsId));
            EXPECT_TRUE(sounds->isEnabled());
            Click(Control<QPushButton>(d, LuDirectXDialog::IDCANCEL));
        });
        app_.DisplayOptionsDialog();
        EXPECT_EQ(LuReg().GetDword("EnableSounds", 9), 0u) << "Cancel stores nothing";
    }

    // A volume never stored reads as 40, which is then stored.
    LuReg().Delete("MusicVolume");
    int shown = -1;
    DialogSteps steps;
    steps.Then([&](LuDirectXDialog& d) {
        shown = Control<QSlider>(d, Dlg::kVolumeId)->value();
        Click(Control<QPushButton>(d, LuDirectXDialog::IDCANCEL));
    });
    app_.DisplayOptionsDialog();
    EXPECT_EQ(shown, 40);
    EXPECT_EQ(LuReg().GetDword("MusicVolume", 0), 40u);
}

// The start dialog opens the options before the game has started: Enable Music and the volume are
// offered there exactly as the running game's options offer them.
TEST_F(OptionsDialog, MusicIsOfferedAlikeBeforeAndAfterTheStart) {
    LuReg().PutDword("EnableMusic", 1);
    // Opens the options, records whether the music box and the volume slider are enabled, and
    // cancels.
    const auto offered = [this] {
        std::pair<bool, bool> enabled{false, false};
        DialogSteps steps;
        steps.Then([&](LuDirectXDialog& d) {
            enabled = {Control<QCheckBox>(d, Dlg::kMusicId)->isEnabled(), Control<QSlider>(d, Dlg::kVolumeId)->isEnabled()};
            Click(Control<QPushButton>(d, LuDirectXDialog::IDCANCEL));
        });
        app_.DisplayOptionsDialog();
        return enabled;
    };
    apptest::PrepareSettings();  // the plug-ins found, as beside the installed program
    const std::pair<bool, bool> beforeStart = offered();
    Start();
    const std::pair<bool, bool> running = offered();
    // A machine without music support offers music neither before nor after the start, so there is
    // nothing to compare and the test is skipped.
    if (!running.first) GTEST_SKIP() << "this machine plays no music, so it is offered at no time";
    EXPECT_EQ(beforeStart, running);
    EXPECT_EQ(running, std::make_pair(true, true));
}

TEST_F(OptionsDialog, OkStoresTheSwitchesAndTheEngine) {
    Start();
    struct Case {
        const char* name;
        bool engineChoice;
        uint32_t engineStored;
    };
    const Case cases[] = {{"3D chosen", true, 1}, {"no engine choice", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case first resets the engine to 0, turns effects and music on, and applies them, so
        // the OK in the dialog must visibly switch effects off.
        LuReg("Mivor").PutDword("Engine", 0);
        LuReg().PutDword("EnableSounds", 1);
        LuReg().PutDword("EnableMusic", 1);
        app_.ApplySoundSettings();
        ASSERT_TRUE(LuWave::IsEnabled());
        app_.engineChoice = c.engineChoice;
        DialogSteps steps;
        steps.Then([&](LuDirectXDialog& d) {
            ClickIndicator(Control<QCheckBox>(d, Dlg::kSoundEffectsId));
            if (MIVOR::SupportsMusic()) ClickIndicator(Control<QCheckBox>(d, Dlg::kMusicId));
            if (c.engineChoice) ClickIndicator(Control<QRadioButton>(d, Dlg::kEngine3DId));
            Click(Control<QPushButton>(d, LuDirectXDialog::IDOK));
        });
        app_.DisplayOptionsDialog();
        EXPECT_EQ(LuReg().GetDword("EnableSounds", 9), 0u);
        if (MIVOR::SupportsMusic()) {
            EXPECT_EQ(LuReg().GetDword("EnableMusic", 9), 0u);
        }
        // The engine is stored as 1 only when the choice is offered and 3D is picked. Without the
        // choice it stays 0.
        EXPECT_EQ(LuReg("Mivor").GetDword("Engine", 9), c.engineStored);
        EXPECT_FALSE(LuWave::IsEnabled()) << "the sound settings are applied";
    }
}

TEST_F(OptionsDialog, TheVolumeActsAtOnceAndCancelPutsItBack) {
    Start();
    if (!MIVOR::SupportsMusic()) GTEST_SKIP() << "this machine plays no music, so the volume slider is disabled";
    struct Case {
        const char* name;
        Step end;
        int volumeAfter;
        uint32_t stored;
    };
    // The volume starts at 30. Two PageUp presses move it by the page step of 10 each, so it is 50
    // while the dialog is open. Cancel and Escape must restore 30, both in play and in storage,
    // while OK keeps and stores 50.
    const Case cases[] = {
        {"Cancel", Press(LuDirectXDialog::IDCANCEL), 30, 30},
        {"Escape", [](LuDirectXDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }, 30, 30},
        {"Ok", Press(LuDirectXDialog::IDOK), 50, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LuReg().PutDword("MusicVolume", 30);
        app_.ApplySoundSettings();
        ASSERT_EQ(LuMidi::DefaultVolume(), 30);
        int whileOpen = -1;
        DialogSteps steps;
        steps.Then([&](LuDirectXDialog& d) {
            auto* volume = Control<QSlider>(d, Dlg::kVolumeId);
            QTest::keyClick(volume, Qt::Key_PageUp);
            QTest::keyClick(volume, Qt::Key_PageUp);
            whileOpen = LuMidi::DefaultVolume();
            c.end(d);
        });
        app_.DisplayOptionsDialog();
        EXPECT_EQ(whileOpen, 50);
        EXPECT_EQ(LuMidi::DefaultVolume(), c.volumeAfter);
        EXPECT_EQ(LuReg().GetDword("MusicVolume", 0), c.stored);
    }
}

TEST_F(OptionsDialog, TheWindowModeChosenTakesEffectAfterOk) {
    struct Case {
        const char* name;
        bool windowedBefore;
        int choice;
        int end;
        bool windowedAfter;
    };
    const Case cases[] = {
        {"Play In a Window from full screen", false, Dlg::kWindowId, LuDirectXDialog::IDOK, true},
        {"Play In a Window, then Cancel", false, Dlg::kWindowId, LuDirectXDialog::IDCANCEL, false},
        {"Play Full Screen from a window", true, Dlg::kFullScreenId, LuDirectXDialog::IDOK, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts a fresh app, because the window mode is chosen by PrepareSettings
        // before the start.
        apptest::PrepareSettings(c.windowedBefore);
        DialogApp app;
        ASSERT_TRUE(apptest::Start(app));
        ASSERT_EQ(MIVOR::Windowed(), c.windowedBefore);
        DialogSteps steps;
        steps.Then([&](LuDirectXDialog& d) {
            ClickIndicator(Control<QRadioButton>(d, c.choice));
            Click(Control<QPushButton>(d, c.end));
        });
        app.DisplayOptionsDialog();
        // The app is drained before checking, so the mode change the dialog queued has been
        // carried out.
        apptest::Drain(app);
        EXPECT_EQ(MIVOR::Windowed(), c.windowedAfter);
        // The GetBool fallback is the opposite of the expected value, so the check fails if
        // "Windowed" was never stored.
        EXPECT_EQ(LuReg("Mivor").GetBool("Windowed", !c.windowedAfter), c.windowedAfter);
        apptest::Finish(app);
    }
}

TEST_F(OptionsDialog, AdvancedCallsTheApplication) {
    Start();
    app_.advancedButton = true;
    // A no-op onAdvanced stands in for the default, so the click does not open the keyboard
    // dialog. advancedCalls still counts the click.
    app_.onAdvanced = [] {};
    DialogSteps steps;
    steps.Then([](LuDirectXDialog& d) {
        Click(Control<QPushButton>(d, Dlg::kAdvancedId));
        Click(Control<QPushButton>(d, LuDirectXDialog::IDCANCEL));
    });
    app_.DisplayOptionsDialog();
    EXPECT_EQ(app_.advancedCalls, 1);
}

// The list names each effect as the player reads it and says with a check box whether it plays; the
// setting keeps the files' upper-case names as before, so a settings file reads the same either way.
TEST_F(OptionsDialog, EffectsAreNamedAndCheckedWhileTheSettingKeepsFileNames) {
    DataFolder folder;
    folder.sounds = {"Click.WAV", "Click.tgw", "Game - Classic.tgw", "Tool - Hint.tgw", "notes.txt"};
    // The old variable is dropped first. Otherwise the new one would be set, and then the old
    // one's end of scope would put back the value from before the test.
    data_.reset();
    data_ = std::make_unique<ScopedEnv>("SORVALY_DATA_DIR", MakeDataFolder("options-names", folder));
    Start();
    struct Case {
        const char* name;
        Step change;
        std::vector<std::string> checked;
        std::vector<LuString> stored;
    };
    // CLICK.TGW and GAME - CLASSIC.TGW start disabled, so Click.WAV and Tool - Hint start ticked.
    // Unticking Tool - Hint adds it to the stored list. Pressing Space on Game - Classic ticks it,
    // leaving only CLICK.TGW stored.
    const Case cases[] = {
        {"opened and confirmed", [](LuDirectXDialog&) {}, {"Click.WAV", "Tool - Hint"},
         {"CLICK.TGW", "GAME - CLASSIC.TGW"}},
        {"a check box clicked",
         [](LuDirectXDialog& d) { ClickItemCheckBox(Control<QListWidget>(d, Dlg::kSoundListId), "Tool - Hint"); },
         {"Click.WAV"}, {"CLICK.TGW", "GAME - CLASSIC.TGW", "TOOL - HINT.TGW"}},
        {"a name clicked, then Space",
         [](LuDirectXDialog& d) {
             auto* sounds = Control<QListWidget>(d, Dlg::kSoundListId);
             ClickItem(sounds, "Game - Classic");
             EXPECT_EQ(Effects(sounds, true), (std::vector<std::string>{"Click.WAV", "Tool - Hint"}))
                 << "clicking the name only makes it current";
             QTest::keyClick(sounds, Qt::Key_Space);
         },
         {"Click.WAV", "Game - Classic", "Tool - Hint"}, {"CLICK.TGW"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LuReg().PutStrList("DisabledSounds", {"CLICK.TGW", "GAME - CLASSIC.TGW"});
        DialogSteps steps;
        steps.Then([&](LuDirectXDialog& d) {
            auto* sounds = Control<QListWidget>(d, Dlg::kSoundListId);
            // Two files of one name keep their extensions apart; the others read without one.
            std::vector<std::string> shown;
            for (int i = 0; i < sounds->count(); ++i) shown.push_back(sounds->item(i)->text().toStdString());
            // notes.txt is not listed. The two Click files keep their extensions to tell them
            // apart, while the other effects are shown without one.
            EXPECT_EQ(shown, (std::vector<std::string>{"Click.WAV", "Click.tgw", "Game - Classic", "Tool - Hint"}));
            c.change(d);
            EXPECT_EQ(Effects(sounds, true), c.checked);
            EXPECT_TRUE(sounds->selectedItems().isEmpty()) << "the boxes alone say what plays";
            Click(Control<QPushButton>(d, LuDirectXDialog::IDOK));
        });
        app_.DisplayOptionsDialog();
        EXPECT_EQ(StoredDisabledSounds(), c.stored);
    }
}

// The loudest sample written from `start` (read before the sound was started) to half a second after
// now (just after it was started). The device mixes faster than real time and may have run well ahead
// between the two: all of that is listened to.
int PeakAfter(const soundtest::DiskAudio& audio, long start) {
    // The window reaches 44100 * 2 * 2 / 2 = 88200 bytes past what was written by now, the half
    // second the comment above describes. -1 means no samples arrived within 20 seconds.
    const long bytes = audio.Written() - start + 44100 * 2 * 2 / 2;
    const std::vector<int16_t> samples = audio.Samples(start, bytes, std::chrono::seconds(20));
    return samples.empty() ? -1 : soundtest::Peak(samples);
}

// Unticking "Error" and pressing OK must store ERROR.TGW as disabled. Each file is then played
// into the disk audio device. Error must add a peak of 0, while Tile Matched must peak above 3000.
TEST_F(OptionsDialog, AnEffectUncheckedAndConfirmedNoLongerPlays) {
    soundtest::DiskAudio audio(soundtest::TempDir() + "/options-audio.raw");
    Start();
    ASSERT_TRUE(SOUND::AudioOpen());
    DialogSteps steps;
    steps.Then([](LuDirectXDialog& d) {
        auto* sounds = Control<QListWidget>(d, Dlg::kSoundListId);
        ClickItemCheckBox(sounds, "Error");
        EXPECT_EQ(Effects(sounds, false), std::vector<std::string>{"Error"});
        Click(Control<QPushButton>(d, LuDirectXDialog::IDOK));
    });
    app_.DisplayOptionsDialog();
    EXPECT_EQ(StoredDisabledSounds(), std::vector<LuString>{"ERROR.TGW"});

    struct Case {
        const char* file;
        bool heard;
    };
    for (const Case& c : {Case{"Error.tgw", false}, Case{"Tile Matched.tgw", true}}) {
        SCOPED_TRACE(c.file);
        LuWave wave;
        // Create is expected to return nonzero. When it does not, SOUND::LastError is printed with
        // the failure.
        ASSERT_NE(wave.Create(LuWinApp::RootDir() + "Sounds/" + c.file), 0) << SOUND::LastError();
        // The write position is read before Play, so the peak search covers everything mixed from
        // the start of the sound.
        const long start = audio.Written();
        EXPECT_NE(wave.Play(), 0);
        const int peak = PeakAfter(audio, start);
        if (c.heard) {
            EXPECT_GT(peak, 3000);
        } else {
            EXPECT_EQ(peak, 0);
        }
    }
}

}  // namespace
