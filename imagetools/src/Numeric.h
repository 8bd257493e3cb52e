// Float-to-int conversions of the image tools that never meet undefined behaviour: a value that is not
// finite or lies outside the int range has no integer, and the caller treats it as "no source".
#pragma once

#include <cmath>

#include "common/MathUtil.h"

namespace PIXMILL::detail {

inline bool InIntRange(double v) { return std::isfinite(v) && v > -2147483000.0 && v < 2147483000.0; }

// The Common library's round (nearest, halves away from zero).
inline bool Round(double v, int& out) {
    if (!InIntRange(v)) return false;
    out = COMMON::round(v);
    return true;
}

// Drops the fraction toward zero.
inline bool Trunc(double v, int& out) {
    if (!InIntRange(v)) return false;
    out = static_cast<int>(v);
    return true;
}

}  // namespace PIXMILL::detail
