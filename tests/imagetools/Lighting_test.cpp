// Lighting effects: the light bulb's table, the light arithmetic, the dimmer and the effect list.
#include "imagetools/Lighting.h"

#include <gtest/gtest.h>

namespace {

// A bulb centred at (50, 60) with radius 10 covers 40..60 by 50..70, and its table is indexed from
// that area's top-left corner. So (10, 10) is the centre, where full red at 100 % gives 0xFF, and
// each corner lies outside the circle.
TEST(LightBulb, TableHasFullLightAtTheCentreAndNoneBeyondTheRadius) {
    LuLightBulb bulb(CPoint(50, 60), 10, 100, 0x0000FF);
    EXPECT_EQ(bulb.Area(), LuRect(40, 50, 60, 70));
    const PIXEL_OP_BUFFER<int>* t = bulb.Buffer();
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->Width(), 20);
    EXPECT_EQ(t->At(10, 10), 0x000000FF);
    for (CPoint corner : {CPoint(0, 0), CPoint(19, 0), CPoint(0, 19), CPoint(19, 19)})
        EXPECT_EQ(t->At(corner.x, corner.y), kNoLight) << corner.x << "," << corner.y;
    // Quadratic falloff: half way out (d2 = 25 of 100) keeps three quarters of the light.
    EXPECT_EQ(t->At(15, 10), 191);
    // The rim sits at distance 10, so d2 = 100 of 100 and the falloff reaches exactly 0. This is a
    // lit entry of zero, unlike kNoLight beyond the radius.
    EXPECT_EQ(t->At(0, 10), 0) << "the rim of the circle gets no light, but is inside the lamp";
}

TEST(LightBulb, ChannelsArePackedBlueGreenRedAndSaturate) {
    // Each channel is scaled by the intensity separately. 0x40 = 64 red becomes 32, 0x80 = 128
    // green becomes 64, and 0xC8 = 200 blue becomes 100.
    LuLightBulb mixed(CPoint(10, 10), 10, 50, 0x00C88040);
    const int centre = mixed.Buffer()->At(10, 10);
    EXPECT_EQ(centre & 0xFF, 32);           // red 0x40 at 50 %
    EXPECT_EQ((centre >> 8) & 0xFF, 64);    // green 0x80
    EXPECT_EQ((centre >> 16) & 0xFF, 100);  // blue 0xC8
    // At 200 %, 255 doubles to 510 and is capped at 255 per channel.
    LuLightBulb bright(CPoint(10, 10), 10, 200, 0x0000FF);
    EXPECT_EQ(bright.Buffer()->At(10, 10), 0xFF) << "200 % of full red stays full red";
}

TEST(LightBulb, MapAddsLightInProportionToEachChannel) {
    LuLightBulb bulb(CPoint(10, 10), 10, 100, 0x0000FF);  // pure red at the centre
    struct Case {
        CPoint at;
        uint32_t before;
        bool mapped;
        uint32_t after;
    };
    const Case cases[] = {
        {{10, 10}, 0x000000, true, 0x000000},  // black stays black
        {{10, 10}, 0x404040, true, 0x4040EA},  // s = 96: red gains 255 * 64 / 96 = 170
        {{10, 10}, 0x0000F0, true, 0x0000FF},  // capped at 255
        {{0, 10}, 0x404040, true, 0x404040},   // light 0 at the rim: true, no change
        {{0, 0}, 0x404040, false, 0x404040},   // no light beyond the radius
        {{25, 10}, 0x404040, false, 0x404040}, // outside the area
    };
    // Map changes colour in place and returns whether the point had a table entry. A false result
    // leaves colour as it was.
    for (const Case& c : cases) {
        uint32_t colour = c.before;
        EXPECT_EQ(bulb.Map(c.at.x, c.at.y, colour), c.mapped) << c.at.x << "," << c.at.y;
        EXPECT_EQ(colour, c.after) << std::hex << c.before;
    }
}

// The dimmer is off by default, so Dimmer returns false. With SetDimmer(true, 50) it reports 50,
// and Map adds half of the red gain: 0x40 + 85 = 0x95.
TEST(LightBulb, DimmerScalesTheAddedLight) {
    LuLightBulb bulb(CPoint(10, 10), 10, 100, 0x0000FF);
    int percent = 0;
    EXPECT_FALSE(bulb.Dimmer(10, 10, percent));
    bulb.SetDimmer(true, 50);
    ASSERT_TRUE(bulb.Dimmer(10, 10, percent));
    EXPECT_EQ(percent, 50);
    uint32_t colour = 0x404040;
    ASSERT_TRUE(bulb.Map(10, 10, colour));
    EXPECT_EQ(colour, 0x404040u + 85) << "(50 x 170) / 100 = 85";
}

TEST(LightBulb, CopyTakesTheCornerAndSharesTheTable) {
    LuLightBulb original(CPoint(10, 10), 10, 80, 0x00FFFF);
    // The copy's point is its new top-left corner, not its centre, so its area is 100..120. It
    // points at the same table, so Map at the same offset within each area gives the same result.
    LuLightBulb copy(CPoint(100, 100), original);
    EXPECT_EQ(copy.Area(), LuRect(100, 100, 120, 120));
    EXPECT_EQ(copy.Buffer(), original.Buffer());
    EXPECT_EQ(copy.Radius(), 10);
    EXPECT_EQ(copy.Intensity(), 80);
    EXPECT_EQ(copy.Colour(), 0x00FFFFu);
    for (CPoint p : {CPoint(13, 7), CPoint(0, 0), CPoint(10, 10)}) {
        uint32_t a = 0x336699, b = 0x336699;
        EXPECT_EQ(original.Map(p.x, p.y, a), copy.Map(100 + p.x, 100 + p.y, b));
        EXPECT_EQ(a, b);
    }
}

TEST(LightBulb, ColumnsCarryTheTable) {
    LuLightBulb bulb(CPoint(10, 10), 10, 100, 0x0000FF);
    const int* column = nullptr;
    CPoint origin;
    // The column starts at row 0 of table column 10, so column[10] is the centre and column[0] is
    // the rim.
    ASSERT_TRUE(bulb.GetColumn(10, 0, 20, column, origin));
    EXPECT_EQ(column[10], 0xFF);
    EXPECT_EQ(column[0], 0) << "the rim";
    ASSERT_TRUE(bulb.GetColumn(1, 5, 20, column, origin));
    EXPECT_EQ(column[0], kNoLight) << "(1, 5) lies beyond the radius";
    // x = 20 equals the table width, so no column is returned.
    EXPECT_FALSE(bulb.GetColumn(20, 0, 20, column, origin));
}

TEST(LightingEffectList, OverlappingLightsAddUp) {
    LuLightBulb a(CPoint(10, 10), 10, 100, 0x0000FF);
    // The areas 0..20 and 2..22 overlap. After Rebuild the list reports their union and is not
    // disjoint.
    LuLightBulb b(CPoint(12, 10), 10, 100, 0x00FF00);
    LuLightingEffectList list;
    list.Add(&a);
    list.Add(&b);
    list.Rebuild();
    EXPECT_FALSE(list.IsDisjoint());
    EXPECT_EQ(list.Area(), LuRect(0, 0, 22, 20));

    // The expected colour is built by applying a and then b at the same point. The list's Map must
    // give the same result as that chain.
    uint32_t expected = 0x404040;
    ASSERT_TRUE(a.Map(11, 10, expected));
    ASSERT_TRUE(b.Map(11, 10, expected));
    uint32_t colour = 0x404040;
    ASSERT_TRUE(list.Map(11, 10, colour));
    EXPECT_EQ(colour, expected);
    EXPECT_NE(colour & 0xFF00, 0x4000u) << "the second bulb's green was added";
    EXPECT_NE(colour & 0xFF, 0x40u) << "the first bulb's red was added";

    colour = 0x404040;
    // (40, 40) is outside both areas, so Map fails and the colour is kept.
    EXPECT_FALSE(list.Map(40, 40, colour));
    EXPECT_EQ(colour, 0x404040u);

    a.SetDimmer(true, 30);
    int percent = 0;
    // Bulb a's dimmer is on, but (11, 10) is covered by two members, so the list gives no dimmer
    // there.
    EXPECT_FALSE(list.Dimmer(11, 10, percent)) << "overlapping members have no single dimmer";
}

TEST(LightingEffectList, DisjointMembersAnswerTheirOwnDimmer) {
    LuLightBulb a(CPoint(10, 10), 10, 100, 0x0000FF);
    // The areas are 0..20 and 40..60. Each dimmer query goes to the one member that covers the
    // point.
    LuLightBulb b(CPoint(50, 10), 10, 100, 0x00FF00);
    a.SetDimmer(true, 30);
    LuLightingEffectList list;
    list.Add(&a);
    list.Add(&b);
    list.Rebuild();
    ASSERT_TRUE(list.IsDisjoint());
    int percent = 0;
    ASSERT_TRUE(list.Dimmer(5, 5, percent));
    EXPECT_EQ(percent, 30);
    EXPECT_FALSE(list.Dimmer(45, 5, percent)) << "b's dimmer is off";
    // The still region is the single gap between x = 20 and x = 40.
    EXPECT_EQ(list.StillRegion().Count(), 1) << "the gap between the bulbs";
    const int* column = nullptr;
    CPoint origin;
    // The column comes from b's table, and entry 10 is b's centre of pure green, 0xFF00.
    ASSERT_TRUE(list.GetColumn(50, 0, 20, column, origin));
    EXPECT_EQ(column[10], 0xFF00);
}

TEST(LightingEffect, AddLightIsTheEnginesArithmetic) {
    // The engines apply column entries with AddLight; it must agree with Map for every channel order.
    struct Case {
        int light;
        uint32_t colour;
        int dimmer;  // -1: none
        uint32_t expected;
    };
    // The channel bytes are green 0x40 and blue 0x40, and blue gains 170 for 0xEA. At 50 % the
    // gain is 85, so blue becomes 0x40 + 85 = 0x95.
    const Case cases[] = {
        {0x000000FF, 0x00404040, -1, 0x004040EA},
        {0x00FF0000, 0x00404040, -1, 0x00EA4040},
        {0x00FF0000, 0x00404040, 50, 0x00954040},
        // The dimmer scales the already divided light: 5 x 1 / 3 = 1, 60 % of 1 = 0 (not 5 x 60 % / 3 = 1).
        {0x00000005, 0x00000501, 60, 0x00000501},
        {0x00FFFFFF, 0xFF000000, -1, 0x00000000},  // black (top byte ignored, cleared)
        {0, 0x00123456, -1, 0x00123456},
        {kNoLight, 0x00123456, -1, 0x00123456},
    };
    for (const Case& c : cases) {
        const int d = c.dimmer;
        // A dimmer of -1 passes nullptr, which means no dimming.
        EXPECT_EQ(LuLightingEffect::AddLight(c.light, c.colour, d < 0 ? nullptr : &d), c.expected)
            << std::hex << c.light << " on " << c.colour;
    }
}

}  // namespace
