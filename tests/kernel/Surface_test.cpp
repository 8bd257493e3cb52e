// Surfaces: sharing and hide counts, rebuilding pixels from the recorded source, clones, alpha, bounds,
// and the module operations the application runs on display changes and engine swaps.
#include "KernelSession.h"
#include "imagetools/ImageFiles.h"
#include "kernel/KernelDetail.h"
#include "kernel/Mivor.h"
#include "kernel/Surface.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace kerneltest {
namespace {

// Colours the 16-bit screen holds exactly.
uint32_t Pattern(int x, int y) { return Rgb(static_cast<uint32_t>(x * 8) & 0xF8, static_cast<uint32_t>(y * 4) & 0xFC, 64); }
// Pattern's red steps by 8 and wraps every 32 columns, its green steps by 4 and wraps every 64
// rows, and its blue is fixed at 64; for example, 3,2 gives 24, 8, 64.
constexpr uint32_t kMagenta = Rgb(248, 0, 248);
constexpr uint32_t kBlue = Rgb(0, 0, 248);
constexpr uint32_t kGrey = Rgb(96, 96, 96);

// Records the argument of each OnRestore call in order, so tests can see which handle was rebuilt
// and whether the rebuild followed a mode switch.
class CountingSurface : public LuSurface {
public:
    void OnRestore(bool afterModeSwitch) override { restores.push_back(afterModeSwitch); }
    std::vector<bool> restores;
};

using SurfaceTest = KernelSession;

TEST_F(SurfaceTest, SharedPixelsSurviveUntilEveryHandleHidesAndComeBackFromTheFile) {
    const std::string file = WriteBmp24("shared.bmp", 16, 8, Pattern);
    CountingSurface a, b;
    ASSERT_TRUE(a.Create(16, 8));
    ASSERT_TRUE(a.CopyDIBToSurface(file.c_str(), false, false));
    // Assigning through the base makes b share a's pixel record; CountingSurface's own implicit
    // assignment would also copy a's restores list.
    static_cast<LuSurface&>(b) = a;

    a.Hide();
    EXPECT_FALSE(b.IsLost());
    EXPECT_TRUE(AreaIs(b, CRect(0, 0, 16, 8), Pattern));

    b.Hide();
    EXPECT_TRUE(a.IsLost()) << "every sharer hidden: the pixels are given up";

    b.Show();
    EXPECT_FALSE(a.IsLost());
    EXPECT_TRUE(AreaIs(a, CRect(0, 0, 16, 8), Pattern));
    // Only the handle whose Show did the rebuild gets OnRestore, with false because no mode switch
    // happened.
    EXPECT_EQ(b.restores, std::vector<bool>{false});
    EXPECT_TRUE(a.restores.empty());
    EXPECT_TRUE(Traced("Recreated: " + file + "\n"));

    a.Show();
    EXPECT_TRUE(a.restores.empty()) << "the pixels were there already";
    EXPECT_EQ(b.restores.size(), 1u);
}

TEST_F(SurfaceTest, AssigningAHiddenHandleMovesItsHideShare) {
    const std::string first = WriteBmp24("first.bmp", 16, 8, Pattern);
    const std::string second = WriteBmp24("second.bmp", 16, 8, [](int, int) { return kGrey; });

    // Leaving a record: its hide count drops with the handle that leaves.
    CountingSurface a, c;
    ASSERT_TRUE(a.Create(16, 8));
    ASSERT_TRUE(a.CopyDIBToSurface(first.c_str(), false, false));
    static_cast<LuSurface&>(c) = a;
    LuSurface b;
    ASSERT_TRUE(b.Create(16, 8));
    ASSERT_TRUE(b.CopyDIBToSurface(second.c_str(), false, false));
    // Hiding both sharers of the first record gives up its pixels.
    a.Hide();
    c.Hide();
    ASSERT_TRUE(c.IsLost());
    // a moves from the hidden first record to b's shown one; this takes one hide off the old
    // record and carries no hidden mark over.
    static_cast<LuSurface&>(a) = b;
    EXPECT_FALSE(a.IsHidden()) << "the hidden mark comes from the other handle";
    c.Show();
    EXPECT_FALSE(c.IsLost()) << "c was the last sharer of its record: showing it rebuilds";
    EXPECT_EQ(c.restores, std::vector<bool>{false});
    EXPECT_TRUE(AreaIs(c, CRect(0, 0, 16, 8), Pattern));

    // Joining a record hidden: its hide count rises with the newcomer.
    CountingSurface d, e;
    ASSERT_TRUE(d.Create(16, 8));
    ASSERT_TRUE(d.CopyDIBToSurface(second.c_str(), false, false));
    d.Hide();
    ASSERT_TRUE(e.Create(4, 4));
    e.Hide();
    // e is hidden when it joins d's hidden record, so the record then counts two hides, and e now
    // refers to d's 16 by 8 pixels.
    static_cast<LuSurface&>(e) = d;
    EXPECT_TRUE(e.IsHidden());
    d.Show();
    EXPECT_FALSE(d.IsLost()) << "both sharers were hidden, so showing one rebuilds";
    EXPECT_EQ(d.restores, std::vector<bool>{false});
    // The rebuilt pixels are shared, so e sees them although only d was shown.
    EXPECT_TRUE(AreaIs(e, CRect(0, 0, 16, 8), [](int, int) { return kGrey; }));
}

TEST_F(SurfaceTest, CloneOfAKeyedSurfaceKeysFromItsOwnPixel00) {
    // Magenta at 0,0 (the key) and at 3,3.
    auto picture = [](int x, int y) { return (x == y && (x == 0 || x == 3)) ? kMagenta : Pattern(x, y); };
    const std::string file = WriteBmp24("keyed.bmp", 8, 8, picture);
    LuSurface source;
    ASSERT_TRUE(source.Create(8, 8));
    ASSERT_TRUE(source.CopyDIBToSurface(file.c_str(), true, false));
    ASSERT_EQ(source.RawColorKey(), Raw565(kMagenta));
    // Pixel 0,0 is turned blue after loading, while the source's key stays the magenta it was
    // loaded with.
    ASSERT_TRUE(source.SetPixel(0, 0, kBlue));

    LuSurface copy = source.Clone();
    EXPECT_TRUE(copy.Defined());
    EXPECT_TRUE(copy.HasColorKey());
    EXPECT_EQ(copy.RawColorKey(), Raw565(kBlue)) << "re-derived from the copy's pixel 0,0, not copied";
    EXPECT_EQ(source.RawColorKey(), Raw565(kMagenta));
    auto copied = [&](int x, int y) { return x == 0 && y == 0 ? kBlue : picture(x, y); };
    EXPECT_TRUE(AreaIs(copy, CRect(0, 0, 8, 8), copied));

    // Drawn, the copy hides blue and shows magenta.
    MIVOR::BackBuffer().Fill(kGrey, kGrey);
    // When the copy is blitted over grey, the blue key pixel at 100,100 is skipped, and magenta at
    // 103,103, no longer the key, is drawn.
    ASSERT_TRUE(MIVOR::BackBuffer().BltFast(copy, 100, 100, nullptr));
    EXPECT_EQ(Back(100, 100), Raw565(kGrey));
    EXPECT_EQ(Back(103, 103), Raw565(kMagenta));

    // The copy has pixels of its own.
    ASSERT_TRUE(copy.SetPixel(5, 5, kGrey));
    EXPECT_EQ(At(source, 5, 5), Raw565(Pattern(5, 5)));

    // Cloning a surface that was never created gives an undefined surface.
    EXPECT_FALSE(LuSurface().Clone().Defined());
}

TEST_F(SurfaceTest, CloneLoadsTheAlphaMaskAgain) {
    const std::string file = WriteBmp24("masked.bmp", 8, 8, Pattern);
    // The mask is 0 for columns 0 to 3 and 255 from column 4; these values read back inverted, as
    // transparency 256 and 0.
    const std::string mask = WriteAlphaMask("masked_a.bmp", 8, 8, [](int x, int) { return x < 4 ? 0 : 255; });
    LuSurface source;
    ASSERT_TRUE(source.Create(8, 8));
    ASSERT_TRUE(source.CopyDIBToSurface(file.c_str(), mask.c_str(), false));
    LuSurface copy = source.Clone();
    ASSERT_TRUE(copy.HasAlphaMask());
    LuPixel p{};
    ASSERT_TRUE(copy.GetPixel(1, 1, p));
    EXPECT_EQ(p.transparency, 256);
    ASSERT_TRUE(copy.GetPixel(6, 1, p));
    EXPECT_EQ(p.transparency, 0);
}

TEST_F(SurfaceTest, EverySourceIsRebuiltAfterHidingAndShowing) {
    const std::string bmp = WriteBmp24("source.bmp", 16, 8, Pattern);
    const std::string png = WritePng("source.png", 16, 8, Pattern);
    // The mask value x * 16 rises from 0 to 240 across the 16 columns, so each column has its own
    // transparency to compare after the rebuild.
    const std::string mask = WriteAlphaMask("source_a.bmp", 16, 8, [](int x, int) { return x * 16; });
    // Held by count, unlike the stack image in the last case.
    SMART_POINTER<LuRGBImage> pngImage(new LuRGBImagePointer(png));

    struct Case {
        const char* name;
        std::function<bool(LuSurface&)> fill;
        bool keyed;
        bool masked;
    };
    const Case cases[] = {
        {"file, keyed", [&](LuSurface& s) { return s.CopyDIBToSurface(bmp.c_str(), true, false); }, true, false},
        {"file and mask", [&](LuSurface& s) { return s.CopyDIBToSurface(bmp.c_str(), mask.c_str(), false); }, false, true},
        {"shared image, keyed", [&](LuSurface& s) { return s.CopyRGBImageToSurface(*pngImage, true, false); }, true, false},
        {"shared image and mask", [&](LuSurface& s) { return s.CopyRGBImageToSurface(*pngImage, mask.c_str(), false); }, false, true},
        // An image nobody holds by count: the surface keeps a copy, the caller's object goes away.
        {"image on the stack",
         [&](LuSurface& s) {
             std::vector<uint8_t> rgb;
             for (int y = 0; y < 8; ++y) {
                 for (int x = 0; x < 16; ++x) {
                     const uint32_t c = Pattern(x, y);
                     // Each pixel contributes the three low bytes of its colour, lowest first.
                     rgb.insert(rgb.end(), {uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16)});
                 }
             }
             LuRGBImage local(16, 8, std::move(rgb));
             return s.CopyRGBImageToSurface(local, false, false);
         },
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LuSurface s;
        ASSERT_TRUE(s.Create(16, 8));
        ASSERT_TRUE(c.fill(s));
        std::vector<LuPixel> before(16 * 8), after(16 * 8);
        ASSERT_TRUE(s.GetPixels(CRect(0, 0, 16, 8), before.data()));
        // Hiding the only handle gives up the pixels, and Show must rebuild them from the recorded
        // source, colour and transparency alike.
        s.Hide();
        ASSERT_TRUE(s.IsLost());
        s.Show();
        ASSERT_FALSE(s.IsLost());
        ASSERT_TRUE(s.GetPixels(CRect(0, 0, 16, 8), after.data()));
        for (size_t i = 0; i < before.size(); ++i) {
            ASSERT_EQ(after[i].colour, before[i].colour) << "pixel " << i;
            ASSERT_EQ(after[i].transparency, before[i].transparency) << "pixel " << i;
        }
        EXPECT_EQ(s.HasColorKey(), c.keyed);
        EXPECT_EQ(s.HasAlphaMask(), c.masked);
        EXPECT_TRUE(AreaIs(s, CRect(0, 0, 16, 8), Pattern));
    }
}

TEST_F(SurfaceTest, OnlyANonZeroAlphaIsAppliedAgainOnRebuild) {
    const std::string file = WriteBmp24("alpha.bmp", 8, 8, Pattern);
    struct Case {
        std::vector<int> values;       // given to SetAlpha in order
        std::vector<bool> accepted;
        bool seeThroughAfterRebuild;
    };
    // The values tried show 0, 30 and 50 accepted and -1 and 101 refused. A refused value leaves
    // the earlier one, so 30 then 101 still rebuilds see-through, while an accepted 0 as the last
    // value leaves the rebuilt pixels opaque.
    const Case cases[] = {
        {{50}, {true}, true},
        {{50, 0}, {true, true}, false},
        {{30, 101}, {true, false}, true},
        {{-1}, {false}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.values));
        LuSurface s;
        ASSERT_TRUE(s.Create(8, 8));
        ASSERT_TRUE(s.CopyDIBToSurface(file.c_str(), false, false));
        for (size_t i = 0; i < c.values.size(); ++i) EXPECT_EQ(s.SetAlpha(c.values[i]), c.accepted[i]);
        s.Hide();
        s.Show();
        LuPixel p{};
        ASSERT_TRUE(s.GetPixel(4, 4, p));
        // A transparency of 0 means opaque, as the alpha-mask test reads 0 for mask value 255.
        EXPECT_EQ(p.transparency != 0, c.seeThroughAfterRebuild);
    }
}

TEST_F(SurfaceTest, GetPixelOutsideTheSurfaceFails) {
    LuSurface s;
    ASSERT_TRUE(s.Create(10, 6));
    s.Fill(kGrey, kGrey);
    struct Case {
        int x, y;
        bool inside;
    };
    // The surface is 10 by 6 with half-open bounds: 9,5 is the last pixel inside, and an x of 10
    // or a y of 6 is already out.
    for (const Case& c : {Case{10, 0, false}, Case{0, 6, false}, Case{-1, 0, false}, Case{0, -1, false},
                          Case{9, 5, true}, Case{0, 0, true}}) {
        // The pixel is preloaded with a colour the grey fill would not give, so reading it back
        // unchanged shows that a failed read writes nothing.
        LuPixel p{0xABCD, 77};
        EXPECT_EQ(s.GetPixel(c.x, c.y, p), c.inside) << c.x << "," << c.y;
        if (c.inside) {
            EXPECT_EQ(p.colour, Raw565(kGrey));
        } else {
            EXPECT_EQ(p.colour, 0xABCDu) << "nothing written";
        }
    }
}

TEST_F(SurfaceTest, AnUndefinedSurfaceOnlyWarns) {
    LuSurface s;
    // Hide and Show on a surface that was never created only trace warnings, and the hide is not
    // counted.
    s.Hide();
    s.Show();
    EXPECT_TRUE(Traced("WARNING: Hiding an undefined surface\n"));
    EXPECT_TRUE(Traced("WARNING: Showing an undefined surface\n"));
    EXPECT_FALSE(s.IsHidden());
    LuPixel p{};
    EXPECT_FALSE(s.GetPixel(0, 0, p));
    EXPECT_FALSE(MIVOR::BackBuffer().BltFast(s, 0, 0, nullptr));
    EXPECT_FALSE(s.SetAlpha(50)) << "no pixels to make see-through";
}

TEST_F(SurfaceTest, RestoreAfterReactivationRefillsShownSurfacesOnly) {
    const std::string file = WriteBmp24("restore.bmp", 16, 8, Pattern);
    CountingSurface shown, hidden;
    for (CountingSurface* s : {&shown, &hidden}) {
        ASSERT_TRUE(s->Create(16, 8));
        ASSERT_TRUE(s->CopyDIBToSurface(file.c_str(), false, false));
    }
    hidden.Hide();
    LuSurface::UnloadAll();
    // After UnloadAll, the shown surface has lost its pixels too.
    ASSERT_TRUE(shown.IsLost());

    // Returns true because at least one surface was refilled; the hidden one stays lost and gets
    // no OnRestore.
    EXPECT_TRUE(LuSurface::RestoreLostSurfaces());
    EXPECT_FALSE(shown.IsLost());
    EXPECT_TRUE(AreaIs(shown, CRect(0, 0, 16, 8), Pattern));
    EXPECT_EQ(shown.restores, std::vector<bool>{false});
    EXPECT_TRUE(hidden.IsLost());
    EXPECT_TRUE(hidden.restores.empty());
    EXPECT_TRUE(Traced("restored some surfaces\n"));

    EXPECT_FALSE(LuSurface::RestoreLostSurfaces()) << "nothing is lost any more";
}

TEST_F(SurfaceTest, SurfacesAreRebuiltOnANewEngine) {
    const std::string file = WriteBmp24("rebuild.bmp", 16, 8, Pattern);
    CountingSurface s;
    ASSERT_TRUE(s.Create(16, 8));
    ASSERT_TRUE(s.CopyDIBToSurface(file.c_str(), true, false));

    // Switching windowed and full screen: surfaces unloaded, then a new engine.
    LuSurface::UnloadAll();
    // Without a new engine the rebuild does nothing, and Restart alone does not rebuild either, so
    // both steps are needed, in this order.
    LuSurface::RebuildLostSurfaces();
    EXPECT_TRUE(s.IsLost()) << "no screen yet: the rebuild waits";
    Restart(false);
    EXPECT_TRUE(s.IsLost());

    LuSurface::RebuildLostSurfaces();
    EXPECT_FALSE(s.IsLost());
    EXPECT_TRUE(s.HasColorKey());
    EXPECT_TRUE(AreaIs(s, CRect(0, 0, 16, 8), Pattern));
    // OnRestore is told true because this rebuild follows a switch of display mode, and the colour
    // key comes back with the pixels.
    EXPECT_EQ(s.restores, std::vector<bool>{true});
    EXPECT_TRUE(Traced("Recreated: " + file + "\n"));
}

}  // namespace
}  // namespace kerneltest
