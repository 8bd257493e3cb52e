// Small numeric helpers shared by the image tools, the kernel and the game.
#pragma once

#include <cstdint>

namespace COMMON {

// Nearest integer, halves away from zero.
int round(double x);
// True when a and b differ by at most `tolerance`.
bool fcomp(double a, double b, double tolerance);
// b times the cosine of `degrees`, as an int (truncated toward zero).
int ACosB(int b, int degrees);
// Number of set bits.
int CountBits(uint32_t mask);

}  // namespace COMMON
