// Small numeric helpers.
#include "common/MathUtil.h"

#include <bit>
#include <climits>
#include <cmath>

namespace COMMON {

bool fcomp(double a, double b, double tolerance) {
    return std::fabs(a - b) <= tolerance;
}

int ACosB(int b, int degrees) {
    int d = degrees % 360;
    if (d < 0) d += 360;
    // Exact values where the cosine is exact, so 90 degrees gives 0 rather than a tiny remainder.
    switch (d) {
        case 0: return b;
        case 90: case 270: return 0;
        case 180: return -b;
        default: break;
    }
    double v = static_cast<double>(b) * std::cos(d * (M_PI / 180.0));
    // cos(60) and friends are not exact in binary; a nudge keeps 10 * cos(120) at -5 instead of -4.
    v += v < 0 ? -1e-9 : 1e-9;
    return static_cast<int>(std::trunc(v));
}

int CountBits(uint32_t mask) {
    return std::popcount(mask);
}

}  // namespace COMMON
