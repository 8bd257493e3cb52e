// Small numeric helpers shared by the image tools, the kernel and the game.
#pragma once

#include <climits>
#include <cmath>
#include <cstdint>

namespace COMMON {

// Nearest integer, halves away from zero; saturates at the int range, NaN gives 0. Inline: the pixel
// transforms call it for every pixel.
inline int round(double x) {
    if (std::isnan(x)) return 0;
    const double r = std::round(x);
    if (r >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (r <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(r);
}
// True when a and b differ by at most `tolerance`.
bool fcomp(double a, double b, double tolerance);
// b times the cosine of `degrees`, as an int (truncated toward zero).
int ACosB(int b, int degrees);
// Number of set bits.
int CountBits(uint32_t mask);

}  // namespace COMMON
