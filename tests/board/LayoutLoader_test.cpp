// Loading layouts into the board: the turtle, the grid arithmetic, and layouts that are refused.
#include "board/LayoutLoader.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BoardTestSupport.h"
#include "board/GameType.h"

namespace BOARD {
namespace {

using TESTING::LayoutPlace;
using TESTING::LoadPlaces;
using TESTING::MapParameters;
using TESTING::PlaceAt;
using TESTING::RecordingHost;
using TESTING::TurtlePlaces;

class LayoutLoaderTest : public ::testing::Test {
protected:
    LayoutLoaderTest() { TESTING::SetTurtleParameters(params); }

    RecordingHost host;
    RovizBoard board{host};
    MapParameters params{"Levels/SKILL1/Level_003.map"};
    LayoutLoader loader{board, params};
};

TEST_F(LayoutLoaderTest, TheTurtle) {
    ASSERT_TRUE(LoadPlaces(loader, TurtlePlaces())) << loader.Error();
    EXPECT_EQ(loader.Error(), "");
    EXPECT_EQ(board.Count(), 144);
    EXPECT_EQ(board.LayerStart(2), 87);
    EXPECT_EQ(board.LayerStart(3), 123);
    EXPECT_EQ(board.LayerStart(4), 139);
    EXPECT_EQ(board.LayerStart(5), 143);
    EXPECT_EQ(board.Layout().centerX, 130);
    EXPECT_EQ(board.Layout().centerY, 40);

    // The first tile (row 0, column 1) is the grid origin 100, 100.
    const ROVIZ_TILE& first = board.Tile(0);
    EXPECT_EQ(first.x, 130 + 42);
    EXPECT_EQ(first.y, 40);
    EXPECT_EQ(first.z, 1);
    EXPECT_EQ(first.x_tilepos, 100);
    EXPECT_EQ(first.y_tilepos, 100);
    // The head, half a tile down between rows 3 and 4, left of column 1.
    EXPECT_EQ(board.Tile(84).x_tilepos, 98);
    EXPECT_EQ(board.Tile(84).y_tilepos, 107);
    // The top tile: the 6-pixel shift of four levels is taken off again.
    const ROVIZ_TILE& top = board.Tile(143);
    EXPECT_EQ(top.z, 5);
    EXPECT_EQ(top.x, 130 + 21 * 13 + 24);
    EXPECT_EQ(top.y, 40 + 27 * 7 - 24);
    EXPECT_EQ(top.x_tilepos, 111);
    EXPECT_EQ(top.y_tilepos, 107);
    for (int i = 0; i < 144; ++i) {
        EXPECT_EQ(board.Tile(i).face, 0);
        EXPECT_FALSE(board.Tile(i).removed);
    }

    // The turtle as the rules see it. Rows 0..7 hold the indices 0..11, 12..19, 20..29, 30..41, 42..53,
    // 54..63, 64..71, 72..83; then the head 84 and the tail 85, 86.
    board.SetGameType(static_cast<int32_t>(GameType::MahjonggEasy));
    for (int i = 139; i < 143; ++i) EXPECT_FALSE(board.IsFree(i)) << i;  // under the top tile
    EXPECT_TRUE(board.IsFree(143));
    EXPECT_TRUE(board.IsFree(84));   // the head
    EXPECT_TRUE(board.IsFree(86));   // the tail end
    EXPECT_FALSE(board.IsFree(85));  // between row 3/4 and the tail end
    EXPECT_FALSE(board.IsFree(30));  // row 3, column 1: the head blocks its left
    EXPECT_FALSE(board.IsFree(41));  // row 3, column 12: the tail blocks its right
    EXPECT_TRUE(board.IsFree(0));    // row 0, column 1
    EXPECT_FALSE(board.IsFree(5));   // row 0, column 6: both sides
    EXPECT_TRUE(board.IsFree(87));   // 6 x 6, first row, left end
    EXPECT_FALSE(board.IsFree(88));  // next to it: uncovered but blocked on both sides
    EXPECT_FALSE(board.IsFree(94));  // 6 x 6, second row, column 5: under the 4 x 4
    std::array<int16_t, kMaxTiles> free;
    // Bottom: both ends of rows 0, 1, 2, 5, 6, 7, the head and the tail end (14); 6 x 6: both ends
    // of its six rows (12); 4 x 4: both ends of its four rows (8); the top tile.
    EXPECT_EQ(board.CollectFreeTiles(free), 14 + 12 + 8 + 1);
}

TEST_F(LayoutLoaderTest, MissingXPosCountsZeroAndOffsetsTruncateTowardZero) {
    std::vector<LayoutPlace> places = TurtlePlaces();
    loader.BeginLayout();
    for (size_t i = 0; i < places.size(); ++i) {
        SECTION s(LuString::format("T%zu", i));
        s.Put("Piece", "Tile");
        if (i != 5) s.Put("XPos", places[i].xpos);
        s.Put("YPos", places[i].ypos);
        s.Put("ZPos", places[i].zpos);
        EXPECT_EQ(loader.AddLayoutTile(s), static_cast<int>(i) + 1);
    }
    ASSERT_TRUE(loader.EndLayout()) << loader.Error();
    EXPECT_EQ(board.Tile(5).x, 130);
    // (130 - 172) / 21 = -2: column 0, two cells left of the first tile.
    EXPECT_EQ(board.Tile(5).x_tilepos, 98);

    // A tile 10 pixels left of the first tile lies in the first tile's column: -10 / 21 truncates to 0.
    places = TurtlePlaces();
    places[1].xpos = places[0].xpos - 10;
    ASSERT_TRUE(LoadPlaces(loader, places)) << loader.Error();
    EXPECT_EQ(board.Tile(1).x_tilepos, 100);
}

TEST_F(LayoutLoaderTest, LayersThatAreMissingStartWhereTheNextLayerStarts) {
    // Bottom layer and the 6 x 6 square moved up to height 3: height 2 is empty.
    std::vector<LayoutPlace> places = TurtlePlaces();
    places.resize(123);
    for (size_t i = 87; i < places.size(); ++i) places[i].zpos = 3, places[i].xpos += 6, places[i].ypos -= 6;
    while (places.size() < 144) places.push_back(PlaceAt(40 + 2 * static_cast<int>(places.size()), 2, 5));
    ASSERT_TRUE(LoadPlaces(loader, places)) << loader.Error();
    EXPECT_EQ(board.LayerStart(2), 87);
    EXPECT_EQ(board.LayerStart(3), 87);
    EXPECT_EQ(board.LayerStart(4), 123);
    EXPECT_EQ(board.LayerStart(5), 123);
}

TEST_F(LayoutLoaderTest, LayoutsOutsideTheBoardsLimitsAreRefusedAndTheBoardStaysAsItWas) {
    // The board holds a dealt turtle with some play on it; a refused load must not touch any of it.
    ASSERT_TRUE(LoadPlaces(loader, TurtlePlaces()));
    for (int i = 0; i < 144; ++i) board.Tile(i).face = i % 42;
    board.Tile(3).removed = board.Tile(7).removed = true;
    board.Tile(10).selected = true;
    const RovizBoard::TileArray before = board.Tiles();
    const BoardLayout layoutBefore = board.Layout();

    struct Case {
        const char* what;
        std::function<void(std::vector<LayoutPlace>&, MapParameters&)> change;
        std::function<void(SECTION&, size_t)> section;  // changes a section after it is built
        const char* reason;
    } cases[] = {
        {"1025 tile sections",
         [](auto& p, auto& m) {
             while (p.size() < 1025) p.push_back(PlaceAt(60, 2, 5));
             m.Set("Tiles", "1025");
         },
         nullptr, "more than 1024 tile sections"},
        {"Tiles differs from the sections", [](auto&, auto& m) { m.Set("Tiles", "146"); }, nullptr,
         "Tiles is 146 but the layout has 144 tile sections"},
        {"no Tiles and 146 sections (the default is 144)",
         [](auto& p, auto& m) {
             p.push_back(PlaceAt(60, 2, 5));
             p.push_back(PlaceAt(62, 2, 5));
             m.Remove("Tiles");
         },
         nullptr, "Tiles is 144 but the layout has 146 tile sections"},
        {"odd N",
         [](auto& p, auto& m) {
             p.push_back(PlaceAt(60, 2, 5));
             m.Set("Tiles", "145");
         },
         nullptr, "145 tiles cannot be dealt in pairs"},
        {"N below 144",
         [](auto& p, auto& m) {
             p.resize(142);
             m.Set("Tiles", "142");
         },
         nullptr, "142 tiles are fewer than 144"},
        {"no tile sections at all", [](auto& p, auto&) { p.clear(); }, nullptr,
         "Tiles is 144 but the layout has 0 tile sections"},
        {"section without YPos", nullptr,
         [](SECTION& s, size_t i) {
             if (i == 17) s.Remove("YPos");
         },
         "tile section [T17] has no YPos"},
        {"section without ZPos", nullptr,
         [](SECTION& s, size_t i) {
             if (i == 140) s.Remove("ZPos");
         },
         "tile section [T140] has no ZPos"},
        {"XPos not a number", nullptr,
         [](SECTION& s, size_t i) {
             if (i == 2) s.Put("XPos", "12a");
         },
         "tile section [T2]: XPos \"12a\" is not an unsigned number"},
        {"negative YPos", nullptr,
         [](SECTION& s, size_t i) {
             if (i == 2) s.Put("YPos", "-27");
         },
         "tile section [T2]: YPos \"-27\" is not an unsigned number"},
        {"ZPos 0 would be a sixth layer", nullptr,
         [](SECTION& s, size_t i) {
             if (i == 143) s.Put("ZPos", "0");
         },
         "tile section [T143]: ZPos 0 is outside 1..5"},
        {"huge XPos", nullptr,
         [](SECTION& s, size_t i) {
             if (i == 9) s.Put("XPos", "99999999999999999999");
         },
         "is not an unsigned number"},
        {"a lower layer after a higher one", [](auto& p, auto&) { std::swap(p[86], p[87]); }, nullptr,
         "tile section [T87] at height 1 follows a tile at height 2"},
        {"centre not a number", [](auto&, auto& m) { m.Set("centerx", "middle"); }, nullptr,
         "centerx \"middle\" is not a number"},
    };
    for (const Case& c : cases) {
        std::vector<LayoutPlace> places = TurtlePlaces();
        MapParameters changed{"Levels/SKILL1/Level_003.map"};
        TESTING::SetTurtleParameters(changed);
        if (c.change) c.change(places, changed);
        LayoutLoader caseLoader(board, changed);
        caseLoader.BeginLayout();
        for (size_t i = 0; i < places.size(); ++i) {
            SECTION s(LuString::format("T%zu", i));
            s.Put("Piece", "Tile");
            s.Put("XPos", places[i].xpos);
            s.Put("YPos", places[i].ypos);
            s.Put("ZPos", places[i].zpos);
            if (c.section) c.section(s, i);
            caseLoader.AddLayoutTile(s);
        }
        EXPECT_FALSE(caseLoader.EndLayout()) << c.what;
        const LuString& error = caseLoader.Error();
        EXPECT_EQ(error.rfind("Layout \"Levels/SKILL1/Level_003.map\" refused: ", 0), 0u) << c.what << ": " << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;

        EXPECT_EQ(board.Count(), layoutBefore.count) << c.what;
        EXPECT_EQ(board.Layout().layerStart, layoutBefore.layerStart) << c.what;
        EXPECT_EQ(board.Layout().centerX, layoutBefore.centerX) << c.what;
        EXPECT_EQ(0, std::memcmp(board.Tiles().data(), before.data(), sizeof before)) << c.what;
    }
}

TEST_F(LayoutLoaderTest, ARefusedLoadIsForgottenByTheNextLoad) {
    std::vector<LayoutPlace> places = TurtlePlaces();
    places[20].zpos = 9;
    EXPECT_FALSE(LoadPlaces(loader, places));
    EXPECT_NE(loader.Error().find("ZPos 9"), std::string::npos) << loader.Error();
    EXPECT_EQ(board.Count(), 0);
    ASSERT_TRUE(LoadPlaces(loader, TurtlePlaces())) << loader.Error();
    EXPECT_EQ(loader.Error(), "");
    EXPECT_EQ(board.Count(), 144);
    // Without BeginLayout the loader starts afresh after EndLayout as well.
    for (const LayoutPlace& p : TurtlePlaces()) {
        SECTION s("T");
        s.Put("XPos", p.xpos);
        s.Put("YPos", p.ypos);
        s.Put("ZPos", p.zpos);
        loader.AddLayoutTile(s);
    }
    EXPECT_TRUE(loader.EndLayout()) << loader.Error();
}

TEST_F(LayoutLoaderTest, ALargerLayoutAndTheRecordsBeyondIt) {
    std::vector<LayoutPlace> places = TurtlePlaces();
    for (int k = 0; k < 4; ++k) places.push_back(PlaceAt(34 + 2 * k, 2, 5));
    params.Set("Tiles", "148");
    ASSERT_TRUE(LoadPlaces(loader, places)) << loader.Error();
    EXPECT_EQ(board.Count(), 148);
    board.Tile(147).face = 9;
    params.Set("Tiles", "144");
    ASSERT_TRUE(LoadPlaces(loader, TurtlePlaces())) << loader.Error();
    EXPECT_EQ(board.Count(), 144);
    EXPECT_EQ(board.Tile(147).face, 0);  // cleared, not stale
    EXPECT_EQ(board.Tile(147).z, 0);
}

}  // namespace
}  // namespace BOARD
