// Overlays and the scene: depth order, redraw counting, forced redraws in front of sprites, clip
// pieces, scrolling and parallax, wrapping, transforms against lighting, and hit tests. What is drawn
// is checked on the pages of the real software engine.
#include "KernelSession.h"
#include "imagetools/Lighting.h"
#include "imagetools/Transforms.h"
#include "kernel/KernelDetail.h"
#include "kernel/Mivor.h"
#include "kernel/Overlay.h"
#include "kernel/Sprite.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kerneltest {
namespace {

// Each channel has its low bits clear (5 bits kept for red and blue, 6 for green), so every colour
// survives the 16-bit pages exactly and Raw565 can compare it.
constexpr uint32_t kRed = Rgb(248, 0, 0);
constexpr uint32_t kGreen = Rgb(0, 252, 0);
constexpr uint32_t kBlue = Rgb(0, 0, 248);
constexpr uint32_t kWhite = Rgb(248, 252, 248);
constexpr uint32_t kGrey = Rgb(96, 96, 96);
constexpr uint32_t kMagenta = Rgb(248, 0, 248);

// An overlay of one colour, registered at depth z and placed at x, y.
template <class T = LuOverlay>
std::unique_ptr<T> Solid(int w, int h, uint32_t colour, int z, int x, int y, int group = 0) {
    // The group goes to the constructor, and the overlay is registered last, after its size,
    // colour, depth and position are set.
    auto o = std::make_unique<T>(group);
    EXPECT_TRUE(o->Init(static_cast<unsigned>(w), static_cast<unsigned>(h), true));
    o->Surface().Fill(colour, colour);
    o->SetZPos(z);
    o->SetScreenPos(x, y);
    o->RegisterThis();
    return o;
}

// Counts how often the scene calls the no-argument DrawToBack, so tests can tell forced redraws
// from frames where nothing is drawn; the using declaration keeps the base's other DrawToBack
// overloads visible, which the override would otherwise hide.
class CountingOverlay : public LuOverlay {
public:
    using LuOverlay::LuOverlay;
    using LuOverlay::DrawToBack;
    void DrawToBack() override {
        ++draws;
        LuOverlay::DrawToBack();
    }
    int draws = 0;
};

using SceneTest = KernelSession;

TEST_F(SceneTest, DepthThenGroupThenRegistrationOrderDecideWhatIsInFront) {
    struct Case {
        const char* name;
        int z1, g1, z2, g2;
        bool secondInFront;
    };
    // A smaller depth is nearer; at equal depth the lower group is in front, and with both keys
    // equal the overlay registered later wins. Both squares cover the same 20 by 20 area, so the
    // pixel at 110,110 shows which one is in front.
    const Case cases[] = {
        {"equal keys: the later registered", 5, 0, 5, 0, true},
        {"the nearer depth", 5, 0, 6, 0, false},
        {"the nearer depth, registered first", 6, 0, 5, 0, true},
        {"equal depth: the lower group", 5, 1, 5, 0, true},
        {"equal depth: the higher group behind", 5, 0, 5, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto first = Solid(20, 20, kRed, c.z1, 100, 100, c.g1);
        auto second = Solid(20, 20, kGreen, c.z2, 100, 100, c.g2);
        MIVOR::SpriteFlip();
        EXPECT_EQ(Front(110, 110), Raw565(c.secondInFront ? kGreen : kRed));
    }
}

TEST_F(SceneTest, DepthsOutsideTheRangeAreIgnoredAndNewDepthsReorderTheScene) {
    auto o = Solid(10, 10, kRed, 10, 0, 0);
    // Valid depths run from 0 to ScrZRes inclusive; a value one past either end is dropped and the
    // old depth 10 stays.
    for (int z : {-1, MIVOR::ScrZRes() + 1}) {
        o->SetZPos(z);
        EXPECT_EQ(o->GetZPos(), 10) << z;
    }
    for (int z : {0, MIVOR::ScrZRes()}) {
        o->SetZPos(z);
        EXPECT_EQ(o->GetZPos(), z);
    }

    auto back = Solid(20, 20, kRed, 5, 200, 200);
    auto front = Solid(20, 20, kGreen, 5, 200, 200);
    MIVOR::SpriteFlip();
    ASSERT_EQ(Front(210, 210), Raw565(kGreen));
    // Both squares start at depth 5, so the later one, green, is in front; moving red to 4 makes
    // it nearer on the next flip.
    back->SetZPos(4);
    MIVOR::SpriteFlip();
    EXPECT_EQ(Front(210, 210), Raw565(kRed)) << "re-registered nearer, and marked for redraw";
}

TEST_F(SceneTest, AChangeIsDrawnIntoBothPagesAndThenLeftAlone) {
    auto o = Solid<CountingOverlay>(10, 10, kWhite, 10, 300, 300);
    // A newly registered overlay is drawn once on each page, so after two flips both pages hold it
    // and the count is 2.
    for (int i = 0; i < 2; ++i) {
        MIVOR::SpriteFlip();
        EXPECT_EQ(Front(305, 305), Raw565(kWhite)) << "frame " << i;
    }
    // Paint over the overlay on the page about to be shown: nothing repaints it.
    MIVOR::BackBuffer().DrawRect(CRect(300, 300, 310, 310), kBlue, kBlue);
    MIVOR::SpriteFlip();
    EXPECT_EQ(Front(305, 305), Raw565(kBlue));
    EXPECT_EQ(o->draws, 2);

    // ForceRedrawAll brings two more draws, one per page, which puts white back on both pages.
    MIVOR::ForceRedrawAll();
    MIVOR::SpriteFlip();
    MIVOR::SpriteFlip();
    EXPECT_EQ(Front(305, 305), Raw565(kWhite));
    EXPECT_EQ(Back(305, 305), Raw565(kWhite));
    EXPECT_EQ(o->draws, 4);
}

TEST_F(SceneTest, OverlaysInFrontOfAMovingSpriteAreRedrawnEveryFrame) {
    MeasureFrameRate(50);
    auto background = Solid<CountingOverlay>(300, 40, kGrey, 30, 0, 0);
    auto front = Solid<CountingOverlay>(20, 40, kGreen, 5, 60, 0);
    LuSprite sprite(0, true);
    ASSERT_TRUE(sprite.Init(10u, 10u));
    sprite.Surface().Fill(kRed, kRed);
    sprite.SetZPos(10);
    sprite.SetScreenPos(0, 10);
    // At 50 frames per second, 200 pixels per second is 4 pixels a frame; over 40 frames the
    // sprite crosses x 60 to 80, under the front overlay.
    sprite.SetXVelocity(200);  // 4 pixels per frame
    for (int frame = 0; frame < 40; ++frame) {
        MIVOR::SpriteFlip();
        ASSERT_TRUE(AreaIs(MIVOR::detail::FrontBuffer(), CRect(60, 0, 80, 40), [](int, int) { return kGreen; }))
            << "frame " << frame;
    }
    EXPECT_GT(sprite.ScreenX(), 100) << "the sprite passed under the front overlay";
    // The overlay at depth 5 is nearer than the sprite at depth 10, so it is drawn on each of the
    // 40 frames, while the background at depth 30 is drawn only twice, once per page.
    EXPECT_EQ(front->draws, 40);
    EXPECT_EQ(background->draws, 2) << "behind the sprite nothing is forced";
}

TEST_F(SceneTest, OnceTheSpriteIsGoneTheOverlaysInFrontOfItRestWithBothPagesRight) {
    // How the sprite goes, and for how many frames it was on screen first (both parities, as the last
    // forced draw may fall on either page).
    struct Case {
        const char* name;
        bool deleted;
        int framesShown;
    };
    const Case cases[] = {
        {"hidden after an odd count", false, 5},
        {"hidden after an even count", false, 6},
        {"deleted after an odd count", true, 7},
        {"deleted after an even count", true, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto background = Solid<CountingOverlay>(300, 40, kGrey, 30, 0, 0);
        auto front = Solid<CountingOverlay>(20, 40, kGreen, 5, 60, 0);
        // Half under the front overlay: its restores wipe the overlay's pixels off each page.
        auto* sprite = new LuSprite(0, true);
        ASSERT_TRUE(sprite->Init(10u, 10u));
        sprite->Surface().Fill(kRed, kRed);
        sprite->SetZPos(10);
        // The sprite covers x 55 to 64, so its columns 60 to 64 lie under the front overlay.
        sprite->SetScreenPos(55, 10);
        for (int frame = 0; frame < c.framesShown; ++frame) MIVOR::SpriteFlip();
        if (c.deleted) {
            sprite->DeleteMe();
        } else {
            sprite->Hide();
        }
        // Four flips let the last forced draws reach both pages; during the next four nothing may
        // be drawn.
        for (int frame = 0; frame < 4; ++frame) MIVOR::SpriteFlip();
        const int frontDraws = front->draws;
        for (int frame = 0; frame < 4; ++frame) MIVOR::SpriteFlip();
        EXPECT_EQ(front->draws, frontDraws) << "nothing changed: nothing drawn";
        EXPECT_EQ(front->RedrawCount(), 0);
        EXPECT_EQ(background->draws, 2);
        const auto green = [](int, int) { return kGreen; };
        const auto grey = [](int, int) { return kGrey; };
        EXPECT_TRUE(AreaIs(MIVOR::detail::FrontBuffer(), CRect(60, 0, 80, 40), green));
        EXPECT_TRUE(AreaIs(MIVOR::BackBuffer(), CRect(60, 0, 80, 40), green));
        EXPECT_TRUE(AreaIs(MIVOR::detail::FrontBuffer(), CRect(55, 10, 60, 20), grey)) << "the sprite is erased";
        EXPECT_TRUE(AreaIs(MIVOR::BackBuffer(), CRect(55, 10, 60, 20), grey));
        // A deleted sprite is left to the kernel after DeleteMe; only the hidden one is freed
        // here.
        if (!c.deleted) delete sprite;
    }
}

TEST_F(SceneTest, AClipRegionOfMoreThanFiftyPiecesHidesTheOverlay) {
    for (int pieces : {50, 51}) {
        SCOPED_TRACE(pieces);
        MIVOR::BackBuffer().Fill(0, 0);
        auto o = Solid(120, 10, kWhite, 10, 0, 100);
        LuRegion region;
        // Pieces are 1 by 1 squares at even x on row 100: 50 pieces reach x 98, the 51st adds x
        // 100, and odd columns such as x 1 are never in the region.
        for (int k = 0; k < pieces; ++k) region.Add(CRect(2 * k, 100, 2 * k + 1, 101));
        o->SetClipRegion(region);
        o->DrawToBack();
        // With 51 pieces nothing is drawn at all, not even the squares of the first 50.
        EXPECT_EQ(Back(0, 100), Raw565(pieces <= 50 ? kWhite : 0));
        EXPECT_EQ(Back(98, 100), Raw565(pieces <= 50 ? kWhite : 0));
        EXPECT_EQ(Back(1, 100), 0u) << "outside the region";
    }
}

TEST_F(SceneTest, ScrollingMovesNearerOverlaysFurtherAndLeavesFixedOnesInPlace) {
    auto near = Solid(10, 10, kRed, 0, 100, 100);
    auto half = Solid(10, 10, kGreen, 240, 100, 200);
    auto fixed = Solid(10, 10, kBlue, 0, 100, 300);
    fixed->EnableScrolling(false);

    // Scrolling by 20,10 moves the world position the other way, to -20,-10. The depth-0 overlay
    // moves the full amount, the depth-240 one half of it (10,5), and the one with scrolling off
    // stays; world positions do not change.
    const CSize moved = MIVOR::Scroll(20, 10);
    EXPECT_EQ(moved, CSize(20, 10));
    EXPECT_EQ(MIVOR::GetWorldPos(), CPoint(-20, -10));
    EXPECT_EQ(near->ScreenRect().TopLeft(), CPoint(120, 110));
    EXPECT_EQ(half->ScreenRect().TopLeft(), CPoint(110, 205));
    EXPECT_EQ(fixed->ScreenRect().TopLeft(), CPoint(100, 300));
    EXPECT_EQ(near->WorldX(), 100) << "the world position stays";

    MIVOR::SpriteFlip();
    EXPECT_EQ(Front(120, 110), Raw565(kRed));
    EXPECT_EQ(Front(110, 205), Raw565(kGreen));
    EXPECT_EQ(Front(100, 300), Raw565(kBlue));

    // ResetWorld puts the world back at 0,0 and the overlays back at the screen positions they
    // were placed at.
    MIVOR::ResetWorld();
    EXPECT_EQ(MIVOR::GetWorldPos(), CPoint(0, 0));
    EXPECT_EQ(near->ScreenRect().TopLeft(), CPoint(100, 100));
    EXPECT_EQ(half->ScreenRect().TopLeft(), CPoint(100, 200));
}

TEST_F(SceneTest, ScrollingStopsAtTheLimits) {
    // The world x can run from -50 to 30, the right limit 830 less 800. The limits give no
    // vertical room, so every vertical request applies 0. Each Scroll returns only the part it
    // could apply.
    MIVOR::SetScrollLimits(CRect(-50, 0, 800 + 30, 600));
    struct Step {
        int dx, dy;
        CSize applied;
        CPoint world;
    };
    const Step steps[] = {
        {100, 5, CSize(50, 0), CPoint(-50, 0)},
        {10, 0, CSize(0, 0), CPoint(-50, 0)},
        {-200, -7, CSize(-80, 0), CPoint(30, 0)},
        {-1, 0, CSize(0, 0), CPoint(30, 0)},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(MIVOR::Scroll(s.dx, s.dy), s.applied) << s.dx << "," << s.dy;
        EXPECT_EQ(MIVOR::GetWorldPos(), s.world);
    }
}

TEST_F(SceneTest, OverlaysBeyondTheWrapWidthComeBackFromTheOtherSide) {
    // With a wrap width of 1000, an x of 900 becomes -100 and -300 becomes 700: the overlay is
    // moved by one width to come back from the other side.
    MIVOR::SetWrap(1000, 0xFFFFFFFFu);
    auto o = Solid(200, 10, kRed, 0, 0, 0);
    o->SetScreenPos(900, 50);
    EXPECT_EQ(o->ScreenX(), -100);
    o->SetScreenPos(-300, 50);
    EXPECT_EQ(o->ScreenX(), 700);
    // With 0xFFFFFFFFu as the width, 900 is kept as it is.
    MIVOR::SetWrap(0xFFFFFFFFu, 0xFFFFFFFFu);
    o->SetScreenPos(900, 50);
    EXPECT_EQ(o->ScreenX(), 900);
}

// Draws each destination pixel from the pixel mirrored about the area's vertical middle.
class Mirror : public LuTransform {
public:
    explicit Mirror(const LuRect& area) { SetArea(area); }
    bool Map(int x, int y, CPoint& out) const override {
        // The source x for destination x is left + right - 1 - x; on an area from 200 to 220, x
        // 203 reads x 216, in the right half.
        out = CPoint(area_.left + area_.right - 1 - x, y);
        return true;
    }
};

TEST_F(SceneTest, ATransformWinsOverLighting) {
    constexpr uint32_t kLeft = Rgb(128, 0, 0);
    constexpr uint32_t kRight = Rgb(0, 128, 0);
    struct Case {
        const char* name;
        bool transform;
        bool light;
    };
    const Case cases[] = {{"plain", false, false}, {"lit", false, true}, {"mirrored", true, false}, {"both", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LuOverlay o(0);
        ASSERT_TRUE(o.Init(20u, 10u, true));
        o.Surface().Fill(kRight, kRight);
        o.Surface().DrawRect(CRect(0, 0, 10, 10), kLeft, kLeft);
        o.SetScreenPos(200, 200);
        Mirror mirror(o.ScreenRect());
        LuLightBulb bulb(CPoint(210, 205), 40, 100, kWhite);
        if (c.transform) o.AddLocalTransform(&mirror);
        if (c.light) o.AddLocalLightingEffect(&bulb);
        MIVOR::BackBuffer().Fill(0, 0);
        o.DrawToBack();
        // x 203 lies in the left half. Mirrored, it must show exactly the right half's colour even
        // with the bulb added, so no light is applied on top of the transform.
        const uint32_t left = Back(203, 205);
        if (c.transform) {
            EXPECT_EQ(left, Raw565(kRight)) << "mirrored and not lit";
        } else if (c.light) {
            EXPECT_NE(left, Raw565(kLeft));
            // Red sits in the top five bits of an RGB565 value, so shifting right by 11 compares
            // the red channel alone.
            EXPECT_GT(left >> 11, Raw565(kLeft) >> 11) << "brighter red";
        } else {
            EXPECT_EQ(left, Raw565(kLeft));
        }
    }
}

TEST_F(SceneTest, ChangingTheTransformListsMarksTheOverlay) {
    auto o = Solid(20, 10, kRed, 10, 0, 0);
    MIVOR::SpriteFlip();
    MIVOR::SpriteFlip();
    ASSERT_FALSE(o->NeedsRedraw());
    Mirror mirror(o->ScreenRect());
    o->AddLocalTransform(&mirror);
    // Adding a local transform marks the overlay for two redraws, one per page; the two flips
    // before each next change let those draws happen.
    EXPECT_EQ(o->RedrawCount(), 2);
    MIVOR::SpriteFlip();
    MIVOR::SpriteFlip();
    LuOverlay::AddGlobalTransform(&mirror);
    o->UseGlobalTransforms(true);
    EXPECT_EQ(o->RedrawCount(), 2);
    MIVOR::SpriteFlip();
    MIVOR::SpriteFlip();
    // The same Mirror is in both the local and the global list, and moving it still gives a count
    // of 2.
    mirror.Move(1, 0);  // the transform itself changes, reached through both lists
    EXPECT_EQ(o->RedrawCount(), 2);
    // The global list belongs to LuOverlay rather than to this overlay, so the Mirror, a local
    // object, is taken out of it before the test ends.
    o->UseGlobalTransforms(false);
    LuOverlay::RemoveGlobalTransform(&mirror);
}

TEST_F(SceneTest, PointHitTestsArePixelExactForKeyedImages) {
    // A 10 x 10 picture keyed on magenta with a magenta hole at 5,5.
    const std::string file =
        WriteBmp24("hit.bmp", 10, 10, [](int x, int y) { return (x == 0 && y == 0) || (x == 5 && y == 5) ? kMagenta : kRed; });
    // Both magenta pixels, the corner at 0,0 and the hole at 5,5, count as misses for the keyed
    // overlay.
    LuOverlay keyed(0);
    ASSERT_TRUE(keyed.Init(file.c_str(), true));
    keyed.SetScreenPos(50, 50);
    LuOverlay plain(0);
    ASSERT_TRUE(plain.Init(10u, 10u, true));
    plain.SetScreenPos(50, 50);
    struct Case {
        CPoint p;
        bool keyedHit;
        bool plainHit;
    };
    // 51,51 is red; 55,55 is the hole; 50,50 is the keyed corner; 60,55 is just past the right
    // edge, as the rectangle is half-open; 49,55 is left of it. The plain overlay hits every point
    // inside its rectangle.
    for (const Case& c : {Case{CPoint(51, 51), true, true}, Case{CPoint(55, 55), false, true},
                          Case{CPoint(50, 50), false, true}, Case{CPoint(60, 55), false, false},
                          Case{CPoint(49, 55), false, false}}) {
        EXPECT_EQ(keyed.Intersects(c.p), c.keyedHit) << c.p.x << "," << c.p.y;
        EXPECT_EQ(plain.Intersects(c.p), c.plainHit) << c.p.x << "," << c.p.y;
    }
    // The cursor test: pixel-exact, or the half-open rectangle.
    MIVOR::detail::SetCursorPos(CPoint(55, 55));
    EXPECT_FALSE(keyed.IntersectsCursor(true));
    EXPECT_TRUE(keyed.IntersectsCursor(false));
    MIVOR::detail::SetCursorPos(CPoint(60, 59));
    EXPECT_FALSE(keyed.IntersectsCursor(false));
    keyed.Hide();
    MIVOR::detail::SetCursorPos(CPoint(51, 51));
    // Once the overlay is hidden, neither the cursor test nor the point test hits, even on an
    // opaque pixel.
    EXPECT_FALSE(keyed.IntersectsCursor(false));
    EXPECT_FALSE(keyed.Intersects(CPoint(51, 51)));
}

TEST_F(SceneTest, OverlapTestsCountOpaquePixelsByQuadrant) {
    // 10 x 10 keyed picture whose left column is transparent (key colour).
    const std::string file = WriteBmp24("quad.bmp", 10, 10, [](int x, int) { return x == 0 ? kMagenta : kRed; });
    LuOverlay a(0), b(0);
    ASSERT_TRUE(a.Init(file.c_str(), true));
    ASSERT_TRUE(b.Init(10u, 10u, true));
    a.SetScreenPos(100, 100);
    b.SetScreenPos(95, 103);  // covers a's columns 0..4, rows 3..9
    ISECT_INFO info;
    EXPECT_TRUE(a.Intersects(&b, &info));
    // Columns 1..4 (column 0 is keyed), rows 3..4 upper and 5..9 lower.
    EXPECT_EQ(info.upperLeft, 4 * 2);
    EXPECT_EQ(info.lowerLeft, 4 * 5);
    // b ends at x 104, left of a's middle column 5, so both right quadrants count nothing.
    EXPECT_EQ(info.upperRight, 0);
    EXPECT_EQ(info.lowerRight, 0);
    // b now spans x 91 to 100 and touches only a's column 0, whose keyed pixels do not count, so
    // there is no overlap.
    b.SetScreenPos(91, 100);  // only a's keyed column
    EXPECT_FALSE(a.Intersects(&b, nullptr));
    b.SetScreenPos(100, 100);
    b.Hide();
    EXPECT_FALSE(a.Intersects(&b, nullptr));
}

}  // namespace
}  // namespace kerneltest
