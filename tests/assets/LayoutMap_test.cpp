// The reader of the hand-written layer maps (data/layouts/) and the placement of their tiles: errors
// name the file, line and column; tiles come out in the order the board draws them; rule breaks are
// reported; placement centres the layout in the board area.
#include <gtest/gtest.h>

#include <string>

#include "LayoutMap.h"

namespace {

using layoutmap::Layout;

TEST(LayoutMapParse, RefusesBrokenMapsWithTheLineAndReason) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"title = T\nlayer 1\n12\n3.\n", "m.txt:3:1: tile corner '1' has no free '4' below right"},
        {"title = T\nlayer 1\n1.\n34\n", "m.txt:3:1: tile corner '1' has no free '2' to its right"},
        {"title = T\nlayer 1\n1212\n3434\n..3.\n", "m.txt:5:3: '3' belongs to no tile"},
        // Two tiles sharing cells: the second '1' sits where the first tile's '2' should be.
        {"title = T\nlayer 1\n112\n344\n", "m.txt:3:1: tile corner '1' has no free '2' to its right"},
        {"title = T\nlayer 2\n12\n34\n", "m.txt:2:1: expected \"layer 1\""},
        {"title = T\nlayer 1\n12\n34\nlayer 3\n", "m.txt:5:1: expected \"layer 2\""},
        {"name = T\nlayer 1\n", "m.txt:1:1: unknown setting \"name\""},
        {"layer 1\n12\n34\n", "m.txt:1:1: no title"},
        {"title = T\n12\n34\n", "m.txt:2:1: grid line outside a layer"},
        {"title = T\nlayer 1\n12x\n", "m.txt:3:1: not a layer map line"},
        {"title = T\n", "no layers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Layout layout;
        std::string error;
        EXPECT_FALSE(layoutmap::Parse(c.text, "m.txt", layout, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(LayoutMapParse, ReadsTilesLayerByLayerInDrawingOrder) {
    // Layer 1: a row of two tiles and one half a tile lower on the right; layer 2: one tile on top,
    // half a tile in. Blank lines and comments between the layers are allowed.
    const char* text =
        "# a test\n"
        "title = Little\n"
        "\n"
        "layer 1\n"
        "1212..\n"
        "343412\n"
        "....34\n"
        "\n"
        "# the top\n"
        "layer 2\n"
        ".12...\n"
        ".34...\n";
    Layout layout;
    std::string error;
    ASSERT_TRUE(layoutmap::Parse(text, "little.txt", layout, error)) << error;
    EXPECT_EQ(layout.title, "Little");
    struct Expected {
        int layer, col, row;
    };
    // Inside a layer the tiles further up and to the right come first: (4, 1) lies right of (2, 0)
    // and half a tile lower, so its left edge is drawn before (2, 0)'s face covers it.
    const Expected order[] = {{0, 4, 1}, {0, 2, 0}, {0, 0, 0}, {1, 1, 0}};
    ASSERT_EQ(layout.tiles.size(), std::size(order));
    for (size_t i = 0; i < layout.tiles.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(layout.tiles[i].layer, order[i].layer);
        EXPECT_EQ(layout.tiles[i].col, order[i].col);
        EXPECT_EQ(layout.tiles[i].row, order[i].row);
    }
}

Layout Rectangle(int cols, int rows, int layers) {
    Layout l;
    l.title = "Block";
    for (int z = 0; z < layers; ++z) {
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cols; ++c) l.tiles.push_back({z, 2 * c, 2 * r});
        }
    }
    layoutmap::SortForDrawing(l.tiles);
    return l;
}

TEST(LayoutMapCheck, ReportsWhatTheBoardCannotPlay) {
    struct Case {
        Layout layout;
        const char* problem;  // nullptr: fine
    };
    Layout odd = Rectangle(12, 6, 2);
    odd.tiles.pop_back();
    Layout overlap = Rectangle(12, 6, 2);
    overlap.tiles.push_back({0, 1, 1});
    layoutmap::SortForDrawing(overlap.tiles);
    Layout gap = Rectangle(12, 6, 2);
    for (auto& t : gap.tiles) t.layer *= 2;  // layers 1 and 3
    const Case cases[] = {
        {Rectangle(12, 6, 2), nullptr},
        {odd, "odd number of tiles"},
        {Rectangle(12, 5, 2), "outside 144..1024"},
        {Rectangle(12, 12, 1), "a single layer"},
        {overlap, "tiles overlap on layer 1"},
        {gap, "an empty layer below a full one"},
        {Rectangle(16, 6, 2), "wider or taller than the board area"},
        {Rectangle(12, 11, 2), "wider or taller than the board area"},
        {Rectangle(12, 2, 6), "more than five layers"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> problems = layoutmap::Check(c.layout);
        SCOPED_TRACE(c.problem ? c.problem : "fine");
        if (!c.problem) {
            EXPECT_TRUE(problems.empty()) << problems.front();
            continue;
        }
        bool found = false;
        for (const std::string& p : problems) found = found || p.find(c.problem) != std::string::npos;
        EXPECT_TRUE(found) << (problems.empty() ? "no problem reported" : problems.front());
    }
}

TEST(LayoutMapPlace, CentresTheLayoutAndShiftsUpperLayers) {
    // 14 x 10 tiles fill most of the board area; the second layer is drawn 6 right and 6 up.
    Layout l = Rectangle(14, 10, 2);
    layoutmap::Placement p = layoutmap::Place(l);
    ASSERT_EQ(p.tiles.size(), l.tiles.size());
    int minx = 1 << 30, maxx = -(1 << 30), miny = 1 << 30, maxy = -(1 << 30);
    for (size_t i = 0; i < l.tiles.size(); ++i) {
        const layoutmap::Tile& t = l.tiles[i];
        const layoutmap::Placed& q = p.tiles[i];
        EXPECT_EQ(q.zpos, 5 - t.layer);
        int x = p.centerx + q.xpos, y = p.centery + q.ypos;
        minx = std::min(minx, x), maxx = std::max(maxx, x + 48);
        miny = std::min(miny, y), maxy = std::max(maxy, y + 60);
        if (t.layer == 1) {
            // Straight above the tile of the same cell below it.
            for (size_t j = 0; j < l.tiles.size(); ++j) {
                if (l.tiles[j].layer == 0 && l.tiles[j].col == t.col && l.tiles[j].row == t.row) {
                    EXPECT_EQ(q.xpos - p.tiles[j].xpos, 6);
                    EXPECT_EQ(q.ypos - p.tiles[j].ypos, -6);
                }
            }
        }
    }
    // 13 x 21 x 2 + 48 + 6 = 600 wide, 9 x 27 x 2 + 60 + 6 = 552 high, centred in 130..800 x 0..575.
    EXPECT_EQ(maxx - minx, 600);
    EXPECT_EQ(maxy - miny, 552);
    EXPECT_EQ(minx - 130, 800 - maxx);
    EXPECT_LE(std::abs((miny - 0) - (575 - maxy)), 1);
}

}  // namespace
