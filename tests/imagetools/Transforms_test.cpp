// Pixel transforms: the operation framework, each concrete transform's table and the transform list.
#include "imagetools/Transforms.h"

#include <gtest/gtest.h>

#include <memory>

#include "TestClock.h"

namespace {

// Every point of `area` that maps, and where to.
void ExpectIdentityOver(const LuTransform& t, const LuRect& area) {
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            CPoint out(-1, -1);
            ASSERT_TRUE(t.Map(x, y, out)) << x << "," << y;
            ASSERT_EQ(out, CPoint(x, y)) << x << "," << y;
        }
}

// Move(0, 0) must leave a freshly rebuilt operation clean and silent. The fixed flag lets one move
// through and is re-armed by setting it again. A quiet move changes the area but sends no
// notification.
TEST(PixelOp, MoveHonoursZeroOffsetsAndTheFixedFlag) {
    LuIdentity op(LuRect(0, 0, 10, 10));
    NotificationCounter owner;
    op.Subscribe(&owner);
    // Rebuild first so IsDirty starts false; otherwise the zero-move check below could not show
    // that Move(0, 0) leaves the flag untouched.
    op.Rebuild();

    op.Move(0, 0);
    EXPECT_EQ(op.Area(), LuRect(0, 0, 10, 10));
    EXPECT_FALSE(op.IsDirty());
    EXPECT_EQ(owner.count, 0);

    op.SetFixed(true);
    op.Move(5, 1);  // a fixed operation still moves once
    EXPECT_EQ(op.Area(), LuRect(5, 1, 15, 11));
    EXPECT_TRUE(op.IsMoved());
    EXPECT_TRUE(op.IsDirty());
    op.Move(5, 1);  // ... but not twice
    EXPECT_EQ(op.Area(), LuRect(5, 1, 15, 11));
    // Only the first fixed move notified the owner: the zero move and the blocked second move add
    // nothing.
    EXPECT_EQ(owner.count, 1);

    op.SetFixed(true);  // re-fixing allows the next move
    op.Move(-5, -1, /*quiet=*/true);
    EXPECT_EQ(op.Area(), LuRect(0, 0, 10, 10));
    EXPECT_EQ(owner.count, 1);  // quiet

    // After rebuilding, the whole area is expected as one active rectangle, with no still part.
    op.Rebuild();
    ASSERT_EQ(op.ActiveRegion().Count(), 1);
    EXPECT_EQ(op.ActiveRegion()[0], LuRect(0, 0, 10, 10));
    EXPECT_TRUE(op.StillRegion().IsEmpty());
}

// With angle 0 and no CenterAxis call, points inside the half-open area map to themselves. Points
// one step past the left, right or bottom edge do not map.
TEST(Rotation, AngleZeroWithoutCentreIsTheIdentity) {
    const LuRect area(10, 20, 30, 35);
    LuRotation r(area, 0);
    ExpectIdentityOver(r, area);
    CPoint out;
    EXPECT_FALSE(r.Map(9, 20, out));
    EXPECT_FALSE(r.Map(30, 34, out));
    EXPECT_FALSE(r.Map(10, 35, out));
}

TEST(Rotation, RotateKeepsTheSignedRemainder) {
    struct Case {
        int start, delta, expected;
    };
    // Each expected angle is start + delta reduced by 360, keeping the sign of the sum: -30 - 350
    // = -380 gives -20, 350 + 20 = 370 gives 10, and 720 gives 0.
    const Case cases[] = {{0, -30, -30}, {-30, -350, -20}, {350, 20, 10}, {0, 720, 0}, {90, -90, 0}};
    for (const Case& c : cases) {
        LuRotation r(LuRect(0, 0, 4, 4), c.start);
        NotificationCounter owner;
        r.Subscribe(&owner);
        r.Rotate(c.delta);
        EXPECT_EQ(r.Angle(), c.expected) << c.start << " + " << c.delta;
        // Every Rotate notifies once with kPixelOpChanged, even when the result equals the start
        // (0 + 720).
        EXPECT_EQ(owner.count, 1);
        EXPECT_EQ(owner.lastMessage, kPixelOpChanged);
    }
}

TEST(Rotation, QuarterTurnAboutTheCentre) {
    // A 5 x 5 area from (100, 50); CenterAxis puts the pivot at (102, 52).
    LuRotation r(LuRect(100, 50, 105, 55), 90);
    r.CenterAxis();
    // About (102, 52): destination (x, y) takes its pixel from (104 - (y - 50) + ..., ...).
    struct Case {
        CPoint dst, src;
    };
    // The source is (cx - dy, cy + dx) for a destination offset (dx, dy) from the pivot. For
    // example, (101, 54) has offset (-1, 2), so it reads (102 - 2, 52 - 1) = (100, 51). The pivot
    // maps to itself.
    const Case cases[] = {{{100, 50}, {104, 50}}, {{104, 50}, {104, 54}}, {{102, 52}, {102, 52}}, {{101, 54}, {100, 51}}};
    for (const Case& c : cases) {
        CPoint out;
        ASSERT_TRUE(r.Map(c.dst.x, c.dst.y, out));
        EXPECT_EQ(out, c.src) << c.dst.x << "," << c.dst.y;
    }
    // Without the centre the same turn swings most of the area outside itself.
    LuRotation corner(LuRect(100, 50, 105, 55), 90);
    CPoint out;
    // The test expects (100, 52) to find no source when the pivot is left uncentred.
    EXPECT_FALSE(corner.Map(100, 52, out));
}

TEST(ZRotation, EdgeOnLeavesNothingAndHalfTurnMirrors) {
    const LuRect area(10, 0, 20, 3);  // W = 10
    // The list includes negatives and an angle past a full turn (450); each leaves the area
    // edge-on, so no point maps.
    for (int angle : {90, 270, -90, -270, 450}) {
        LuZRotation z(area, angle);
        for (int y = 0; y < 3; ++y)
            for (int x = 10; x < 20; ++x) {
                CPoint out;
                EXPECT_FALSE(z.Map(x, y, out)) << angle << " at " << x;
            }
        const CPoint* column = nullptr;
        CPoint origin;
        // GetColumn still succeeds for an edge-on rotation; its unmapped entries carry a negative
        // x instead.
        ASSERT_TRUE(z.GetColumn(12, 0, 3, column, origin));
        EXPECT_LT(column[0].x, 0) << "engines skip negative entries";
    }

    LuZRotation mirror(area, 180);
    for (int x = 0; x < 10; ++x) {
        CPoint out;
        // At 180 degrees, a point at offset x reads offset W - x. Offset 3 reads 7, so (13, 1)
        // reads (17, 1). Offset 0 would read offset 10, which is past the area.
        const bool mapped = mirror.Map(10 + x, 1, out);
        if (x == 0) {
            EXPECT_FALSE(mapped) << "the column at the left edge mirrors to W, outside the area";
        } else {
            ASSERT_TRUE(mapped);
            EXPECT_EQ(out, CPoint(10 + (10 - x), 1));
        }
    }

    LuZRotation z(area, 0);
    ExpectIdentityOver(z, area);
    NotificationCounter owner;
    z.Subscribe(&owner);
    // ReCalculate with a new angle notifies once and turns the identity into the mirror, as the
    // (13, 0) to (17, 0) check shows.
    z.ReCalculate(180);
    EXPECT_EQ(owner.count, 1);
    CPoint out;
    ASSERT_TRUE(z.Map(13, 0, out));
    EXPECT_EQ(out, CPoint(17, 0));
}

TEST(Water, ShiftsOncePerInterval) {
    TestClock clock;
    const LuRect area(0, 0, 8, 40);
    // The 100 is the interval in ms between phase steps, timed by the test clock's source.
    LuWater water(area, 100, clock.Source());
    NotificationCounter owner;
    water.Subscribe(&owner);

    // Phase 0: rows 0..3 sway by 3, rows 12..19 by 0, capped at the last column.
    CPoint out;
    // In phase 0, (1, 0) sways by 3 to (4, 0). (6, 2) would reach 9, past the 8-wide area, so it
    // is held at column 7.
    ASSERT_TRUE(water.Map(1, 0, out));
    EXPECT_EQ(out, CPoint(4, 0));
    ASSERT_TRUE(water.Map(6, 2, out));
    EXPECT_EQ(out, CPoint(7, 2));
    ASSERT_TRUE(water.Map(1, 13, out));
    EXPECT_EQ(out, CPoint(1, 13));

    struct Step {
        uint32_t at;
        int phase;
    };
    // The phase advances by at most one per ShiftPhase call, once at least 100 ms have passed
    // since the previous advance. At 1000 ms, 800 ms after the last step, it still only goes from
    // 2 to 3.
    const Step steps[] = {{0, 0}, {50, 0}, {99, 0}, {100, 1}, {150, 1}, {199, 1}, {200, 2}, {1000, 3}};
    for (const Step& s : steps) {
        clock.Set(s.at);
        water.ShiftPhase();
        EXPECT_EQ(water.Phase(), s.phase) << "at " << s.at;
    }
    // One notification per phase advance: the steps at 100, 200 and 1000.
    EXPECT_EQ(owner.count, 3);
    // Phase 3: row 0 now reads ((3 + 0) / 4) % 8 = 0 -> 3, row 1 reads 1 -> 2.
    ASSERT_TRUE(water.Map(1, 1, out));
    // In phase 3, row 1 sways by 2, so (1, 1) reads (3, 1).
    EXPECT_EQ(out, CPoint(3, 1));
}

TEST(Water, SurvivesTheTickCounterWrapping) {
    TestClock clock;
    clock.Set(0xFFFFFFF0u);
    // The transform is made just before the wrap. The elapsed time must be measured across it, so
    // 32 ms stays under the interval and 112 ms shifts once.
    LuWater water(LuRect(0, 0, 4, 4), 100, clock.Source());
    clock.Set(0x00000010u);  // 32 ms later, through the wrap
    water.ShiftPhase();
    EXPECT_EQ(water.Phase(), 0);
    clock.Set(0x00000060u);  // 112 ms later
    water.ShiftPhase();
    EXPECT_EQ(water.Phase(), 1);
}

TEST(Droplet, RipplesThenStopsAtTheIdentityPhase) {
    const LuRect area(5, 5, 65, 45);
    LuDroplet drop(area);
    NotificationCounter owner;
    drop.Subscribe(&owner);

    // Phase 0 pulls the first rings towards the centre: some pixel near the middle moves.
    int moved = 0;
    // Counts pixels in phase 0 that map somewhere other than themselves.
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            CPoint out;
            if (drop.Map(x, y, out) && !(out == CPoint(x, y))) ++moved;
        }
    EXPECT_GT(moved, 0);

    // Twenty increments, but the phase stops at 12. Later increments neither change it nor notify,
    // and the table at that phase is the identity.
    for (int i = 0; i < 20; ++i) drop.IncrementPhase();
    EXPECT_EQ(drop.Phase(), 12);
    EXPECT_EQ(owner.count, 12);
    ExpectIdentityOver(drop, area);
}

TEST(Droplet, CentreColumnAndRowStayOnTheirAxes) {
    // Points straight above or beside the centre (dx = 0 or dy = 0) move along that axis only.
    const LuRect area(0, 0, 40, 40);
    LuDroplet drop(area);
    // Covers phases 0 to 11. The increment sits in the for header, so the phase advances after
    // each pass.
    for (int p = 0; p < 12; ++p, drop.IncrementPhase()) {
        for (int d = -19; d < 20; ++d) {
            CPoint out;
            // Only mapped points are checked; a point with no source is allowed.
            if (drop.Map(20, 20 + d, out)) {
                EXPECT_EQ(out.x, 20) << "phase " << p << " dy " << d;
            }
            if (drop.Map(20 + d, 20, out)) {
                EXPECT_EQ(out.y, 20) << "phase " << p << " dx " << d;
            }
        }
    }
}

TEST(Bubble, CentreAndOutsideStayPut) {
    // For w = 41 the centre w / 2 = 20 sits on a pixel. For w = 5 the lens is so small that only
    // the centre and rim rules are checked.
    for (int w : {40, 41, 5}) {
        const LuRect area(0, 0, w, w);
        LuBubble bubble(area, 2.0f);
        int inside = 0, movedInside = 0;
        for (int y = 0; y < w; ++y)
            for (int x = 0; x < w; ++x) {
                const int dx = x - w / 2, dy = y - w / 2;
                const int d2 = dx * dx + dy * dy;
                CPoint out;
                const bool mapped = bubble.Map(x, y, out);
                // Points closer than 2 to the centre (d2 < 4, the 2.0 argument) must stay put, and
                // so must points on or outside the inscribed circle. For w = 5 the radius squared
                // is 6.25, leaving only d2 of 4 or 5 in between.
                if (d2 < 4 || d2 >= (w / 2.0) * (w / 2.0)) {
                    ASSERT_TRUE(mapped);
                    EXPECT_EQ(out, CPoint(x, y)) << "w " << w << " at " << x << "," << y;
                } else {
                    ++inside;
                    if (mapped && !(out == CPoint(x, y))) ++movedInside;
                }
            }
        // The majority check applies only to the two large areas.
        if (w >= 40) {
            EXPECT_GT(movedInside, inside / 2) << "the lens magnifies most of its inside";
        }
    }
}

TEST(RightAngleBend, OppositeCornersAreMirrorImages) {
    const LuRect area(0, 0, 24, 16);
    LuRightAngleBendX fromLeft(area, LuRightAngleBend::TOP_LEFT);
    LuRightAngleBendX fromRight(area, LuRightAngleBend::TOP_RIGHT);
    int mismatches = 0, mapped = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x) {
            CPoint l, r;
            // Mirrors each point across the vertical centre line (x to 23 - x). Both corners must
            // agree on whether it maps and, if so, give mirrored sources.
            const bool okL = fromLeft.Map(23 - x, y, l);
            const bool okR = fromRight.Map(x, y, r);
            if (okL != okR || (okL && !(r == CPoint(23 - l.x, l.y)))) ++mismatches;
            if (okL) ++mapped;
        }
    // More than half of the 384 points must map, so the comparison is not empty.
    EXPECT_GT(mapped, 24 * 16 / 2);
    EXPECT_LE(mismatches, 2) << "only exact halves may round apart";
}

TEST(RightAngleBend, YBendArcSpansTheHeightOfAWideArea) {
    // The arc of the y bend runs down the area, so on a 20 x 10 area the far corner still finds a
    // source inside it (with the width in its angle term it would read row 17 of 10).
    LuRightAngleBendY bend(LuRect(0, 0, 20, 10), LuRightAngleBend::TOP_LEFT);
    CPoint out;
    // On the 20 x 10 area, the bottom-left point (0, 9) reads (9, 8), which is inside the area.
    ASSERT_TRUE(bend.Map(0, 9, out));
    EXPECT_EQ(out, CPoint(9, 8));
    // And its mirror, the x bend on a tall area.
    LuRightAngleBendX xbend(LuRect(0, 0, 10, 20), LuRightAngleBend::TOP_LEFT);
    // The same case with axes swapped: (9, 0) reads (8, 9) on the 10 x 20 area.
    ASSERT_TRUE(xbend.Map(9, 0, out));
    EXPECT_EQ(out, CPoint(8, 9));
}

TEST(RightAngleBend, SecondConstructorSharesTheTable) {
    LuRightAngleBendX first(LuRect(0, 0, 16, 16), LuRightAngleBend::BOTTOM_LEFT);
    // This constructor takes an area and a bend of the same size. It reuses that bend's table (the
    // same Buffer pointer) and its axis.
    LuRightAngleBendX second(LuRect(100, 100, 116, 116), first);
    EXPECT_EQ(first.Buffer(), second.Buffer());
    EXPECT_EQ(second.Axis(), LuRightAngleBend::BOTTOM_LEFT);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            CPoint a, b;
            const bool okA = first.Map(x, y, a);
            ASSERT_EQ(okA, second.Map(100 + x, 100 + y, b));
            if (okA) {
                // Sources move with the area: each transform adds its own origin to the shared
                // offsets.
                EXPECT_EQ(b, a + CPoint(100, 100));
            }
        }
    // A shared table survives the transform that made it.
    auto owner = std::make_unique<LuRightAngleBendY>(LuRect(0, 0, 8, 8), LuRightAngleBend::TOP_LEFT);
    LuRightAngleBendY sharer(LuRect(0, 0, 8, 8), *owner);
    CPoint before;
    const bool ok = sharer.Map(3, 3, before);
    // Destroying the bend that built the table must leave the sharer giving identical results.
    owner.reset();
    CPoint after;
    EXPECT_EQ(sharer.Map(3, 3, after), ok);
    EXPECT_EQ(before, after);
}

TEST(BufferedTransform, ColumnsMatchMapAndRespectTheArea) {
    // Engines skip negative column entries and otherwise draw entry + origin: that must be what Map
    // answers, also where the formula points outside the table (the mirror's left column).
    const LuRect area(10, 20, 30, 30);
    LuZRotation z(area, 180);
    LuZRotation squeezed(area, 60);
    LuDroplet drop(area);
    LuBubble bubble(area, 2.5f);
    LuRightAngleBendY bend(area, LuRightAngleBend::BOTTOM_RIGHT);
    // Covers each buffered kind: mirror, squeezed rotation, droplet, bubble and bend.
    for (const LuBufferedTransform* t : std::initializer_list<const LuBufferedTransform*>{&z, &squeezed, &drop, &bubble, &bend}) {
        for (int x = area.left; x < area.right; ++x) {
            const CPoint* column = nullptr;
            CPoint origin;
            // Asks for rows 22 to 27. Entry i holds row 22 + i, and the origin is the area's
            // top-left corner.
            ASSERT_TRUE(t->GetColumn(x, 22, 28, column, origin));
            EXPECT_EQ(origin, CPoint(10, 20));
            for (int y = 22; y < 28; ++y) {
                CPoint out;
                const CPoint& e = column[y - 22];
                const bool mapped = t->Map(x, y, out);
                // An entry with either coordinate negative means unmapped; otherwise Map answers
                // entry + origin.
                ASSERT_EQ(mapped, e.x >= 0 && e.y >= 0) << x << "," << y;
                if (mapped) {
                    EXPECT_EQ(e + origin, out) << x << "," << y;
                }
            }
        }
    }
    const CPoint* column = nullptr;
    CPoint origin;
    struct Bad {
        int x, top, bottom;
    };
    // Columns reaching outside the area are refused: x left of 10 or at 30, a top above 20, or a
    // bottom past 30. A refusal also sets column to nullptr.
    for (const Bad& b : {Bad{9, 20, 30}, Bad{30, 20, 30}, Bad{15, 19, 30}, Bad{15, 20, 31}}) {
        EXPECT_FALSE(z.GetColumn(b.x, b.top, b.bottom, column, origin)) << b.x << " " << b.top << " " << b.bottom;
        EXPECT_EQ(column, nullptr);
    }
}

TEST(TransformList, EmptyListMapsEverythingToItself) {
    LuTransformList list;
    for (CPoint p : {CPoint(0, 0), CPoint(-5, 7), CPoint(799, 599)}) {
        CPoint out;
        // With no members, Map is the identity everywhere, negative coordinates included.
        ASSERT_TRUE(list.Map(p.x, p.y, out));
        EXPECT_EQ(out, p);
    }
    list.Rebuild();
    // Rebuilding an empty list gives an empty area and empty regions.
    EXPECT_TRUE(list.Area().IsRectEmpty());
    EXPECT_TRUE(list.ActiveRegion().IsEmpty());
    EXPECT_TRUE(list.StillRegion().IsEmpty());
}

TEST(TransformList, MembersComposeAndTheLastAnswerCounts) {
    const LuRect area(0, 0, 10, 4);
    LuZRotation mirrorA(area, 180);
    LuZRotation mirrorB(area, 180);
    LuTransformList list;
    ASSERT_TRUE(list.Add(&mirrorA));
    ASSERT_TRUE(list.Add(&mirrorB));
    EXPECT_FALSE(list.Add(&mirrorA)) << "a member is listed once";

    CPoint out;
    // A mirrors offset 3 to 7, and B mirrors 7 back to 3.
    ASSERT_TRUE(list.Map(3, 1, out));
    EXPECT_EQ(out, CPoint(3, 1)) << "two mirrors make the identity";
    // Offset 0 has no source in a 10-wide mirror, so the list reports failure for (0, 1).
    EXPECT_FALSE(list.Map(0, 1, out)) << "the second member is asked with the point the first could not map";
    // A point outside every member passes through unchanged.
    ASSERT_TRUE(list.Map(50, 50, out)) << "outside every member";
    EXPECT_EQ(out, CPoint(50, 50));
}

TEST(TransformList, RebuildComputesRegionsAndDisjointness) {
    LuIdentity left(LuRect(0, 0, 10, 10));
    LuIdentity right(LuRect(20, 0, 30, 10));
    LuZRotation overlapping(LuRect(5, 5, 15, 15), 180);
    LuTransformList list;
    list.Add(&left);
    list.Add(&right);
    list.Rebuild();
    EXPECT_FALSE(list.IsDirty());
    EXPECT_TRUE(list.IsDisjoint());
    // The area is the bounding box of the members. The still region is the part of the box that no
    // member covers, here the gap from x 10 to 20.
    EXPECT_EQ(list.Area(), LuRect(0, 0, 30, 10));
    ASSERT_EQ(list.ActiveRegion().Count(), 2);
    ASSERT_EQ(list.StillRegion().Count(), 1);
    EXPECT_EQ(list.StillRegion()[0], LuRect(10, 0, 20, 10));

    list.Add(&overlapping);
    // Adding a member marks the list dirty until the next Rebuild.
    EXPECT_TRUE(list.IsDirty());
    list.Rebuild();
    EXPECT_FALSE(list.IsDisjoint());
    EXPECT_EQ(list.Area(), LuRect(0, 0, 30, 15));
    const CPoint* column = nullptr;
    CPoint origin;
    // Column 7, rows 5 to 9, lies in both left and the mirror.
    EXPECT_FALSE(list.GetColumn(7, 5, 10, column, origin)) << "overlapping members give no column";

    list.Remove(&left);
    list.Remove(&right);
    list.Rebuild();
    EXPECT_TRUE(list.IsDisjoint());
    // With only the mirror left, the list hands out that member's column and its origin (5, 5).
    ASSERT_TRUE(list.GetColumn(7, 5, 10, column, origin)) << "a disjoint list hands out its member's column";
    EXPECT_EQ(origin, CPoint(5, 5));
}

TEST(TransformList, MemberChangesDirtyAndReachTheOwner) {
    LuRotation r(LuRect(0, 0, 10, 10), 0);
    LuTransformList list;
    list.Add(&r);
    list.Rebuild();
    NotificationCounter owner;
    list.Subscribe(&owner);
    // A member's change dirties the list and reaches the list's subscriber once.
    r.Rotate(10);
    EXPECT_TRUE(list.IsDirty());
    EXPECT_EQ(owner.count, 1);

    list.Rebuild();
    // Moving the list moves each member and notifies once more. The list's own area follows only
    // after Rebuild.
    list.Move(5, 5);
    EXPECT_EQ(r.Area(), LuRect(5, 5, 15, 15));
    EXPECT_EQ(owner.count, 2);
    list.Rebuild();
    EXPECT_EQ(list.Area(), LuRect(5, 5, 15, 15));

    {
        LuIdentity temporary(LuRect(0, 0, 3, 3));
        list.Add(&temporary);
        EXPECT_EQ(list.Count(), 2);
    }
    // Leaving the block destroys temporary, which drops the count back to one.
    EXPECT_EQ(list.Count(), 1) << "a destroyed member leaves the list";
    CPoint out;
    // Map must still answer afterwards without touching the destroyed member.
    EXPECT_TRUE(list.Map(6, 6, out));
}

TEST(TransformList, PaintingIsForwardedOncePerPassAndOnlyWhenMembersOverlap) {
    struct CountingIdentity : LuIdentity {
        using LuIdentity::LuIdentity;
        void BeginPaint() override { ++begins; }
        void EndPaint() override { ++ends; }
        int begins = 0, ends = 0;
    };
    CountingIdentity a(LuRect(0, 0, 10, 10)), b(LuRect(5, 5, 15, 15));
    LuTransformList list;
    list.Add(&a);
    list.Add(&b);
    list.Rebuild();
    // Nested Begin/End pairs reach the overlapping members only once, on the outer pair.
    list.BeginPaint();
    list.BeginPaint();
    list.EndPaint();
    list.EndPaint();
    EXPECT_EQ(a.begins, 1);
    EXPECT_EQ(b.ends, 1);

    list.Remove(&b);
    list.Rebuild();
    list.BeginPaint();
    list.EndPaint();
    // After b is removed the list is disjoint, and painting calls are no longer forwarded.
    EXPECT_EQ(a.begins, 1) << "a disjoint list forwards nothing";
}

}  // namespace
