// Rectangle arithmetic and regions.
#include "common/Geometry.h"

#include <algorithm>

bool LuRect::Intersects(const RECT& other) const {
    LuRect o(other);
    if (IsRectEmpty() || o.IsRectEmpty()) return false;
    return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
}

LuRect LuRect::Intersection(const RECT& other) const {
    if (!Intersects(other)) return LuRect();
    return LuRect(std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
                  std::min(bottom, other.bottom));
}

LuRect LuRect::Union(const RECT& other) const {
    LuRect o(other);
    if (o.IsRectEmpty()) return IsRectEmpty() ? LuRect() : *this;
    if (IsRectEmpty()) return o;
    return LuRect(std::min(left, o.left), std::min(top, o.top), std::max(right, o.right), std::max(bottom, o.bottom));
}

std::vector<LuRect> LuRect::Subtract(const RECT& other) const {
    std::vector<LuRect> pieces;
    if (IsRectEmpty()) return pieces;
    if (!Intersects(other)) {
        pieces.push_back(*this);
        return pieces;
    }
    const LuRect cut = Intersection(other);
    auto add = [&](int32_t l, int32_t t, int32_t r, int32_t b) {
        LuRect piece(l, t, r, b);
        if (!piece.IsRectEmpty()) pieces.push_back(piece);
    };
    add(left, top, right, cut.top);              // band above, full width
    add(left, cut.top, cut.left, cut.bottom);    // left of the cut
    add(cut.right, cut.top, right, cut.bottom);  // right of the cut
    add(left, cut.bottom, right, bottom);        // band below, full width
    return pieces;
}

LuRegion::LuRegion(const RECT& r) {
    Add(r);
}

LuRegion::LuRegion(const RECT& r, const RECT& minus) : rects_(LuRect(r).Subtract(minus)) {}

void LuRegion::Add(const RECT& r) {
    if (!LuRect(r).IsRectEmpty()) rects_.emplace_back(r);
}

bool LuRegion::Intersects(const RECT& r) const {
    return std::any_of(rects_.begin(), rects_.end(), [&](const LuRect& x) { return x.Intersects(r); });
}

bool LuRegion::Contains(const POINT& p) const {
    return std::any_of(rects_.begin(), rects_.end(), [&](const LuRect& x) { return x.PtInRect(p); });
}

void LuRegion::Move(int32_t dx, int32_t dy) {
    for (LuRect& x : rects_) x.Move(dx, dy);
}

void LuRegion::Subtract(const RECT& r) {
    std::vector<LuRect> result;
    result.reserve(rects_.size());
    for (const LuRect& x : rects_) {
        std::vector<LuRect> pieces = x.Subtract(r);
        result.insert(result.end(), pieces.begin(), pieces.end());
    }
    rects_ = std::move(result);
}

LuRect LuRegion::Bounds() const {
    LuRect bounds;
    for (const LuRect& x : rects_) bounds = bounds.Union(x);
    return bounds;
}
