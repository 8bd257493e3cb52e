// Colour tools, the drawing context over 16- and 32-bit buffers, and the line and rectangle primitives.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "imagetools/ColorTools.h"
#include "imagetools/DrawingContext.h"
#include "imagetools/Primitives.h"

namespace {

using Pixels = std::set<std::pair<int, int>>;

// A small buffer with its own context; `format` picks the pixel layout.
class Canvas {
public:
    // Allocates (w * bytes per pixel + padding) * h zeroed bytes and gives the context that row
    // pitch, so a non-zero padding leaves unused bytes at the end of each row. For example, 4
    // pixels of RGB565 with padding 3 give an 11-byte pitch. bytes_ is declared before dc_, so the
    // buffer exists when dc_ is built from its data.
    Canvas(int w, int h, const LuPixelFormat& format, int padding = 0)
        : bytes_(static_cast<size_t>((w * format.BytesPerPixel() + padding) * h), 0),
          dc_(bytes_.data(), w, h, w * format.BytesPerPixel() + padding, format) {}
    LuDrawingContext& dc() { return dc_; }
    const std::vector<uint8_t>& bytes() const { return bytes_; }
    // The pixels whose colour is `colour`.
    Pixels Where(uint32_t colour) {
        // Reads every pixel back through GetPixel, so the colour asked for must be the value after
        // the format's round trip. White in RGB565, for example, reads back as 0xF8FCF8.
        Pixels p;
        for (int y = 0; y < dc_.Height(); ++y)
            for (int x = 0; x < dc_.Width(); ++x)
                if (dc_.GetPixel(x, y) == colour) p.insert({x, y});
        return p;
    }
    // Fills every pixel with a colour hashed from x and y and cut to 24 bits. Neighbouring pixels
    // therefore differ, and an inversion changes bytes almost everywhere.
    void Pattern() {
        for (int y = 0; y < dc_.Height(); ++y)
            for (int x = 0; x < dc_.Width(); ++x) dc_.SetPixel(x, y, static_cast<uint32_t>(x * 37 + y * 101 + 0x102030) * 2654435761u & 0xFFFFFF);
    }

private:
    std::vector<uint8_t> bytes_;
    LuDrawingContext dc_;
};

TEST(ColorTools, InterpolationValues) {
    using namespace LuColorTools;
    // A step count of zero gives 0xFFFFFF, which is neither end colour.
    EXPECT_EQ(InterpolateColor(0x000000, 0x123456, 0, 0), 0xFFFFFFu);
    EXPECT_EQ(InterpolateColor(0x102030, 0x102030, 7, 3), 0x102030u);
    EXPECT_EQ(InterpolateColor(0x0000FF, 0x00FF00, 2, 1), 0x007F80u) << "255 - trunc(127.5) per channel";
    EXPECT_EQ(InterpolateColor(0xFFFFFF, 0x000000, 4, 4), 0x000000u);

    // Four colours are taken from the start in steps of 255 / 4 = 63.75, truncated: 0, 63, 127,
    // 191. The end colour itself is not in the list.
    const LIST<uint32_t> inclusive = GetColorInterpolationsInclusive(0x000000, 0xFFFFFF, 4);
    ASSERT_EQ(inclusive.Count(), 4);
    const uint32_t expected[] = {0x000000, 0x3F3F3F, 0x7F7F7F, 0xBFBFBF};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(inclusive[i], expected[i]) << i;

    // The exclusive list of four drops the first and last entries of the inclusive one, leaving
    // two. With two or fewer steps, nothing lies in between.
    const LIST<uint32_t> exclusive = GetColorInterpolationsExclusive(0x000000, 0xFFFFFF, 4);
    ASSERT_EQ(exclusive.Count(), 2);
    EXPECT_EQ(exclusive[0], 0x3F3F3Fu);
    EXPECT_EQ(exclusive[1], 0x7F7F7Fu);

    for (unsigned n : {0u, 1u}) {
        EXPECT_TRUE(GetColorInterpolationsInclusive(0, 0xFFFFFF, n).IsEmpty()) << n;
        EXPECT_TRUE(GetColorInterpolationsExclusive(0, 0xFFFFFF, n).IsEmpty()) << n;
    }
    EXPECT_TRUE(GetColorInterpolationsExclusive(0, 0xFFFFFF, 2).IsEmpty());
    // All 32 bits are inverted, so the top byte 0xFF becomes 0x00.
    EXPECT_EQ(GetInvertedColor(0xFF123456), 0x00EDCBA9u);
}

TEST(PixelFormat, ConvertsAndValidatesLayouts) {
    const LuPixelFormat rgb565 = LuPixelFormat::RGB565();
    ASSERT_TRUE(rgb565.IsValid());
    EXPECT_EQ(rgb565.RedBits(), 5);
    EXPECT_EQ(rgb565.GreenShift(), 5);
    // A colour reference keeps red in its low byte. RGB565 puts red in the top five bits, green in
    // the middle six and blue in the low five.
    EXPECT_EQ(rgb565.FromColorRef(0x0000FF), 0xF800u);
    EXPECT_EQ(rgb565.FromColorRef(0x00FF00), 0x07E0u);
    EXPECT_EQ(rgb565.FromColorRef(0xFF0000), 0x001Fu);
    // Converting back shifts each field up without filling its low bits: five bits give 0xF8 and
    // six give 0xFC.
    EXPECT_EQ(rgb565.ToColorRef(0xFFFF), 0xF8FCF8u);
    const LuPixelFormat xrgb = LuPixelFormat::XRGB8888();
    // XRGB8888 reverses the byte order of the colour reference, and its top byte is dropped on the
    // way back.
    EXPECT_EQ(xrgb.FromColorRef(0x00332211), 0x112233u);
    EXPECT_EQ(xrgb.ToColorRef(0xAB112233), 0x332211u);

    struct Bad {
        int bytes;
        uint32_t r, g, b;
    };
    // Each layout breaks one rule: one byte per pixel, an empty blue mask, red and green masks
    // sharing bit 12, a red mask with a gap, or a red mask above 16 bits.
    for (const Bad& b : {Bad{1, 0xE0, 0x1C, 0x03}, Bad{2, 0xF800, 0x07E0, 0}, Bad{2, 0xF000, 0x1E00, 0x0F},
                         Bad{2, 0xF801, 0x07E0, 0x001E}, Bad{2, 0x1F0000, 0x07E0, 0x001F}})
        EXPECT_FALSE(LuPixelFormat(b.bytes, b.r, b.g, b.b).IsValid()) << std::hex << b.r;
}

TEST(DrawingContext, PixelsInsideAndOutside) {
    for (const LuPixelFormat& format : {LuPixelFormat::RGB565(), LuPixelFormat::XRGB8888(), LuPixelFormat::RGB888()}) {
        Canvas c(4, 3, format, /*padding=*/3);
        LuDrawingContext& dc = c.dc();
        // (3, 2) is the last pixel of the 4 x 3 buffer, and one step further in either direction
        // is refused.
        EXPECT_TRUE(dc.SetPixel(3, 2, 0xFFFFFF));
        // The expected value is the format's own round trip of white, so the same check serves all
        // three layouts.
        EXPECT_EQ(dc.GetPixel(3, 2), format.ToColorRef(format.FromColorRef(0xFFFFFF)));
        EXPECT_FALSE(dc.SetPixel(4, 0, 0xFFFFFF));
        EXPECT_FALSE(dc.SetPixel(0, -1, 0xFFFFFF));
        EXPECT_EQ(dc.GetPixel(-1, 0), LuDrawingContext::kInvalidColor);
        EXPECT_EQ(dc.GetPixel(0, 3), LuDrawingContext::kInvalidColor);
        // Nothing but that one pixel changed, and the row padding is untouched.
        EXPECT_EQ(c.Where(0).size(), 11u);
        // The padding bytes sit after the last pixel of each row, and setting pixel (3, 2) must
        // not run into them.
        const int pitch = 4 * format.BytesPerPixel() + 3;
        for (int y = 0; y < 3; ++y)
            for (int i = 4 * format.BytesPerPixel(); i < pitch; ++i) EXPECT_EQ(c.bytes()[static_cast<size_t>(y * pitch + i)], 0);
    }
    // Bits outside the colour masks (the X of XRGB) are kept.
    std::vector<uint32_t> px(1, 0xAB000000);
    // One 4-byte pixel, with a pitch of exactly one pixel.
    LuDrawingContext dc(px.data(), 1, 1, 4, LuPixelFormat::XRGB8888());
    dc.SetPixel(0, 0, 0x00010203);
    // The colour lands with its byte order reversed, as FromColorRef does, and the 0xAB outside
    // the masks survives.
    EXPECT_EQ(px[0], 0xAB030201u);
    // A context with a bad pitch or format draws nothing.
    LuDrawingContext bad(px.data(), 2, 1, 4, LuPixelFormat::XRGB8888());
    // A pitch of 4 bytes cannot hold two 4-byte pixels, so the context reports itself invalid.
    EXPECT_FALSE(bad.IsValid());
    EXPECT_FALSE(bad.SetPixel(0, 0, 0));
}

TEST(Primitives, LinesIncludeBothEnds) {
    struct Case {
        CPoint a, b;
        Pixels expected;
    };
    // Both directions of the same line must give the same pixels, so the stepping cannot depend on
    // which end comes first.
    const Case cases[] = {
        {{0, 0}, {5, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
        {{5, 2}, {0, 0}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
        {{2, 1}, {2, 4}, {{2, 1}, {2, 2}, {2, 3}, {2, 4}}},
        {{6, 6}, {6, 6}, {{6, 6}}},
        {{1, 5}, {3, 3}, {{1, 5}, {2, 4}, {3, 3}}},
    };
    for (const Case& c : cases) {
        Canvas canvas(8, 8, LuPixelFormat::XRGB8888());
        LuPrimitives::DrawLine(canvas.dc(), c.a.x, c.a.y, c.b.x, c.b.y, 0x0000FF);
        EXPECT_EQ(canvas.Where(0x0000FF), c.expected) << c.a.x << "," << c.a.y << " -> " << c.b.x << "," << c.b.y;
    }
}

TEST(Primitives, LinesReachingFarOutsideAreClipped) {
    Canvas canvas(8, 4, LuPixelFormat::RGB565());
    // Row 1 runs from x = 0 to far past the 8-pixel width. Exactly the 8 visible pixels are drawn,
    // and they read back as 0xF8FCF8.
    LuPrimitives::DrawLine(canvas.dc(), 0, 1, 4000000000u, 1, 0xFFFFFF);
    EXPECT_EQ(canvas.Where(0xF8FCF8).size(), 8u);
    // A line lying wholly below and to the right of the buffer changes nothing. 0x0000F8 is how
    // 0x0000FF reads back in RGB565.
    LuPrimitives::DrawLine(canvas.dc(), 100, 100, 200, 300, 0x0000FF);
    EXPECT_EQ(canvas.Where(0xF8FCF8).size(), 8u);
    EXPECT_TRUE(canvas.Where(0x0000F8).empty());
}

TEST(Primitives, RectangleDrawsEachOutlinePixelOnce) {
    Canvas canvas(8, 6, LuPixelFormat::XRGB8888());
    // Right and bottom are inclusive here: the outline covers x 1 to 4 and y 1 to 3, which is 2 *
    // 4 + 2 * 3 - 4 = 10 pixels.
    LuPrimitives::DrawRectangle(canvas.dc(), 1, 1, 4, 3, 0x00FF00);
    const Pixels outline = {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {4, 2}, {4, 3}, {3, 3}, {2, 3}, {1, 3}, {1, 2}};
    EXPECT_EQ(canvas.Where(0x00FF00), outline);

    // Inverting touches every pixel exactly once, also for flat and thin rectangles.
    struct Rect {
        unsigned l, t, r, b;
        size_t pixels;
    };
    // A pixel inverted twice would turn black again, so counting white pixels proves that each was
    // visited once. The flat 6 x 1 row gives 6, the 1 x 5 column gives 5, the 3 x 2 block gives 6
    // since it has no inside, and a single point gives 1.
    for (const Rect& r : {Rect{1, 1, 4, 3, 10}, Rect{0, 2, 5, 2, 6}, Rect{3, 0, 3, 4, 5}, Rect{1, 1, 3, 2, 6}, Rect{2, 2, 2, 2, 1}}) {
        Canvas black(8, 6, LuPixelFormat::RGB565());
        LuPrimitives::DrawInvertedRectangle(black.dc(), r.l, r.t, r.r, r.b);
        EXPECT_EQ(black.Where(0xF8FCF8).size(), r.pixels) << r.l << "," << r.t << "," << r.r << "," << r.b;
        // 48 is the number of pixels in the 8 x 6 buffer.
        EXPECT_EQ(black.Where(0).size(), 48 - r.pixels);
    }
}

TEST(Primitives, InvertingTwiceRestoresThePixels) {
    for (const LuPixelFormat& format : {LuPixelFormat::RGB565(), LuPixelFormat::XRGB8888()}) {
        Canvas canvas(12, 10, format);
        canvas.Pattern();
        const std::vector<uint8_t> before = canvas.bytes();
        // In both formats, inverting undoes itself, for rectangles and lines alike.
        LuPrimitives::DrawInvertedRectangle(canvas.dc(), 2, 1, 9, 8);
        EXPECT_NE(canvas.bytes(), before);
        LuPrimitives::DrawInvertedRectangle(canvas.dc(), 2, 1, 9, 8);
        EXPECT_EQ(canvas.bytes(), before);
        LuPrimitives::DrawInvertedLine(canvas.dc(), 0, 9, 11, 0);
        LuPrimitives::DrawInvertedLine(canvas.dc(), 0, 9, 11, 0);
        EXPECT_EQ(canvas.bytes(), before);
    }
}

TEST(DrawingContext, FrameAndFill) {
    Canvas canvas(6, 5, LuPixelFormat::XRGB8888());
    // Unlike DrawRectangle, LuRect excludes its right and bottom edges: (1, 1, 5, 4) frames x 1 to
    // 4 and y 1 to 3.
    canvas.dc().FrameRect(LuRect(1, 1, 5, 4), 0x0000FF);
    const Pixels frame = {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {1, 2}, {4, 2}, {1, 3}, {2, 3}, {3, 3}, {4, 3}};
    EXPECT_EQ(canvas.Where(0x0000FF), frame);
    // The fill is clipped to x 0 to 1 and y 0 to 4 of the 6 x 5 buffer, which is 2 * 5 = 10
    // pixels.
    canvas.dc().FillRect(LuRect(-10, -10, 2, 100), 0x00FF00);
    EXPECT_EQ(canvas.Where(0x00FF00).size(), 10u);
    canvas.dc().FrameRect(LuRect(3, 3, 3, 5), 0xFF0000);  // empty: nothing
    EXPECT_TRUE(canvas.Where(0xFF0000).empty());
}

TEST(DrawingContext, PolygonFillsInsideAndOutlinesWithThePen) {
    Canvas canvas(10, 10, LuPixelFormat::XRGB8888());
    const POINT square[] = {{1, 1}, {6, 1}, {6, 6}, {1, 6}};
    // The corners are inclusive, so the square spans 6 x 6 = 36 pixels: 20 on the outline in the
    // pen colour and 16 filled.
    ASSERT_TRUE(canvas.dc().Polygon(square, 4, 0x00FF00, 0x0000FF));
    const Pixels fill = canvas.Where(0x00FF00);
    const Pixels pen = canvas.Where(0x0000FF);
    EXPECT_EQ(pen.size(), 20u) << "the 6 x 6 outline";
    EXPECT_EQ(fill.size(), 16u) << "the 4 x 4 inside";
    EXPECT_TRUE(fill.count({2, 2}) && fill.count({5, 5}));
    EXPECT_EQ(canvas.Where(0).size(), 100u - 36u);

    Canvas tri(10, 10, LuPixelFormat::RGB565());
    const POINT triangle[] = {{0, 0}, {9, 0}, {0, 9}};
    ASSERT_TRUE(tri.dc().Polygon(triangle, 3, 0x00FF00, 0x0000FF));
    // The green fill reads back through six bits as 0x00FC00. (8, 8) lies beyond the edge from (9,
    // 0) to (0, 9), and the vertex (9, 0) carries the pen colour.
    EXPECT_EQ(tri.dc().GetPixel(2, 2), 0x00FC00u);
    EXPECT_EQ(tri.dc().GetPixel(8, 8), 0u);
    EXPECT_EQ(tri.dc().GetPixel(9, 0), 0x0000F8u);

    const POINT one[] = {{3, 3}};
    // A single point is not a polygon and is refused.
    EXPECT_FALSE(canvas.dc().Polygon(one, 1, 0, 0));
    const POINT huge[] = {{-2000000000, -2000000000}, {2000000000, -2000000000}, {0, 2000000000}};
    Canvas big(5, 5, LuPixelFormat::XRGB8888());
    ASSERT_TRUE(big.dc().Polygon(huge, 3, 0x00FF00, 0x0000FF));
    // Vertices near the limits of int must still give a fill that covers the whole 5 x 5 buffer.
    EXPECT_EQ(big.Where(0x00FF00).size(), 25u) << "a polygon far larger than the buffer fills all of it";
}

TEST(DrawingContext, TextUsesTheBuiltInFont) {
    Canvas canvas(40, 12, LuPixelFormat::XRGB8888());
    // The glyph is drawn one column in from the given origin, at x 2 to 4 and rows 2 to 8.
    canvas.dc().TextOut(1, 2, "I", 0xFFFFFF);
    // 'I': a bar of three on top and bottom and a stem of five between.
    const Pixels i = {{2, 2}, {3, 2}, {4, 2}, {3, 3}, {3, 4}, {3, 5}, {3, 6}, {3, 7}, {2, 8}, {3, 8}, {4, 8}};
    EXPECT_EQ(canvas.Where(0xFFFFFF), i);

    Canvas text(40, 12, LuPixelFormat::XRGB8888());
    // Characters advance 6 pixels, so the third one starts at x 12, where the lone '?' is drawn
    // for comparison.
    text.dc().TextOut(0, 0, "Hi\x01", 0xFFFFFF);
    Canvas question(40, 12, LuPixelFormat::XRGB8888());
    question.dc().TextOut(12, 0, "?", 0xFFFFFF);
    Pixels third;
    for (auto p : text.Where(0xFFFFFF))
        if (p.first >= 12) third.insert(p);
    EXPECT_EQ(third, question.Where(0xFFFFFF)) << "unprintable characters draw as '?'";

    Canvas clipped(4, 4, LuPixelFormat::XRGB8888());
    // Text that is partly or wholly outside the buffer is clipped. The visible part of "WW" is
    // what leaves pixels lit.
    clipped.dc().TextOut(-3, -4, "WW", 0xFFFFFF);
    clipped.dc().TextOut(2000000000, 0, "far away", 0xFFFFFF);
    EXPECT_FALSE(clipped.Where(0xFFFFFF).empty());
    // Each character is 6 x 8, so 12 characters give a width of 72. A newline starts a second
    // 8-pixel line, and the width is that of the longest line, 2 characters.
    EXPECT_EQ(LuDrawingContext::TextExtent("File missing"), CSize(72, 8));
    EXPECT_EQ(LuDrawingContext::TextExtent("ab\nc"), CSize(12, 16));
}

TEST(DrawingContext, WidePenDrawsAThickLine) {
    Canvas canvas(20, 20, LuPixelFormat::XRGB8888());
    // A width of 3 covers y 9 to 11 around row 10 along the full length of the line.
    canvas.dc().Line(2, 10, 17, 10, 0xFFFFFF, 3);
    for (int x = 2; x <= 17; ++x)
        for (int y = 9; y <= 11; ++y) EXPECT_EQ(canvas.dc().GetPixel(x, y), 0xFFFFFFu) << x << "," << y;
    EXPECT_EQ(canvas.dc().GetPixel(10, 7), 0u);
    EXPECT_EQ(canvas.dc().GetPixel(10, 13), 0u);
}

TEST(Primitives, RotateAndCopy90TurnsClockwise) {
    Canvas canvas(8, 8, LuPixelFormat::XRGB8888());
    // A 3 x 2 block: row 0 = 1 2 3, row 1 = 4 5 6.
    for (int j = 0; j < 3; ++j) {
        canvas.dc().SetPixel(j, 0, static_cast<uint32_t>(j + 1));
        canvas.dc().SetPixel(j, 1, static_cast<uint32_t>(j + 4));
    }
    // The source rectangle (0, 0, 3, 2) is 3 x 2, with right and bottom exclusive. The copy is
    // placed with its top left at (4, 4).
    RotateAndCopy90(canvas.dc(), CRect(0, 0, 3, 2), 4, 4);
    // Turned clockwise it is 2 wide and 3 high: 4 1 / 5 2 / 6 3.
    const uint32_t expected[3][2] = {{4, 1}, {5, 2}, {6, 3}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 2; ++x) EXPECT_EQ(canvas.dc().GetPixel(4 + x, 4 + y), expected[y][x]) << x << "," << y;
    // The turned block is only 2 wide, so x 6 stays untouched.
    EXPECT_EQ(canvas.dc().GetPixel(6, 4), 0u);

    int r = 0, g = 0, b = 0;
    // XRGB8888 gives 8 bits to each of its three channels, while RGB565 gives green 6.
    EXPECT_EQ(GetRGBBitsPerPixel(canvas.dc(), r, g, b), 32);
    EXPECT_EQ(r + g + b, 24);
    Canvas hi(1, 1, LuPixelFormat::RGB565());
    EXPECT_EQ(GetRGBBitsPerPixel(hi.dc(), r, g, b), 16);
    EXPECT_EQ(g, 6);
}

}  // namespace
