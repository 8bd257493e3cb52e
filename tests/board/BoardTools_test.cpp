// The TOOL variation's board tools: flip a stack, easy pick, clone a face, swap two faces.
#include "board/BoardTools.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BoardTestSupport.h"
#include "board/GameType.h"

namespace BOARD {
namespace {

using TESTING::Cell;
using TESTING::GameFixture;
using TESTING::PlaceCells;

// Every test here runs under the TOOL game type, set in the constructor; tools refers to the tool
// set of the fixture's game, which works on the same board that each case refills with PlaceCells.
class ToolsTest : public ::testing::Test, public GameFixture {
protected:
    ToolsTest() { board.SetGameType(static_cast<int32_t>(GameType::Tool)); }
    BoardTools& tools = game.Tools();
    // Reads every record up to Count(), removed tiles included, so the expected face lists also
    // show what a tool left on removed tiles.
    std::vector<int> Faces() const {
        std::vector<int> faces;
        for (int i = 0; i < board.Count(); ++i) faces.push_back(board.Tile(i).face);
        return faces;
    }
};

TEST_F(ToolsTest, FlipStack) {
    struct Case {
        const char* what;
        std::vector<Cell> cells;
        int tile;
        bool flipped;
        std::vector<int> faces;
    } cases[] = {
        {"three high, clicked on top", {{4, 4, 1, 1}, {4, 4, 2, 2}, {4, 4, 3, 3}, {0, 0, 1, 9}}, 2, true, {3, 2, 1, 9}},
        {"three high, clicked in the middle", {{4, 4, 1, 1}, {4, 4, 2, 2}, {4, 4, 3, 3}}, 1, true, {3, 2, 1}},
        {"two high", {{4, 4, 1, 1}, {4, 4, 2, 2}, {8, 4, 1, 7}}, 1, true, {2, 1, 7}},
        {"four high", {{4, 4, 1, 1}, {4, 4, 2, 2}, {4, 4, 3, 3}, {4, 4, 4, 4}}, 3, true, {4, 3, 2, 1}},
        {"bottom tile, tiles above", {{4, 4, 1, 1}, {4, 4, 2, 2}, {4, 4, 3, 3}}, 0, false, {1, 2, 3}},
        {"removed tiles stay out", {{4, 4, 1, 1}, {4, 4, 2, 2, true}, {4, 4, 3, 3}, {4, 4, 4, 4}}, 3, true,
         {4, 2, 3, 1}},
        {"half a tile off is not the same stack", {{4, 4, 1, 1}, {5, 5, 2, 2}}, 1, false, {1, 2}},
        {"alone on its cell", {{4, 4, 2, 2}, {8, 4, 2, 3}}, 0, false, {2, 3}},
    };
    for (const Case& c : cases) {
        PlaceCells(board, c.cells);
        // Clearing the host's events before each call lets the sound check see only this case's
        // flip.
        host.Clear();
        // Only the tiles of the clicked stack that are still in play trade faces top to bottom. In
        // the removed-tiles case, faces 1, 3 and 4 of tiles 0, 2 and 3 are reversed to 4, 3, 1,
        // while removed tile 1 keeps its 2.
        EXPECT_EQ(tools.FlipStack(c.tile), c.flipped) << c.what;
        EXPECT_EQ(Faces(), c.faces) << c.what;
        EXPECT_EQ(host.Has("sound Tool - Flip.tgw"), c.flipped) << c.what;
    }
}

TEST_F(ToolsTest, EasyPickShowsTheHighestFreePartner) {
    // Tile 0 (face 5) has free partners 2 and 4 and a covered one, 5.
    PlaceCells(board, {{0, 0, 1, 5}, {4, 0, 1, 6}, {8, 0, 1, 5}, {12, 0, 1, 6}, {16, 0, 1, 5}, {20, 0, 1, 5},
                       {20, 0, 2, 7}});
    ASSERT_TRUE(tools.EasyPick(0));
    std::vector<int> hinted;
    for (int i = 0; i < board.Count(); ++i) {
        if (board.Tile(i).hinted) hinted.push_back(i);
    }
    // Tile 5 also carries face 5 but lies under tile 6. So the hint goes to the clicked tile and
    // to tile 4, the higher of its free partners 2 and 4, and tile 4 is queued for redraw.
    EXPECT_EQ(hinted, (std::vector<int>{0, 4}));
    EXPECT_TRUE(host.Has("sound Tool - Easy Pick.tgw"));
    EXPECT_TRUE(host.Has("queue 4"));
    // Clearing the hints here keeps the failed pick below from being judged on marks left by this
    // one.
    for (int i : hinted) board.Tile(i).hinted = false;

    host.Clear();
    EXPECT_FALSE(tools.EasyPick(6));  // face 7 has no partner, though other pairs are free
    EXPECT_FALSE(host.Has("sound Tool - Easy Pick.tgw"));

    // No free pair on the board at all.
    PlaceCells(board, {{0, 0, 1, 5}, {4, 0, 1, 6}, {8, 0, 1, 5}, {8, 0, 2, 7}});
    // Tile 0's only partner, tile 2, is covered by tile 3, so the pick fails and no tile is left
    // hinted, the clicked one included.
    EXPECT_FALSE(tools.EasyPick(0));
    for (int i = 0; i < board.Count(); ++i) EXPECT_FALSE(board.Tile(i).hinted);
}

TEST_F(ToolsTest, CloneFaceCoversTheWholeMatchGroup) {
    struct Case {
        int newFace, oldFace;
        std::vector<int> faces;
    } cases[] = {
        {3, 36, {3, 3, 3, 3, 27, 5, 3}},  // all of 35..38, the removed one included
        {7, 5, {35, 36, 37, 38, 27, 7, 7}},
        {42, 27, {35, 36, 37, 38, 42, 5, 38}},
    };
    for (const Case& c : cases) {
        PlaceCells(board, {{0, 0, 1, 35}, {4, 0, 1, 36}, {8, 0, 1, 37, true}, {12, 0, 1, 38}, {16, 0, 1, 27},
                           {20, 0, 1, 5}, {24, 0, 1, 38}});
        // The face-5 case turns tile 6 into a second face-5 tile, so the clone must reach both
        // tiles 5 and 6.
        if (c.oldFace == 5) board.Tile(6).face = 5;
        if (c.oldFace == 27) board.Tile(6).face = 38;
        host.Clear();
        tools.CloneFace(c.newFace, c.oldFace);
        EXPECT_EQ(Faces(), c.faces) << c.newFace << " over " << c.oldFace;
        EXPECT_TRUE(host.Has("sound Tool - Clone.tgw"));
        for (int i = 0; i < board.Count(); ++i) {
            const bool changed = board.Tile(i).face == c.newFace;
            // A tile is expected to be queued exactly when it now shows the new face, so each
            // rewritten tile must be queued, removed ones too, and no other.
            EXPECT_EQ(host.Has(LuString::format("queue %d", i)), changed) << i;
        }
    }
}

TEST_F(ToolsTest, SwapFaces) {
    PlaceCells(board, {{0, 0, 1, 27}, {4, 0, 1, 28}, {8, 0, 1, 5}, {12, 0, 1, 5}});
    EXPECT_TRUE(tools.SwapFaces(0, 1));  // same group, different faces
    EXPECT_EQ(Faces(), (std::vector<int>{28, 27, 5, 5}));
    EXPECT_EQ(host.Count("sound Tool - Swap.tgw"), 1);
    // Tiles 2 and 3 already show the same face, so the swap is refused and no second sound plays.
    EXPECT_FALSE(tools.SwapFaces(2, 3));
    EXPECT_EQ(host.Count("sound Tool - Swap.tgw"), 1);
    // Faces 5 and 28 lie in different groups, yet this swap still goes through.
    EXPECT_TRUE(tools.SwapFaces(3, 0));
    EXPECT_EQ(Faces(), (std::vector<int>{5, 27, 5, 28}));
}

}  // namespace
}  // namespace BOARD
