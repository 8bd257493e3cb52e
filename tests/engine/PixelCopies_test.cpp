// The per-tile record of which copy of a surface's pixels is newer: what a change marks, and the
// rectangles brought over from the other copy (clipped to the surface, joined, each brought once).
#include "PixelCopies.h"

#include <gtest/gtest.h>

#include <vector>

namespace TRIVEX {
namespace {

constexpr int T = PixelCopies::kTile;

std::vector<LuRect> Settled(PixelCopies& copies, const LuRect& area, Newer side) {
    std::vector<LuRect> out;
    copies.Settle(area, side, [&](const LuRect& r) { out.push_back(r); });
    return out;
}

TEST(PixelCopiesTest, BringsOverTheTouchedTilesOnceAsFewRectangles) {
    struct Case {
        const char* what;
        LuRect marked;
        LuRect asked;
        std::vector<LuRect> brought;
    };
    // A surface of 3.5 x 2.5 tiles: the last column and row of tiles are cut short.
    const int w = 3 * T + T / 2, h = 2 * T + T / 2;
    const Case cases[] = {
        {"one pixel brings its tile", LuRect(1, 1, 2, 2), LuRect(0, 0, w, h), {LuRect(0, 0, T, T)}},
        {"a strip across two tiles", LuRect(T - 4, 3, T + 4, 9), LuRect(0, 0, w, h), {LuRect(0, 0, 2 * T, T)}},
        {"a block of tiles is one rectangle", LuRect(T, 0, 3 * T, 2 * T), LuRect(0, 0, w, h), {LuRect(T, 0, 3 * T, 2 * T)}},
        {"the edge tiles are cut to the surface", LuRect(w - 1, h - 1, w, h), LuRect(0, 0, w, h), {LuRect(3 * T, 2 * T, w, h)}},
        {"only the tiles asked for", LuRect(0, 0, w, h), LuRect(T + 1, T + 1, T + 2, T + 2), {LuRect(T, T, 2 * T, 2 * T)}},
        {"a change outside the surface marks nothing", LuRect(w, h, w + 9, h + 9), LuRect(0, 0, w, h), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PixelCopies copies;
        copies.Reset(w, h, Newer::Neither);
        copies.Mark(c.marked, Newer::Texture);
        EXPECT_EQ(copies.Any(c.asked, Newer::Texture), !c.brought.empty());
        EXPECT_EQ(Settled(copies, c.asked, Newer::Texture), c.brought);
        EXPECT_TRUE(Settled(copies, c.asked, Newer::Texture).empty()) << "brought twice";
        EXPECT_FALSE(copies.Any(c.asked, Newer::Texture));
    }
}

TEST(PixelCopiesTest, EachSideKeepsItsOwnTiles) {
    PixelCopies copies;
    copies.Reset(4 * T, T, Newer::Cpu);
    copies.Mark(LuRect(T, 0, 2 * T, T), Newer::Texture);
    // Settling the texture's tile leaves the CPU's tiles to be uploaded.
    EXPECT_EQ(Settled(copies, LuRect(0, 0, 4 * T, T), Newer::Texture), std::vector<LuRect>{LuRect(T, 0, 2 * T, T)});
    EXPECT_TRUE(copies.Any(Newer::Cpu));
    EXPECT_EQ(Settled(copies, LuRect(0, 0, 4 * T, T), Newer::Cpu),
              (std::vector<LuRect>{LuRect(0, 0, T, T), LuRect(2 * T, 0, 4 * T, T)}));
    EXPECT_FALSE(copies.Any(Newer::Cpu));
    EXPECT_FALSE(copies.Any(Newer::Texture));
}

}  // namespace
}  // namespace TRIVEX
