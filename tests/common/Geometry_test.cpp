// Rectangle subtraction, intersection, union and regions.
#include "common/Geometry.h"

#include <vector>

#include <gtest/gtest.h>

namespace {

int64_t Area(const LuRect& r) {
    return r.IsRectEmpty() ? 0 : int64_t{r.Width()} * r.Height();
}

TEST(LuRectSubtract, PiecesInOrderAboveLeftRightBelow) {
    struct Case {
        const char* what;
        LuRect rect;
        LuRect minus;
        std::vector<LuRect> pieces;
    } cases[] = {
        {"hole in the middle", {0, 0, 10, 10}, {3, 4, 6, 7},
         {{0, 0, 10, 4}, {0, 4, 3, 7}, {6, 4, 10, 7}, {0, 7, 10, 10}}},
        {"no overlap", {0, 0, 10, 10}, {20, 20, 30, 30}, {{0, 0, 10, 10}}},
        {"touching edge only", {0, 0, 10, 10}, {10, 0, 20, 10}, {{0, 0, 10, 10}}},
        {"covers everything", {2, 2, 5, 5}, {0, 0, 10, 10}, {}},
        {"top-left corner", {0, 0, 10, 10}, {-5, -5, 5, 5}, {{5, 0, 10, 5}, {0, 5, 10, 10}}},
        {"bottom strip", {0, 0, 10, 10}, {-1, 8, 11, 12}, {{0, 0, 10, 8}}},
        {"vertical slice", {0, 0, 10, 10}, {4, -1, 6, 11}, {{0, 0, 4, 10}, {6, 0, 10, 10}}},
        {"empty rectangle", {5, 5, 5, 9}, {0, 0, 10, 10}, {}},
        {"empty minus", {0, 0, 4, 4}, {1, 1, 1, 3}, {{0, 0, 4, 4}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.rect.Subtract(c.minus), c.pieces) << c.what;
    }
}

// Over a grid of placements: the pieces are disjoint, stay inside the rectangle, miss the cut and
// cover exactly the area that remains.
TEST(LuRectSubtract, PiecesTileTheDifference) {
    const LuRect rect(0, 0, 8, 6);
    for (int l = -2; l <= 9; l += 1) {
        for (int t = -2; t <= 7; t += 2) {
            for (int w = 0; w <= 10; w += 3) {
                for (int h = 0; h <= 8; h += 3) {
                    const LuRect minus(l, t, l + w, t + h);
                    const auto pieces = rect.Subtract(minus);
                    int64_t area = 0;
                    for (size_t i = 0; i < pieces.size(); ++i) {
                        ASSERT_FALSE(pieces[i].IsRectEmpty());
                        ASSERT_EQ(rect.Intersection(pieces[i]), pieces[i]);
                        ASSERT_FALSE(pieces[i].Intersects(minus));
                        for (size_t j = i + 1; j < pieces.size(); ++j) ASSERT_FALSE(pieces[i].Intersects(pieces[j]));
                        area += Area(pieces[i]);
                    }
                    ASSERT_EQ(area, Area(rect) - Area(rect.Intersection(minus)))
                        << l << "," << t << " " << w << "x" << h;
                }
            }
        }
    }
}

TEST(LuRect, IntersectionAndUnion) {
    const LuRect a(0, 0, 10, 10);
    EXPECT_EQ(a.Intersection({5, 5, 20, 20}), LuRect(5, 5, 10, 10));
    EXPECT_EQ(a.Intersection({10, 0, 20, 10}), LuRect());
    EXPECT_FALSE(a.Intersects({10, 0, 20, 10}));
    EXPECT_FALSE(a.Intersects({3, 3, 3, 8}));  // an empty rectangle shares no pixel
    EXPECT_EQ(a.Union({20, -5, 25, 3}), LuRect(0, -5, 25, 10));
    EXPECT_EQ(a.Union({100, 100, 100, 100}), a);
    EXPECT_EQ(LuRect().Union({1, 2, 3, 4}), LuRect(1, 2, 3, 4));
    EXPECT_TRUE(a.PtInRect({9, 9}));
    EXPECT_FALSE(a.PtInRect({10, 9}));
}

TEST(LuRegion, SubtractMoveAndQueries) {
    LuRegion region({0, 0, 10, 10}, {3, 3, 6, 6});
    ASSERT_EQ(region.Count(), 4);
    EXPECT_FALSE(region.Contains({4, 4}));
    EXPECT_TRUE(region.Contains({1, 4}));
    EXPECT_FALSE(region.Intersects({3, 3, 6, 6}));
    EXPECT_TRUE(region.Intersects({5, 5, 7, 7}));

    region.Subtract({0, 0, 10, 2});  // the band above shrinks, the others stay
    EXPECT_EQ(region[0], LuRect(0, 2, 10, 3));
    EXPECT_EQ(region.Count(), 4);
    region.Subtract({0, 0, 10, 3});  // removes that band completely
    EXPECT_EQ(region.Count(), 3);
    EXPECT_EQ(region.Bounds(), LuRect(0, 3, 10, 10));

    region.Move(100, 50);
    EXPECT_EQ(region.Bounds(), LuRect(100, 53, 110, 60));
    EXPECT_TRUE(region.Contains({100, 53}));
    EXPECT_FALSE(region.Contains({0, 3}));

    region.Subtract({0, 0, 1000, 1000});
    EXPECT_TRUE(region.IsEmpty());
    EXPECT_EQ(region.Bounds(), LuRect());

    LuRegion added;
    added.Add({0, 0, 0, 5});  // empty rectangles are not kept
    added.Add({1, 1, 2, 2});
    EXPECT_EQ(added.Count(), 1);
}

}  // namespace
