// The engine contract, run against both plug-ins.
#include "Conformance.h"

#include "imagetools/ImageFiles.h"
#include "imagetools/Lighting.h"
#include "imagetools/Transforms.h"

#include <cstdlib>
#include <functional>

namespace enginetest {
namespace {

constexpr uint32_t kWhite = Rgb(255, 255, 255);
constexpr uint32_t kBlue = Rgb(0, 0, 255);
constexpr uint32_t kGrey = Rgb(32, 32, 32);
// The raw values (0x00RRGGBB) both engines use at 32 bits.
constexpr uint32_t kRawWhite = 0xFFFFFF, kRawBlue = 0x0000FF, kRawGrey = 0x202020;

// Paints every pixel of `s` with `colour(x, y)` (0x00BBGGRR) point by point, on the CPU: the GL engine
// may then blit from and onto it on its CPU copies, as it does with the glyphs of a line of text.
bool PaintPoints(ISURFACE* s, const std::function<uint32_t(int x, int y)>& colour) {
    std::vector<LuColorPoint> points;
    for (int y = 0; y < s->Height(); ++y) {
        for (int x = 0; x < s->Width(); ++x) {
            const uint32_t c = colour(x, y);
            points.push_back({static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c >> 16), 0, x, y});
        }
    }
    return s->SetPixels(points.data(), static_cast<unsigned>(points.size()));
}

TEST_P(ConformanceTest, AnswersTheKernelsQuestions) {
    const EngineTraits& t = Traits();
    EXPECT_EQ(engine_->NeedsWindowedBlit(), t.needsWindowedBlit);
    EXPECT_EQ(engine_->FlipToGDISurface(), t.flipToGdiSurface);
    EXPECT_EQ(engine_->RestoreDisplayMode(), t.restoreDisplayMode);
    EXPECT_EQ(engine_->FlippingSwapsBuffers(), t.flippingSwapsBuffers);
    EXPECT_FALSE(engine_->SupportsFullScreenGDIClipping());
    const LuString version = engine_->VersionString();
    EXPECT_EQ(version.rfind(t.versionStart, 0), 0u) << version;
}

TEST_P(ConformanceTest, PixelsOutsideTheSurfaceAreRefusedOrSkipped) {
    ISURFACE* s = Make(3, 2);
    Fill(s, kGrey);
    std::vector<LuPixel> out(16, LuPixel{0xDEADBEEF, -7});
    for (const RECT& r : {RECT{0, 0, 4, 2}, RECT{0, 0, 3, 3}, RECT{-1, 0, 2, 1}}) {
        EXPECT_FALSE(s->GetPixels(&r, out.data())) << r.right << "x" << r.bottom;
        EXPECT_EQ(out[0].colour, 0xDEADBEEFu) << "nothing written";
    }
    const LuColorPoint points[] = {{255, 255, 255, 0, 3, 0}, {255, 255, 255, 0, 0, 2}, {255, 255, 255, 0, 2, 1}};
    ASSERT_TRUE(s->SetPixels(points, 3));
    EXPECT_EQ(Colours(s), (std::vector<uint32_t>{kRawGrey, kRawGrey, kRawGrey, kRawGrey, kRawGrey, kRawWhite}));
}

TEST_P(ConformanceTest, SetColorKeyPaintsPixel00AndKeysItsColour) {
    ISURFACE* s = Make(3, 1);
    Fill(s, kWhite);
    ASSERT_TRUE(s->SetPixels(std::vector<LuColorPoint>{{0, 0, 255, 0, 2, 0}}.data(), 1));
    ASSERT_TRUE(s->SetColorKey(kBlue));
    EXPECT_TRUE(s->HasColorKey());
    EXPECT_EQ(s->RawColorKey(), kRawBlue);
    EXPECT_EQ(At(s, 0, 0).colour, kRawBlue);
    ISURFACE* d = Make(3, 1);
    Fill(d, kGrey);
    ASSERT_TRUE(d->BltFast(s, 0, 0, nullptr));
    EXPECT_EQ(Colours(d), (std::vector<uint32_t>{kRawGrey, kRawWhite, kRawGrey})) << "keyed pixels are not drawn";
    ASSERT_TRUE(d->BltOpaque(s, 0, 0, nullptr));
    EXPECT_EQ(Colours(d), (std::vector<uint32_t>{kRawBlue, kRawWhite, kRawBlue})) << "BltOpaque ignores the key";
}

TEST_P(ConformanceTest, SetAlphaMakesTheWholeSurfaceSeeThrough) {
    struct Case {
        int percent;
        int32_t transparency;
    };
    for (const Case& c : {Case{100, 256}, Case{50, Traits().halfAlphaTransparency}, Case{0, 0}}) {
        ISURFACE* s = Make(2, 2);
        Fill(s, kWhite);
        ASSERT_TRUE(s->SetColorKey(kBlue));
        ASSERT_TRUE(s->SetAlpha(c.percent));
        EXPECT_EQ(At(s, 1, 1).transparency, c.transparency) << c.percent;
        // Under an alpha the keyed pixel is invisible; without one the key is reported as the engine keeps it.
        const bool alphaOn = c.percent != 0 || !Traits().setAlphaZeroRemoves;
        EXPECT_EQ(s->HasAlphaMask(), alphaOn) << c.percent;
        EXPECT_EQ(At(s, 0, 0).transparency, alphaOn ? 256 : Traits().keyedTransparency) << "keyed, at " << c.percent;
    }
    ISURFACE* s = Make(1, 1);
    EXPECT_FALSE(s->SetAlpha(101));
    EXPECT_FALSE(s->SetAlpha(-1));
}

TEST_P(ConformanceTest, AlphaBlitsBlendEachChannel) {
    ISURFACE* src = Make(2, 1);
    Fill(src, Rgb(200, 100, 0));
    ASSERT_TRUE(src->SetAlpha(50));
    ISURFACE* d = Make(2, 1);
    Fill(d, Rgb(0, 100, 200));
    ASSERT_TRUE(d->BltFast(src, 0, 0, nullptr));
    const LuPixel p = At(d, 1, 0);
    // Half of each: 0x64, 0x64, 0x64 (GPU and CPU rounding differ by one at most).
    for (int shift : {0, 8, 16}) EXPECT_NEAR(static_cast<int>(p.colour >> shift & 0xFF), 100, 1) << shift;
}

TEST_P(ConformanceTest, AFaintEdgeDrawnAgainAndAgainLeavesTheBackgroundAsItWas) {
    // A line of text drawn again at every clock tick over a background that is not put back under the
    // glyphs' faint edges: an opacity of 1 must not walk the background towards the glyph's colour.
    struct Way {
        const char* name;
        bool cpuBlits;  // the GL engine: small blits on the CPU copies, or every blit by the GPU
    };
    std::vector<Way> ways = {{"as the engine draws", true}};
    if (IsGl()) ways.push_back({"every blit by the GPU", false});
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        ISURFACE* glyph = Make(4, 1);
        ASSERT_TRUE(PaintPoints(glyph, [](int, int) { return kWhite; }));
        const std::string mask = Scratch("mask-faint.bmp");
        WriteBmp8(mask, 4, 1, [](int x, int) { return std::vector<uint32_t>{0, 1, 128, 255}[static_cast<size_t>(x)]; });
        ASSERT_TRUE(glyph->LoadAlphaMask(mask));
        ISURFACE* d = Make(4, 1);
        ASSERT_TRUE(PaintPoints(d, [](int, int) { return kGrey; }));
        const uint64_t drawCalls = IsGl() ? TrivexHooksOf().drawCalls() : 0;
        if (IsGl()) TrivexHooksOf().blitSmallOnCpu(way.cpuBlits);
        for (int frame = 0; frame < 40; ++frame) ASSERT_TRUE(d->BltFast(glyph, 0, 0, nullptr));
        const std::vector<uint32_t> c = Colours(d);
        if (IsGl()) {
            TrivexHooksOf().blitSmallOnCpu(true);
            EXPECT_EQ(TrivexHooksOf().drawCalls() > drawCalls, !way.cpuBlits) << "blits drawn by the GPU";
        }
        EXPECT_EQ(c[0], kRawGrey) << "opacity 0";
        EXPECT_EQ(c[1], kRawGrey) << "opacity 1";
        EXPECT_GE(c[2] & 0xFF, 0xF0u) << "opacity 128 still blends: " << std::hex << c[2];
        EXPECT_EQ(c[3], kRawWhite) << "opacity 255";
    }
}

TEST_P(ConformanceTest, ASourceChangedBetweenTwoBlitsOfTheSameRectangleDrawsItsNewPixels) {
    // The same rectangle of a keyed sheet blitted, the sheet changed, the rectangle blitted again: the
    // second blit must draw what a sheet never blitted before, changed alike, draws.
    const std::string mask = Scratch("mask-change.bmp");
    WriteBmp8(mask, 4, 2, [](int x, int y) { return static_cast<uint32_t>(x * 60 + y * 40); });
    ISURFACE* patch = Make(2, 2);
    ASSERT_TRUE(PaintPoints(patch, [](int x, int) { return Rgb(0, 200, static_cast<uint32_t>(x) * 90); }));
    struct Case {
        const char* what;
        std::function<bool(ISURFACE*)> change;
    };
    const std::vector<Case> cases = {
        {"a pixel set", [](ISURFACE* s) { return s->SetPixels(std::vector<LuColorPoint>{{200, 0, 0, 0, 2, 1}}.data(), 1); }},
        {"a rectangle drawn", [](ISURFACE* s) {
             s->DrawRect(RECT{1, 0, 3, 2}, Rgb(0, 0, 200), Rgb(0, 0, 200));
             return true;
         }},
        {"a blit into it", [&](ISURFACE* s) { return s->BltFast(patch, 2, 0, nullptr); }},
        {"an alpha set", [](ISURFACE* s) { return s->SetAlpha(50); }},
        {"a mask loaded", [&](ISURFACE* s) { return s->LoadAlphaMask(mask); }},
    };
    const RECT part{0, 0, 4, 2};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ISURFACE* sheets[2] = {Make(4, 2), Make(4, 2)};
        for (ISURFACE* sheet : sheets) {
            // Half of it see-through, as a glyph sheet is at least.
            ASSERT_TRUE(PaintPoints(sheet, [](int x, int y) {
                return (x + y) % 2 ? Rgb(255, static_cast<uint32_t>(x) * 80, static_cast<uint32_t>(y) * 120) : kBlue;
            }));
            ASSERT_TRUE(sheet->SetColorKey(kBlue));
        }
        const auto blitted = [&](ISURFACE* sheet) {
            ISURFACE* d = Make(4, 2);
            EXPECT_TRUE(PaintPoints(d, [](int, int) { return kGrey; }));
            EXPECT_TRUE(d->BltFast(sheet, 0, 0, &part));
            return Colours(d);
        };
        const std::vector<uint32_t> before = blitted(sheets[0]);
        for (ISURFACE* sheet : sheets) ASSERT_TRUE(c.change(sheet));
        const std::vector<uint32_t> after = blitted(sheets[0]);
        EXPECT_EQ(after, blitted(sheets[1]));
        EXPECT_NE(after, before) << "the change shows";
    }
}

TEST_P(ConformanceTest, AlphaMaskOfAnotherSize) {
    ISURFACE* s = Make(2, 1);
    const std::string fits = Scratch("mask-fits.bmp");
    WriteBmp8(fits, 2, 1, [](int x, int) { return x == 0 ? 0u : 128u; });
    const std::string wide = Scratch("mask-wide.bmp");
    WriteBmp8(wide, 3, 1, [](int, int) { return 0u; });
    ASSERT_TRUE(s->LoadAlphaMask(fits));
    EXPECT_EQ(At(s, 0, 0).transparency, 256);
    EXPECT_EQ(At(s, 1, 0).transparency, 128);
    EXPECT_EQ(s->LoadAlphaMask(wide), !Traits().refusesMisfitMask) << "a mask one pixel too wide";
}

TEST_P(ConformanceTest, BltOfALargerDestinationRectangle) {
    ISURFACE* src = Make(50, 50);
    Fill(src, kWhite);
    ISURFACE* d = Make(120, 120);
    Fill(d, kGrey);
    const RECT dr{10, 10, 110, 110}, sr{0, 0, 50, 50};
    ASSERT_TRUE(d->Blt(src, &dr, &sr));
    EXPECT_EQ(At(d, 10, 10).colour, kRawWhite);
    EXPECT_EQ(At(d, 59, 59).colour, kRawWhite);
    EXPECT_EQ(At(d, 9, 10).colour, kRawGrey);
    const uint32_t beyond = Traits().bltStretches ? kRawWhite : kRawGrey;
    EXPECT_EQ(At(d, 60, 60).colour, beyond);
    EXPECT_EQ(At(d, 109, 109).colour, beyond);
    EXPECT_EQ(At(d, 110, 110).colour, kRawGrey);
}

// Every pixel of its area black.
class Dark : public LuLightingEffect {
public:
    explicit Dark(const LuRect& area) { SetArea(area); }
    bool Map(int, int, uint32_t& colour) const override {
        colour = 0;
        return true;
    }
};

TEST_P(ConformanceTest, SlotsOnlyTheSoftwareEngineOffers) {
    const bool full = Traits().fullSlotSet;
    ISURFACE* keyed = Make(2, 2);
    Fill(keyed, kWhite);
    ASSERT_TRUE(keyed->SetColorKey(kBlue));
    ISURFACE* s = Make(2, 2);
    EXPECT_EQ(s->CopyColorKey(keyed), full);
    EXPECT_EQ(keyed->RemoveColorKey(), full);
    const LuRegion two(LuRect(0, 0, 1, 1), LuRect(0, 0, 0, 0));
    EXPECT_EQ(s->BltBatch(keyed, two, two), full);
    Dark dark(LuRect(0, 0, 2, 2));
    const RECT r{0, 0, 2, 2};
    EXPECT_EQ(s->BltEffect(keyed, &r, &r, &dark), full);
    const LuRGBImage image(2, 2, std::vector<uint8_t>(12, 7));
    EXPECT_EQ(s->CopyRGBImageToSurface(image, false, false), full);
    EXPECT_EQ(s->CopyRGBImageToSurface(image, static_cast<const char*>(nullptr), false), full);
}

TEST_P(ConformanceTest, DeviceContextsOneAtATime) {
    ISURFACE* s = Make(6, 6);
    Fill(s, kGrey);
    HDC first = nullptr, second = nullptr;
    ASSERT_TRUE(s->GetDC(first));
    EXPECT_FALSE(s->GetDC(second)) << "a second GetDC before ReleaseDC";
    first->FillRect(RECT{1, 1, 3, 3}, kWhite);
    EXPECT_FALSE(s->ReleaseDC(nullptr));
    ASSERT_TRUE(s->ReleaseDC(first));
    EXPECT_EQ(At(s, 2, 2).colour, kRawWhite);
    EXPECT_EQ(At(s, 3, 3).colour, kRawGrey);
    ASSERT_TRUE(s->GetDC(second)) << "free again after ReleaseDC";
    ASSERT_TRUE(s->ReleaseDC(second));
    // Polygons and frames draw through the context.
    const POINT square[] = {{0, 4}, {2, 4}, {2, 5}, {0, 5}};
    s->Polygon(square, 4, kBlue, kBlue);
    EXPECT_EQ(At(s, 1, 4).colour, kRawBlue);
    s->DrawFrame(RECT{3, 0, 6, 3}, kBlue);
    EXPECT_EQ(At(s, 3, 0).colour, kRawBlue);
    EXPECT_EQ(At(s, 5, 2).colour, kRawBlue);
    EXPECT_EQ(At(s, 4, 1).colour, kRawGrey) << "a frame leaves the inside";
}

TEST_P(ConformanceTest, DrawRectPaintsBorderAndInside) {
    ISURFACE* s = Make(4, 3);
    s->DrawRect(RECT{0, 0, 4, 3}, kWhite, kBlue);
    EXPECT_EQ(Colours(s), (std::vector<uint32_t>{kRawBlue, kRawBlue, kRawBlue, kRawBlue, kRawBlue, kRawWhite,
                                                 kRawWhite, kRawBlue, kRawBlue, kRawBlue, kRawBlue, kRawBlue}));
    s->DrawRect(RECT{-2, -2, 9, 9}, kGrey, kGrey);  // clipped to the surface
    EXPECT_EQ(At(s, 3, 2).colour, kRawGrey);
}

TEST_P(ConformanceTest, LostSurfaces) {
    ISURFACE* src = Make(2, 2);
    Fill(src, kWhite);
    ISURFACE* d = Make(2, 2);
    Fill(d, kGrey);
    src->Unload();
    EXPECT_TRUE(src->IsLost());
    EXPECT_TRUE(d->BltFast(src, 0, 0, nullptr)) << "from a lost surface: true, nothing drawn";
    EXPECT_EQ(At(d, 0, 0).colour, kRawGrey);
    HDC dc = nullptr;
    EXPECT_FALSE(src->GetDC(dc));
    EXPECT_FALSE(src->SetColorKey(kBlue));
    ASSERT_TRUE(src->Restore());
    EXPECT_FALSE(src->IsLost());
    d->Unload();
    EXPECT_TRUE(d->Blt(src, nullptr, nullptr)) << "onto a lost surface: true";
    ASSERT_TRUE(d->Create(2, 2));
    EXPECT_FALSE(d->IsLost());
}

TEST_P(ConformanceTest, BltTransformMapsItsAreaAndCopiesTheRest) {
    // Source row: the key, then red 10, 20, .. 50.
    ISURFACE* src = Make(6, 1);
    std::vector<LuColorPoint> points;
    for (int x = 0; x < 6; ++x) points.push_back({static_cast<uint8_t>(x * 10), 0, 0, 0, x, 0});
    ASSERT_TRUE(src->SetPixels(points.data(), 6));
    ASSERT_TRUE(src->SetColorKey(kBlue));
    auto red = [](uint32_t v) { return v << 16; };
    const uint32_t green = 0x00FF00;
    const RECT d{10, 0, 16, 1}, s{0, 0, 6, 1};
    Mirror mirror(LuRect(12, 0, 15, 1));
    ISURFACE* dst = Make(16, 1);
    Fill(dst, Rgb(0, 255, 0));
    ASSERT_TRUE(dst->BltTransform(src, &d, &s, &mirror));
    const std::vector<uint32_t> row = Colours(dst);
    EXPECT_EQ(std::vector<uint32_t>(row.begin() + 10, row.end()),
              (std::vector<uint32_t>{green, red(10), red(40), red(30), red(20), red(50)}))
        << "key skipped outside the area, mirrored inside";

    const RECT wider{0, 0, 7, 1};
    EXPECT_FALSE(dst->BltTransform(src, &wider, &s, &mirror)) << "rectangles of different sizes";
    Mirror far(LuRect(100, 0, 110, 1));
    ISURFACE* viaTransform = Make(16, 1);
    ISURFACE* viaBlt = Make(16, 1);
    ASSERT_TRUE(viaTransform->BltTransform(src, &d, &s, &far));
    ASSERT_TRUE(viaBlt->Blt(src, &d, &s));
    EXPECT_EQ(Colours(viaTransform), Colours(viaBlt)) << "away from its area a transform is a Blt";
}

TEST_P(ConformanceTest, MissingAndUnreadablePictures) {
    ISURFACE* s = Make(400, 32);
    const std::string missing = Scratch("nowhere.bmp");
    EXPECT_EQ(s->CopyDIBToSurface(missing.c_str(), false, false), Traits().missingPicturePlaceholder);
    const std::string picture = Scratch("pic.png");
    WritePng(picture, 3, 2, [](int x, int) { return x == 0 ? kBlue : kWhite; });
    ISURFACE* p = Make(3, 2);
    ASSERT_TRUE(p->CopyDIBToSurface(picture.c_str(), true, false));
    EXPECT_TRUE(p->HasColorKey());
    EXPECT_EQ(At(p, 0, 1).transparency, Traits().keyedTransparency);
    EXPECT_EQ(At(p, 0, 1).colour, kRawBlue);
    EXPECT_EQ(At(p, 2, 1).colour, kRawWhite);
}

TEST_P(ConformanceTest, OutputToFileFormatFollowsTheExtension) {
    ISURFACE* s = Make(3, 2);
    Fill(s, kBlue);
    struct Case {
        const char* name;
        bool png;
    };
    for (const Case& c : {Case{"shot.png", true}, Case{"upper.PNG", true}, Case{"shot.xyz", false}, Case{"shot.bmp", false}}) {
        const std::string path = Scratch(c.name);
        ASSERT_TRUE(s->OutputToFile(path.c_str())) << c.name;
        const std::vector<uint8_t> bytes = ReadWholeFile(path);
        ASSERT_GE(bytes.size(), 8u) << c.name;
        const bool png = bytes[0] == 0x89 && bytes[1] == 'P' && bytes[2] == 'N' && bytes[3] == 'G';
        const bool bmp = bytes[0] == 'B' && bytes[1] == 'M';
        const bool expectPng = c.png && Traits().writesPng;
        EXPECT_EQ(png, expectPng) << c.name;
        EXPECT_EQ(bmp, !expectPng) << c.name;
        // Whatever the format, the picture loads back with its colours.
        const std::string back = std::string(Scratch("loaded")) + (png ? ".png" : ".bmp");
        WriteWholeFile(back, bytes);
        ISURFACE* l = Make(3, 2);
        ASSERT_TRUE(l->CopyDIBToSurface(back.c_str(), false, false)) << c.name;
        EXPECT_EQ(At(l, 2, 1).colour, kRawBlue) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, ConformanceTest, ::testing::Values(&DuvexTraits(), &TrivexTraits()), EngineName);

}  // namespace
}  // namespace enginetest
