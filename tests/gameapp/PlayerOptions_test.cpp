// The player options dialog of LuSinglePlayerGameApp driven with QTest: new, rename, delete and clear
// history with their questions and refusals, the current player chosen with Ok, and player files
// that cannot be read. Run as before the game starts (no kernel running), in the test's user folder.
#include "AppHarness.h"
#include "DialogDriver.h"
#include "DialogFixture.h"
#include "OptionsDlg.h"
#include "SmallDialogs.h"

#include "common/Files.h"
#include "common/Inifile.h"
#include "common/Registry.h"
#include "gameapp/Players.h"

#include <QComboBox>
#include <QPushButton>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace dialogtest;
namespace fs = std::filesystem;
using Dlg = LuOptionsDlg;

class PlayerOptions : public ::testing::Test {
protected:
    void SetUp() override {
        apptest::PrepareSettings();
        data_ = std::make_unique<ScopedEnv>("SORVALY_DATA_DIR", MakeDataFolder("players-data"));
        folder_ = GAMEAPP::PlayerFolder();
        for (const LuString& file : COMMON::ListFiles(folder_, "*.plr")) fs::remove(folder_ + file);
        LuReg().Delete(GAMEAPP::kCurrentPlayerSetting);
        Write("PLAYER0.PLR", "[Params]\nName=Ann\n[Progress]\nLevel=5\n");
        Write("PLAYER2.PLR", "[Params]\nName=Cid\n");
    }
    void Write(const std::string& file, const std::string& bytes) const {
        std::ofstream(folder_ + file, std::ios::binary | std::ios::trunc) << bytes;
    }
    std::string Read(const std::string& file) const {
        std::ifstream in(folder_ + file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    LuString NameIn(const std::string& file) const { return LuInifile(folder_ + file).GetValue("Params", "Name"); }

    apptest::VirtualTime time_;
    std::unique_ptr<ScopedEnv> data_;
    std::string folder_;
    PlayerApp app_;
};

std::vector<std::string> Players(QComboBox* box) {
    std::vector<std::string> names;
    for (int i = 0; i < box->count(); ++i) names.push_back(box->itemText(i).toStdString());
    return names;
}

void Choose(const LuDirectXDialog& d, const char* player) {
    auto* box = Control<QComboBox>(d, Dlg::kPlayerBoxId);
    const int index = box->findText(player);
    ASSERT_GE(index, 0) << player;
    box->setCurrentIndex(index);
}

TEST_F(PlayerOptions, ANewPlayerGetsTheFirstFreeFileAndBecomesCurrentWithOk) {
    std::vector<std::string> prompts(4);
    std::vector<std::string> listed;
    std::string selected;
    DialogSteps steps;
    steps.Then([&](LuDirectXDialog& d) {
             auto* box = Control<QComboBox>(d, Dlg::kPlayerBoxId);
             EXPECT_EQ(Players(box), (std::vector<std::string>{"Default Player", "Ann", "Cid"}));
             EXPECT_EQ(box->currentText().toStdString(), "Default Player") << "the current player";
             Click(Control<QPushButton>(d, Dlg::kNewPlayerId));
             listed = Players(box);
             selected = box->currentText().toStdString();
             Click(Control<QPushButton>(d, LuDirectXDialog::IDOK));
         })
        .Then(Answer("", &prompts[0]))      // an empty name is asked again
        .Then(Answer("ann", &prompts[1]))   // a name in use (case ignored) too
        .Then(Answer("Bob", &prompts[2]));
    app_.DisplayOptionsDialog();
    EXPECT_EQ(prompts[0], "Enter New Player Name :");
    EXPECT_EQ(prompts[1], "Enter New Player Name :");
    EXPECT_EQ(prompts[2], "The player name ann is already used. Please Enter a New Name :");
    EXPECT_EQ(NameIn("PLAYER1.PLR"), "Bob");
    EXPECT_EQ(listed, (std::vector<std::string>{"Default Player", "Ann", "Bob", "Cid"}));
    EXPECT_EQ(selected, "Bob");
    EXPECT_EQ(LuReg().GetString(GAMEAPP::kCurrentPlayerSetting, ""), "PLAYER1.PLR");
    EXPECT_EQ(app_.PlayerName(), "Bob");
}

TEST_F(PlayerOptions, RenameRefusesTheDefaultPlayerAndNamesInUse) {
    std::string refusal, prompt, second;
    DialogSteps steps;
    steps.Then([&](LuDirectXDialog& d) {
             Click(Control<QPushButton>(d, Dlg::kRenameId));  // the default player is selected
             Choose(d, "Ann");
             Click(Control<QPushButton>(d, Dlg::kRenameId));
             EXPECT_EQ(Control<QComboBox>(d, Dlg::kPlayerBoxId)->currentText().toStdString(), "Anna");
             Click(Control<QPushButton>(d, LuDirectXDialog::IDCANCEL));
         })
        .Then(Press(LuDirectXDialog::IDOK, &refusal, MessageDlg::kTextId))
        .Then(Answer("Cid", &prompt))
        .Then(Answer("Anna", &second));
    app_.DisplayOptionsDialog();
    EXPECT_EQ(refusal, "Cannot rename default player");
    EXPECT_EQ(prompt, "Rename player Ann to :");
    EXPECT_EQ(second, "The player name Cid is already used.\nPlease Enter a New Name :");
    EXPECT_EQ(Read("PLAYER0.PLR"), "[Params]\nName=Anna\n[Progress]\nLevel=5\n") << "the name changes, the rest stays";
    EXPECT_EQ(NameIn("PLAYER2.PLR"), "Cid");
}

TEST_F(PlayerOptions, DeleteAsksFirstAndNeverDeletesTheDefaultPlayer) {
    LuReg().Put(GAMEAPP::kCurrentPlayerSetting, "PLAYER0.PLR");
    std::string refusal, question;
    std::vector<std::string> afterNo, afterYes;
    DialogSteps steps;
    steps.Then([&](LuDirectXDialog& d) {
             auto* box = Control<QComboBox>(d, Dlg::kPlayerBoxId);
             Choose(d, "Default Player");
             Click(Control<QPushButton>(d, Dlg::kDeleteId));
             Choose(d, "Ann");
             Click(Control<QPushButton>(d, Dlg::kDeleteId));
             afterNo = Players(box);
             Click(Control<QPushButton>(d, Dlg::kDeleteId));
             afterYes = Players(box);
             Click(Control<QPushButton>(d, LuDirectXDialog::IDCANCEL));
         })
        .Then(Press(LuDirectXDialog::IDOK, &refusal, MessageDlg::kTextId))
        .Then(Press(LuDirectXDialog::IDCANCEL, &question, YesNoDlg::kTextId))
        .Then(Press(LuDirectXDialog::IDOK));
    app_.DisplayOptionsDialog();
    EXPECT_EQ(refusal, "Cannot delete default player");
    EXPECT_EQ(question, "Do you really want to delete player:\n\"Ann\"?");
    EXPECT_EQ(afterNo, (std::vector<std::string>{"Default Player", "Ann", "Cid"}));
    EXPECT_EQ(afterYes, (std::vector<std::string>{"Default Player", "Cid"}));
    EXPECT_FALSE(COMMON::exists(folder_ + "PLAYER0.PLR"));
    EXPECT_TRUE(COMMON::exists(folder_ + "Default Player.plr"));
    EXPECT_EQ(LuReg().GetString(GAMEAPP::kCurrentPlayerSetting, ""), "Default Player.plr")
        << "the current player was deleted";
}

TEST_F(PlayerOptions, ClearHistoryRemovesTheProgressOnly) {
    std::string title, question;
    DialogSteps steps;
    steps.Then([&](LuDirectXDialog& d) {
             Choose(d, "Ann");
             Click(Control<QPushButton>(d, Dlg::kClearId));
             Click(Control<QPushButton>(d, LuDirectXDialog::IDCANCEL));
         })
        .Then([&](LuDirectXDialog& d) {
            title = d.windowTitle().toStdString();
            question = TextOf(d, YesNoDlg::kTextId);
            Click(Control<QPushButton>(d, LuDirectXDialog::IDOK));
        });
    app_.DisplayOptionsDialog();
    EXPECT_EQ(title, "Confirm clear history");
    EXPECT_EQ(question, "Are you sure you want to clear Ann's history?");
    EXPECT_EQ(Read("PLAYER0.PLR"), "[Params]\nName=Ann\n");
}

TEST_F(PlayerOptions, UnreadablePlayerFilesAreReportedAndLeftAlone) {
    // Nothing but unreadable files: the default player's file too.
    for (const char* file : {"PLAYER0.PLR", "PLAYER2.PLR"}) fs::remove(folder_ + file);
    const std::string binary = std::string("[Params]\nName=Default\n") + std::string("\0\x7f\x80", 3);
    Write("Default Player.plr", binary);
    Write("PLAYER5.PLR", binary);
    std::string report, rename, remove;
    DialogSteps steps;
    // The report comes as the dialog opens, before the dialog's own run.
    steps.Then(Press(LuDirectXDialog::IDOK, &report, MessageDlg::kTextId))
        .Then([&](LuDirectXDialog& d) {
            EXPECT_EQ(Control<QComboBox>(d, Dlg::kPlayerBoxId)->count(), 0);
            Click(Control<QPushButton>(d, Dlg::kRenameId));
            Click(Control<QPushButton>(d, Dlg::kDeleteId));
            Click(Control<QPushButton>(d, LuDirectXDialog::IDOK));
        })
        .Then(Press(LuDirectXDialog::IDOK, &rename, MessageDlg::kTextId))
        .Then(Press(LuDirectXDialog::IDOK, &remove, MessageDlg::kTextId));
    app_.DisplayOptionsDialog();
    EXPECT_NE(report.find("Default Player.plr\" is not a player file: it is not text"), std::string::npos) << report;
    EXPECT_NE(report.find("PLAYER5.PLR\" is not a player file: it is not text"), std::string::npos) << report;
    EXPECT_EQ(rename, "There are no defined players.");
    EXPECT_EQ(remove, "There are no players defined!");
    EXPECT_EQ(Read("Default Player.plr"), binary);
    EXPECT_EQ(Read("PLAYER5.PLR"), binary);
}

TEST_F(PlayerOptions, TheCurrentPlayerSettingMustNameAPlayerFile) {
    struct Case {
        const char* stored;
        const char* after;
    };
    const Case cases[] = {
        {"PLAYER2.PLR", "PLAYER2.PLR"},
        {"player2.plr", "player2.plr"},
        {"notes.txt", "Default Player.plr"},
        {"", "Default Player.plr"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        LuReg().Put(GAMEAPP::kCurrentPlayerSetting, c.stored);
        LuOptionsDlg dialog(app_);
        EXPECT_EQ(LuReg().GetString(GAMEAPP::kCurrentPlayerSetting, ""), c.after);
    }
}

}  // namespace
