// Tiled overlays: the frame grid, choosing frames, and timed animation (play once, reverse, delay).
#include "KernelSession.h"
#include "kernel/KernelDetail.h"
#include "kernel/Mivor.h"
#include "kernel/TiledOverlay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kerneltest {
namespace {

// Channel values of 248 and 252 fill the 5- and 6-bit fields of a 16-bit RGB 565 pixel exactly, so
// each colour reads back unchanged through Raw565.
constexpr uint32_t kRed = Rgb(248, 0, 0);
constexpr uint32_t kGreen = Rgb(0, 252, 0);
constexpr uint32_t kBlue = Rgb(0, 0, 248);
constexpr uint32_t kWhite = Rgb(248, 252, 248);
// Frames 0..3 of a 2 x 2 grid of 10 x 10 frames.
constexpr uint32_t kFrameColour[] = {kRed, kGreen, kBlue, kWhite};

std::string GridPicture() {
    // Each 10 x 10 cell takes the colour of frame row * 2 + column; pixel (5, 15), for instance,
    // lies in row 1, column 0, so it is frame 2 and blue.
    return WriteBmp24("grid.bmp", 20, 20, [](int x, int y) { return kFrameColour[(y / 10) * 2 + x / 10]; });
}

// Counts completion callbacks so a test can see exactly when a play-once animation ends.
class Animated : public LuTiledOverlay {
public:
    using LuTiledOverlay::LuTiledOverlay;
    void OnAnimationComplete() override { ++completions; }
    int completions = 0;
};

using TiledOverlayTest = KernelSession;

TEST_F(TiledOverlayTest, FramesOutsideTheGridAreRefused) {
    LuTiledOverlay o(0);
    // The arguments 2, 2, 3 give two columns and two rows of which only three cells are frames,
    // which is why frame 3 is refused below and each frame is 10 wide.
    ASSERT_TRUE(o.Init(GridPicture().c_str(), false, 2, 2, 3));
    EXPECT_EQ(o.FrameCount(), 3u);
    EXPECT_EQ(o.Width(), 10);
    EXPECT_EQ(o.GetCurrentImage(), 0u);

    EXPECT_FALSE(o.SetCurrentImage(3)) << "only 3 of the 4 cells are frames";
    EXPECT_EQ(o.GetCurrentImage(), 0u);
    EXPECT_TRUE(o.SetCurrentImage(2));
    EXPECT_FALSE(o.SetCurrentImage(2)) << "the same frame again";
    // Frame 2 is the first cell of the second row, so its source rectangle starts 10 pixels down.
    EXPECT_EQ(o.SubImageRect(), CRect(0, 10, 10, 20));

    o.SetScreenPos(40, 40);
    o.DrawToBack();
    EXPECT_TRUE(AreaIs(MIVOR::BackBuffer(), CRect(40, 40, 50, 50), [](int, int) { return kBlue; }));
    EXPECT_EQ(Back(50, 45), 0u) << "one frame wide";
}

TEST_F(TiledOverlayTest, PlayOnceShowsEachFrameOnceAndReportsTheEnd) {
    struct Case {
        bool reverse;
        std::vector<uint32_t> shown;
    };
    for (const Case& c : {Case{false, {kRed, kGreen, kBlue}}, Case{true, {kBlue, kGreen, kRed}}}) {
        SCOPED_TRACE(c.reverse ? "reverse" : "forward");
        Animated o(0);
        ASSERT_TRUE(o.Init(GridPicture().c_str(), false, 2, 2, 3));
        o.SetScreenPos(40, 40);
        o.RegisterThis();
        // Plays once, from frame 0 forward or from the last frame backward; completion is counted
        // on the flip that shows the final frame, not one flip later.
        o.StartAnimation(true, c.reverse);
        for (size_t frame = 0; frame < c.shown.size(); ++frame) {
            EXPECT_EQ(o.completions, 0);
            MIVOR::SpriteFlip();
            EXPECT_EQ(Front(45, 45), Raw565(c.shown[frame])) << "frame " << frame;
        }
        EXPECT_EQ(o.completions, 1);
        EXPECT_FALSE(o.IsAnimating());
        // Extra flips neither restart nor re-report the animation, and the final frame stays on
        // screen.
        for (int more = 0; more < 3; ++more) MIVOR::SpriteFlip();
        EXPECT_EQ(o.completions, 1);
        EXPECT_EQ(Front(45, 45), Raw565(c.shown.back()));
    }
}

TEST_F(TiledOverlayTest, FramesStepNoFasterThanTheDelay) {
    Animated o(0);
    ASSERT_TRUE(o.Init(GridPicture().c_str(), false, 2, 2, 4));
    o.RegisterThis();
    o.SetAnimationRange(1, 3);
    o.SetAnimationDelay(100);
    o.StartAnimation(false, false);
    struct Step {
        uint32_t advance;
        unsigned frame;
    };
    // The advances add up to 0, 99, 100, 150, 200, 300, 400 and 500 ms; the frame steps only once
    // 100 ms have passed since the last step, enters the range 1..3 at its first step from frame
    // 0, and wraps from 3 back to 1.
    const Step steps[] = {{0, 0}, {99, 0}, {1, 1}, {50, 1}, {50, 2}, {100, 3}, {100, 1}, {100, 2}};
    for (const Step& s : steps) {
        Advance(s.advance);
        MIVOR::SpriteFlip();
        EXPECT_EQ(o.GetCurrentImage(), s.frame) << "after " << s.advance << " ms";
    }
    EXPECT_TRUE(o.IsAnimating());
    EXPECT_EQ(o.completions, 0) << "looping animations never end";
}

TEST_F(TiledOverlayTest, AStoppedAnimationRestsOnceBothPagesShowItsLastFrame) {
    Animated o(0);
    ASSERT_TRUE(o.Init(GridPicture().c_str(), false, 2, 2, 4));
    o.SetScreenPos(40, 40);
    o.RegisterThis();
    o.SetAnimationRange(1, 3);
    o.SetAnimationDelay(100);
    o.StartAnimation(false, false);
    // Drawn every frame while animating, though the frame changes only every 100 ms.
    Advance(100);
    // The first flip takes the 100 ms step to frame 1; the later flips at the same time keep it
    // there.
    for (int frame = 0; frame < 6; ++frame) MIVOR::SpriteFlip();
    ASSERT_EQ(o.GetCurrentImage(), 1u);
    o.StopAnimation();
    MIVOR::SpriteFlip();
    MIVOR::SpriteFlip();
    // Two flips after stopping put frame 1 on both pages, after which the overlay asks for no more
    // drawing.
    EXPECT_FALSE(o.NeedsRedraw());
    EXPECT_EQ(Front(45, 45), Raw565(kGreen));
    EXPECT_EQ(Back(45, 45), Raw565(kGreen));
}

TEST_F(TiledOverlayTest, AnimationSetsAreBoundedAndStepByTheirLength) {
    LuTiledOverlay o(0);
    ASSERT_TRUE(o.Init(GridPicture().c_str(), false, 2, 2, 4));
    std::vector<unsigned> many(2000, 1);
    o.SetAnimationSet(many.data(), static_cast<unsigned>(many.size()));
    // The 2000 entries are cut to the maximum set length rather than refused.
    EXPECT_EQ(o.AnimationSetLength(), LuTiledOverlay::kMaxAnimationSet);
    o.SetAnimationRange(5, 2);
    EXPECT_EQ(o.AnimationSetLength(), LuTiledOverlay::kMaxAnimationSet) << "a backward range is ignored";

    o.SetAnimationRange(0, 2);
    ASSERT_TRUE(o.SetCurrentImage(2));
    // With the set 0..2, stepping past either end wraps: 2 goes forward to 0 and back again to 2.
    o.IncrementImage();
    EXPECT_EQ(o.GetCurrentImage(), 0u);
    o.DecrementImage();
    EXPECT_EQ(o.GetCurrentImage(), 2u);

    // An empty set animates nothing.
    o.SetAnimationSet(nullptr, 0);
    o.StartAnimation(false, true);
    o.RegisterThis();
    MIVOR::SpriteFlip();
    o.IncrementImage();
    // With no entries, neither the animation on a flip nor IncrementImage moves off frame 2.
    EXPECT_EQ(o.GetCurrentImage(), 2u);
}

}  // namespace
}  // namespace kerneltest
