// The sixteen layout level files ("Levels\SKILL1\Level_001.map" ...), loaded by the board's own loader
// and also read with the game's ini reader to check what the board needs of a layout: the tile count
// rules, complete tile sections, every tile inside the board area where the board will draw it, lower
// layers first with no gap, grid positions that the board's integer division recovers exactly, no
// overlapping tiles, and an order inside each layer that draws the tiles' edges the right way round.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/BoardHost.h"
#include "board/LayoutLoader.h"
#include "common/Inifile.h"

namespace {

struct Tile {
    std::string section;
    int x = 0, y = 0, z = 0;  // screen position of the tile picture and height
    int col = 0, row = 0;     // the board's grid position
};

struct Level {
    std::string path;
    std::string title;
    long declared = -1;  // the Tiles parameter
    std::vector<Tile> tiles;
    std::vector<std::string> problems;
};

bool Unsigned(const SECTION& s, const char* key, int& out) {
    if (!s.Has(key)) return false;
    LuString v = s.Get(key);
    if (v.empty() || v.find_first_not_of("0123456789") != std::string::npos) return false;
    out = std::atoi(v.c_str());
    return true;
}

// Reads the level the way the level map hands it to the board (every named section with a non-empty
// Piece key is a tile, in file order) and places the tiles by the board's rule.
Level Read(int number) {
    char name[64];
    std::snprintf(name, sizeof name, "/Levels/SKILL1/Level_%03d.map", number);
    Level level;
    level.path = std::string(std::getenv("SORVALY_DATA_DIR")) + name;
    if (!std::filesystem::exists(level.path)) {
        level.problems.push_back("missing");
        return level;
    }
    LuInifile ini(level.path);
    const SECTION& top = ini.GetSection("");
    level.title = top.Get("Title");
    level.declared = top.Has("Tiles") ? top.Get("Tiles").atol() : -1;
    const int centerx = top.GetInt("centerx", 0);
    const int centery = top.GetInt("centery", 0);
    for (auto it = ini.GetFirstSection(); it != ini.End(); it = ini.GetNextSection(it)) {
        if (it->Get("Piece").empty()) continue;
        Tile t;
        t.section = it->Name();
        int xpos = 0, ypos = 0, zpos = 0;
        if (!Unsigned(*it, "XPos", xpos) || !Unsigned(*it, "YPos", ypos) || !Unsigned(*it, "ZPos", zpos)) {
            level.problems.push_back("section " + t.section + " lacks an unsigned XPos, YPos or ZPos");
            continue;
        }
        t.x = centerx + xpos;
        t.y = centery + ypos;
        t.z = 6 - zpos;
        level.tiles.push_back(t);
    }
    // Grid positions as the board derives them from the first tile, dividing with truncation.
    if (!level.tiles.empty()) {
        const Tile& first = level.tiles.front();
        for (Tile& t : level.tiles) {
            const int e = t.z - first.z;
            const int dx = t.x - first.x - 6 * e;
            const int dy = t.y - first.y + 6 * e;
            if (dx % 21 != 0 || dy % 27 != 0) {
                level.problems.push_back("section " + t.section + " is off the 21 x 27 grid of the first tile");
            }
            t.col = dx / 21 + 100;
            t.row = dy / 27 + 100;
        }
    }
    return level;
}

class LevelFile : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        level = Read(GetParam());
        SCOPED_TRACE(level.path);
        ASSERT_EQ(level.problems, std::vector<std::string>{});
        ASSERT_FALSE(level.tiles.empty());
    }
    Level level;
};

TEST_P(LevelFile, TileCountIsEvenWithinLimitsAndMatchesTheSections) {
    const long n = static_cast<long>(level.tiles.size());
    EXPECT_FALSE(level.title.empty());
    EXPECT_EQ(level.declared, n) << "Tiles does not match the number of tile sections";
    EXPECT_EQ(n % 2, 0);
    EXPECT_GE(n, 144);
    EXPECT_LE(n, 1024);
    std::set<std::string> names;
    for (const Tile& t : level.tiles) EXPECT_TRUE(names.insert(t.section).second) << t.section << " twice";
}

TEST_P(LevelFile, EveryTileLiesInTheBoardArea) {
    for (const Tile& t : level.tiles) {
        SCOPED_TRACE(t.section);
        EXPECT_GE(t.x, 130);
        EXPECT_LE(t.x + 48, 800);
        EXPECT_GE(t.y, 0);
        EXPECT_LE(t.y + 60, 575);
    }
}

TEST_P(LevelFile, LayersComeBottomFirstWithoutGaps) {
    int previous = 1;
    std::set<int> heights;
    for (const Tile& t : level.tiles) {
        SCOPED_TRACE(t.section);
        EXPECT_GE(t.z, 1);
        EXPECT_LE(t.z, 5);
        EXPECT_GE(t.z, previous) << "a lower layer after a higher one";
        previous = t.z;
        heights.insert(t.z);
    }
    EXPECT_EQ(level.tiles.front().z, 1);
    // The board draws layer 1 up to the first tile of height 2; without one nothing of layer 1 is drawn.
    EXPECT_TRUE(heights.count(2)) << "no second layer";
    EXPECT_EQ(static_cast<int>(heights.size()), *heights.rbegin()) << "an empty layer under a full one";
}

TEST_P(LevelFile, NoTwoTilesOfALayerOverlap) {
    for (size_t i = 0; i < level.tiles.size(); ++i) {
        for (size_t j = i + 1; j < level.tiles.size(); ++j) {
            const Tile& a = level.tiles[i];
            const Tile& b = level.tiles[j];
            if (a.z != b.z) continue;
            EXPECT_FALSE(std::abs(a.col - b.col) < 2 && std::abs(a.row - b.row) < 2) << a.section << " and " << b.section;
        }
    }
}

// Two tiles of one layer whose pictures overlap: the one lying lower and further left shows its face
// over the other's left or bottom edge, so it must come later in the file.
TEST_P(LevelFile, EachLayerIsInDrawingOrder) {
    for (size_t i = 0; i < level.tiles.size(); ++i) {
        for (size_t j = i + 1; j < level.tiles.size(); ++j) {
            const Tile& a = level.tiles[i];
            const Tile& b = level.tiles[j];
            if (a.z != b.z) continue;
            const bool pictures = std::abs(a.x - b.x) < 48 && std::abs(a.y - b.y) < 60;
            if (!pictures) continue;
            const int towardsViewer = (b.row - a.row) - (b.col - a.col);
            EXPECT_GE(towardsViewer, 0) << b.section << " is drawn after " << a.section << " but lies behind it";
        }
    }
}

// The level's top section, as the level map hands its parameters to the board.
class TopSection : public BOARD::ILAYOUTPARAMS {
public:
    TopSection(const LuInifile& ini, std::string path) : ini_(ini), path_(std::move(path)) {}
    LuString GetParameter(const LuString& name, const LuString& def) override {
        return ini_.GetSection("").GetString(name, def);
    }
    LuString LayoutFile() const override { return path_; }

private:
    const LuInifile& ini_;
    std::string path_;
};

// The board's own loader takes the whole layout: nothing the game would refuse ships.
TEST_P(LevelFile, TheBoardLoadsIt) {
    LuInifile ini(level.path);
    TopSection params(ini, level.path);
    BOARD::QuietBoardHost host;
    BOARD::RovizBoard board{host};
    BOARD::LayoutLoader loader(board, params);
    loader.BeginLayout();
    for (auto it = ini.GetFirstSection(); it != ini.End(); it = ini.GetNextSection(it)) {
        if (!it->Get("Piece").empty()) loader.AddLayoutTile(*it);
    }
    ASSERT_TRUE(loader.EndLayout()) << loader.Error();
    EXPECT_EQ(board.Count(), static_cast<int>(level.tiles.size()));
}

INSTANTIATE_TEST_SUITE_P(Layouts, LevelFile, ::testing::Range(1, 17));

TEST(LevelFiles, SixteenLayoutsAndNoMore) {
    EXPECT_FALSE(std::filesystem::exists(std::string(std::getenv("SORVALY_DATA_DIR")) + "/Levels/SKILL1/Level_017.map"));
    std::set<std::string> titles;
    std::set<size_t> sizes;
    for (int n = 1; n <= 16; ++n) {
        Level l = Read(n);
        EXPECT_TRUE(titles.insert(l.title).second) << "title " << l.title << " twice";
        sizes.insert(l.tiles.size());
    }
    // The classic turtle is there, and the layouts are not all the same size.
    EXPECT_TRUE(titles.count("Turtle"));
    EXPECT_GT(sizes.size(), 8u);
    EXPECT_GE(*sizes.rbegin(), 250u);
}

}  // namespace
