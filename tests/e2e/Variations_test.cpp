// The list of games as the player meets it: every game of the intro plays its own game type on its own
// screen with the buttons its record names, and the files earlier versions wrote for each game
// (statistics, saved games) are found again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "GameSession.h"
#include "common/Files.h"
#include "variations/LoadGameScreen.h"
#include "variations/PuzzleSelectionScreen.h"
#include "variations/Variations.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

class GameList : public GameSession {
protected:
    bool StartsInSetUp() const override { return false; }

    // The faces of the board, one number each, blank-separated.
    std::string Faces() {
        std::ostringstream out;
        for (int i = 0; i < Game().Board().Count(); ++i) out << (i ? " " : "") << Game().Board().Tile(i).face;
        return out.str();
    }

    // From the intro into game i; a game with a screen before it (the puzzle selection) starts with Play there.
    void ChooseAndPlay(size_t i) {
        const VARIATION& v = Variations()[i];
        ChooseGame(static_cast<int>(i));
        if (v.entryState == v.state) return;
        ASSERT_EQ(Game().CurrentState(), v.entryState);
        auto* entry = dynamic_cast<PuzzleSelectionScreen*>(Game().CurrentScreen());
        ASSERT_NE(entry, nullptr);
        Press(entry->PlayButton());
    }

    // Back to the intro; End Game leads to the screen before the game, if it has one, and Escape from there.
    void EndGame(const VARIATION& v) {
        Press(Game().Main().Button(MainScreen::kEndGame));
        if (v.entryState != v.state) {
            ASSERT_EQ(Game().CurrentState(), v.entryState);
            Type(27);
        }
        ASSERT_EQ(Game().CurrentState(), kStateIntro);
    }
};

// What the list's compile-time checks cannot see: every game has a screen, a screen shown before a
// game exactly where the intro enters another state, and the flavours of one type share their screen.
TEST(GameRecords, EveryGameHasItsScreensAndTheFlavoursShareOne) {
    for (const VARIATION& v : Variations()) {
        SCOPED_TRACE(v.title);
        EXPECT_NE(v.makeScreen, nullptr);
        EXPECT_EQ(v.makeEntryScreen != nullptr, v.entryState != v.state);
        for (const VARIATION& other : Variations()) {
            if (other.type == v.type) {
                EXPECT_EQ(other.makeScreen, v.makeScreen) << other.title;
            }
        }
    }
}

TEST_F(GameList, EachGameOfTheIntroPlaysItsTypeOnItsOwnScreen) {
    Start();
    // The time challenge deals at once instead of opening its dialog: the buttons checked are a game's.
    Game().Settings().showTimeDialog = false;
    for (size_t i = 0; i < Variations().size(); ++i) {
        const VARIATION& v = Variations()[i];
        SCOPED_TRACE(v.title);
        ASSERT_NO_FATAL_FAILURE(ChooseAndPlay(i));
        ASSERT_EQ(Game().CurrentState(), v.state);
        EXPECT_EQ(Game().GameType(), static_cast<int32_t>(v.type));
        if (v.flavour != Flavour::Keep) {
            EXPECT_EQ(Game().Wildcard(), v.flavour == Flavour::Wildcard);
        }
        // The standard buttons of the record, and no others.
        const std::pair<MainScreen::ButtonId, unsigned> bits[] = {
            {MainScreen::kEndGame, MainScreen::kMaskEndGame}, {MainScreen::kRestart, MainScreen::kMaskRestart},
            {MainScreen::kUndo, MainScreen::kMaskUndo},       {MainScreen::kRedo, MainScreen::kMaskRedo},
            {MainScreen::kShuffle, MainScreen::kMaskShuffle}, {MainScreen::kHint, MainScreen::kMaskHint},
            {MainScreen::kOptions, MainScreen::kMaskOptions},
        };
        for (const auto& [id, bit] : bits) EXPECT_EQ(Game().Main().IsRegistered(id), (v.buttons & bit) != 0) << id;
        EndGame(v);
    }
    // Each game's intro sound is read when first played: every one of them loads.
    for (const VARIATION& v : Variations()) Game().Resources().PlaySound(v.introSound);
    EXPECT_EQ(Trace().find("Cannot load"), std::string::npos) << Trace();
}

// The games that save data of their own since 1.2, where they played as the classic game.
const std::set<std::string> kOwnDataSince12 = {"SPARES", "ZAPPER", "TIME_CHALLENGE", "TOOL", "WILDCARD",
                                                "PUZZLE_GAME"};

// The user folder an earlier version left behind (tests/e2e/fixtures/user-1.2): for every game a
// statistics file with one won game, and one saved game whose faces boards.txt lists by type name.
TEST_F(GameList, StatisticsAndSavedGamesOfEarlierVersionsAreFound) {
    const fs::path fixture = fs::path(std::getenv("SORVALY_SOURCE_DIR")) / "tests/e2e/fixtures/user-1.2";
    ASSERT_TRUE(fs::is_directory(fixture)) << fixture;
    std::map<std::string, std::string> boards;
    {
        std::ifstream in(fixture / "boards.txt");
        std::string line;
        while (std::getline(in, line)) {
            const size_t colon = line.find(':');
            if (colon != std::string::npos) boards[line.substr(0, colon)] = line.substr(colon + 1);
        }
    }
    ASSERT_EQ(boards.size(), 12u);
    const fs::path user = std::getenv("SORVALY_USER_DIR");
    fs::create_directories(user);
    for (const char* folder : {"Statistics", "Saved Games"}) {
        fs::copy(fixture / folder, user / folder, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    Start();
    size_t found = 0;
    for (size_t i = 0; i < Variations().size(); ++i) {
        const VARIATION& v = Variations()[i];
        SCOPED_TRACE(v.title);
        // Games added after 1.2 have nothing here.
        const char* stored = BOARD::GameTypeName(static_cast<int32_t>(v.type), v.flavour == Flavour::Wildcard);
        if (!boards.count(stored)) continue;
        ++found;
        ASSERT_NO_FATAL_FAILURE(ChooseAndPlay(i));
        ASSERT_EQ(Game().CurrentState(), v.state);
        const LuString name = Game().GameTypeName();
        // The won game: the puzzle series tells it as a solved puzzle.
        const LuString summary = Summary();
        const bool puzzle = v.type == BOARD::GameType::PuzzleGame;
        EXPECT_NE(summary.find(puzzle ? "SOLVED:\t\t\t\t\tYES" : "1 / 0 - 100%"), LuString::npos) << summary;

        Press(Game().Main().Button(MainScreen::kLoad));
        ASSERT_EQ(Game().CurrentState(), kStateLoadGame);
        auto* load = dynamic_cast<LoadGameScreen*>(Game().CurrentScreen());
        ASSERT_NE(load, nullptr);
        EXPECT_EQ(load->List().GetCount(), 1u) << name;
        const std::string before = Faces();
        const size_t refusals = TraceCount("Error loading file from disk");
        Press(load->LoadButton());
        ASSERT_EQ(Game().CurrentState(), v.state);
        if (kOwnDataSince12.count(name)) {
            // Saved while the game still played as the classic game: its own data is missing, so the
            // file is refused and the game on the board goes on.
            EXPECT_EQ(TraceCount("Error loading file from disk"), refusals + 1) << name;
            EXPECT_EQ(Faces(), before) << name;
        } else {
            EXPECT_EQ(TraceCount("Error loading file from disk"), refusals) << name;
            EXPECT_EQ(Faces(), boards[name]) << name;
        }
        EndGame(v);
    }
    EXPECT_EQ(found, boards.size());
}

}  // namespace
}  // namespace e2e
