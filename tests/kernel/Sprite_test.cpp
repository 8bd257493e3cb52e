// Sprites: erasing by saved backgrounds on both display pages, velocities and their clamps, motion
// paths, lazy deletion, and the scene switches that change how sprites are drawn.
#include "KernelSession.h"
#include "kernel/KernelDetail.h"
#include "kernel/Mivor.h"
#include "kernel/Overlay.h"
#include "kernel/Sprite.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace kerneltest {
namespace {

constexpr uint32_t kRed = Rgb(248, 0, 0);
constexpr uint32_t kMagenta = Rgb(248, 0, 248);
constexpr uint32_t kGrey = Rgb(96, 96, 96);

// Vertical stripes, so that a restore at the wrong place shows.
uint32_t Stripes(int x, int) { return Rgb(static_cast<uint32_t>(x * 8) & 0xF8, 128, 64); }
// A 10 x 10 sprite picture: a magenta (keyed) frame around a red inside.
uint32_t SpritePixel(int x, int y) { return (x == 0 || y == 0 || x == 9 || y == 9) ? kMagenta : kRed; }

// Reports its own destruction through the flag, so tests can see when the kernel deletes it, and
// counts each OnMoveComplete.
class Tracked : public LuSprite {
public:
    Tracked(bool* destroyed, int group = 0) : LuSprite(group, true), destroyed_(destroyed) {}
    ~Tracked() override {
        if (destroyed_) *destroyed_ = true;
    }
    void OnMoveComplete() override { ++arrivals; }
    int arrivals = 0;

private:
    bool* destroyed_;
};

// A 200 by 60 striped overlay at depth 50, behind the sprites at depth 10. The stripes' red steps
// by 8 per column and wraps every 32 (x 31 gives 248, x 32 gives 0), so a restore shifted by one
// column changes the colour.
std::unique_ptr<LuOverlay> Background() {
    auto bg = std::make_unique<LuOverlay>(0);
    EXPECT_TRUE(bg->Init(WriteBmp24("stripes.bmp", 200, 60, Stripes).c_str(), false));
    bg->SetZPos(50);
    bg->SetScreenPos(0, 0);
    bg->RegisterThis();
    return bg;
}

// Windowed (the pages swap on every flip) and full screen (the flip copies).
class SpriteTrailTest : public KernelSession, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        KernelSession::SetUp();
        // Only the full-screen case restarts the session; the test then checks the mode through
        // FlippingSwapsBuffers.
        if (!GetParam()) Restart(false);
    }
};

TEST_P(SpriteTrailTest, AMovingSpriteLeavesNoTrailOnEitherPage) {
    ASSERT_EQ(MIVOR::detail::FlippingSwapsBuffers(), GetParam());
    MeasureFrameRate(50);
    auto bg = Background();
    LuSprite sprite(0, true);
    ASSERT_TRUE(sprite.Init(WriteBmp24("sprite.bmp", 10, 10, SpritePixel).c_str(), true, 1, 1, 1));
    sprite.SetZPos(10);
    sprite.SetScreenPos(5, 5);
    sprite.SetVelocity(150, 50);  // 3 and 1 pixels per frame
    const CRect area(0, 0, 200, 60);
    for (int frame = 0; frame < 40; ++frame) {
        // The rectangle taken before the flip is where the shown page must hold the sprite after
        // it.
        const CRect drawn = sprite.ScreenRect();
        MIVOR::SpriteFlip();
        if (frame < 1) continue;  // the second page gets its background with the second frame
        ASSERT_TRUE(AreaIs(MIVOR::detail::FrontBuffer(), area, [&](int x, int y) {
            const bool inside = drawn.PtInRect(POINT{x, y});
            // Inside the sprite's rectangle only the red interior shows; its magenta frame is
            // keyed away, so the stripes show there as they do elsewhere.
            return inside && SpritePixel(x - drawn.left, y - drawn.top) == kRed ? kRed : Stripes(x, y);
        })) << "shown page, frame " << frame;
        if (frame < 2) continue;
        // From the third frame on, the page about to be drawn on holds only the stripes: the
        // sprite's old image there has already been restored.
        ASSERT_TRUE(AreaIs(MIVOR::BackBuffer(), area, Stripes)) << "page to draw on, frame " << frame;
    }
    EXPECT_GT(sprite.ScreenX(), 100);

    // Hidden, it is erased from both pages within two frames.
    sprite.Hide();
    MIVOR::SpriteFlip();
    MIVOR::SpriteFlip();
    EXPECT_TRUE(AreaIs(MIVOR::detail::FrontBuffer(), area, Stripes));
    EXPECT_TRUE(AreaIs(MIVOR::BackBuffer(), area, Stripes));
    // After both erasing flips the sprite no longer counts as being erased.
    EXPECT_FALSE(sprite.IsBeingErased());
}

INSTANTIATE_TEST_SUITE_P(Presentation, SpriteTrailTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Windowed" : "FullScreen"; });

using SpriteTest = KernelSession;

TEST_F(SpriteTest, VelocitiesAreStoredPerFrameAndTheVerticalOneIsClamped) {
    LuSprite still(0, true);
    ASSERT_TRUE(still.Init(4u, 4u));
    still.SetXVelocity(600);
    EXPECT_EQ(still.GetXVelocity(), 0) << "no frame rate yet: nothing is stored";

    MeasureFrameRate(60);
    struct Case {
        int vx, vy;
        int reportedX, reportedY;  // pixels per second
        int movedX, movedY;        // after four frames (the first one only places the sprite)
    };
    // Speeds are kept in thousandths of a pixel per frame. At 60 frames per second, 1000 pixels a
    // second is 16666, clamped vertically to 12000. That reports as 12000 * 60 / 1000 = 720 and
    // moves 3 * 12 = 36 over the three moving frames. Horizontally, 2000 gives 33333, which
    // reports as 1999 and moves 99, both truncated.
    const Case cases[] = {
        {0, 1000, 0, 720, 0, 36},          // 16666 per frame, clamped to 12000
        {0, 2000, 0, 720, 0, 36},
        {0, -2000, 0, -720, 0, -36},
        {2000, 0, 1999, 0, 99, 0},         // 33333 per frame, not clamped
        {600, 300, 600, 300, 30, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.vx << "," << c.vy);
        LuSprite s(0, true);
        ASSERT_TRUE(s.Init(4u, 4u));
        s.SetScreenPos(300, 300);
        s.SetVelocity(c.vx, c.vy);
        EXPECT_EQ(s.GetXVelocity(), c.reportedX);
        EXPECT_EQ(s.GetYVelocity(), c.reportedY);
        for (int i = 0; i < 4; ++i) MIVOR::SpriteFlip();
        EXPECT_EQ(s.WorldX() - 300, c.movedX);
        EXPECT_EQ(s.WorldY() - 300, c.movedY);
    }
}

TEST_F(SpriteTest, MoveToFollowsAStraightPathAndReportsTheArrivalOnce) {
    Tracked s(nullptr);
    ASSERT_TRUE(s.Init(4u, 4u));
    s.SetScreenPos(100, 100);

    // A speed of 0 sets no trajectory, so a full second later the sprite is still at x 100.
    s.MoveToV(400, 400, 0);
    EXPECT_EQ(s.GetTrajectory(), nullptr) << "speed 0 is ignored";
    Advance(1000);
    MIVOR::SpriteFlip();
    EXPECT_EQ(s.WorldX(), 100);

    // Advance takes milliseconds, as these numbers show. 500 at 100 pixels a second is 50 pixels,
    // reaching 150. The next 500 reaches 200 and reports the arrival, and a third 500 adds neither
    // movement nor a second report.
    s.MoveToV(200, 100, 100);  // 100 pixels at 100 pixels per second
    EXPECT_EQ(s.GetXVelocity(), 100);
    Advance(500);
    MIVOR::SpriteFlip();
    EXPECT_EQ(s.WorldX(), 150);
    EXPECT_EQ(s.arrivals, 0);
    Advance(500);
    MIVOR::SpriteFlip();
    EXPECT_EQ(s.WorldX(), 200);
    EXPECT_EQ(s.arrivals, 1);
    Advance(500);
    MIVOR::SpriteFlip();
    EXPECT_EQ(s.WorldX(), 200);
    EXPECT_EQ(s.arrivals, 1);
}

TEST_F(SpriteTest, DeleteMeWaitsUntilTheSpriteIsErasedFromBothPages) {
    auto bg = Background();
    bool destroyed = false;
    auto* s = new Tracked(&destroyed);
    ASSERT_TRUE(s->Init(WriteBmp24("sprite.bmp", 10, 10, SpritePixel).c_str(), true, 1, 1, 1));
    s->SetZPos(10);
    s->SetScreenPos(20, 20);
    MIVOR::SpriteFlip();
    MIVOR::SpriteFlip();
    ASSERT_EQ(Front(25, 25), Raw565(kRed));

    // DeleteMe only marks the sprite: it is destroyed on the second flip, once both pages have
    // been restored to the stripes.
    s->DeleteMe();
    EXPECT_FALSE(destroyed);
    MIVOR::SpriteFlip();
    EXPECT_FALSE(destroyed) << "one page still shows it";
    MIVOR::SpriteFlip();
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(AreaIs(MIVOR::detail::FrontBuffer(), CRect(0, 0, 200, 60), Stripes));
    EXPECT_TRUE(AreaIs(MIVOR::BackBuffer(), CRect(0, 0, 200, 60), Stripes));
    // One more flip runs the scene with the sprite gone.
    MIVOR::SpriteFlip();
}

TEST_F(SpriteTest, DeleteMeOfASpriteNotOnScreenDeletesAtOnce) {
    struct Case {
        const char* name;
        bool init;
        bool hideAndErase;
    };
    // A sprite that was erased from both pages, or never had pixels, has nothing to wait for, so
    // DeleteMe destroys it before returning.
    for (const Case& c : {Case{"hidden and erased", true, true}, Case{"never initialized", false, false}}) {
        SCOPED_TRACE(c.name);
        bool destroyed = false;
        auto* s = new Tracked(&destroyed);
        if (c.init) {
            ASSERT_TRUE(s->Init(4u, 4u));
        }
        if (c.hideAndErase) {
            s->Hide();
            MIVOR::SpriteFlip();
            MIVOR::SpriteFlip();
        }
        s->DeleteMe();
        EXPECT_TRUE(destroyed);
        MIVOR::SpriteFlip();
    }
}

TEST_F(SpriteTest, BlankPlayingAreaDrawsOnlySprites) {
    auto bg = Background();
    LuSprite s(0, true);
    ASSERT_TRUE(s.Init(WriteBmp24("sprite.bmp", 10, 10, SpritePixel).c_str(), true, 1, 1, 1));
    s.SetScreenPos(20, 20);
    // The playing area is filled with grey and only sprites are drawn, so the red interior shows
    // and the background overlay does not.
    MIVOR::BlankPlayingArea(true, kGrey);
    MIVOR::SpriteFlip();
    EXPECT_EQ(Front(25, 25), Raw565(kRed));
    EXPECT_EQ(Front(100, 30), Raw565(kGrey)) << "the background overlay is not drawn";
    MIVOR::BlankPlayingArea(false, 0);
    EXPECT_EQ(bg->RedrawCount(), 2) << "switching off redraws everything";
}

TEST_F(SpriteTest, SpritesMadeWhileAlwaysRedrawingKeepNoBackground) {
    // A sprite constructed while AlwaysRedraw is on keeps no background, and a later Init after
    // switching it off does not change that.
    MIVOR::AlwaysRedraw(true);
    LuSprite s(0, true);
    ASSERT_TRUE(s.Init(4u, 4u));
    EXPECT_FALSE(s.KeepsBackground());
    MIVOR::AlwaysRedraw(false);
    ASSERT_TRUE(s.Init(4u, 4u));
    EXPECT_FALSE(s.KeepsBackground()) << "for good";
}

}  // namespace
}  // namespace kerneltest
