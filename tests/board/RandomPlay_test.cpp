// Whole games on the turtle, played by clicking random free pairs until the game-over test ends them:
// every game ends, the board stays consistent on the way, and a cleared board is a win.
#include <array>
#include <map>

#include <gtest/gtest.h>

#include "BoardTestSupport.h"
#include "board/GameType.h"
#include "common/Random.h"

namespace BOARD {
namespace {

using TESTING::GameFixture;

// The free tiles as the rule defines them, one tile at a time: the reference for the whole-board scan.
int FreeTilesOneByOne(RovizBoard& board) {
    int n = 0;
    for (int i = 0; i < board.Count(); ++i) n += !board.Tile(i).removed && board.IsFree(i);
    return n;
}

void ExpectConsistent(GameFixture& f, int expectedLeft) {
    RovizBoard& board = f.board;
    ASSERT_EQ(board.RemainingTiles(), expectedLeft);
    int selected = 0;
    std::map<int, int> groups;  // faces in play by match group
    for (int i = 0; i < board.Count(); ++i) {
        const ROVIZ_TILE& t = board.Tile(i);
        selected += t.selected;
        ASSERT_FALSE(t.removed && t.selected) << "tile " << i;
        if (t.removed) continue;
        ++groups[IsBonusA(t.face) ? 27 : IsBonusB(t.face) ? 35 : t.face];
    }
    ASSERT_LE(selected, 1);
    for (const auto& [face, count] : groups) ASSERT_EQ(count % 2, 0) << "face group " << face;
    std::array<int16_t, kMaxTiles> free;
    ASSERT_EQ(board.CollectFreeTiles(free), FreeTilesOneByOne(board));
}

// Plays one game; with `rescue` the game-over test is told a way out exists and the player shuffles
// when no pair is left (as in MAHJONGG_EASY), without it (MAHJONGG_STRICT) running out of pairs loses.
void PlayOneGame(uint64_t seed, bool rescue, int& wins, int& losses) {
    GameFixture f;
    ASSERT_TRUE(f.LoadTurtle());
    f.board.SetGameType(static_cast<int32_t>(rescue ? GameType::MahjonggEasy : GameType::MahjonggStrict));
    COMMON::SeedRandom(seed);
    f.game.Dealer().DealRandom();
    f.play.ResetClock(false);
    int hookCalls = 0;
    f.play.SetGameOverHook([&] {
        ++hookCalls;
        f.play.CheckGameOver(rescue, true);
    });

    int left = 144;
    for (int move = 0; move < 400 && !f.play.GameOver(); ++move) {
        if (f.board.FreePairCount() == 0) {
            ASSERT_TRUE(rescue) << "seed " << seed << ": no pair left but the game went on";
            ASSERT_TRUE(f.play.Shuffle()) << "seed " << seed;
            ASSERT_GT(f.board.FreePairCount(), 0);
            left = f.board.RemainingTiles();  // a stacked pair may have been put side by side
            continue;
        }
        int a = -1, b = -1;
        ASSERT_TRUE(f.play.FindRandomFreePair(a, b)) << "seed " << seed;
        ASSERT_NE(a, b);
        ASSERT_TRUE(TilesMatch(f.board.Tile(a).face, f.board.Tile(b).face));
        // A free tile can always be clicked somewhere on its face.
        ASSERT_GE(f.ClickPoint(a)[0], 0) << "seed " << seed << " tile " << a;
        ASSERT_GE(f.ClickPoint(b)[0], 0) << "seed " << seed << " tile " << b;
        const int hooksBefore = hookCalls;
        f.Click(a);
        f.Click(b);
        ASSERT_TRUE(f.board.Tile(a).removed && f.board.Tile(b).removed) << "seed " << seed;
        ASSERT_EQ(hookCalls, hooksBefore + 1);
        left -= 2;
        ExpectConsistent(f, left);
    }
    ASSERT_TRUE(f.play.GameOver()) << "seed " << seed << ": the game did not end";
    ASSERT_TRUE(f.play.Clock().Paused());
    ASSERT_EQ(f.host.Count("record game"), 1);
    if (f.board.BoardCleared()) {
        ASSERT_EQ(f.host.Count("sound Player Wins.tgw"), 1);
        ASSERT_EQ(f.host.Count("sound Player Loses.tgw"), 0);
        ++wins;
    } else {
        ASSERT_EQ(f.host.Count("sound Player Loses.tgw"), 1);
        ASSERT_EQ(f.host.Count("sound Player Wins.tgw"), 0);
        if (rescue) {
            ASSERT_TRUE(f.board.SingleFreeTile());
        } else {
            ASSERT_EQ(f.board.FreePairCount(), 0);
        }
        ++losses;
    }
    // Clicks after the end change nothing.
    f.host.Clear();
    f.play.ClickTile(f.board.Tile(0).x + 20, f.board.Tile(0).y + 20);
    ASSERT_TRUE(f.host.events.empty());
}

TEST(RandomPlay, SeededGamesWithoutRescue) {
    int wins = 0, losses = 0;
    for (uint64_t seed = 1; seed <= 150; ++seed) {
        PlayOneGame(seed, false, wins, losses);
        if (::testing::Test::HasFatalFailure()) return;
    }
    // Random play on random deals both wins and loses now and then.
    EXPECT_GT(wins, 0);
    EXPECT_GT(losses, 0);
}

TEST(RandomPlay, SeededGamesWithShuffleAsRescue) {
    int wins = 0, losses = 0;
    for (uint64_t seed = 1001; seed <= 1100; ++seed) {
        PlayOneGame(seed, true, wins, losses);
        if (::testing::Test::HasFatalFailure()) return;
    }
    EXPECT_GT(wins, 0);
}

}  // namespace
}  // namespace BOARD
