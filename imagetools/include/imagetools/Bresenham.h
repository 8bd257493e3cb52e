// The one line rasteriser of the image tools: Bresenham's pixels from (x1, y1) to (x2, y2), both ends
// included, restricted to a clip rectangle. Pixel k along the major axis lies at the minor offset
// round(k x minor / major) (halves away from the start), computed directly so that a line reaching far
// outside the clip costs only the pixels inside it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "common/Geometry.h"

namespace PIXMILL {

template <class Plot>
void BresenhamLine(int x1, int y1, int x2, int y2, const LuRect& clip, Plot&& plot) {
    if (clip.IsRectEmpty()) return;
    const int64_t dx = static_cast<int64_t>(x2) - x1;
    const int64_t dy = static_cast<int64_t>(y2) - y1;
    const int64_t adx = std::llabs(dx);
    const int64_t ady = std::llabs(dy);
    const int sx = dx < 0 ? -1 : 1;
    const int sy = dy < 0 ? -1 : 1;
    const bool xMajor = adx >= ady;
    const int64_t major = xMajor ? adx : ady;
    const int64_t minor = xMajor ? ady : adx;
    // Steps k in [0, major] whose major coordinate lies inside the clip.
    const int64_t start = xMajor ? x1 : y1;
    const int s = xMajor ? sx : sy;
    const int64_t lo = xMajor ? clip.left : clip.top;
    const int64_t hi = (xMajor ? clip.right : clip.bottom) - 1;
    int64_t kFirst, kLast;
    if (s > 0) {
        kFirst = lo - start;
        kLast = hi - start;
    } else {
        kFirst = start - hi;
        kLast = start - lo;
    }
    kFirst = std::max<int64_t>(kFirst, 0);
    kLast = std::min<int64_t>(kLast, major);
    for (int64_t k = kFirst; k <= kLast; ++k) {
        // 2 x k x minor reaches 2^65 for lines between the extremes of int: 128-bit arithmetic.
        const int64_t off =
            major == 0 ? 0
                       : static_cast<int64_t>((static_cast<__int128>(2) * k * minor + major) / (static_cast<__int128>(2) * major));
        int64_t px, py;
        if (xMajor) {
            px = x1 + sx * k;
            py = y1 + sy * off;
        } else {
            py = y1 + sy * k;
            px = x1 + sx * off;
        }
        if (px >= clip.left && px < clip.right && py >= clip.top && py < clip.bottom)
            plot(static_cast<int>(px), static_cast<int>(py));
    }
}

}  // namespace PIXMILL
