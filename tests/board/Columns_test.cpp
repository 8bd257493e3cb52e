// The column flipper's moves on hand-made boards, and its rescue test checked against the exhaustive
// search over every set of flips on random positions of the turtle and of two turtles side by side.
#include "board/Columns.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BoardTestSupport.h"
#include "ColumnsReference.h"
#include "board/GameType.h"
#include "common/Random.h"

namespace BOARD {
namespace {

using TESTING::Cell;
using TESTING::GameFixture;
using TESTING::PlaceCells;

constexpr int32_t Column(int gx) { return 100 + gx; }

std::vector<ROVIZ_TILE> Records(const RovizBoard& board) {
    return {board.Tiles().begin(), board.Tiles().begin() + board.Count()};
}

bool SameRecords(const std::vector<ROVIZ_TILE>& a, const std::vector<ROVIZ_TILE>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(ROVIZ_TILE)) == 0;
}

class ColumnsTest : public ::testing::Test, public GameFixture {
protected:
    ColumnsTest() { board.SetGameType(static_cast<int32_t>(GameType::ColumnFlipper)); }
    std::vector<int> Faces() const {
        std::vector<int> faces;
        for (int i = 0; i < board.Count(); ++i) faces.push_back(board.Tile(i).face);
        return faces;
    }
    ColumnFlipper flipper{board};
};

TEST_F(ColumnsTest, TopOfStackLooksAtTheSameCellOnly) {
    PlaceCells(board, {
                          {4, 0, 1, 1}, {4, 0, 2, 2}, {4, 0, 3, 3},  // a stack of three
                          {4, 4, 1, 4}, {4, 4, 3, 5},                // a gap between the two
                          {8, 0, 1, 6}, {8, 0, 2, 7, true},          // the one above is removed
                          {9, 1, 2, 8},                              // half a tile off, one level up
                      });
    const bool top[] = {false, false, true, false, true, true, true, true};
    for (int i = 0; i < board.Count(); ++i) EXPECT_EQ(flipper.IsTopOfStack(i), top[i]) << "tile " << i;

    PlaceCells(board, {});
    EXPECT_TRUE(flipper.IsTopOfStack(0));
}

TEST_F(ColumnsTest, ColumnHasFreeTile) {
    PlaceCells(board, {
                          {0, 0, 1, 1}, {2, 0, 1, 2}, {4, 0, 1, 3},  // column 2 only holds a blocked tile
                          {8, 0, 1, 4}, {8, 0, 2, 5},                // the top of the stack is free
                          {12, 0, 1, 6}, {13, 1, 2, 7},              // covered from half a tile off
                          {16, 0, 1, 8, true},                       // free, but removed
                      });
    const std::pair<int, bool> cases[] = {{0, true}, {2, false}, {4, true},   {8, true},
                                          {12, false}, {13, true}, {16, false}, {20, false}};
    for (const auto& [gx, expected] : cases) EXPECT_EQ(flipper.ColumnHasFreeTile(Column(gx)), expected) << gx;
}

TEST_F(ColumnsTest, FlipReversesTheTopsOfTheColumnByRow) {
    struct Case {
        const char* what;
        std::vector<Cell> cells;
        int gx;
        bool canFlip;
        bool flipped;
        std::vector<int> faces;
    } cases[] = {
        {"one stack of three: accepted, but one top", {{4, 0, 1, 1}, {4, 0, 2, 2}, {4, 0, 3, 3}}, 4, true, false,
         {1, 2, 3}},
        {"two tops, rows 100 and 104", {{4, 0, 1, 1}, {4, 4, 1, 2}}, 4, true, true, {2, 1}},
        {"three tops listed out of row order", {{4, 8, 1, 3}, {4, 0, 1, 1}, {4, 4, 1, 2}}, 4, true, true, {1, 3, 2}},
        {"a top half-covered from one level up", {{4, 0, 1, 1}, {4, 4, 1, 2}, {5, 5, 2, 7}}, 4, false, false,
         {1, 2, 7}},
        {"two levels up does not cover", {{4, 0, 1, 1}, {4, 4, 1, 2}, {5, 5, 3, 7}}, 4, true, true, {2, 1, 7}},
        {"tiles under the tops keep their faces", {{4, 0, 1, 1}, {4, 0, 2, 2}, {4, 4, 1, 3}}, 4, true, true,
         {1, 3, 2}},
        {"removed tiles take no part", {{4, 0, 1, 1}, {4, 0, 2, 9, true}, {4, 4, 1, 2}, {4, 8, 1, 5, true}}, 4,
         true, true, {2, 9, 1, 5}},
        {"one tile is too few", {{4, 0, 1, 1}, {8, 0, 1, 2}}, 4, false, false, {1, 2}},
        {"the column half a tile over stays apart", {{4, 0, 1, 1}, {4, 4, 1, 2}, {5, 8, 1, 3}, {5, 12, 1, 4}}, 4,
         true, true, {2, 1, 3, 4}},
    };
    for (const Case& c : cases) {
        PlaceCells(board, c.cells);
        const std::vector<int> before = Faces();
        host.Clear();
        EXPECT_EQ(flipper.CanFlipColumn(Column(c.gx), true), c.canFlip) << c.what;
        EXPECT_TRUE(host.events.empty()) << c.what << ": a quiet test marks nothing";
        EXPECT_EQ(flipper.FlipColumn(Column(c.gx)), c.flipped) << c.what;
        EXPECT_EQ(Faces(), c.faces) << c.what;
        EXPECT_TRUE(host.events.empty()) << c.what << ": a flip neither redraws nor sounds";
        flipper.FlipColumn(Column(c.gx));
        EXPECT_EQ(Faces(), before) << c.what << ": a second flip restores";

        // Without the quiet flag an accepted column's tiles in play are queued for redraw.
        EXPECT_EQ(flipper.CanFlipColumn(Column(c.gx), false), c.canFlip) << c.what;
        for (int i = 0; i < board.Count(); ++i) {
            const ROVIZ_TILE& t = board.Tile(i);
            const bool marked = c.canFlip && !t.removed && t.x_tilepos == Column(c.gx);
            EXPECT_EQ(host.Has("queue " + std::to_string(i)), marked) << c.what << " tile " << i;
        }
    }
}

// Blocked tiles below are held by a tile at each side (faces 31 and up, matching nothing else here).
TEST_F(ColumnsTest, RescueAgreesWithTheExhaustiveSearch) {
    struct Case {
        const char* what;
        GameType type;
        std::vector<Cell> cells;
        int freeTiles;  // before any flip: what the fixture is meant to be
        int pairs;
        bool rescue;
        std::vector<int32_t> flips;
    } cases[] = {
        {"one flip brings a face to a free tile",
         GameType::ColumnFlipper,
         {{2, 0, 1, 1}, {2, 4, 1, 5}, {0, 4, 1, 31}, {4, 4, 1, 32}, {10, 0, 1, 5}},
         4, 0, true,
         {Column(2)}},
        {"no flip makes a pair",
         GameType::ColumnFlipper,
         {{2, 0, 1, 1}, {2, 4, 1, 5}, {0, 4, 1, 31}, {4, 4, 1, 32}, {10, 0, 1, 6}},
         4, 0, false,
         {}},
        {"both columns must flip",
         GameType::ColumnFlipper,
         {{2, 0, 1, 5}, {2, 4, 1, 7}, {0, 4, 1, 31}, {4, 4, 1, 32},
          {10, 0, 1, 6}, {10, 4, 1, 7}, {8, 4, 1, 33}, {12, 4, 1, 34}},
         6, 0, true,
         {Column(2), Column(10)}},
        {"the free pair is lost by every flip of its columns and no other can flip",
         GameType::ColumnFlipper,
         {{2, 0, 1, 1}, {2, 4, 1, 2}, {0, 4, 1, 31}, {4, 4, 1, 32},
          {10, 0, 1, 1}, {10, 4, 1, 3}, {8, 4, 1, 33}, {12, 4, 1, 34}},
         6, 1, false,
         {}},
        {"the same, with a third column whose flip keeps it",
         GameType::ColumnFlipper,
         {{2, 0, 1, 1}, {2, 4, 1, 2}, {0, 4, 1, 31}, {4, 4, 1, 32},
          {10, 0, 1, 1}, {10, 4, 1, 3}, {8, 4, 1, 33}, {12, 4, 1, 34}, {18, 0, 1, 20}, {18, 0, 2, 21}},
         7, 1, true,
         {Column(18)}},
        {"two free tiles of one column share its flip",
         GameType::ColumnFlipper,
         {{2, 0, 1, 1}, {2, 4, 1, 2}, {2, 8, 1, 3}, {2, 12, 1, 4},
          {0, 4, 1, 31}, {4, 4, 1, 32}, {0, 8, 1, 33}, {4, 8, 1, 34}},
         6, 0, false,
         {}},
        {"the only flip breaks the free pair",
         GameType::ColumnFlipper,
         {{2, 0, 1, 1}, {2, 4, 1, 2}, {0, 4, 1, 31}, {4, 4, 1, 32}, {10, 0, 1, 1}},
         4, 1, false,
         {}},
        {"a column with a half-covered top cannot help",
         GameType::ColumnFlipper,
         {{2, 0, 1, 1}, {2, 4, 1, 5}, {3, 5, 2, 40}, {10, 0, 1, 5}},
         3, 0, false,
         {}},
        {"a free pair but no column to flip", GameType::ColumnFlipper, {{2, 0, 1, 1}, {10, 0, 1, 1}}, 2, 1, false, {}},
        {"exactly one free tile", GameType::ColumnFlipper, {{2, 0, 1, 1}, {2, 0, 2, 1}}, 1, 0, false, {}},
        {"SPARES: the flip makes an edge-to-edge pair of blocked tiles",
         GameType::Spares,
         {{0, 0, 1, 31}, {2, 0, 1, 1}, {4, 0, 1, 2}, {6, 0, 1, 32}, {2, 4, 1, 2}},
         3, 0, true,
         {Column(2)}},
        {"SPARES: the flip makes a pair of blocked tiles one above the other",
         GameType::Spares,
         {{0, 0, 1, 31}, {2, 0, 1, 1}, {4, 0, 1, 32}, {0, 2, 1, 33}, {2, 2, 1, 2}, {4, 2, 1, 34}, {2, 6, 1, 2}},
         5, 0, true,
         {Column(2)}},
        {"the first SPARES board under the classic rule", GameType::ColumnFlipper,
         {{0, 0, 1, 31}, {2, 0, 1, 1}, {4, 0, 1, 2}, {6, 0, 1, 32}, {2, 4, 1, 2}}, 3, 0, false, {}},
    };
    for (const Case& c : cases) {
        board.SetGameType(static_cast<int32_t>(c.type));
        PlaceCells(board, c.cells);
        const RovizBoard::FreeCounts free = board.CountFree();
        ASSERT_EQ(free.freeTiles, c.freeTiles) << c.what << ": the fixture is not the board it claims";
        ASSERT_EQ(free.pairs, c.pairs) << c.what << ": the fixture is not the board it claims";
        const std::vector<ROVIZ_TILE> before = Records(board);
        LIST<int32_t> flips;
        EXPECT_EQ(flipper.FindFlipRescue(flips), c.rescue) << c.what;
        EXPECT_EQ(flipper.FlipRescueExists(), c.rescue) << c.what;
        EXPECT_EQ(TESTING::ExhaustiveFlipRescue(board), c.rescue) << c.what;
        EXPECT_TRUE(SameRecords(Records(board), before)) << c.what;
        std::vector<int32_t> named(flips.begin(), flips.end());
        std::sort(named.begin(), named.end());
        EXPECT_EQ(named, c.flips) << c.what;
        for (int32_t column : named) flipper.FlipColumn(column);
        if (c.rescue) {
            EXPECT_GT(board.FreePairCount(), 0) << c.what;
        }
    }
}

// The reference itself: on a board where no set helps, it visits every non-empty set of candidate
// flips exactly once and never the board it started from.
TEST_F(ColumnsTest, ExhaustiveSearchVisitsEverySetOnce) {
    std::vector<Cell> cells;
    for (int c = 0; c < 6; ++c) {
        cells.push_back({4 * c, 0, 1, 2 * c});
        cells.push_back({4 * c, 4, 1, 2 * c + 1});
    }
    PlaceCells(board, cells);
    ASSERT_EQ(TESTING::CandidateColumns(board).size(), 6u);
    const std::vector<int> start = Faces();
    std::set<std::vector<int>> seen;
    int steps = 0;
    EXPECT_FALSE(TESTING::ExhaustiveFlipRescue(board, [&] {
        ++steps;
        seen.insert(Faces());
    }));
    EXPECT_EQ(steps, 63);
    EXPECT_EQ(seen.size(), 63u);
    EXPECT_EQ(seen.count(start), 0u);
    EXPECT_EQ(Faces(), start);
}

// Random positions: a random deal of the turtle or of two turtles, random free pairs taken off (real
// matches, or any two free tiles), and often the faces in play reshuffled until no pair is free. Under
// the column flipper's rule, the open rule of EASY_MATCH and the SPARES rule, the fast answer must be
// the exhaustive one, the board must come back untouched, and the flips it names must make a pair.
TEST(ColumnsRandom, FastRescueEqualsTheExhaustiveSearch) {
    const GameType types[] = {GameType::ColumnFlipper, GameType::ColumnFlipper, GameType::EasyMatch,
                              GameType::Spares};
    int positions = 0, yesWithoutPair = 0, noWithCandidates = 0, noWithoutPair = 0;
    size_t largestK = 0;
    for (uint64_t seed = 1; seed <= 900; ++seed) {
        GameFixture f;
        const bool twin = seed % 5 == 0;
        if (twin) {
            TESTING::SetTwinTurtleParameters(f.params);
            ASSERT_TRUE(TESTING::LoadPlaces(f.game.Loader(), TESTING::TwinTurtlePlaces()))
                << f.game.Loader().Error().c_str();
        } else {
            ASSERT_TRUE(f.LoadTurtle());
        }
        RovizBoard& board = f.board;
        board.SetGameType(static_cast<int32_t>(types[seed % 4]));
        COMMON::SeedRandom(seed);
        f.game.Dealer().DealRandom();
        const bool anyFaces = COMMON::RandomRange(0, 2) == 0;
        // A third of the games run until no pair is left to take.
        const int moves = COMMON::RandomRange(0, 2) == 0 ? board.Count() : COMMON::RandomRange(0, board.Count() / 2);
        for (int m = 0; m < moves && TESTING::RemoveRandomFreePair(board, anyFaces); ++m) {
        }
        if (COMMON::RandomRange(0, 3) != 0) {
            LIST<int> inPlay;
            for (int i = 0; i < board.Count(); ++i) {
                if (!board.Tile(i).removed) inPlay.Append(board.Tile(i).face);
            }
            for (int attempt = 0; attempt < 40 && board.FreePairCount() > 0; ++attempt) {
                inPlay.Shuffle();
                int k = 0;
                for (int i = 0; i < board.Count(); ++i) {
                    if (!board.Tile(i).removed) board.Tile(i).face = inPlay[k++];
                }
            }
        }
        const size_t k = TESTING::CandidateColumns(board).size();
        if (k > 14) continue;  // beyond what the exhaustive search finishes in a test
        largestK = std::max(largestK, k);

        ColumnFlipper flipper(board);
        const std::vector<ROVIZ_TILE> before = Records(board);
        LIST<int32_t> flips;
        const bool fast = flipper.FindFlipRescue(flips);
        ASSERT_TRUE(SameRecords(Records(board), before)) << "seed " << seed;
        const bool slow = TESTING::ExhaustiveFlipRescue(board);
        ASSERT_TRUE(SameRecords(Records(board), before)) << "seed " << seed;
        ASSERT_EQ(fast, slow) << "seed " << seed << ", k = " << k;
        ++positions;
        const bool pairNow = board.FreePairCount() > 0;
        if (!fast) {
            ASSERT_TRUE(flips.IsEmpty());
            noWithCandidates += k > 0;
            noWithoutPair += !pairNow;
            continue;
        }
        yesWithoutPair += !pairNow;
        const std::vector<int32_t> candidates = TESTING::CandidateColumns(board);
        std::set<int32_t> distinct(flips.begin(), flips.end());
        ASSERT_EQ(distinct.size(), static_cast<size_t>(flips.Count())) << "seed " << seed;
        ASSERT_FALSE(flips.IsEmpty()) << "seed " << seed;
        for (int32_t column : flips) {
            ASSERT_NE(std::find(candidates.begin(), candidates.end(), column), candidates.end()) << "seed " << seed;
            flipper.FlipColumn(column);
        }
        ASSERT_GT(board.FreePairCount(), 0) << "seed " << seed;
    }
    // The sample must hold the cases that decide something: stuck boards with and without a rescue,
    // boards where candidates exist yet nothing helps, and many candidate columns.
    RecordProperty("positions", positions);
    EXPECT_GE(positions, 800);
    EXPECT_GE(yesWithoutPair, 50);
    EXPECT_GE(noWithoutPair, 50);
    EXPECT_GE(noWithCandidates, 50);
    EXPECT_GE(largestK, 12u);
    std::printf("positions %d, rescued without a pair %d, lost without a pair %d, no rescue with candidates %d, "
                "largest k %zu\n",
                positions, yesWithoutPair, noWithoutPair, noWithCandidates, largestK);
}

}  // namespace
}  // namespace BOARD
