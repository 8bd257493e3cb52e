// ZAPPER on the board: ten zaps and no more, which tiles a zap may take, the game-over test while zaps
// remain, a board cleared partly by zaps, and the game's saved-game data.
#include "board/Zapper.h"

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

constexpr int32_t kZapper = static_cast<int32_t>(GameType::Zapper);

class ZapperTest : public ::testing::Test, public SaveFixture {
protected:
    ZapperTest() : SaveFixture("ZAPPER") { board.SetGameType(kZapper); }

    // A row of tiles side by side on the bottom layer with these faces: only its ends are free.
    void PlaceRow(const std::vector<int>& faces) {
        std::vector<Cell> cells;
        for (size_t k = 0; k < faces.size(); ++k) cells.push_back({2 * static_cast<int>(k), 0, 1, faces[k]});
        PlaceCells(board, cells);
        board.ScanAllNeighbours();
    }
    // Starts and completes the zap of a tile; false when it may not be zapped.
    bool Zap(int tile) {
        if (!rules.StartZap(tile)) return false;
        return rules.CompleteZap() == tile;
    }

    ZapState state;
    ZapperRules rules{game, state};
};

TEST_F(ZapperTest, TenZapsMayBeSpentAndThenNoMore) {
    // Ten tiles of faces of their own, then a pair that stays on the board.
    PlaceRow({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 20, 20});
    for (int k = 0; k < kZapsPerGame; ++k) {
        SCOPED_TRACE(k);
        ASSERT_TRUE(rules.CanZap(k));
        ASSERT_TRUE(rules.StartZap(k));
        EXPECT_TRUE(rules.Zapping(k));
        EXPECT_FALSE(board.Tile(k).removed);  // it leaves when the effect has run
        EXPECT_FALSE(rules.CanZap(11));       // one zap at a time
        EXPECT_EQ(rules.CompleteZap(), k);
        EXPECT_TRUE(board.Tile(k).removed);
        EXPECT_FALSE(rules.Zapping(k));
        EXPECT_EQ(state.zaps, kZapsPerGame - 1 - k);
        EXPECT_FALSE(rules.CheckZapperOver());
    }
    EXPECT_FALSE(play.GameOver());  // no zaps left, but a free pair is
    EXPECT_FALSE(rules.CanZap(10));
    EXPECT_FALSE(rules.StartZap(10));
    EXPECT_EQ(rules.CompleteZap(), -1);
    EXPECT_EQ(state.zaps, 0);
    EXPECT_FALSE(board.Tile(10).removed);
}

TEST_F(ZapperTest, AZapTakesAnyTileNothingLiesOn) {
    PlaceCells(board, {
                          {0, 0, 1, 1},        // 0: free end of a row
                          {2, 0, 1, 2},        // 1: blocked on both sides
                          {4, 0, 1, 3},        // 2
                          {10, 0, 1, 4},       // 3: under 4
                          {10, 0, 2, 5},       // 4
                          {20, 0, 1, 6, true}, // 5: matched already
                      });
    board.ScanAllNeighbours();
    ASSERT_FALSE(board.IsFree(1));
    struct Case {
        const char* what;
        int tile;
        bool zappable;
    };
    const Case cases[] = {
        {"a free tile", 0, true},
        {"an uncovered tile blocked on both sides", 1, true},
        {"a covered tile", 3, false},
        {"the tile on top of it", 4, true},
        {"a removed tile", 5, false},
        {"an index outside the board", 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(rules.CanZap(c.tile), c.zappable);
    }

    // Once the top tile is zapped and the one below rescanned, that one may go too.
    ASSERT_TRUE(Zap(4));
    board.ScanNeighbours(3);
    EXPECT_TRUE(rules.CanZap(3));

    state.zaps = 0;
    EXPECT_FALSE(rules.CanZap(0));
    EXPECT_FALSE(rules.StartZap(0));
}

TEST_F(ZapperTest, WhileZapsRemainTheGameIsNeverLost) {
    struct Case {
        const char* what;
        std::vector<int> row;
        int zaps;
        bool over;
    };
    const Case cases[] = {
        {"no pair left, zaps left: it goes on", {1, 2, 3, 4}, 3, false},
        {"no pair left, one zap left: it goes on", {1, 2, 3, 4}, 1, false},
        {"no pair left and no zaps: lost", {1, 2, 3, 4}, 0, true},
        {"a free pair and no zaps: it goes on", {1, 2, 3, 1}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlaceRow(c.row);
        state = ZapState{c.zaps, -1};
        play.ResetClock(false);
        host.Clear();
        EXPECT_EQ(rules.CheckZapperOver(), c.over);
        EXPECT_EQ(play.GameOver(), c.over);
        EXPECT_EQ(host.Has("sound Player Loses.tgw"), c.over);
        EXPECT_EQ(host.Has("record game"), c.over);
        EXPECT_FALSE(host.Has("sound Player Wins.tgw"));
    }
}

TEST_F(ZapperTest, ABoardClearedPartlyByZapsIsWon) {
    PlaceCells(board, {{0, 0, 1, 1}, {4, 0, 1, 1}, {8, 0, 1, 2}, {12, 0, 1, 3}});
    play.SetGameOverHook([this] {
        host.PushUndo();
        rules.CheckZapperOver();
    });
    host.qualifies = true;
    Click(0);
    Click(1);
    ASSERT_TRUE(board.Tile(0).removed && board.Tile(1).removed);
    ASSERT_TRUE(Zap(2));
    EXPECT_FALSE(rules.CheckZapperOver());
    ASSERT_TRUE(Zap(3));
    EXPECT_FALSE(host.Has("record game"));

    EXPECT_TRUE(rules.CheckZapperOver());
    EXPECT_TRUE(play.GameOver());
    EXPECT_TRUE(host.Has("sound Player Wins.tgw"));
    EXPECT_FALSE(host.Has("sound Player Loses.tgw"));
    EXPECT_TRUE(host.Has("post statistics"));  // best-times entry for a won game
    EXPECT_EQ(host.Count("record game"), 1);
}

class ZapperSaveTest : public ZapperTest {
protected:
    ZapperSaveTest() {
        saves.SetSaveExtraHook(ZapperSaveHook(saves, state));
        saves.SetLoadExtraHook(ZapperLoadHook(saves, state, [this] { ++loads; }));
    }
    void PlaceSavedGame() {
        PlaceCells(board, {{0, 0, 1, 1}, {2, 0, 1, 2}, {4, 0, 1, 3, true}, {6, 0, 1, 1}});
        game.History().ResetUndo();
    }
    void PlaySomethingElse() {
        PlaceCells(board, {{0, 0, 1, 9}, {2, 0, 1, 9, true}});
        state = ZapState{7, -1};
    }
    static std::string Int(int32_t value) {
        SaveWriter out;
        out.PutInt32(value);
        return out.Bytes();
    }

    int loads = 0;
};

TEST_F(ZapperSaveTest, SaveAndLoadKeepTheZaps) {
    for (int zaps : {10, 3, 0}) {
        SCOPED_TRACE(zaps);
        PlaceSavedGame();
        state = ZapState{zaps, zaps > 0 ? 1 : -1};  // a zap still running is not saved
        LuString description;
        const std::string bytes = SaveAndRead(description);
        const std::string saved = BoardBytes();
        SaveWriter common;
        saves.WriteCommon(common);
        ASSERT_EQ(bytes, common.Bytes() + Int(zaps));

        PlaySomethingElse();
        const int loadsBefore = loads;
        ASSERT_TRUE(LoadFromSlot(description, bytes));
        EXPECT_TRUE(host.messages.empty());
        EXPECT_EQ(state.zaps, zaps);
        EXPECT_EQ(state.zapping, -1);
        EXPECT_EQ(BoardBytes(), saved);
        EXPECT_EQ(loads, loadsBefore + 1);
    }
}

TEST_F(ZapperSaveTest, DamagedZapDataIsRefusedAndTheGameStaysAsItWas) {
    PlaceSavedGame();
    state = ZapState{4, -1};
    LuString description;
    const std::string good = SaveAndRead(description);
    const std::string common = good.substr(0, good.size() - 4);
    const std::vector<DAMAGED> cases = {
        {"no data of the game's own", common, "before the zaps left"},
        {"the zaps cut short", common + Int(4).substr(0, 3), "before the zaps left"},
        {"-1 zaps", common + Int(-1), "-1 zaps left"},
        {"11 zaps", common + Int(11), "11 zaps left"},
        {"a count no game reaches", common + Int(0x7FFFFFFF), "zaps left, expected 0..10"},
    };
    ExpectEachRefused(description, cases, [this] { PlaySomethingElse(); }, [this] {
        EXPECT_EQ(state.zaps, 7);
        EXPECT_EQ(loads, 0);
    });
}

}  // namespace
}  // namespace BOARD
