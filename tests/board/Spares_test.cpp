// SPARES on the board: the spare that drops until supported, pairs edge to edge, taking and swapping
// spares, the game-over test with a spare held, and the game's saved-game data.
#include "board/Spares.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BoardTestSupport.h"
#include "SavedGameTestSupport.h"
#include "board/GameType.h"

namespace BOARD {
namespace {

using TESTING::Cell;
using TESTING::PlaceCells;
using TESTING::SaveFixture;

constexpr int32_t kSpares = static_cast<int32_t>(GameType::Spares);

class SparesTest : public ::testing::Test, public SaveFixture {
protected:
    SparesTest() : SaveFixture("SPARES") { board.SetGameType(kSpares); }

    std::vector<bool> RemovedFlags() const {
        std::vector<bool> flags;
        for (int i = 0; i < board.Count(); ++i) flags.push_back(board.Tile(i).removed);
        return flags;
    }
    bool Traced(const std::string& part) const {
        return std::any_of(host.traces.begin(), host.traces.end(),
                           [&](const LuString& t) { return t.find(part) != LuString::npos; });
    }

    SpareState state;
    SparesRules rules{game, state};
};

TEST_F(SparesTest, AReturnedSpareDropsLevelByLevelUntilSomethingSupportsIt) {
    struct Case {
        const char* what;
        std::vector<Cell> cells;
        int spare;                 // taken from the board first
        std::vector<int> matched;  // then these tiles are matched away
        int landsIn;               // the slot the spare lies in afterwards
        int dropped;
    };
    // A stack of three at the same place, the spare on top, and sometimes a neighbour on the bottom.
    const std::vector<Cell> stack = {{0, 0, 1, 1}, {0, 0, 2, 2}, {0, 0, 3, 3}};
    auto with = [&](Cell extra) {
        std::vector<Cell> cells = stack;
        cells.push_back(extra);
        return cells;
    };
    const Case cases[] = {
        {"both tiles below matched: down to the bottom layer", stack, 2, {0, 1}, 0, 2},
        {"only the middle one matched: it rests on the bottom tile", stack, 2, {1}, 1, 1},
        {"nothing below matched: back in its own place", stack, 2, {}, 2, 0},
        {"a bottom tile half a tile aside still supports it", with({1, 1, 1, 4}), 2, {0, 1}, 1, 1},
        {"a bottom tile a whole tile aside does not", with({2, 0, 1, 4}), 2, {0, 1}, 0, 2},
        {"no tile at all under the middle: it stops there", {{4, 0, 1, 1}, {0, 0, 2, 2}, {0, 0, 3, 3}},
         2, {1}, 1, 1},
        // Lying across two matched tiles, it takes the slot of the later one.
        {"two matched tiles below: the later slot", {{0, 0, 1, 1}, {2, 0, 1, 2}, {1, 0, 2, 3}}, 2, {0, 1}, 1, 1},
    };
    for (bool quiet : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (quiet ? " (quiet)" : ""));
            PlaceCells(board, c.cells);
            state = SpareState{};
            ASSERT_TRUE(board.IsFree(c.spare));
            ASSERT_TRUE(rules.TakeSpare(c.spare).taken);
            for (int m : c.matched) board.Tile(m).removed = true;
            const ROVIZ_TILE taken = board.Tile(c.spare);

            const SpareReturn back = rules.ReturnSpare(quiet);

            EXPECT_EQ(back.tile, c.landsIn);
            EXPECT_EQ(back.levelsDropped, c.dropped);
            const ROVIZ_TILE& t = board.Tile(c.landsIn);
            EXPECT_FALSE(t.removed);
            EXPECT_EQ(t.face, taken.face);
            EXPECT_EQ(t.z, taken.z - c.dropped);
            EXPECT_EQ(t.x_tilepos, taken.x_tilepos);  // the same place, lower down
            EXPECT_EQ(t.y_tilepos, taken.y_tilepos);
            EXPECT_EQ(t.x, taken.x - 6 * c.dropped);
            EXPECT_EQ(t.y, taken.y + 6 * c.dropped);
            if (c.landsIn != c.spare) {
                EXPECT_TRUE(board.Tile(c.spare).removed);
            }
            EXPECT_EQ(state.spare, quiet ? c.landsIn : -1);
            int below = 0;
            if (c.dropped < 2 && t.z > 1) {
                // Wherever it stopped short of the bottom, either something holds it or nothing can.
                const bool supported = rules.IsSupported(c.landsIn, below);
                EXPECT_TRUE(supported || below == -1);
            }
        }
    }
}

TEST_F(SparesTest, IsSupportedNamesTheLastMatchedTileOfTheFootprint) {
    PlaceCells(board, {{0, 0, 1, 1, true}, {2, 0, 1, 2, true}, {4, 0, 1, 3}, {1, 0, 2, 4}, {5, 0, 2, 5}, {9, 0, 2, 6}});
    struct Case {
        const char* what;
        int tile;
        bool supported;
        int below;
    };
    const Case cases[] = {
        {"on the bottom layer", 0, true, -1},
        {"across two matched tiles", 3, false, 1},
        {"half on a tile that is still there", 4, true, -1},
        {"over nothing at all", 5, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int below = 99;
        EXPECT_EQ(rules.IsSupported(c.tile, below), c.supported);
        EXPECT_EQ(below, c.below);
    }
}

TEST_F(SparesTest, AdjacentPairNeedsMatchingFacesEdgeToEdgeOnOneHeight) {
    PlaceCells(board, {
                          {0, 0, 1, 5},    // 0
                          {2, 0, 1, 5},    // 1: right beside 0
                          {0, 2, 1, 5},    // 2: right below 0
                          {2, 2, 1, 5},    // 3: diagonal to 0
                          {4, 0, 1, 5},    // 4: beside 1, two tiles from 0
                          {6, 1, 1, 5},    // 5: beside 4 but half a tile lower
                          {0, 0, 2, 5},    // 6: on top of 0
                          {10, 0, 1, 6},   // 7
                          {12, 0, 1, 7},   // 8: beside 7, another face
                          {10, 4, 1, 27},  // 9
                          {12, 4, 1, 30},  // 10: beside 9, the same bonus group
                          {10, 6, 1, 30},  // 11: right below 9, the same bonus group
                          {16, 4, 1, 35},  // 12
                          {18, 4, 1, 30},  // 13: beside 12, the other bonus group
                      });
    struct Case {
        int a, b;
        bool pair;
    };
    const Case cases[] = {
        {0, 1, true},   {1, 0, true},  {0, 2, true},  {2, 0, true},  {0, 3, false}, {0, 4, false},
        {4, 5, false},  {0, 6, false}, {7, 8, false}, {9, 10, true}, {9, 11, true}, {12, 13, false},
        {0, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AdjacentPair(board, c.a, c.b), c.pair) << c.a << " and " << c.b;
    }
}

TEST_F(SparesTest, WhichFreeTilesMakeAPair) {
    // A row whose middle two match: both are blocked at the sides, yet free because they touch.
    PlaceCells(board, {{0, 0, 1, 1}, {2, 0, 1, 5}, {4, 0, 1, 5}, {6, 0, 1, 2}, {20, 0, 1, 5}, {24, 0, 1, 1}});
    for (int i = 0; i < board.Count(); ++i) ASSERT_TRUE(board.IsFree(i)) << i;
    struct Case {
        const char* what;
        int s, t;
        bool pair;
    };
    const Case cases[] = {
        {"matching tiles edge to edge, both blocked on their outer sides", 1, 2, true},
        {"the same, selected the other way round", 2, 1, true},
        {"a tile free only by its neighbour, with a partner elsewhere", 4, 1, false},
        {"the partner elsewhere clicked second", 1, 4, false},
        {"two tiles free by the plain rule", 5, 0, true},
        {"free tiles of different faces", 0, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(rules.PairRemovable(c.s, c.t), c.pair);
    }
}

TEST_F(SparesTest, TakingAndSwappingSpares) {
    PlaceCells(board, {{0, 0, 1, 1}, {2, 0, 1, 2}, {4, 0, 1, 3}, {10, 0, 1, 4}});
    EXPECT_EQ(rules.HolderFrame(), kHiddenFace);

    ASSERT_TRUE(board.IsFree(2));
    board.Select(2);
    const SpareTaken first = rules.TakeSpare(2);
    EXPECT_TRUE(first.taken);
    EXPECT_EQ(first.returned, -1);
    EXPECT_EQ(state.spare, 2);
    EXPECT_TRUE(state.locked);
    EXPECT_TRUE(board.Tile(2).removed);
    EXPECT_FALSE(board.Tile(2).selected);
    EXPECT_EQ(rules.HolderFrame(), 3);

    // Tile 1 is free only while the spare is away: swapping would block it, so it is refused.
    state.locked = false;
    ASSERT_TRUE(board.IsFree(1));
    const SpareTaken refused = rules.TakeSpare(1);
    EXPECT_FALSE(refused.taken);
    EXPECT_EQ(state.spare, 2);
    EXPECT_FALSE(state.locked);
    EXPECT_EQ(RemovedFlags(), (std::vector<bool>{false, false, true, false}));

    // Tile 0 stays free with the spare back: the spare goes back to its place and 0 is set aside.
    ASSERT_TRUE(board.IsFree(0));
    const SpareTaken swapped = rules.TakeSpare(0);
    EXPECT_TRUE(swapped.taken);
    EXPECT_EQ(swapped.returned, 2);
    EXPECT_EQ(state.spare, 0);
    EXPECT_TRUE(state.locked);
    EXPECT_EQ(RemovedFlags(), (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(rules.HolderFrame(), 1);

    state.locked = false;
    rules.ReturnSpare(false);
    EXPECT_EQ(rules.HolderFrame(), kHiddenFace);
    EXPECT_EQ(RemovedFlags(), (std::vector<bool>{false, false, false, false}));
}

TEST_F(SparesTest, GameOverWithASpareHeld) {
    // A row on the bottom layer (only its ends are free) and, apart from it, the spare's place.
    struct Case {
        const char* what;
        std::vector<int> row;  // faces along the row
        Cell spare;            // the held spare's record (removed)
        bool held;
        bool locked;
        bool over;
        int spareAfter;  // the spare's slot afterwards
    };
    const Cell spareAside{20, 0, 1, 5, true};
    const Case cases[] = {
        {"no move, even after setting any free tile aside: lost", {1, 2, 3, 4}, spareAside, true, false, true, 4},
        {"setting the free 3 aside frees a pair of 1s", {1, 2, 1, 3}, spareAside, true, false, false, 4},
        {"the same position while the holder is locked: lost", {1, 2, 1, 3}, spareAside, true, true, true, 4},
        {"the spare put back would pair with a free tile", {1, 2, 3, 4}, {20, 0, 1, 1, true}, true, false, false,
         4},
        {"an empty holder never loses: a spare can still be taken", {1, 2, 3, 4}, spareAside, false, false, false,
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Cell> cells;
        for (size_t k = 0; k < c.row.size(); ++k) cells.push_back({2 * static_cast<int>(k), 0, 1, c.row[k]});
        cells.push_back(c.spare);
        PlaceCells(board, cells);
        state = SpareState{c.held ? 4 : -1, c.locked};
        play.ResetClock(false);
        host.Clear();
        const std::vector<bool> before = RemovedFlags();

        EXPECT_EQ(rules.CheckSparesOver(), c.over);

        EXPECT_EQ(play.GameOver(), c.over);
        EXPECT_EQ(host.Has("sound Player Loses.tgw"), c.over);
        EXPECT_EQ(host.Has("record game"), c.over);
        EXPECT_EQ(state.spare, c.spareAfter);
        EXPECT_EQ(RemovedFlags(), before);  // the trials put every tile back
    }
}

TEST_F(SparesTest, TheGameOverTestMayDropAnUnsupportedSpareForGood) {
    // The spare was taken from the second level; the tile below it has been matched since.
    PlaceCells(board, {{0, 0, 1, 1}, {2, 0, 1, 2}, {4, 0, 1, 3}, {6, 0, 1, 4}, {20, 0, 1, 8, true}, {20, 0, 2, 1, true}});
    state = SpareState{5, false};
    EXPECT_FALSE(rules.CheckSparesOver());  // back on the board it pairs with tile 0
    EXPECT_EQ(state.spare, 4);
    const ROVIZ_TILE& t = board.Tile(4);
    EXPECT_TRUE(t.removed);
    EXPECT_EQ(t.z, 1);
    EXPECT_EQ(t.face, 1);
    EXPECT_EQ(rules.HolderFrame(), 1);
}

class SparesSaveTest : public SparesTest {
protected:
    SparesSaveTest() {
        saves.SetSaveExtraHook(SparesSaveHook(saves, state));
        saves.SetLoadExtraHook(SparesLoadHook(saves, state, [this] { ++loads; }));
    }
    void PlaceSavedGame() {
        PlaceCells(board, {{0, 0, 1, 1}, {2, 0, 1, 2}, {4, 0, 1, 3, true}, {6, 0, 1, 1}});
        game.History().ResetUndo();
    }
    void PlaySomethingElse() {
        PlaceCells(board, {{0, 0, 1, 9}, {2, 0, 1, 9, true}});
        state = SpareState{1, false};
    }
    static std::string Int(int32_t value) {
        SaveWriter out;
        out.PutInt32(value);
        return out.Bytes();
    }

    int loads = 0;
};

TEST_F(SparesSaveTest, SaveAndLoadKeepTheSpareAndTheLock) {
    const SpareState kept[] = {{2, true}, {2, false}, {-1, false}};
    for (const SpareState& saved : kept) {
        SCOPED_TRACE(testing::Message() << "spare " << saved.spare << (saved.locked ? ", locked" : ""));
        PlaceSavedGame();
        state = saved;
        LuString description;
        const std::string bytes = SaveAndRead(description);
        const std::string board_ = BoardBytes();
        SaveWriter common;
        saves.WriteCommon(common);
        ASSERT_EQ(bytes, common.Bytes() + Int(saved.spare) + std::string(1, saved.locked ? 1 : 0));

        PlaySomethingElse();
        const int loadsBefore = loads;
        ASSERT_TRUE(LoadFromSlot(description, bytes));
        EXPECT_TRUE(host.messages.empty());
        EXPECT_EQ(state.spare, saved.spare);
        EXPECT_EQ(state.locked, saved.locked);
        EXPECT_EQ(BoardBytes(), board_);
        EXPECT_EQ(loads, loadsBefore + 1);
    }
}

TEST_F(SparesSaveTest, DamagedSpareDataIsRefusedAndTheGameStaysAsItWas) {
    PlaceSavedGame();
    state = SpareState{2, true};
    LuString description;
    const std::string good = SaveAndRead(description);
    const std::string common = good.substr(0, good.size() - 5);
    const std::vector<DAMAGED> cases = {
        {"no data of the game's own", common, "before the spare tile"},
        {"the spare cut short", common + Int(2).substr(0, 2), "before the spare tile"},
        {"the lock missing", common + Int(2), "before the spare's lock"},
        {"a spare one past the last tile", common + Int(4) + '\1', "outside the board"},
        {"a spare beyond any board", common + Int(1024) + '\1', "outside the board"},
        {"a spare index below -1", common + Int(-2) + '\0', "outside the board"},
        {"a spare that still lies on the board", common + Int(1) + '\1', "still lies on the board"},
    };
    ExpectEachRefused(description, cases, [this] { PlaySomethingElse(); }, [this] {
        EXPECT_EQ(state.spare, 1);
        EXPECT_FALSE(state.locked);
        EXPECT_EQ(loads, 0);
    });
}

}  // namespace
}  // namespace BOARD
