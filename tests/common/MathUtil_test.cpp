// Rounding, tolerant comparison, cosine scaling and bit counting.
#include "common/MathUtil.h"

#include <climits>
#include <cmath>

#include <gtest/gtest.h>

namespace {

TEST(MathUtil, RoundHalvesAwayFromZero) {
    const std::pair<double, int> cases[] = {
        {2.5, 3}, {-2.5, -3}, {2.4999, 2}, {-0.4, 0}, {0.5, 1}, {7.0, 7},
        {1e20, INT_MAX}, {-1e20, INT_MIN}, {NAN, 0},
    };
    for (const auto& [x, r] : cases) EXPECT_EQ(COMMON::round(x), r) << x;
}

TEST(MathUtil, ACosBTruncatesTowardZero) {
    struct Case {
        int b;
        int degrees;
        int result;
    } cases[] = {
        {10, 0, 10},   {10, 60, 5},    {10, 120, -5}, {10, 240, -5}, {10, -60, 5}, {100, 90, 0},
        {100, 270, 0}, {10, 180, -10}, {200, 45, 141}, {-10, 60, -5}, {10, 420, 5}, {0, 33, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(COMMON::ACosB(c.b, c.degrees), c.result) << c.b << " cos " << c.degrees;
}

TEST(MathUtil, FcompAndCountBits) {
    EXPECT_TRUE(COMMON::fcomp(1.0, 1.05, 0.1));
    EXPECT_TRUE(COMMON::fcomp(1.0, 0.9, 0.1 + 1e-12));
    EXPECT_FALSE(COMMON::fcomp(1.0, 1.2, 0.1));
    EXPECT_EQ(COMMON::CountBits(0), 0);
    EXPECT_EQ(COMMON::CountBits(0xFFFFFFFFu), 32);
    EXPECT_EQ(COMMON::CountBits(0x80000001u), 2);
    EXPECT_EQ(COMMON::CountBits(0x0F0u), 4);
}

}  // namespace
