// The puzzle series on the board: the settings' names and the solved list they store, the step to the
// next puzzle, and the game's saved-game data (the current puzzle), whole and damaged.
#include "board/PuzzleSeries.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BoardTestSupport.h"
#include "SavedGameTestSupport.h"
#include "board/GameType.h"

namespace BOARD {
namespace {

using TESTING::PlaceCells;
using TESTING::SaveFixture;

SolvedPuzzles Solved(std::initializer_list<int> indices) {
    SolvedPuzzles solved{};
    for (int k : indices) solved[static_cast<size_t>(k)] = true;
    return solved;
}

TEST(PuzzleSeries, TheSolvedListHoldsTheSolvedIndicesInAscendingOrder) {
    struct Case {
        SolvedPuzzles solved;
        const char* text;
    };
    SolvedPuzzles all;
    all.fill(true);
    std::string allText;
    for (int k = 0; k < kPuzzlesPerLayout; ++k) {
        if (k > 0) allText += ',';
        allText += std::to_string(k);
    }
    const Case cases[] = {
        {Solved({}), ""},
        {Solved({0}), "0"},
        {Solved({3, 0}), "0,3"},
        {Solved({49, 7, 10}), "7,10,49"},
        {all, allText.c_str()},
    };
    for (const Case& c : cases) EXPECT_EQ(SolvedListText(c.solved), c.text);
}

TEST(PuzzleSeries, SettingsAreNamedPerLayout) {
    EXPECT_EQ(LastSelectedKey(2), "PuzzleLastSelected02");
    EXPECT_EQ(LastSelectedKey(15), "PuzzleLastSelected15");
    EXPECT_EQ(SolvedKey(2), "PuzzleSolved2");
    EXPECT_EQ(SolvedKey(15), "PuzzleSolved15");
}

TEST(PuzzleSeries, AfterTheLastPuzzleComesTheFirst) {
    const std::pair<int32_t, int32_t> cases[] = {{0, 1}, {17, 18}, {48, 49}, {49, 0}, {-1, 0}, {50, 0}};
    for (const auto& [from, to] : cases) EXPECT_EQ(NextPuzzle(from), to) << from;
}

class PuzzleSaveTest : public ::testing::Test, public SaveFixture {
protected:
    PuzzleSaveTest() : SaveFixture("PUZZLE_GAME") {
        board.SetGameType(static_cast<int32_t>(GameType::PuzzleGame));
        saves.SetSaveExtraHook(PuzzleSaveHook(saves, [this] { return current; }));
        saves.SetLoadExtraHook(PuzzleLoadHook(saves, [this](int32_t puzzle) {
            loadedPuzzle = puzzle;
            ++loads;
        }));
    }
    void PlaceSavedGame() {
        PlaceCells(board, {{0, 0, 1, 1}, {2, 0, 1, 2}, {4, 0, 1, 3, true}, {6, 0, 1, 1}});
        game.History().ResetUndo();
    }
    void PlaySomethingElse() { PlaceCells(board, {{0, 0, 1, 9}, {2, 0, 1, 9, true}}); }
    static std::string Int(int32_t value) {
        SaveWriter out;
        out.PutInt32(value);
        return out.Bytes();
    }

    int32_t current = 0;
    int32_t loadedPuzzle = -1;
    int loads = 0;
};

TEST_F(PuzzleSaveTest, SaveAndLoadBringBackThePuzzleAndItsBoard) {
    for (int32_t puzzle : {0, 17, 49}) {
        SCOPED_TRACE(puzzle);
        PlaceSavedGame();
        current = puzzle;
        LuString description;
        const std::string bytes = SaveAndRead(description);
        const std::string saved = BoardBytes();
        SaveWriter common;
        saves.WriteCommon(common);
        ASSERT_EQ(bytes, common.Bytes() + Int(puzzle));

        PlaySomethingElse();
        current = 5;
        const int loadsBefore = loads;
        ASSERT_TRUE(LoadFromSlot(description, bytes));
        EXPECT_TRUE(host.messages.empty());
        EXPECT_EQ(loads, loadsBefore + 1);
        EXPECT_EQ(loadedPuzzle, puzzle);
        EXPECT_EQ(BoardBytes(), saved);
    }
}

TEST_F(PuzzleSaveTest, DamagedPuzzleDataIsRefusedAndTheGameStaysAsItWas) {
    PlaceSavedGame();
    current = 12;
    LuString description;
    const std::string good = SaveAndRead(description);
    const std::string common = good.substr(0, good.size() - 4);
    const std::vector<DAMAGED> cases = {
        {"no data of the game's own (a game saved as the classic game)", common, "before the current puzzle"},
        {"the puzzle cut short", common + Int(12).substr(0, 2), "before the current puzzle"},
        {"puzzle -1", common + Int(-1), "puzzle -1, expected 0..49"},
        {"puzzle 50", common + Int(50), "puzzle 50, expected 0..49"},
        {"a puzzle no series has", common + Int(INT32_MIN), "expected 0..49"},
    };
    ExpectEachRefused(description, cases, [this] { PlaySomethingElse(); }, [this] {
        EXPECT_EQ(loads, 0);
    });
}

}  // namespace
}  // namespace BOARD
