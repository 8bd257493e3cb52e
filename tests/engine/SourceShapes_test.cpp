// The drawn pixels of source rectangles, as the GL engine's CPU blits walk them: every shape handed
// out names exactly the drawn pixels of its rectangle, whether found now, found again from the cache,
// or found after the cache started again.
#include "SourceShapes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace TRIVEX {
namespace {

// Whether `shape` lists, row by row, exactly the pixels of `area` whose alpha is above the faintest.
::testing::AssertionResult Names(const SourceShapes::Shape& shape, const LuRect& area, const std::vector<uint32_t>& pixels,
                                 int width) {
    if (!shape.sparse) return ::testing::AssertionFailure() << "not sparse";
    size_t next = 0;
    for (int y = 0; y < area.Height(); ++y) {
        for (int x = 0; x < area.Width(); ++x) {
            const uint32_t p = pixels[static_cast<size_t>(area.top + y) * static_cast<size_t>(width) + static_cast<size_t>(area.left + x)];
            if (p >> 24 <= kFaintestAlpha) continue;
            // The next drawn pixel must be the next pixel of the runs.
            size_t seen = 0;
            bool found = false;
            for (const SourceShapes::Run& r : shape.runs) {
                if (seen + r.length > next) {
                    const uint32_t i = static_cast<uint32_t>(next - seen);
                    if (r.y != y || r.x + i != static_cast<uint32_t>(x)) {
                        return ::testing::AssertionFailure() << "pixel " << x << "," << y << " is not the next of the runs";
                    }
                    if (shape.values[r.first + i] != p) return ::testing::AssertionFailure() << "pixel " << x << "," << y << " has another value";
                    found = true;
                    break;
                }
                seen += r.length;
            }
            if (!found) return ::testing::AssertionFailure() << "pixel " << x << "," << y << " is missing";
            ++next;
        }
    }
    size_t listed = 0;
    for (const SourceShapes::Run& r : shape.runs) listed += r.length;
    if (listed != next) return ::testing::AssertionFailure() << listed << " pixels listed, " << next << " drawn";
    return ::testing::AssertionSuccess();
}

TEST(SourceShapesTest, EveryShapeNamesTheDrawnPixelsAcrossARestartOfTheCache) {
    // A sheet of 64 x 64 cells, each drawing a quarter of its pixels in rows of different lengths
    // (faint pixels among them, which are not drawn), the values all different: 256 shapes of about
    // 1,000 pixels each, four times what the cache keeps before it starts again.
    constexpr int kCell = 64, kCells = 16, kWidth = kCell * kCells;
    std::vector<uint32_t> pixels(static_cast<size_t>(kWidth) * kWidth);
    for (int y = 0; y < kWidth; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const int cell = (y / kCell) * kCells + x / kCell;
            const bool drawn = (x % kCell) < (y % kCell + cell) % 32 && y % 2 == 0;
            const uint32_t alpha = drawn ? 0x80u + static_cast<uint32_t>(x % 128) : static_cast<uint32_t>(x % 2);
            pixels[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)] = alpha << 24 | (static_cast<uint32_t>(y * kWidth + x) & 0xFFFFFF);
        }
    }
    SourceShapes shapes;
    const auto cellArea = [](int cell) {
        const int x = (cell % kCells) * kCell, y = (cell / kCells) * kCell;
        return LuRect(x, y, x + kCell, y + kCell);
    };
    for (int round = 0; round < 2; ++round) {
        for (int cell = 0; cell < kCells * kCells; ++cell) {
            SCOPED_TRACE(::testing::Message() << "round " << round << ", cell " << cell);
            const LuRect area = cellArea(cell);
            ASSERT_TRUE(Names(shapes.Of(area, pixels.data(), kWidth), area, pixels, kWidth));
            // Asked again at once, and after its neighbour: the cache's answer is the same.
            const LuRect before = cellArea(cell == 0 ? 1 : cell - 1);
            ASSERT_TRUE(Names(shapes.Of(before, pixels.data(), kWidth), before, pixels, kWidth));
            ASSERT_TRUE(Names(shapes.Of(area, pixels.data(), kWidth), area, pixels, kWidth));
        }
    }
}

TEST(SourceShapesTest, AMostlyDrawnRectangleIsNotWalkedByRunsAndASheetOfThemStopsBeingAsked) {
    constexpr int kWidth = 16;
    std::vector<uint32_t> pixels(static_cast<size_t>(kWidth) * kWidth, 0xFF00FF00u);
    SourceShapes shapes;
    for (int i = 0; i < 12; ++i) {
        const LuRect area(i, 0, i + 4, 4);
        EXPECT_FALSE(shapes.Of(area, pixels.data(), kWidth).sparse) << i;
    }
    // A sparse rectangle of the same surface once it has been taken for one drawn all over: not asked.
    pixels.assign(pixels.size(), 0);
    pixels[0] = 0xFFFFFFFFu;
    EXPECT_FALSE(shapes.Of(LuRect(0, 0, 4, 4), pixels.data(), kWidth).sparse);
    // Forgotten (the pixels changed): asked again, and found sparse.
    shapes.Forget();
    const SourceShapes::Shape shape = shapes.Of(LuRect(0, 0, 4, 4), pixels.data(), kWidth);
    ASSERT_TRUE(shape.sparse);
    ASSERT_EQ(shape.runs.size(), 1u);
    EXPECT_EQ(shape.values[shape.runs[0].first], 0xFFFFFFFFu);
}

}  // namespace
}  // namespace TRIVEX
