// Reading and writing pixels, colour keys, SetAlpha, drawing rectangles, and the conversion of 24-bit
// pictures into 16-bit surfaces (rounding and error-diffusion dither).
#include "EngineFixture.h"
#include "imagetools/ImageFiles.h"

namespace enginetest {
namespace {

// Only rectangles that lie wholly inside the surface with right >= left are accepted. The case
// {2,0,1,1} has right < left.
TEST_F(DuvexTest, GetPixelsRefusesRectanglesOutsideTheSurface) {
    ISURFACE* s = Make(4, 3);
    Fill(s, Rgb(255, 0, 0));
    struct Case {
        RECT r;
        bool ok;
    };
    for (const Case& c : {Case{{0, 0, 4, 3}, true}, Case{{3, 2, 4, 3}, true}, Case{{-1, 0, 1, 1}, false},
                          Case{{0, -1, 1, 1}, false}, Case{{0, 0, 5, 1}, false}, Case{{0, 2, 1, 4}, false},
                          Case{{0, 0, 5, 4}, false}, Case{{2, 0, 1, 1}, false}}) {
        // The output is pre-filled with a marker, so a refusal must leave out[0] untouched.
        std::vector<LuPixel> out(30, LuPixel{0xABCD, 99});
        EXPECT_EQ(s->GetPixels(&c.r, out.data()), c.ok)
            << c.r.left << "," << c.r.top << "," << c.r.right << "," << c.r.bottom;
        EXPECT_EQ(out[0].colour, c.ok ? Pack565(31, 0, 0) : 0xABCDu) << "nothing written on failure";
    }
}

// Points outside the surface are skipped one by one, and the call still succeeds.
TEST_F(DuvexTest, SetPixelsSkipsPointsOutsideTheSurface) {
    ISURFACE* s = Make(3, 2);
    const std::vector<LuColorPoint> points = {
        {0xFF, 0x00, 0x00, 0, 0, 0},  // inside
        {0x12, 0x34, 0x56, 0, 3, 0},  // x = width
        {0x12, 0x34, 0x56, 0, 0, 2},  // y = height
        {0x12, 0x34, 0x56, 0, -1, 1},
        {0x12, 0x34, 0x56, 0, 2, 1},  // inside
    };
    ASSERT_TRUE(s->SetPixels(points.data(), static_cast<unsigned>(points.size())));
    // Each channel keeps its top bits: 0x12 >> 3, 0x34 >> 2, 0x56 >> 3.
    EXPECT_EQ(Raw(s), (std::vector<uint32_t>{0xF800, 0, 0, 0, 0, Pack565(2, 13, 10)}));
}

TEST_F(DuvexTest, SetColorKeyPaintsPixel00InTheSurfaceFormat) {
    struct Case {
        int depth;
        uint32_t raw;
    };
    for (const Case& c : {Case{16, Pack565(0x12 >> 3, 0x34 >> 2, 0x56 >> 3)}, Case{24, 0x123456},
                          Case{32, 0x123456}}) {
        // UseDepth switches the display depth for this case. The key packs as RGB565 at 16 bits
        // and as 0x123456 at 24 and 32 bits.
        UseDepth(c.depth);
        ISURFACE* s = Make(3, 3);
        Fill(s, Rgb(200, 200, 200));
        const uint32_t other = At(s, 1, 0).colour;  // also builds the pixel cache
        ASSERT_TRUE(s->SetColorKey(Rgb(0x12, 0x34, 0x56))) << c.depth;
        EXPECT_TRUE(s->HasColorKey());
        EXPECT_EQ(s->RawColorKey(), c.raw) << c.depth;
        EXPECT_EQ(At(s, 0, 0).colour, c.raw) << c.depth;
        // The cache was built before the key was set, so this also checks that pixel reads see the
        // newly painted (0,0).
        EXPECT_EQ(At(s, 1, 0).colour, other) << "only the top-left pixel is painted";

        ISURFACE* copy = Make(2, 2);
        // CopyColorKey copies the raw key and paints the copy's pixel (0,0). It fails once the
        // source has no key.
        ASSERT_TRUE(copy->CopyColorKey(s));
        EXPECT_EQ(copy->RawColorKey(), c.raw);
        EXPECT_EQ(At(copy, 0, 0).colour, c.raw);
        ASSERT_TRUE(s->RemoveColorKey());
        EXPECT_FALSE(s->HasColorKey());
        EXPECT_FALSE(Make(2, 2)->CopyColorKey(s)) << "the source is no longer keyed";
    }
}

// Transparency is percent*256/100: 50 gives 128, 25 gives 64, and 1 gives 2. The blue-keyed pixel
// (0,0) stays at 256 whatever the percent.
TEST_F(DuvexTest, SetAlphaGivesEveryPixelTheSameTransparency) {
    struct Case {
        int percent;
        int32_t transparency;
    };
    for (const Case& c : {Case{100, 256}, Case{50, 128}, Case{25, 64}, Case{1, 2}}) {
        ISURFACE* s = Make(2, 2);
        Fill(s, Rgb(255, 255, 255));
        ASSERT_TRUE(s->SetColorKey(Rgb(0, 0, 255)));
        ASSERT_TRUE(s->SetAlpha(c.percent));
        EXPECT_TRUE(s->HasAlphaMask());
        EXPECT_EQ(At(s, 1, 1).transparency, c.transparency) << c.percent;
        EXPECT_EQ(At(s, 0, 0).transparency, 256) << "the keyed pixel stays invisible";
    }
    ISURFACE* s = Make(2, 2);
    ASSERT_TRUE(s->SetAlpha(40));
    // SetAlpha(0) removes the mask. Values outside 0-100 are refused.
    ASSERT_TRUE(s->SetAlpha(0));
    EXPECT_FALSE(s->HasAlphaMask());
    EXPECT_EQ(At(s, 1, 1).transparency, 0);
    EXPECT_FALSE(s->SetAlpha(101));
    EXPECT_FALSE(s->SetAlpha(-1));
}

// A 7-pixel row: red and green run through a gradient (with values that overflow 255 once rounded),
// blue stays at 3. Expected 16-bit fields worked out by hand from the reduction rule.
LuRGBImage GradientImage(int rows) {
    // With rounding, 252 and 255 would pass 31 and 63 (for example (252+4)>>3=32), so these values
    // test that each field is clamped.
    const uint8_t ramp[7] = {0, 5, 10, 15, 20, 252, 255};
    std::vector<uint8_t> rgb;
    for (int y = 0; y < rows; ++y) {
        for (uint8_t c : ramp) {
            rgb.push_back(c);
            rgb.push_back(c);
            rgb.push_back(3);
        }
    }
    return LuRGBImage(7, rows, rgb);
}

TEST_F(DuvexTest, SixteenBitConversionRoundsAndDithersEachRow) {
    struct Case {
        bool dither;
        uint32_t r[7], g[7], b[7];
    };
    const Case cases[] = {
        {false, {0, 1, 1, 2, 3, 31, 31}, {0, 1, 3, 4, 5, 63, 63}, {0, 0, 0, 0, 0, 0, 0}},
        {true, {0, 1, 2, 2, 3, 31, 31}, {0, 2, 3, 4, 6, 63, 63}, {0, 1, 1, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        ISURFACE* s = Make(7, 2);
        const LuRGBImage image = GradientImage(2);
        ASSERT_TRUE(s->CopyRGBImageToSurface(image, false, c.dither));
        std::vector<uint32_t> expected;
        for (int row = 0; row < 2; ++row) {  // the error does not carry from one row to the next
            for (int i = 0; i < 7; ++i) expected.push_back(Pack565(c.r[i], c.g[i], c.b[i]));
        }
        EXPECT_EQ(Raw(s), expected) << (c.dither ? "dithered" : "rounded");
    }
}

TEST_F(DuvexTest, TrueColourSurfacesTakeTheBytesAsTheyAre) {
    // At 32 bits the channel bytes are packed unchanged as 0xRRGGBB, so pixel 1 (5,5,3) reads
    // 0x050503.
    UseDepth(32);
    ISURFACE* s = Make(7, 1);
    ASSERT_TRUE(s->CopyRGBImageToSurface(GradientImage(1), false, true));
    EXPECT_EQ(At(s, 1, 0).colour, 0x050503u);
    EXPECT_EQ(At(s, 6, 0).colour, 0xFFFF03u);
}

// Only a 4x2 image fits the 4x2 surface. A mismatched image leaves the green fill and adds no key;
// a matching image, with keying requested, is copied and keyed.
TEST_F(DuvexTest, CopyRGBImageNeedsExactlyTheSurfaceSize) {
    struct Case {
        int w, h;
        bool ok;
    };
    for (const Case& c : {Case{3, 2, false}, Case{4, 1, false}, Case{5, 2, false}, Case{4, 3, false},
                          Case{4, 2, true}}) {
        ISURFACE* s = Make(4, 2);
        Fill(s, Rgb(0, 255, 0));
        const LuRGBImage image(c.w, c.h, std::vector<uint8_t>(static_cast<size_t>(c.w * c.h * 3), 255));
        EXPECT_EQ(s->CopyRGBImageToSurface(image, true, false), c.ok) << c.w << "x" << c.h;
        EXPECT_EQ(Raw(s), std::vector<uint32_t>(8, c.ok ? 0xFFFFu : Pack565(0, 63, 0))) << c.w << "x" << c.h;
        EXPECT_EQ(s->HasColorKey(), c.ok) << "keyed only after a copy";
    }
}

TEST_F(DuvexTest, DrawRectPaintsBorderAndInsideClippedToTheSurface) {
    ISURFACE* s = Make(5, 4);
    const uint32_t B = Pack565(31, 0, 0), F = Pack565(0, 63, 0), _ = 0;
    // The first colour fills the inside and the second draws the one-pixel border.
    s->DrawRect(RECT{0, 0, 5, 4}, Rgb(0, 255, 0), Rgb(255, 0, 0));
    EXPECT_EQ(Raw(s), (std::vector<uint32_t>{B, B, B, B, B,  //
                                             B, F, F, F, B,  //
                                             B, F, F, F, B,  //
                                             B, B, B, B, B}));
    ISURFACE* t = Make(4, 3);
    // The rectangle starts at -1, so its left and top border lines fall outside the surface.
    // Column 3 lies beyond the right edge at x = 2 and stays black.
    t->DrawRect(RECT{-1, -1, 3, 3}, Rgb(0, 255, 0), Rgb(255, 0, 0));
    EXPECT_EQ(Raw(t), (std::vector<uint32_t>{F, F, B, _,  //
                                             F, F, B, _,  //
                                             B, B, B, _}));
}

TEST_F(DuvexTest, FramesAndPolygonsDrawThroughTheDrawingContext) {
    ISURFACE* s = Make(5, 5);
    const uint32_t R = Pack565(31, 0, 0), _ = 0;
    At(s, 2, 2);  // a cache built before drawing must not survive it
    // The frame covers right and bottom exclusively: {1,1,4,4} outlines pixels 1 to 3 in each
    // direction.
    s->DrawFrame(RECT{1, 1, 4, 4}, Rgb(255, 0, 0));
    EXPECT_EQ(Raw(s), (std::vector<uint32_t>{_, _, _, _, _,  //
                                             _, R, R, R, _,  //
                                             _, R, _, R, _,  //
                                             _, R, R, R, _,  //
                                             _, _, _, _, _}));
    ISURFACE* p = Make(5, 5);
    const POINT square[] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    // Blue fills the square and red outlines it.
    p->Polygon(square, 4, Rgb(0, 0, 255), Rgb(255, 0, 0));
    EXPECT_EQ(At(p, 0, 0).colour, R) << "outline";
    EXPECT_EQ(At(p, 2, 2).colour, Pack565(0, 0, 31)) << "fill";
}

}  // namespace
}  // namespace enginetest
