// The part of a blit through a pixel operation (a transform, a lighting effect) that needs no pixel
// work: what lies outside the operation's area and in its still region is copied with BltFast; and the
// walk down one column of a transform's active area to the source point of each pixel.
#pragma once

#include <optional>

#include "common/Geometry.h"

namespace ENGINEKIT {

// `d` is the destination rectangle on `dest`, `s` the source rectangle of the same size on `src`.
// Answers the blit's result when nothing is left to do (a copy failed, or the still region covers the
// whole destination), and nothing when the operation's active region is still to be painted.
template <class Surface, class Op>
std::optional<bool> CopyAroundOperation(Surface& dest, Surface* src, const LuRect& d, const LuRect& s, Op& op) {
    const LuRect area = op.Area();
    // Source rectangle of a part of the destination.
    const int ox = s.left - d.left;
    const int oy = s.top - d.top;
    auto sourceOf = [&](const LuRect& r) {
        LuRect q = r;
        q.Move(ox, oy);
        return q;
    };
    for (const LuRect& r : d.Subtract(area)) {
        const LuRect q = sourceOf(r);
        if (!dest.BltFast(src, r.left, r.top, &q)) return false;
    }
    for (const LuRect& r : op.StillRegion()) {
        if (!r.Intersects(d)) continue;
        const LuRect c = r.Intersection(d);
        const LuRect q = sourceOf(c);
        if (!dest.BltFast(src, c.left, c.top, &q)) return false;
        if (c == d) return true;
    }
    return std::nullopt;
}

// Calls visit(y, p) for each row y from `top` to `bottom` (excluded) of column `x` that the transform
// maps somewhere, with p the source point in destination coordinates: from the transform's buffered
// column where it has one, else point by point.
template <class Transform, class Visit>
void ForEachMappedPixel(Transform& transform, int x, int top, int bottom, Visit&& visit) {
    const CPoint* column = nullptr;
    CPoint origin;
    const bool buffered = transform.GetColumn(x, top, bottom, column, origin) && column;
    for (int y = top; y < bottom; ++y) {
        CPoint p;
        if (buffered) {
            const CPoint& e = column[y - top];
            if (e.x < 0 || e.y < 0) continue;  // no source here
            p = CPoint(e.x + origin.x, e.y + origin.y);
        } else if (!transform.Map(x, y, p)) {
            continue;
        }
        visit(y, p);
    }
}

}  // namespace ENGINEKIT
