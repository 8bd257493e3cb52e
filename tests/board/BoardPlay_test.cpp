// Play on the board: clicks, the game-over test, shuffle, hints, the cheat key, the clock.
#include "board/BoardPlay.h"

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BoardTestSupport.h"
#include "board/GameType.h"
#include "common/Random.h"

namespace BOARD {
namespace {

using TESTING::Cell;
using TESTING::GameFixture;
using TESTING::PlaceCells;

constexpr int32_t kClassic = static_cast<int32_t>(GameType::MahjonggEasy);
constexpr int32_t kSpares = static_cast<int32_t>(GameType::Spares);

class PlayTest : public ::testing::Test, public GameFixture {
protected:
    PlayTest() { board.SetGameType(kClassic); }
    std::string TileAreaText(int i) const {
        const LuRect r = play.TileArea(i);
        return LuString::format("redraw %d,%d,%d,%d", r.left, r.top, r.right, r.bottom);
    }
};

TEST_F(PlayTest, SelectingUnselectingAndMovingTheSelection) {
    // Tiles 0..3 apart from each other (all free); 4 is covered by 5.
    PlaceCells(board, {{0, 0, 1, 5}, {4, 0, 1, 6}, {8, 0, 1, 7}, {12, 0, 1, 6}, {16, 0, 1, 5}, {16, 0, 2, 9}});
    int selected = -1;

    Click(0);
    ASSERT_TRUE(board.FirstSelected(selected));
    EXPECT_EQ(selected, 0);
    EXPECT_EQ(host.events, (std::vector<std::string>{"sound Tile Selected.tgw", "queue 0"}));
    ASSERT_EQ(host.traces.size(), 3u);
    const ROVIZ_TILE& t0 = board.Tile(0);
    EXPECT_EQ(host.traces[0], "      (tilenum)       = (0)\n");
    EXPECT_EQ(host.traces[1], "(x_tilepos,y_tilepos) = (100,100)\n");
    EXPECT_EQ(host.traces[2], LuString::format("       (x,y,z)        = (%d,%d,1)\n", t0.x, t0.y));

    host.Clear();
    Click(0);  // the same tile again: unselected
    EXPECT_FALSE(board.FirstSelected(selected));
    EXPECT_EQ(host.events, (std::vector<std::string>{"sound Tile Selected.tgw", "queue 0"}));

    Click(0);
    host.Clear();
    Click(1);  // another face: the selection moves
    ASSERT_TRUE(board.FirstSelected(selected));
    EXPECT_EQ(selected, 1);
    EXPECT_FALSE(board.Tile(0).selected);
    EXPECT_EQ(host.events, (std::vector<std::string>{"sound Tile Selected.tgw", "queue 1", "queue 0"}));

    host.Clear();
    play.ClickTile(board.Tile(4).x + 8, board.Tile(4).y + 52);  // the covered tile's visible corner
    play.ClickTile(5, 5);                                        // off the board
    // Only the covered tile answers, with the refusal cue.
    EXPECT_EQ(host.events, (std::vector<std::string>{"sound Error.tgw"}));
    ASSERT_TRUE(board.FirstSelected(selected));
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(host.traces.size(), 3u);  // only the click that hit a tile is traced
}

TEST_F(PlayTest, MatchingAPair) {
    PlaceCells(board, {{0, 0, 1, 5}, {4, 0, 1, 6}, {8, 0, 1, 7}, {12, 0, 1, 6}});
    int hookCalls = 0;
    play.SetGameOverHook([&] {
        ++hookCalls;
        host.Log("hook");
        EXPECT_TRUE(board.Tile(1).removed && board.Tile(3).removed);  // the pair is gone when it runs
    });
    board.Tile(3).hinted = true;
    Click(1);
    host.Clear();
    Click(3);

    EXPECT_TRUE(board.Tile(1).removed);
    EXPECT_TRUE(board.Tile(3).removed);
    EXPECT_FALSE(board.Tile(1).selected);
    EXPECT_FALSE(board.Tile(3).hinted);
    EXPECT_EQ(hookCalls, 1);
    const std::string sprites = LuString::format("sprites %d,%d,6 %d,%d,6", board.Tile(3).x, board.Tile(3).y,
                                                 board.Tile(1).x, board.Tile(1).y);
    const std::vector<std::string> expected = {
        "sound Tile Selected.tgw",
        "queue 1",  // the selection is cleared
        "sound Tile Matched.tgw", sprites,
        // the hint on tile 3 is cleared first, in both pages
        TileAreaText(3), "flip", TileAreaText(3), "flip",
        // both areas, once per page
        TileAreaText(3), TileAreaText(1), "flip", TileAreaText(3), TileAreaText(1), "flip",
        "hook", "status", "flip", "status", "flip",
    };
    EXPECT_EQ(host.events, expected);

    // Clicks on removed tiles hit nothing.
    host.Clear();
    Click(0);
    play.ClickTile(board.Tile(1).x + 20, board.Tile(1).y + 20);
    int selected = -1;
    ASSERT_TRUE(board.FirstSelected(selected));
    EXPECT_EQ(selected, 0);
}

TEST_F(PlayTest, ASelectionThatWasTakenAwayIsNotHalfOfAPair) {
    PlaceCells(board, {{0, 0, 1, 5}, {4, 0, 1, 5}, {8, 0, 1, 5}});
    Click(0);
    board.Tile(0).removed = true;  // taken off the board by a variation while selected
    Click(1);
    EXPECT_FALSE(board.Tile(1).removed);
    EXPECT_TRUE(board.Tile(1).selected);
    EXPECT_FALSE(board.Tile(0).selected);
}

TEST_F(PlayTest, ClicksAreIgnoredOnceTheGameIsOver) {
    PlaceCells(board, {{0, 0, 1, 5}, {4, 0, 1, 5}});
    play.SetGameOver(true);
    Click(0);
    EXPECT_TRUE(host.events.empty());
    EXPECT_TRUE(host.traces.empty());
    play.ResetClock(false);  // a new game
    EXPECT_FALSE(play.GameOver());
    Click(0);
    EXPECT_TRUE(board.Tile(0).selected);
}

struct GameOverCase {
    const char* what;
    int32_t type;
    std::vector<Cell> cells;
    bool rescue;
    bool over;
    bool noMoreMatches;  // "No More Matches.tgw" and the shuffle highlight
};

TEST_F(PlayTest, CheckGameOver) {
    const GameOverCase cases[] = {
        {"cleared", kClassic, {{0, 0, 1, 5, true}, {4, 0, 1, 5, true}}, true, true, false},
        {"cleared, no rescue", kClassic, {{0, 0, 1, 5, true}, {4, 0, 1, 5, true}}, false, true, false},
        {"a free pair", kClassic, {{0, 0, 1, 5}, {4, 0, 1, 5}, {8, 0, 1, 6}, {12, 0, 1, 6}}, false, false, false},
        // The two 5s are covered; the free tiles 6, 8, 7, 9 do not match.
        {"no free pair, rescue", kClassic, {{0, 0, 1, 5}, {4, 0, 1, 6}, {8, 0, 1, 5}, {12, 0, 1, 8}, {0, 0, 2, 7},
                                             {8, 0, 2, 9}}, true, false, true},
        {"no free pair, no rescue", kClassic, {{0, 0, 1, 5}, {4, 0, 1, 6}, {8, 0, 1, 5}, {12, 0, 1, 8},
                                                {0, 0, 2, 7}, {8, 0, 2, 9}}, false, true, false},
        {"two stacked tiles left, rescue", kClassic, {{0, 0, 1, 5, true}, {4, 0, 1, 5}, {4, 0, 2, 5}}, true,
         false, true},
        {"two stacked tiles left, no rescue", kClassic, {{0, 0, 1, 5, true}, {4, 0, 1, 5}, {4, 0, 2, 5}}, false,
         true, false},
        {"three stacked tiles left, rescue", kClassic, {{4, 0, 1, 5}, {4, 0, 2, 5}, {4, 0, 3, 6}, {0, 0, 1, 6, true}},
         true, true, false},
        {"SPARES, single free tile, rescue", kSpares, {{4, 0, 1, 5}, {4, 0, 2, 5}, {4, 0, 3, 6}, {0, 0, 1, 6, true}},
         true, false, true},
        {"SPARES, no free pair, no rescue", kSpares, {{0, 0, 1, 5}, {4, 0, 1, 6}}, false, true, false},
        {"SPARES, cleared, rescue", kSpares, {{0, 0, 1, 5, true}, {4, 0, 1, 5, true}}, true, true, false},
    };
    for (const GameOverCase& c : cases) {
        PlaceCells(board, c.cells);
        board.SetGameType(c.type);
        play.ResetClock(false);
        host.Clear();
        const bool over = play.CheckGameOver(c.rescue, true);
        EXPECT_EQ(over, c.over) << c.what;
        EXPECT_EQ(play.GameOver(), c.over) << c.what;
        ASSERT_FALSE(host.traces.empty());
        EXPECT_EQ(host.traces[0], c.rescue ? "CheckGameOver (true)\n" : "CheckGameOver (false)\n") << c.what;
        EXPECT_EQ(host.Has("sound No More Matches.tgw"), c.noMoreMatches) << c.what;
        EXPECT_EQ(host.Has("highlight on"), c.noMoreMatches) << c.what;
        EXPECT_EQ(play.Clock().Paused(), c.over) << c.what;
        if (c.over) {
            const bool cleared = board.BoardCleared();
            EXPECT_TRUE(host.Has("button shuffle off")) << c.what;
            EXPECT_TRUE(host.Has("button hint off")) << c.what;
            EXPECT_TRUE(host.Has("clear undo")) << c.what;
            EXPECT_TRUE(host.Has("stop music")) << c.what;
            EXPECT_TRUE(host.Has(cleared ? "sound Player Wins.tgw" : "sound Player Loses.tgw")) << c.what;
            EXPECT_FALSE(host.Has(cleared ? "sound Player Loses.tgw" : "sound Player Wins.tgw")) << c.what;
            EXPECT_EQ(host.Count("record game"), 1) << c.what;
            EXPECT_EQ(host.Has("qualifies?"), cleared) << c.what;  // a loss never qualifies
        } else {
            EXPECT_EQ(host.CountPrefix("button"), 0) << c.what;
            EXPECT_FALSE(host.Has("record game")) << c.what;
            EXPECT_FALSE(host.Has("clear undo")) << c.what;
        }
    }
}

TEST_F(PlayTest, TheEndOfAGameIsRecordedOnce) {
    PlaceCells(board, {{0, 0, 1, 5, true}, {4, 0, 1, 5, true}});
    host.qualifies = true;
    ASSERT_TRUE(play.CheckGameOver(true, true));
    // A best time opens the statistics screen, then the game is counted.
    const int posted = host.IndexOf("post statistics");
    ASSERT_GE(posted, 0);
    EXPECT_LT(host.IndexOf("qualifies?"), posted);
    EXPECT_LT(posted, host.IndexOf("record game"));

    host.Clear();
    EXPECT_TRUE(play.CheckGameOver(true, true));  // already over: nothing more happens
    EXPECT_TRUE(host.events.empty());

    // Without `record` nothing is counted; the puzzle game keeps its history.
    play.ResetClock(false);
    host.Clear();
    host.keepsHistory = true;
    ASSERT_TRUE(play.CheckGameOver(false, false));
    EXPECT_FALSE(host.Has("record game"));
    EXPECT_FALSE(host.Has("post statistics"));
    EXPECT_FALSE(host.Has("clear undo"));
    EXPECT_TRUE(host.Has("sound Player Wins.tgw"));
}

TEST_F(PlayTest, ALostGameTakenUpAgainCountsOnceWhateverItsEnd) {
    // Two 5s stacked with nothing else free: lost without a rescue. The same game then goes on.
    const std::vector<Cell> lost = {{0, 0, 1, 5, true}, {4, 0, 1, 5}, {4, 0, 2, 5}};
    const std::vector<Cell> won = {{0, 0, 1, 5, true}, {4, 0, 1, 5, true}, {4, 0, 2, 5, true}};
    PlaceCells(board, lost);
    play.ResetClock(false);
    host.keepsHistory = true;
    ASSERT_TRUE(play.CheckGameOver(false, true));
    EXPECT_EQ(host.Count("record game"), 1);

    // Lost again after the resume: counted already.
    play.ResumeLostGame();
    host.Clear();
    ASSERT_TRUE(play.CheckGameOver(false, true));
    EXPECT_EQ(host.Count("record game"), 0);
    EXPECT_EQ(host.Count("uncount loss"), 0);

    // Won after another: the win takes the loss's place.
    play.ResumeLostGame();
    host.Clear();
    PlaceCells(board, won);
    ASSERT_TRUE(play.CheckGameOver(false, true));
    ASSERT_EQ(host.Count("uncount loss"), 1);
    EXPECT_LT(host.IndexOf("uncount loss"), host.IndexOf("record game"));
    EXPECT_EQ(host.Count("record game"), 1);

    // A game set going again by other means (the puzzle game's Undo) or a new one counts its end anew.
    for (const auto restart : {+[](BoardPlay& p) { p.SetGameOver(false); }, +[](BoardPlay& p) { p.ResetClock(false); }}) {
        PlaceCells(board, lost);
        play.ResetClock(false);
        ASSERT_TRUE(play.CheckGameOver(false, true));
        restart(play);
        host.Clear();
        ASSERT_TRUE(play.CheckGameOver(false, true));
        EXPECT_EQ(host.Count("record game"), 1);
        EXPECT_EQ(host.Count("uncount loss"), 0);
    }
}

TEST_F(PlayTest, ShufflePutsTwoStackedTilesSideBySide) {
    // Tiles 2 and 3 form the stack; the lowest-index tile off the bottom layer moves down onto the
    // lowest-index removed place of the bottom layer.
    struct Case {
        const char* what;
        std::vector<Cell> cells;
        int place, moved, stays;
    } cases[] = {
        {"first removed place", {{0, 0, 1, 3, true}, {8, 0, 1, 4, true}, {4, 0, 1, 9}, {4, 0, 2, 9}}, 0, 3, 2},
        {"a removed upper place is skipped", {{12, 0, 2, 3, true}, {0, 0, 1, 4, true}, {4, 0, 1, 9}, {4, 0, 2, 9}},
         1, 3, 2},
        {"stack on the second layer", {{0, 0, 1, 3, true}, {4, 0, 1, 4, true}, {4, 0, 2, 28}, {4, 0, 3, 30}}, 0, 2,
         3},
    };
    for (const Case& c : cases) {
        PlaceCells(board, c.cells);
        ASSERT_TRUE(board.SingleFreeTile()) << c.what;
        const int movedFace = board.Tile(c.moved).face;
        host.Clear();
        ASSERT_TRUE(play.Shuffle()) << c.what;
        EXPECT_FALSE(board.Tile(c.place).removed) << c.what;
        EXPECT_TRUE(board.Tile(c.moved).removed) << c.what;
        EXPECT_FALSE(board.Tile(c.stays).removed) << c.what;
        EXPECT_EQ(board.RemainingTiles(), 2) << c.what;
        EXPECT_EQ(board.FreePairCount(), 1) << c.what;
        EXPECT_TRUE(TilesMatch(board.Tile(c.place).face, movedFace)) << c.what;
        EXPECT_EQ(host.events.front(), "highlight off") << c.what;
        EXPECT_EQ(host.events.back(), "sound Tool - Shuffle.tgw") << c.what;
    }
}

TEST_F(PlayTest, ShuffleRefusals) {
    struct Case {
        const char* what;
        int32_t type;
        std::vector<Cell> cells;
    } cases[] = {
        {"cleared board", kClassic, {{0, 0, 1, 5, true}, {4, 0, 1, 5, true}}},
        {"one free tile on a stack of three", kClassic,
         {{4, 0, 1, 5}, {4, 0, 2, 5}, {4, 0, 3, 6}, {0, 0, 1, 6, true}}},
        {"no two faces match", kClassic, {{0, 0, 1, 1}, {4, 0, 1, 2}, {8, 0, 1, 3}, {12, 0, 1, 4}}},
        {"no tile is free in an unknown game type", 12, {{0, 0, 1, 1}, {4, 0, 1, 1}}},
    };
    for (const Case& c : cases) {
        PlaceCells(board, c.cells);
        board.SetGameType(c.type);
        const RovizBoard::TileArray before = board.Tiles();
        host.Clear();
        EXPECT_FALSE(play.Shuffle()) << c.what;
        for (int i = 0; i < board.Count(); ++i) EXPECT_EQ(board.Tile(i).face, before[i].face) << c.what;
        EXPECT_FALSE(host.Has("sound Tool - Shuffle.tgw")) << c.what;
    }
}

TEST_F(PlayTest, ShuffleFindsAFreePairEvenWhenChanceAloneRarelyWould) {
    // 400 tiles in one row: only the two ends are free, and just one pair of faces matches (two faces
    // of a bonus group). Random reshuffles almost never free that pair; the shuffle must place it.
    std::vector<Cell> row;
    for (int i = 0; i < 400; ++i) row.push_back({2 * i, 0, 1, 100 + i});
    row[60].face = 28;
    row[150].face = 30;
    PlaceCells(board, row);
    std::map<int, int> before;
    for (int i = 0; i < 400; ++i) ++before[board.Tile(i).face];
    for (uint64_t seed : {3u, 4u}) {
        COMMON::SeedRandom(seed);
        ASSERT_TRUE(play.Shuffle());
        EXPECT_EQ(board.FreePairCount(), 1);
        std::map<int, int> after;
        for (int i = 0; i < 400; ++i) ++after[board.Tile(i).face];
        EXPECT_EQ(after, before);
        // The next round starts from the same row.
        for (int i = 0; i < 400; ++i) board.Tile(i).face = row[i].face;
    }
}

TEST_F(PlayTest, HintShowsARandomFreePair) {
    PlaceCells(board, {{0, 0, 1, 5}, {4, 0, 1, 5}, {8, 0, 1, 6}, {12, 0, 1, 7}, {16, 0, 1, 28}, {20, 0, 1, 30}});
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        COMMON::SeedRandom(seed);
        board.Tile(2).hinted = true;  // an old hint goes away
        host.Clear();
        ASSERT_TRUE(play.Hint());
        std::vector<int> hinted;
        for (int i = 0; i < board.Count(); ++i) {
            if (board.Tile(i).hinted) hinted.push_back(i);
        }
        ASSERT_EQ(hinted.size(), 2u);
        EXPECT_TRUE(hinted == (std::vector<int>{0, 1}) || hinted == (std::vector<int>{4, 5}));
        EXPECT_TRUE(host.Has("sound Tool - Hint.tgw"));
        EXPECT_EQ(host.Count(TileAreaText(2)), 2);  // the old hint's tile, once per page
        EXPECT_EQ(host.Count(TileAreaText(hinted[0])), 2);
        EXPECT_EQ(host.Count("flip"), 2);
        for (int i : hinted) board.Tile(i).hinted = false;
    }
    // No pair: nothing.
    PlaceCells(board, {{0, 0, 1, 5}, {4, 0, 1, 6}});
    host.Clear();
    EXPECT_FALSE(play.Hint());
    int a = -1, b = -1;
    EXPECT_FALSE(play.FindRandomFreePair(a, b));
    EXPECT_TRUE(host.events.empty());
}

TEST_F(PlayTest, HintShowsTheChoosersPairOnlyWhenItMayBeTaken) {
    // 0 and 1 match and are free; 2 lies on 3 (same face); 4 is a lone face; 5 was taken.
    struct Case {
        const char* what;
        bool offers;
        int a, b;
        std::vector<int> shown;  // the pair expected, or empty for the random one
    };
    const std::vector<Case> cases = {
        {"a free matching pair", true, 0, 1, {0, 1}},
        {"a covered tile", true, 3, 0, {}},
        {"faces that do not match", true, 0, 4, {}},
        {"a tile already taken", true, 5, 0, {}},
        {"a tile twice", true, 0, 0, {}},
        {"an index off the board", true, 0, 99, {}},
        {"no pair offered", false, 0, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlaceCells(board, {{0, 0, 1, 5}, {4, 0, 1, 5}, {8, 0, 2, 5}, {8, 0, 1, 5}, {12, 0, 1, 7}, {16, 0, 1, 5, true}});
        int asked = 0;
        play.SetHintChooser([&](int& a, int& b) {
            ++asked;
            a = c.a;
            b = c.b;
            return c.offers;
        });
        ASSERT_TRUE(play.Hint());
        EXPECT_EQ(asked, 1);
        std::vector<int> hinted;
        for (int i = 0; i < board.Count(); ++i) {
            if (board.Tile(i).hinted) hinted.push_back(i);
        }
        ASSERT_EQ(hinted.size(), 2u);
        if (!c.shown.empty()) {
            EXPECT_EQ(hinted, c.shown);
        } else {
            for (int i : hinted) EXPECT_TRUE(board.IsFree(i) && !board.Tile(i).removed) << i;
            EXPECT_EQ(board.Tile(hinted[0]).face, board.Tile(hinted[1]).face);
        }
    }
    play.SetHintChooser(nullptr);
}

TEST_F(PlayTest, ClearHints) {
    PlaceCells(board, {{0, 0, 1, 5}, {4, 0, 1, 5}, {8, 0, 1, 6}});
    board.Tile(0).hinted = board.Tile(2).hinted = true;
    play.ClearHints();
    EXPECT_FALSE(board.Tile(0).hinted || board.Tile(2).hinted);
    EXPECT_EQ(host.events, (std::vector<std::string>{TileAreaText(0), TileAreaText(2), "flip", TileAreaText(0),
                                                     TileAreaText(2), "flip"}));
    host.Clear();
    play.ClearHints();
    EXPECT_TRUE(host.events.empty());
}

TEST_F(PlayTest, CheatPair) {
    PlaceCells(board, {{0, 0, 1, 5}, {4, 0, 1, 5}, {8, 0, 1, 6}});
    EXPECT_FALSE(play.CheatPair());  // cheats are off
    EXPECT_FALSE(board.Tile(0).removed);

    play.SetAllowCheats(true);
    board.Tile(0).selected = true;
    play.CachedFreePairCount();
    host.Clear();
    ASSERT_TRUE(play.CheatPair());
    EXPECT_TRUE(board.Tile(0).removed && board.Tile(1).removed);
    EXPECT_FALSE(board.Tile(0).selected);
    EXPECT_TRUE(host.Has("push undo"));
    EXPECT_EQ(host.Count(TileAreaText(0)), 2);
    EXPECT_EQ(host.Count("status"), 2);
    for (const LuString& t : host.traces) EXPECT_EQ(t.find("CheckGameOver"), std::string::npos);
    EXPECT_FALSE(play.GameOver());
    EXPECT_EQ(play.CachedFreePairCount(), 0);  // recomputed, the cache was invalidated
    EXPECT_FALSE(play.CheatPair());            // no pair left
}

TEST_F(PlayTest, TheFreePairCacheIsRecomputedOnlyWhenInvalid) {
    PlaceCells(board, {{0, 0, 1, 5}, {4, 0, 1, 5}, {8, 0, 1, 6}});
    EXPECT_EQ(play.CachedFreePairCount(), 1);
    board.Tile(0).removed = true;
    EXPECT_EQ(play.CachedFreePairCount(), 1);
    play.InvalidateFreePairs();
    EXPECT_EQ(play.CachedFreePairCount(), 0);
}

TEST_F(PlayTest, TheClock) {
    host.ticks = 5000;
    play.ResetClock(false);
    host.Clear();
    struct Step {
        uint32_t ticks;
        uint32_t seconds;
    } steps[] = {{5999, 0}, {6000, 1}, {6500, 1}, {6999, 1}, {7000, 2}, {12000, 3}, {12999, 3}, {13000, 4},
                 // A frame that comes late does not make the next second late.
                 {14100, 5}, {15000, 6}};
    for (const Step& s : steps) {
        host.ticks = s.ticks;
        play.TickClock();
        EXPECT_EQ(play.Clock().Seconds(), s.seconds) << s.ticks;
    }
    EXPECT_EQ(host.Count("status"), 2 * 6);  // each new second, in both pages
    EXPECT_EQ(host.Count("flip"), 2 * 6);

    play.PauseClock(true);
    host.ticks = 20000;
    play.TickClock();
    EXPECT_EQ(play.Clock().Seconds(), 6u);
    play.PauseClock(false);  // the pause does not count
    play.TickClock();
    EXPECT_EQ(play.Clock().Seconds(), 6u);
    host.ticks = 21000;
    play.TickClock();
    EXPECT_EQ(play.Clock().Seconds(), 7u);
    EXPECT_EQ(play.Clock().MsToNextSecond(21400), 600u);

    // The tick count wraps after 49 days.
    host.ticks = 0xFFFFFF00u;
    play.ResetClock(false);
    host.ticks = 0xFFFFFF00u + 1000u;
    play.TickClock();
    EXPECT_EQ(play.Clock().Seconds(), 1u);

    play.ResetClock(true);
    host.ticks += 5000;
    play.TickClock();
    EXPECT_EQ(play.Clock().Seconds(), 0u);
}

TEST_F(PlayTest, PausesDoNotCountButCannotHoldTheClockBack) {
    // Played 900 ms at a time between long pauses: every 1000 ms played make a second.
    host.ticks = 1000;
    play.ResetClock(false);
    for (int stretch = 1; stretch <= 10; ++stretch) {
        host.ticks += 900;
        play.TickClock();
        play.PauseClock(true);
        host.ticks += 60000;
        play.TickClock();
        play.PauseClock(false);
        EXPECT_EQ(play.Clock().Seconds(), static_cast<uint32_t>(stretch * 900 / 1000)) << stretch;
    }
    // A pause twice over, or an unpause of a running clock, loses nothing either.
    host.ticks += 300;
    play.PauseClock(true);
    host.ticks += 5000;
    play.PauseClock(true);
    play.PauseClock(false);
    host.ticks += 100;
    play.PauseClock(false);
    EXPECT_EQ(play.Clock().MsToNextSecond(host.ticks), 600u);
}

}  // namespace
}  // namespace BOARD
