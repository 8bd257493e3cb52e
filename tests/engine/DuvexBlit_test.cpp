// Blits: keyed copies and stretching, batches, the alpha blend arithmetic (plain and prepared by
// OptimizeAlphaBlitting), and blits through transforms and lighting effects.
#include "EngineFixture.h"
#include "imagetools/ImageFiles.h"
#include "imagetools/Lighting.h"
#include "imagetools/Transforms.h"

namespace enginetest {
namespace {

// A one-row alpha mask file with the given opacities.
std::string MaskFile(const std::string& path, const std::vector<int>& opacity, int rows = 1) {
    const int w = static_cast<int>(opacity.size());
    WriteBmp8(path, w, rows, [&](int x, int) { return static_cast<uint32_t>(opacity[static_cast<size_t>(x)]); });
    return path;
}

TEST_F(DuvexTest, KeyedBltAndStretching) {
    const uint32_t K = Pack565(0, 0, 31), W = 0xFFFF, D = Pack565(4, 8, 4);
    ISURFACE* tile = Make(2, 1);
    Fill(tile, Rgb(255, 255, 255));
    ASSERT_TRUE(tile->SetColorKey(Rgb(0, 0, 255)));  // pixel (0,0) is the key now

    ISURFACE* same = Make(3, 1);
    Fill(same, Rgb(32, 32, 32));
    ASSERT_TRUE(same->BltFast(tile, 1, 0, nullptr));
    EXPECT_EQ(Raw(same), (std::vector<uint32_t>{D, D, W}));
    ASSERT_TRUE(same->BltOpaque(tile, 0, 0, nullptr));
    EXPECT_EQ(Raw(same), (std::vector<uint32_t>{K, W, W})) << "BltOpaque ignores the key";

    ISURFACE* big = Make(4, 2);
    Fill(big, Rgb(32, 32, 32));
    const RECT d{0, 0, 4, 2}, s{0, 0, 2, 1};
    ASSERT_TRUE(big->Blt(tile, &d, &s));
    EXPECT_EQ(Raw(big), (std::vector<uint32_t>{D, D, W, W, D, D, W, W})) << "each pixel doubled, key skipped";
}

TEST_F(DuvexTest, BlitsAreClippedToBothSurfaces) {
    ISURFACE* src = Make(3, 3);
    Fill(src, Rgb(255, 255, 255));
    ISURFACE* dst = Make(3, 3);
    ASSERT_TRUE(dst->BltFast(src, -2, 1, nullptr));
    const uint32_t W = 0xFFFF, _ = 0;
    EXPECT_EQ(Raw(dst), (std::vector<uint32_t>{_, _, _, W, _, _, W, _, _}));
    const RECT outside{2, 2, 6, 6};
    ASSERT_TRUE(dst->BltFast(src, 0, 0, &outside)) << "only the part inside the source is copied";
    EXPECT_EQ(At(dst, 0, 0).colour, W);
    EXPECT_EQ(At(dst, 1, 0).colour, _);
    const RECT empty{1, 1, 1, 2};
    EXPECT_FALSE(dst->BltFast(src, 0, 0, &empty));
    EXPECT_FALSE(dst->Blt(src, &empty, nullptr));
}

TEST_F(DuvexTest, BltBatchNeedsRegionsOfEqualLength) {
    ISURFACE* src = Make(2, 2);
    Fill(src, Rgb(255, 255, 255));
    ISURFACE* dst = Make(4, 1);
    LuRegion two;
    two.Add(RECT{0, 0, 1, 1});
    two.Add(RECT{2, 0, 3, 1});
    LuRegion one(RECT{0, 0, 1, 1});
    EXPECT_FALSE(dst->BltBatch(src, two, one));
    EXPECT_EQ(Raw(dst), std::vector<uint32_t>(4, 0)) << "nothing drawn";
    LuRegion sources;
    sources.Add(RECT{0, 0, 1, 1});
    sources.Add(RECT{1, 1, 2, 2});
    ASSERT_TRUE(dst->BltBatch(src, two, sources));
    EXPECT_EQ(Raw(dst), (std::vector<uint32_t>{0xFFFF, 0, 0xFFFF, 0}));
}

// A white source row over an opaque destination, through a mask of opacities: key, 255, 0, 128, 64.
// Expected values by hand from (t x destination + (256 - t) x source) >> 8 per channel, t = 256 - mask.
class DuvexAlphaTest : public DuvexTest, public ::testing::WithParamInterface<int> {};

TEST_P(DuvexAlphaTest, BlendsEachChannelByTheMask) {
    const int depth = GetParam();
    UseDepth(depth);
    const std::string mask = MaskFile(Scratch("row.bmp"), {255, 255, 0, 128, 64});
    ISURFACE* src = Make(5, 1);
    Fill(src, Rgb(255, 255, 255));
    ASSERT_TRUE(src->SetColorKey(Rgb(0, 0, 255)));
    ASSERT_TRUE(src->LoadAlphaMask(mask));
    ASSERT_TRUE(src->HasAlphaMask());
    EXPECT_EQ(At(src, 3, 0).transparency, 128);

    ISURFACE* dst = Make(5, 1);
    std::vector<uint32_t> expected;
    if (depth == 16) {
        Fill(dst, Rgb(10 << 3, 20 << 2, 4 << 3));  // fields 10, 20, 4
        const uint32_t D = Pack565(10, 20, 4);
        expected = {D, 0xFFFF, D, Pack565(20, 41, 17), Pack565(15, 30, 10)};
    } else {
        Fill(dst, Rgb(10, 20, 30));
        const uint32_t D = 0x0A141E;
        expected = {D, 0xFFFFFF, D, 0x84898E, 0x474E56};
    }
    ASSERT_TRUE(dst->BltFast(src, 0, 0, nullptr));
    EXPECT_EQ(Raw(dst), expected);

    ISURFACE* plain = Make(5, 1);
    const RECT all{0, 0, 5, 1};
    ASSERT_TRUE(plain->Blt(src, &all, &all));
    EXPECT_EQ(Raw(plain)[2], depth == 16 ? 0xFFFFu : 0xFFFFFFu) << "Blt leaves the mask out";
}

INSTANTIATE_TEST_SUITE_P(Depths, DuvexAlphaTest, ::testing::Values(16, 24, 32));

TEST_F(DuvexTest, OptimizedAlphaBlitDrawsTheSameAsThePlainOne) {
    // A sheet of two 4 x 4 frames with opaque, clear and soft pixels, and colours that vary.
    const int w = 8, h = 4;
    std::vector<uint8_t> rgb;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            rgb.push_back(static_cast<uint8_t>(30 * x));
            rgb.push_back(static_cast<uint8_t>(60 * y));
            rgb.push_back(static_cast<uint8_t>(200 - 20 * x));
        }
    }
    const LuRGBImage sheet(w, h, rgb);
    const std::string mask = Scratch("sheet.bmp");
    const int opacity[4] = {0, 90, 255, 200};
    WriteBmp8(mask, w, h, [&](int x, int y) { return static_cast<uint32_t>(opacity[(x + y) % 4]); });

    ISURFACE* plain = Make(w, h);
    ASSERT_TRUE(plain->CopyRGBImageToSurface(sheet, mask.c_str(), false));
    ISURFACE* prepared = Make(w, h);
    ASSERT_TRUE(prepared->CopyRGBImageToSurface(sheet, mask.c_str(), false));
    prepared->OptimizeAlphaBlitting(2, 1, Rgb(255, 0, 255));
    EXPECT_TRUE(prepared->HasColorKey());

    auto drawFrame = [&](ISURFACE* src, int frame) {
        ISURFACE* dst = Make(10, 6);
        Fill(dst, Rgb(40, 120, 160));
        const RECT s{4 * frame, 0, 4 * frame + 4, 4};
        EXPECT_TRUE(dst->BltFast(src, 3, 1, &s));
        return Raw(dst);
    };
    for (int frame : {0, 1}) EXPECT_EQ(drawFrame(prepared, frame), drawFrame(plain, frame)) << "frame " << frame;

    // A refill (as after a lost display) keeps the preparation working.
    ASSERT_TRUE(prepared->CopyRGBImageToSurface(sheet, mask.c_str(), false));
    EXPECT_EQ(drawFrame(prepared, 1), drawFrame(plain, 1));
}

// SetAlpha keeps one level instead of a mask: the blit reads the picture's own pixels until something
// builds its cache. Drawn from the pixels, from the cache, or as a picture with a mask file of that
// same opacity everywhere, the result is the same, with keyed pixels left out, in both depths.
TEST_F(DuvexTest, OneAlphaLevelBlendsAsAMaskOfThatLevel) {
    const int w = 8, h = 4;
    const uint32_t key = Rgb(255, 0, 255);
    std::vector<uint8_t> rgb;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool keyed = (x + 2 * y) % 5 == 0;  // (0, 0) among them
            rgb.push_back(static_cast<uint8_t>(keyed ? 255 : 30 * x));
            rgb.push_back(static_cast<uint8_t>(keyed ? 0 : 60 * y + 10));
            rgb.push_back(static_cast<uint8_t>(keyed ? 255 : 200 - 20 * x));
        }
    }
    const LuRGBImage picture(w, h, rgb);
    // SetAlpha(40) lets 102 of 256 through: an opacity of 154 in a mask.
    const std::string mask = Scratch("level.bmp");
    WriteBmp8(mask, w, h, [](int, int) { return 154u; });

    for (int depth : {16, 32}) {
        SCOPED_TRACE(depth);
        UseDepth(depth);
        auto draw = [&](ISURFACE* src) {
            ISURFACE* dst = Make(10, 6);
            Fill(dst, Rgb(40, 120, 160));
            const RECT s{2, 1, 8, 4};
            EXPECT_TRUE(dst->BltFast(src, 3, 1, &s));
            return Raw(dst);
        };
        ISURFACE* level = Make(w, h);
        ASSERT_TRUE(level->CopyRGBImageToSurface(picture, true, false));
        ASSERT_TRUE(level->SetAlpha(40));
        ISURFACE* masked = Make(w, h);
        ASSERT_TRUE(masked->CopyRGBImageToSurface(picture, mask.c_str(), false));
        ASSERT_TRUE(masked->SetColorKey(key));
        const std::vector<uint32_t> expected = draw(masked);

        EXPECT_EQ(draw(level), expected) << "from the pixels";
        EXPECT_EQ(At(level, 1, 0).transparency, 102);
        EXPECT_EQ(At(level, 0, 0).transparency, 256) << "keyed";
        EXPECT_EQ(draw(level), expected) << "from the cache";
        // Its picture replaced, as after a lost display, the level stays.
        ASSERT_TRUE(level->CopyRGBImageToSurface(picture, true, false));
        EXPECT_EQ(draw(level), expected) << "after a refill";
        EXPECT_TRUE(level->HasAlphaMask());
    }
}

// The same mirror from a table, with one pixel that has no source.
class TableMirror : public LuBufferedTransform {
public:
    explicit TableMirror(const LuRect& area) : LuBufferedTransform(area) {
        MakeTable();
        for (int x = 0; x < area.Width(); ++x) {
            for (int y = 0; y < area.Height(); ++y) Table().At(x, y) = CPoint(area.Width() - 1 - x, y);
        }
        Table().At(0, 0) = CPoint(kNoSource, kNoSource);
    }
};

TEST_F(DuvexTest, BltTransformMapsTheActiveAreaAndCopiesTheRest) {
    // Source row: key, then fields 1..5 of red.
    ISURFACE* src = Make(6, 1);
    std::vector<LuColorPoint> points;
    for (int x = 0; x < 6; ++x) points.push_back({static_cast<uint8_t>(x << 3), 0, 0, 0, x, 0});
    ASSERT_TRUE(src->SetPixels(points.data(), 6));
    ASSERT_TRUE(src->SetColorKey(Rgb(0, 0, 255)));
    const uint32_t D = Pack565(0, 63, 0);
    auto red = [](uint32_t f) { return Pack565(f, 0, 0); };
    // Destination positions 10..15 take source 0..5; the transform's area covers 12..14.
    const RECT d{10, 0, 16, 1}, s{0, 0, 6, 1};

    Mirror mirror(LuRect(12, 0, 15, 1));
    ISURFACE* dst = Make(16, 1);
    Fill(dst, Rgb(0, 255, 0));
    ASSERT_TRUE(dst->BltTransform(src, &d, &s, &mirror));
    std::vector<uint32_t> row = Raw(dst);
    EXPECT_EQ(std::vector<uint32_t>(row.begin() + 10, row.end()),
              (std::vector<uint32_t>{D, red(1), red(4), red(3), red(2), red(5)}))
        << "key skipped outside the area, mirrored inside";

    TableMirror table(LuRect(12, 0, 15, 1));
    ISURFACE* dst2 = Make(16, 1);
    Fill(dst2, Rgb(0, 255, 0));
    ASSERT_TRUE(dst2->BltTransform(src, &d, &s, &table));
    row = Raw(dst2);
    EXPECT_EQ(std::vector<uint32_t>(row.begin() + 10, row.end()),
              (std::vector<uint32_t>{D, red(1), D, red(3), red(2), red(5)}))
        << "the table entry without a source leaves the pixel";
}

TEST_F(DuvexTest, BltTransformFailsOnUnequalRectsAndIsABltAwayFromItsArea) {
    ISURFACE* src = Make(4, 4);
    Fill(src, Rgb(255, 255, 255));
    ASSERT_TRUE(src->SetColorKey(Rgb(255, 0, 0)));
    Mirror far(LuRect(100, 100, 110, 110));
    ISURFACE* dst = Make(8, 8);
    const RECT wider{0, 0, 5, 4}, s{0, 0, 4, 4};
    EXPECT_FALSE(dst->BltTransform(src, &wider, &s, &far));
    EXPECT_EQ(Raw(dst), std::vector<uint32_t>(64, 0));

    ISURFACE* viaBlt = Make(8, 8);
    const RECT moved{2, 3, 6, 7};
    ASSERT_TRUE(dst->BltTransform(src, &moved, &s, &far));
    ASSERT_TRUE(viaBlt->Blt(src, &moved, &s));
    EXPECT_EQ(Raw(dst), Raw(viaBlt));
}

// Light from a table: the same packed light value everywhere in the area.
class FlatLight : public LuBufferedLightingEffect {
public:
    FlatLight(const LuRect& area, int light) {
        SetArea(area);
        buffer_ = AUTO_PTR<PIXEL_OP_BUFFER<int>>(new PIXEL_OP_BUFFER<int>(area.Width(), area.Height(), light));
    }
};

// An effect computed per pixel: every pixel becomes grey 0x40.
class Greying : public LuLightingEffect {
public:
    explicit Greying(const LuRect& area) { SetArea(area); }
    bool Map(int, int, uint32_t& colour) const override {
        colour = Rgb(0x40, 0x40, 0x40);
        return false;  // written all the same
    }
};

TEST_F(DuvexTest, BltEffectLightsThePixelsOfItsArea) {
    UseDepth(32);
    ISURFACE* src = Make(4, 1);
    Fill(src, Rgb(100, 50, 50));
    ASSERT_TRUE(src->SetColorKey(Rgb(0, 0, 9)));
    const RECT d{0, 0, 4, 1}, s{0, 0, 4, 1};
    // s = (100 + 50 + 50) >> 1 = 100; each channel gains light x c / s: red 40 x 100 / 100, blue 20 x 50 / 100.
    const uint32_t light = Rgb(40, 0, 20), D = 0xFF0000, Plain = 0x643232;
    struct Case {
        bool dimmer;
        uint32_t lit;
    };
    for (const Case& c : {Case{false, 0x8C323C}, Case{true, 0x783237}}) {
        FlatLight lamp(LuRect(1, 0, 3, 1), static_cast<int>(light));
        lamp.SetDimmer(c.dimmer, 50);
        ISURFACE* dst = Make(4, 1);
        Fill(dst, Rgb(255, 0, 0));
        ASSERT_TRUE(dst->BltEffect(src, &d, &s, &lamp));
        EXPECT_EQ(Raw(dst), (std::vector<uint32_t>{D, c.lit, c.lit, Plain})) << "dimmer " << c.dimmer;
    }
    Greying grey(LuRect(0, 0, 2, 1));
    ISURFACE* dst = Make(4, 1);
    ASSERT_TRUE(dst->BltEffect(src, &d, &s, &grey));
    EXPECT_EQ(Raw(dst), (std::vector<uint32_t>{0, 0x404040, Plain, Plain})) << "keyed pixel skipped";
    const RECT narrow{0, 0, 3, 1};
    EXPECT_FALSE(dst->BltEffect(src, &narrow, &s, &grey));
}

}  // namespace
}  // namespace enginetest
