// Motion paths driven by a hand-set clock: straight line, orbit and bouncing drop.
#include "imagetools/Trajectory.h"

#include <gtest/gtest.h>

#include <cmath>

#include "TestClock.h"
#include "common/MathUtil.h"

namespace {

// The path runs from (0, 0) to (100, 0) over 1000 ms, starting when the clock reads 1000. At 250
// ms the position is 25. At 999 ms it already reads 100 while still moving. Only once 1000 ms have
// elapsed does IsMoving turn false.
TEST(StraightLine, MovesInProportionToTimeAndStopsAtTheEnd) {
    TestClock clock;
    clock.Set(1000);
    LuStraightLine line(CPoint(0, 0), CPoint(100, 0), 1000, clock.Source());
    EXPECT_EQ(line.CurrentVelocity(), CPoint(100, 0));
    line.StartMoving();
    EXPECT_TRUE(line.IsMoving());

    struct Step {
        uint32_t after;
        CPoint at;
        bool moving;
    };
    const Step steps[] = {{0, {0, 0}, true}, {250, {25, 0}, true}, {500, {50, 0}, true}, {999, {100, 0}, true},
                          {1000, {100, 0}, false}, {1500, {100, 0}, false}};
    for (const Step& s : steps) {
        clock.Set(1000 + s.after);
        EXPECT_EQ(line.CurrentPosition(), s.at) << "after " << s.after;
        EXPECT_EQ(line.IsMoving(), s.moving) << "after " << s.after;
    }
    EXPECT_EQ(line.CurrentVelocity(), CPoint(0, 0));

    // Started again, it runs the same way once more.
    line.StartMoving(500);
    EXPECT_EQ(line.CurrentPosition(), CPoint(50, 0));
}

TEST(StraightLine, VelocityFollowsTheDirection) {
    struct Case {
        CPoint from, to;
        uint32_t duration;
        CPoint velocity;
    };
    // The velocity is the displacement scaled to one second. -300 over 1500 ms gives -200. (30,
    // 40) over 500 ms gives (60, 80). A zero distance or a zero duration gives (0, 0).
    const Case cases[] = {
        {{0, 0}, {100, 0}, 1000, {100, 0}},
        {{0, 0}, {0, -300}, 1500, {0, -200}},
        {{10, 10}, {40, 50}, 500, {60, 80}},  // 50 pixels in half a second
        {{5, 5}, {5, 5}, 1000, {0, 0}},
        {{0, 0}, {100, 0}, 0, {0, 0}},
    };
    TestClock clock;
    for (const Case& c : cases) {
        LuStraightLine line(c.from, c.to, c.duration, clock.Source());
        EXPECT_EQ(line.CurrentVelocity(), c.velocity) << c.to.x << "," << c.to.y;
    }
}

TEST(StraightLine, ZeroDurationArrivesAtOnce) {
    TestClock clock;
    LuStraightLine line(CPoint(3, 4), CPoint(30, 40), 0, clock.Source());
    line.StartMoving();
    EXPECT_EQ(line.CurrentPosition(), CPoint(30, 40));
    EXPECT_FALSE(line.IsMoving());
    EXPECT_EQ(line.CurrentVelocity(), CPoint(0, 0));
}

TEST(Trajectory, RemapTurnsAboutTheOrigin) {
    TestClock clock;
    struct Case {
        int angle;
        CPoint p, expected;
    };
    const Case cases[] = {{0, {10, 5}, {110, 205}}, {90, {10, 0}, {100, 190}}, {180, {10, 5}, {90, 195}}};
    for (const Case& c : cases) {
        // The local subclass only fills in the pure virtuals so that RemapRelativePosition can be
        // called with origin (100, 200). At 90°, (10, 0) maps to (100, 190), so +x turns towards
        // smaller screen y. At 180°, (10, 5) maps to (90, 195).
        struct Path : LuTrajectory {
            using LuTrajectory::LuTrajectory;
            CPoint CurrentPosition() override { return {}; }
            CPoint CurrentVelocity() override { return {}; }
        } path(CPoint(100, 200), c.angle, clock.Source());
        EXPECT_EQ(path.RemapRelativePosition(c.p), c.expected) << c.angle;
    }
}

TEST(Orbit, CircleMovesAtConstantAngularSpeed) {
    TestClock clock;
    // Equal axes of 50 make a circle about (200, 100) with a 1000 ms period. The warped angle is
    // then linear, at 2π·t/1000. The position uses cos and sin of -φ, so y falls as φ grows.
    LuOrbit orbit(50, 50, 0, CPoint(200, 100), 1000, 0, clock.Source());
    for (uint32_t t : {0u, 125u, 250u, 400u, 750u, 1000u}) {
        const double phi = t / 1000.0 * 6.28318530717958;
        EXPECT_NEAR(orbit.WarpedAngle(t), phi, 1e-9) << t;
        clock.Set(t);
        const CPoint expected(200 + COMMON::round(std::cos(-phi) * 50), 100 + COMMON::round(std::sin(-phi) * 50));
        EXPECT_EQ(orbit.CurrentPosition(), expected) << t;
    }
    clock.Set(250);
    EXPECT_EQ(orbit.CurrentPosition(), CPoint(200, 50)) << "a quarter turn, counter-clockwise on screen";
    // The test expects a velocity of (0, 0) for this orbit.
    EXPECT_EQ(orbit.CurrentVelocity(), CPoint(0, 0));
}

TEST(Orbit, EllipseSpeedsUpNearItsEnds) {
    TestClock clock;
    // The major axis is 100, the minor axis 20 and the period 1000 ms. At t = 100 the warped angle
    // is past a tenth of a turn, and at t = 500 it is back at exactly half.
    LuOrbit orbit(100, 20, 0, 1000, 0, clock.Source());
    // The warped angle runs ahead of the uniform one in the first half turn and catches up at half.
    EXPECT_GT(orbit.WarpedAngle(100), 0.1 * 6.28318530717958);
    EXPECT_NEAR(orbit.WarpedAngle(500), 0.5 * 6.28318530717958, 1e-9);
    // b > a is turned into a >= b.
    LuOrbit swapped(20, 100, 0, 1000, 0, clock.Source());
    EXPECT_NEAR(swapped.WarpedAngle(100), orbit.WarpedAngle(100), 1e-12);
}

TEST(Orbit, FocusAtPlacesTheFocus) {
    TestClock clock;
    LuOrbit orbit(5, 3, 0, CPoint(0, 0), 1000, 0, clock.Source());
    // The axes a = 5 and b = 3 give c = √(25 − 9) = 4. Moving the focus from (4, 0) to (10, 10)
    // shifts the origin by (6, 10).
    orbit.FocusAt(CPoint(10, 10));  // c = 4: the focus was at (4, 0)
    EXPECT_EQ(orbit.Origin(), CPoint(6, 10));
    clock.Set(0);
    // Phase 0 lies at origin + (a, 0) = (6 + 5, 10).
    EXPECT_EQ(orbit.CurrentPosition(), CPoint(11, 10)) << "phase 0 starts at the far end of the major axis";
}

TEST(Orbit, ZeroPeriodStandsStill) {
    TestClock clock;
    LuOrbit orbit(30, 10, 0, CPoint(50, 50), 0, 0, clock.Source());
    // With period 0 the position stays at the origin plus the major semi-axis, (50 + 30, 50),
    // whatever the clock reads.
    EXPECT_EQ(orbit.CurrentPosition(), CPoint(80, 50));
    clock.Advance(777);
    EXPECT_EQ(orbit.CurrentPosition(), CPoint(80, 50));
}

TEST(BounceDrop, LongStepsCountAsTwentyMilliseconds) {
    TestClock clock;
    LuBounceDrop drop(clock.Source());
    // From the test's own comments, 1000 is the acceleration, 500 the rest offset and 30 ms the
    // duration.
    drop.SetParams(1000, 100, 0.0f, 500, 30);
    drop.SetPosition(CPoint(7, 0));
    drop.StartMoving();

    clock.Advance(100);  // counts as 20 ms
    // speed = 1000 x 0.02 = 20 px/s, position = 0.02 x 20 = 0.4 -> 0
    EXPECT_EQ(drop.CurrentPosition(), CPoint(7, 0));
    clock.Advance(50);  // 50 ms is taken as it is: 20 + 50 = 70 ms > 30 ms: the drop comes to rest
    EXPECT_EQ(drop.CurrentPosition(), CPoint(7, 500));
    EXPECT_FALSE(drop.IsMoving());

    // The same two steps of 20 ms each stay within a duration of 40 ms.
    LuBounceDrop again(clock.Source());
    again.SetParams(1000, 100, 0.0f, 500, 40);
    again.SetPosition(CPoint(7, 0));
    again.StartMoving();
    clock.Advance(60);
    again.CurrentPosition();
    clock.Advance(20);
    again.CurrentPosition();
    EXPECT_TRUE(again.IsMoving());
}

TEST(BounceDrop, FallsBouncesAndSettles) {
    TestClock clock;
    LuBounceDrop drop(clock.Source());
    drop.SetParams(2000, 200, 0.02f, 100, 3000);
    drop.SetPosition(CPoint(40, 10));
    // The floor is 10 + 100 − 2000 / 200 = 100.
    EXPECT_FLOAT_EQ(drop.Floor(), 10 + 100 - 2000 / 200);
    drop.StartMoving();
    int lowest = 10;
    CPoint p;
    // The clock moves in 16 ms frames until the drop stops. x never changes, and the deepest y is
    // tracked.
    while (drop.IsMoving()) {
        clock.Advance(16);
        p = drop.CurrentPosition();
        EXPECT_EQ(p.x, 40);
        lowest = std::max(lowest, p.y);
    }
    EXPECT_TRUE(drop.Bounced());
    EXPECT_GT(lowest, 100) << "it fell below the floor and was pushed back";
    // It settles at the start y plus the rest offset: 10 + 100 = 110.
    EXPECT_EQ(p, CPoint(40, 110));
}

TEST(BounceDrop, DegenerateParametersStayFinite) {
    TestClock clock;
    LuBounceDrop drop(clock.Source());
    drop.SetParams(1000, 0, 5.0f, 50, 500);  // no spring; damping beyond 1 means fully damped
    drop.SetPosition(CPoint(0, 0));
    drop.StartMoving();
    // 31 frames of 16 ms make 496 ms, which is still under the 500 ms duration, and the drop stays
    // at y = 0.
    for (int i = 0; i < 31; ++i) {
        clock.Advance(16);
        EXPECT_EQ(drop.CurrentPosition(), CPoint(0, 0)) << "step " << i;
    }
    // The 32nd frame reaches 512 ms. The drop jumps to its rest offset of 50 and stops.
    clock.Advance(16);
    EXPECT_EQ(drop.CurrentPosition(), CPoint(0, 50));
    EXPECT_FALSE(drop.IsMoving());
}

}  // namespace
