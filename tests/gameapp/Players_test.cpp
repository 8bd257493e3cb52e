// Player files: numbering new ones, listing them (unreadable ones left out and left alone), and the
// current player's progress strings. No kernel and no dialog: the services alone, in a folder of the
// test's own.
#include "common/Files.h"
#include "common/Inifile.h"
#include "common/Registry.h"
#include "gameapp/Players.h"
#include "gameapp/SinglePlayerGameApp.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A fresh folder below the scratch folder, ending with '/'.
std::string FreshFolder(const std::string& name) {
    const std::string folder = testfiles::ScratchPath(name);
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder + "/";
}

TEST(Players, NewFilesTakeTheSmallestFreeNumber) {
    struct Case {
        const char* name;
        std::vector<std::string> files;
        const char* next;
    };
    std::vector<std::string> all;
    for (int n = 0; n < 100; ++n) all.push_back("PLAYER" + std::to_string(n) + ".PLR");
    const Case cases[] = {
        {"none yet", {}, "PLAYER0.PLR"},
        {"a gap", {"PLAYER0.PLR", "PLAYER2.PLR"}, "PLAYER1.PLR"},
        {"names in any case", {"player0.plr", "Player1.Plr", "Default Player.plr"}, "PLAYER2.PLR"},
        {"a two-digit number takes only its own", {"PLAYER10.PLR", "PLAYER0.PLR"}, "PLAYER1.PLR"},
        {"other files do not count", {"PLAYERS.txt", "APLAYER0.PLR"}, "PLAYER0.PLR"},
        {"every number taken", all, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = FreshFolder("numbering");
        for (const std::string& file : c.files) WriteBytes(folder + file, "[Params]\nName=x\n");
        EXPECT_EQ(GAMEAPP::NewPlayerFileName(folder), c.next);
    }
}

TEST(Players, ANewPlayerFileHoldsTheName) {
    const std::string folder = FreshFolder("create");
    WriteBytes(folder + "PLAYER0.PLR", "[Params]\nName=Ann\n");
    LuString error;
    EXPECT_EQ(GAMEAPP::CreatePlayer(folder, "Bob", &error), "PLAYER1.PLR");
    EXPECT_EQ(LuInifile(folder + "PLAYER1.PLR").GetValue("Params", "name"), "Bob");
    EXPECT_EQ(ReadBytes(folder + "PLAYER0.PLR"), "[Params]\nName=Ann\n");
}

TEST(Players, UnreadableFilesAreLeftOutWithAReasonAndLeftAlone) {
    const std::string folder = FreshFolder("listing");
    const std::string binary = std::string("[Params]\nName=Eve\n") + std::string("\0\x01\x02", 3);
    WriteBytes(folder + "Default Player.plr", "[Params]\nName=Default Player\n");
    WriteBytes(folder + "PLAYER0.PLR", "[Params]\nname = Ann\n[Progress]\nLevel=3\n");
    WriteBytes(folder + "PLAYER1.PLR", binary);
    WriteBytes(folder + "Nameless.plr", "[Progress]\nLevel=1\n");
    WriteBytes(folder + "big.plr", "[Params]\nName=Big\n" + std::string(GAMEAPP::kMaxPlayerFileBytes, 'x'));
    WriteBytes(folder + "notes.txt", "[Params]\nName=Not a player\n");

    std::vector<LuString> problems;
    const std::vector<GAMEAPP::PLAYER> players = GAMEAPP::ListPlayers(folder, &problems);
    std::vector<std::string> listed;
    for (const GAMEAPP::PLAYER& p : players) listed.push_back(p.file + "=" + p.name);
    EXPECT_EQ(listed, (std::vector<std::string>{"Default Player.plr=Default Player", "Nameless.plr=Nameless",
                                                "PLAYER0.PLR=Ann"}));
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find("PLAYER1.PLR\" is not a player file: it is not text"), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("big.plr\" is not a player file: it is larger than 1 MB"), std::string::npos)
        << problems[1];

    // Such a file is never written over.
    LuPlayerFile player;
    EXPECT_FALSE(player.Load(folder + "PLAYER1.PLR"));
    player.SetProgress("Level", "9");
    EXPECT_FALSE(player.Save());
    EXPECT_EQ(ReadBytes(folder + "PLAYER1.PLR"), binary);
}

TEST(Players, ClearingTheHistoryKeepsTheNameAndEverythingElse) {
    const std::string folder = FreshFolder("history");
    // Edited by hand: the progress section twice, a comment.
    WriteBytes(folder + "PLAYER0.PLR", "; mine\n[Progress]\nLevel=5\n[Params]\nName=Ann\n[progress]\nStars=3\n");
    LuPlayerFile player;
    ASSERT_TRUE(player.Load(folder + "PLAYER0.PLR"));
    player.ClearHistory();
    ASSERT_TRUE(player.Save());
    EXPECT_EQ(ReadBytes(folder + "PLAYER0.PLR"), "; mine\n[Params]\nName=Ann\n");
}

// The current player's progress, in the user folder the test runner gives each test program.
class CurrentPlayer : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = GAMEAPP::PlayerFolder();
        for (const LuString& file : COMMON::ListFiles(folder_, "*.plr")) fs::remove(folder_ + file);
        LuReg().Delete(GAMEAPP::kCurrentPlayerSetting);
    }
    LuSinglePlayerGameApp app_{"Sorvaly Test"};
    std::string folder_;
};

TEST_F(CurrentPlayer, TheDefaultPlayerIsMadeOnTheFirstProgressStored) {
    EXPECT_EQ(app_.PlayerName(), "");
    EXPECT_EQ(app_.GetProgressString("Level"), "");
    app_.SetProgressString("Level", "4");
    EXPECT_EQ(LuReg().GetString(GAMEAPP::kCurrentPlayerSetting, ""), "Default Player.plr");
    EXPECT_EQ(app_.PlayerName(), "Default Player");
    EXPECT_EQ(app_.GetProgressString("Level"), "4");
    EXPECT_EQ(LuInifile(folder_ + "Default Player.plr").GetValue("Progress", "Level"), "4");
}

TEST_F(CurrentPlayer, ProgressGoesToTheCurrentPlayersFileOnly) {
    WriteBytes(folder_ + "PLAYER3.PLR", "; Bob's file\n[Params]\nName=Bob\n[Progress]\nLevel=2\n");
    LuReg().Put(GAMEAPP::kCurrentPlayerSetting, "PLAYER3.PLR");
    EXPECT_EQ(app_.PlayerName(), "Bob");
    app_.SetProgressString("Level", "3");
    app_.SetProgressString("Stars", "12");
    EXPECT_EQ(ReadBytes(folder_ + "PLAYER3.PLR"), "; Bob's file\n[Params]\nName=Bob\n[Progress]\nLevel=3\nStars=12\n");
    EXPECT_FALSE(COMMON::exists(folder_ + "Default Player.plr"));

    // A setting that names a path is taken for its file name only.
    LuReg().Put(GAMEAPP::kCurrentPlayerSetting, "../../PLAYER3.PLR");
    EXPECT_EQ(app_.CurrentPlayerPath(), folder_ + "PLAYER3.PLR");
}

TEST_F(CurrentPlayer, ACorruptPlayerFileIsNotWrittenOver) {
    const std::string corrupt("[Params]\nName=Bob\0\xff", 19);
    WriteBytes(folder_ + "PLAYER3.PLR", corrupt);
    LuReg().Put(GAMEAPP::kCurrentPlayerSetting, "PLAYER3.PLR");
    testing::internal::CaptureStderr();
    app_.SetProgressString("Level", "3");
    const std::string warning = testing::internal::GetCapturedStderr();
    EXPECT_NE(warning.find("Your progress could not be saved."), std::string::npos) << warning;
    EXPECT_NE(warning.find("PLAYER3.PLR\" is not a player file"), std::string::npos) << warning;
    EXPECT_EQ(ReadBytes(folder_ + "PLAYER3.PLR"), corrupt);
    EXPECT_EQ(app_.GetProgressString("Level"), "");
}

}  // namespace
