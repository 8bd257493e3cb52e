// The board's model: neighbour flags, the free rule of each game type, the hit test, free pairs.
#include "board/Board.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BoardTestSupport.h"
#include "board/GameType.h"
#include "common/Random.h"

namespace BOARD {
namespace {

using TESTING::Cell;
using TESTING::PlaceCells;
using TESTING::RecordingHost;

// SetGameType takes a raw int32_t, which also lets the free-rule test pass values outside the
// enum.
constexpr int32_t kEasyMatch = static_cast<int32_t>(GameType::EasyMatch);
constexpr int32_t kClassic = static_cast<int32_t>(GameType::MahjonggEasy);
constexpr int32_t kSpares = static_cast<int32_t>(GameType::Spares);

// Joins the names of the set flags in a fixed order with single spaces, giving an empty string
// when none is set, so a mismatch prints exactly which flags differ.
std::string ScanFlags(const ROVIZ_TILE& t) {
    std::string s;
    auto add = [&](bool on, const char* name) {
        if (on) s += s.empty() ? name : std::string(" ") + name;
    };
    add(t.below_same, "below_same");
    add(t.left_blocked, "left_blocked");
    add(t.right_blocked, "right_blocked");
    add(t.covered, "covered");
    add(t.lower_diagonal, "lower_diagonal");
    add(t.lower_right, "lower_right");
    add(t.lower_below, "lower_below");
    add(t.right_aligned, "right_aligned");
    add(t.right_lower, "right_lower");
    add(t.on_top, "on_top");
    add(t.hidden, "hidden");
    return s;
}

class BoardTest : public ::testing::Test {
protected:
    RecordingHost host;
    // The board reports redraw requests to the recording host, which stores each one as a string
    // such as "queue 1".
    RovizBoard board{host};
};

// Offsets are in cells, half a tile each. Along dx 2 at the same height, dy 0 sets right_blocked
// and right_aligned, dy -1 sets only right_blocked, dy 2 only right_lower, and dy -2 nothing. On
// the left, dy 0 and 1 block but dy 2 does not.
TEST_F(BoardTest, NeighbourFlagsForEachOffset) {
    // Tile 0 sits at height 2 in cell (10, 10); one other tile at the offset (dz, dx, dy).
    struct Case {
        int dz, dx, dy;
        const char* flags;
    } cases[] = {
        {1, 0, 0, "covered on_top"},
        {1, 1, 1, "covered"},
        {1, -1, -1, "covered"},
        {1, 2, 0, ""},
        {1, 0, 2, ""},
        {2, 0, 0, ""},
        {-1, 1, 1, "lower_diagonal lower_right lower_below"},
        {-1, 2, 2, "lower_diagonal"},
        {-1, 2, 0, "lower_right"},
        {-1, 2, -1, "lower_right"},
        {-1, 0, 2, "lower_below"},
        {-1, -1, 2, "lower_below"},
        {-1, -2, 0, ""},
        {-2, 1, 1, ""},
        {0, -2, 0, "left_blocked"},
        {0, -2, 1, "left_blocked"},
        {0, -2, 2, ""},
        {0, 2, 0, "right_blocked right_aligned"},
        {0, 2, -1, "right_blocked"},
        {0, 2, 2, "right_lower"},
        {0, 2, -2, ""},
        {0, 0, 2, "below_same"},
        {0, 0, -2, ""},
        {0, 1, 0, ""},
        {0, 0, 0, ""},
    };
    for (const Case& c : cases) {
        PlaceCells(board, {{10, 10, 2, 5}, {10 + c.dx, 10 + c.dy, 2 + c.dz, 6}});
        board.Tile(0).hidden = true;  // every scan clears it
        // The scan rebuilds tile 0's flags from scratch, so flags set by the previous case cannot
        // carry into the next one.
        board.ScanNeighbours(0);
        EXPECT_EQ(ScanFlags(board.Tile(0)), c.flags) << "dz " << c.dz << " dx " << c.dx << " dy " << c.dy;
        // A removed neighbour counts for nothing.
        PlaceCells(board, {{10, 10, 2, 5}, {10 + c.dx, 10 + c.dy, 2 + c.dz, 6, true}});
        board.ScanNeighbours(0);
        EXPECT_EQ(ScanFlags(board.Tile(0)), "") << "removed, dz " << c.dz << " dx " << c.dx << " dy " << c.dy;
    }
}

// Classic frees a tile unless both sides are blocked or a tile one level up overlaps it, and
// EASY_MATCH keeps only the covering test. SPARES also frees a tile blocked on both sides when a
// tile of its match group, in play and uncovered, lies edge to edge to its right or below it.
// Types 11 and -1 free nothing.
TEST_F(BoardTest, FreeRuleOfEachGameType) {
    // Tile 0 (face 5) at cell (10, 10) on height 1 unless the case puts it elsewhere; other faces 7.
    struct Case {
        const char* what;
        int32_t type;
        std::vector<Cell> cells;
        bool free;
    } cases[] = {
        {"alone", kClassic, {{10, 10, 1, 5}}, true},
        {"left neighbour only", kClassic, {{10, 10, 1, 5}, {8, 10, 1, 7}}, true},
        {"right neighbour only, half a tile lower", kClassic, {{10, 10, 1, 5}, {12, 11, 1, 7}}, true},
        {"both sides", kClassic, {{10, 10, 1, 5}, {8, 10, 1, 7}, {12, 9, 1, 7}}, false},
        {"both sides, one removed", kClassic, {{10, 10, 1, 5}, {8, 10, 1, 7}, {12, 10, 1, 7, true}}, true},
        {"right neighbour at dx +2, dy +2 does not block", kClassic,
         {{10, 10, 1, 5}, {8, 10, 1, 7}, {12, 12, 1, 7}}, true},
        {"half-offset tile one level up covers", kClassic, {{10, 10, 1, 5}, {11, 11, 2, 7}}, false},
        {"tile one level up two cells off does not cover", kClassic, {{10, 10, 1, 5}, {12, 10, 2, 7}}, true},
        {"tile two levels up does not cover", kClassic, {{10, 10, 1, 5}, {10, 10, 3, 7}}, true},
        {"both sides in EASY_MATCH", kEasyMatch, {{10, 10, 1, 5}, {8, 10, 1, 7}, {12, 10, 1, 7}}, true},
        {"covered in EASY_MATCH", kEasyMatch, {{10, 10, 1, 5}, {10, 10, 2, 7}}, false},
        {"SPARES both sides, plain", kSpares, {{10, 10, 1, 5}, {8, 10, 1, 7}, {12, 10, 1, 7}}, false},
        {"SPARES both sides, matching tile edge to edge on the right", kSpares,
         {{10, 10, 1, 5}, {8, 10, 1, 7}, {12, 10, 1, 5}, {14, 10, 1, 7}}, true},
        {"SPARES both sides, matching bonus tile edge to edge", kSpares,
         {{10, 10, 1, 27}, {8, 10, 1, 7}, {12, 10, 1, 30}, {14, 10, 1, 7}}, true},
        {"SPARES both sides, matching tile edge to edge below", kSpares,
         {{10, 10, 1, 5}, {8, 10, 1, 7}, {12, 10, 1, 7}, {10, 12, 1, 5}}, true},
        {"SPARES matching partner is covered", kSpares,
         {{10, 10, 1, 5}, {8, 10, 1, 7}, {12, 10, 1, 5}, {14, 10, 1, 7}, {12, 10, 2, 7}}, false},
        {"SPARES matching partner half a tile off is not edge to edge", kSpares,
         {{10, 10, 1, 5}, {8, 10, 1, 7}, {12, 11, 1, 5}, {12, 9, 1, 7}}, false},
        {"SPARES matching partner diagonal", kSpares,
         {{10, 10, 1, 5}, {8, 10, 1, 7}, {12, 10, 1, 7}, {12, 12, 1, 5}}, false},
        {"SPARES matching partner removed", kSpares,
         {{10, 10, 1, 5}, {8, 10, 1, 7}, {12, 10, 1, 7}, {10, 12, 1, 5, true}}, false},
        {"SPARES covered tile stays taken", kSpares, {{10, 10, 1, 5}, {12, 10, 1, 5}, {10, 10, 2, 7}}, false},
        {"the adjacency exception is SPARES only", kClassic,
         {{10, 10, 1, 5}, {8, 10, 1, 7}, {12, 10, 1, 5}, {14, 10, 1, 7}}, false},
        {"game type above 10", 11, {{10, 10, 1, 5}}, false},
        {"negative game type", -1, {{10, 10, 1, 5}}, false},
    };
    for (const Case& c : cases) {
        PlaceCells(board, c.cells);
        board.SetGameType(c.type);
        // Tile 0 is the tile under test in every case; the bonus case shows faces 27 and 30
        // counting as a match.
        EXPECT_EQ(board.IsFree(0), c.free) << c.what;
    }
}

TEST_F(BoardTest, OneScanOfTheWholeBoardGivesTheFlagsOfSingleScans) {
    // Random heaps of tiles, dense ones (every kind of neighbour occurs, most flags several times) and
    // sparse ones (a flag often rests on a single neighbour, so a pair that is missed shows).
    COMMON::SeedRandom(7);
    for (int round = 0; round < 200; ++round) {
        const int n = COMMON::RandomRange(2, 300);
        const int width = COMMON::RandomRange(4, 120), height = COMMON::RandomRange(4, 60);
        // Every slot is reset, not only the first n, so no record from an earlier, larger round
        // stays behind.
        for (int i = 0; i < kMaxTiles; ++i) board.Tiles()[i] = ROVIZ_TILE{};
        for (int i = 0; i < n; ++i) {
            ROVIZ_TILE& t = board.Tile(i);
            t.z = COMMON::RandomRange(1, 5);
            t.x_tilepos = 100 + COMMON::RandomRange(0, width);
            t.y_tilepos = 100 + COMMON::RandomRange(0, height);
            t.removed = COMMON::RandomRange(0, 4) == 0;
            t.on_top = COMMON::RandomRange(0, 1) == 1;
            // Both paths must clear hidden, as any scan does, and on_top is randomised so both
            // must treat an existing value alike.
            t.hidden = true;
        }
        BoardLayout layout;
        layout.count = n;
        ASSERT_TRUE(board.SetLayout(layout));
        // The single scans start from this same snapshot, so any difference comes from the scan
        // itself.
        const RovizBoard::TileArray before = board.Tiles();

        board.ScanAllNeighbours();
        const RovizBoard::TileArray bulk = board.Tiles();
        board.Tiles() = before;
        // Removed tiles are skipped here and keep their snapshot flags, so the comparison also
        // requires the bulk scan to leave removed records unchanged.
        for (int i = 0; i < n; ++i) {
            if (!board.Tile(i).removed) board.ScanNeighbours(i);
        }
        for (int i = 0; i < n; ++i) {
            ASSERT_EQ(ScanFlags(bulk[i]), ScanFlags(board.Tile(i))) << "round " << round << " tile " << i;
        }
    }
}

TEST_F(BoardTest, OnTopSurvivesRescansUntilTheRecordIsReloaded) {
    PlaceCells(board, {{10, 10, 1, 5}, {10, 10, 2, 6}});
    board.ScanNeighbours(0);
    EXPECT_TRUE(board.Tile(0).on_top);
    EXPECT_TRUE(board.Tile(0).covered);
    // With the tile above removed, rescans clear covered but keep on_top, as both scan paths below
    // show.
    board.Tile(1).removed = true;
    board.ScanNeighbours(0);
    board.ScanAllNeighbours();
    EXPECT_TRUE(board.Tile(0).on_top);
    EXPECT_FALSE(board.Tile(0).covered);

    // Loading the turtle layout through LayoutLoader is what clears on_top on tile 0.
    TESTING::MapParameters params;
    TESTING::SetTurtleParameters(params);
    LayoutLoader loader(board, params);
    ASSERT_TRUE(TESTING::LoadPlaces(loader, TESTING::TurtlePlaces())) << loader.Error();
    EXPECT_FALSE(board.Tile(0).on_top);
}

// A hit needs 7 <= dx <= 47 and 1 <= dy <= 53 from the tile's x and y. So x + 6 and x + 48 miss,
// as do y and y + 54, and x + 2 misses even inside the vertical band.
TEST_F(BoardTest, HitTestBoundsAreStrictAndTheHighestTileWins) {
    PlaceCells(board, {{0, 0, 1, 5}});
    const int x = board.Tile(0).x, y = board.Tile(0).y;
    struct Case {
        int px, py;
        bool hit;
    } cases[] = {
        {x + 6, y + 10, false},  {x + 7, y + 10, true},  {x + 47, y + 10, true}, {x + 48, y + 10, false},
        {x + 20, y, false},      {x + 20, y + 1, true},  {x + 20, y + 53, true}, {x + 20, y + 54, false},
        {x + 2, y + 10, false},  {x + 7, y + 1, true},   {x + 47, y + 53, true},
    };
    for (const Case& c : cases) {
        // Seeding index with 99 makes the check at the end of each case prove that it was written.
        int index = 99;
        EXPECT_EQ(board.TileAt(c.px, c.py, index), c.hit) << c.px - x << "," << c.py - y;
        EXPECT_EQ(index, 0);  // the hit tile, or 0 for a miss
    }

    // Two tiles overlapping at the point: the higher index is drawn later and is the one hit, unless
    // it is removed.
    PlaceCells(board, {{0, 0, 1, 5}, {1, 1, 2, 6}, {20, 0, 1, 7}});
    int index = -1;
    // The point lies inside both tile 0 and tile 1, which sits half a tile right and down and one
    // level up; tile 2 is far away.
    const int px = board.Tile(1).x + 10, py = board.Tile(1).y + 10;
    ASSERT_TRUE(board.TileAt(px, py, index));
    EXPECT_EQ(index, 1);
    // Removing the top tile lets the one beneath answer, and once both are removed the point is a
    // miss.
    board.Tile(1).removed = true;
    ASSERT_TRUE(board.TileAt(px, py, index));
    EXPECT_EQ(index, 0);
    board.Tile(0).removed = true;
    EXPECT_FALSE(board.TileAt(px, py, index));
    EXPECT_EQ(index, 0);
}

// Pairs are counted per match group as half its free tiles, rounded down. {5, 5, 5} gives 1; {27,
// 35, 30, 38} gives 2, pairing 27 with 30 and 35 with 38; and {27, 35} gives 0.
TEST_F(BoardTest, FreePairCount) {
    // The faces lie on tiles spread out on the bottom layer (all free) unless the case says "row",
    // where they touch side by side and only the two ends are free.
    struct Case {
        std::vector<int> faces;
        bool row;
        int pairs;
    } cases[] = {
        {{5, 5, 5, 5}, false, 2},       {{5, 5, 5}, false, 1},         {{27, 28, 29, 30}, false, 2},
        {{35, 36, 37}, false, 1},       {{27, 35, 30, 38}, false, 2},   {{27, 35}, false, 0},
        {{42, 42, 41}, false, 1},       {{5, 6, 5, 6, 7}, false, 2},    {{}, false, 0},
        {{5, 5, 5}, true, 1},           {{5, 6, 5}, true, 1},           {{5, 5, 6}, true, 0},
    };
    for (const Case& c : cases) {
        std::vector<Cell> cells;
        for (size_t i = 0; i < c.faces.size(); ++i) {
            // A step of 4 cells leaves a tile-wide gap between tiles, while a step of 2 puts them
            // edge to edge. So {5, 5, 6} in a row has free ends 5 and 6 and no pair.
            cells.push_back({static_cast<int>(i) * (c.row ? 2 : 4), 0, 1, c.faces[i]});
        }
        PlaceCells(board, cells);
        board.SetGameType(kClassic);
        EXPECT_EQ(board.FreePairCount(), c.pairs) << ::testing::PrintToString(c.faces) << (c.row ? " row" : "");
    }
}

TEST_F(BoardTest, MoreFreeTilesThanAFixedScratchListWouldHold) {
    // 1024 tiles side by side on rows two cells apart in EASY_MATCH: every tile is free.
    for (int i = 0; i < kMaxTiles; ++i) {
        ROVIZ_TILE& t = board.Tile(i);
        t = ROVIZ_TILE{};
        t.z = 1;
        t.x_tilepos = 100 + 2 * (i % 32);
        t.y_tilepos = 100 + 2 * (i / 32);
        // Faces i % 8 give 128 tiles of each face, so EASY_MATCH, where all 1024 tiles are free,
        // finds 512 pairs.
        t.face = i % 8;
    }
    BoardLayout layout;
    layout.count = kMaxTiles;
    ASSERT_TRUE(board.SetLayout(layout));
    board.SetGameType(kEasyMatch);
    EXPECT_EQ(board.FreePairCount(), kMaxTiles / 2);
    board.SetGameType(kClassic);  // only the two ends of each row
    // Classic frees the two ends of each row: tile 32r with face 0 and tile 32r + 31 with face 7.
    // So 32 tiles of each of the two faces make 16 + 16 pairs.
    EXPECT_EQ(board.FreePairCount(), 32);
}

TEST_F(BoardTest, CountsAndSingleFreeTile) {
    PlaceCells(board, {{0, 0, 1, 5}, {0, 0, 2, 5}, {10, 0, 1, 6, true}});
    board.SetGameType(kClassic);
    EXPECT_EQ(board.RemainingTiles(), 2);
    EXPECT_FALSE(board.BoardCleared());
    // Tile 1 covers tile 0 and tile 2 is removed, so tile 1 is the one free tile.
    EXPECT_TRUE(board.SingleFreeTile());
    board.Tile(1).removed = true;
    EXPECT_TRUE(board.SingleFreeTile());
    board.Tile(2).removed = false;
    // Bringing back tile 2 adds a second free tile.
    EXPECT_FALSE(board.SingleFreeTile());
    board.Tile(0).removed = board.Tile(2).removed = true;
    EXPECT_TRUE(board.BoardCleared());
    EXPECT_EQ(board.RemainingTiles(), 0);
    // With nothing in play there is no single free tile either.
    EXPECT_FALSE(board.SingleFreeTile());
}

TEST_F(BoardTest, SelectionAndRedrawMarks) {
    PlaceCells(board, {{0, 0, 1, 5}, {4, 0, 1, 6}, {8, 0, 1, 7}});
    int index = -1;
    EXPECT_FALSE(board.FirstSelected(index));
    board.Select(1);
    ASSERT_TRUE(board.FirstSelected(index));
    EXPECT_EQ(index, 1);
    host.Clear();
    board.Select(2);  // the old selection is unselected and marked for redraw
    EXPECT_FALSE(board.Tile(1).selected);
    EXPECT_TRUE(board.Tile(2).selected);
    EXPECT_EQ(board.Tile(1).redraw, 2);
    EXPECT_EQ(host.events, (std::vector<std::string>{"queue 1"}));
    host.Clear();
    // Only tile 2 is still selected, so it is the only tile queued when everything is deselected.
    board.DeselectAll();
    EXPECT_FALSE(board.FirstSelected(index));
    EXPECT_EQ(host.events, (std::vector<std::string>{"queue 2"}));
}

TEST_F(BoardTest, MatchingTilesListsEveryOtherTileOfTheGroup) {
    PlaceCells(board, {{0, 0, 1, 36}, {4, 0, 1, 5}, {8, 0, 1, 35, true}, {12, 0, 1, 38}, {16, 0, 1, 27}});
    // Tile 0 has face 36. Its group, 35..38, gives tiles 2 and 3 in index order, with tile 0
    // itself left out, and face 27 on tile 4 is not in the group.
    const LIST<int> m = board.MatchingTiles(0);
    ASSERT_EQ(m.Count(), 2);
    EXPECT_EQ(m[0], 2);  // removed tiles count too
    EXPECT_EQ(m[1], 3);
    // Face 5 on tile 1 has no other tile on the board.
    EXPECT_EQ(board.MatchingTiles(1).Count(), 0);
}

TEST_F(BoardTest, SetLayoutRefusesWhatDoesNotFit) {
    BoardLayout ok;
    ok.count = 144;
    ok.layerStart = {87, 123, 139, 143};
    ASSERT_TRUE(board.SetLayout(ok));
    BoardLayout bad = ok;
    bad.count = kMaxTiles + 1;
    EXPECT_FALSE(board.SetLayout(bad));
    bad = ok;
    bad.layerStart[3] = 145;
    // A layer start past the tile count is refused.
    EXPECT_FALSE(board.SetLayout(bad));
    bad = ok;
    bad.count = -1;
    EXPECT_FALSE(board.SetLayout(bad));
    // None of the refused layouts replaced the accepted one.
    EXPECT_EQ(board.Count(), 144);
    EXPECT_EQ(board.LayerStart(5), 143);
}

}  // namespace
}  // namespace BOARD
