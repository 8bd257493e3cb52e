// The rectangle record of changed pixels: containment is folded away as rectangles come in, and the
// cheapest pair is merged whenever there are too many.
#include "enginekit/Damage.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace ENGINEKIT {

namespace {

bool Contains(const LuRect& outer, const LuRect& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right && inner.bottom <= outer.bottom;
}

int64_t Area(const LuRect& r) { return static_cast<int64_t>(r.Width()) * r.Height(); }

}  // namespace

// Empty rectangles are dropped, and one inside a kept rectangle adds nothing. Kept rectangles
// inside the new one are removed first, so containment never piles up.
void Damage::Add(const LuRect& r) {
    if (r.IsRectEmpty()) return;
    for (const LuRect& k : rects_) {
        if (Contains(k, r)) return;
    }
    std::erase_if(rects_, [&](const LuRect& k) { return Contains(r, k); });
    rects_.push_back(r);
    while (rects_.size() > kMaxRects) MergeCheapestPair();
}

void Damage::Add(const Damage& other) {
    // Adding to itself would loop over rects_ while Add changes it.
    if (&other == this) return;
    for (const LuRect& r : other.rects_) Add(r);
}

// Needs at least two rectangles, since bestJ starts at 1. Add calls it only when there are more
// than kMaxRects.
void Damage::MergeCheapestPair() {
    size_t bestI = 0, bestJ = 1;
    int64_t bestWaste = std::numeric_limits<int64_t>::max();
    for (size_t i = 0; i < rects_.size(); ++i) {
        for (size_t j = i + 1; j < rects_.size(); ++j) {
            // Waste is the pixels the union adds beyond the two rectangles. For (0,0,10,10) and
            // (10,0,20,10) it is 200 - 100 - 100 = 0. Overlapping pairs can go negative, which
            // makes them preferred.
            const int64_t waste = Area(rects_[i].Union(rects_[j])) - Area(rects_[i]) - Area(rects_[j]);
            if (waste < bestWaste) {
                bestWaste = waste;
                bestI = i;
                bestJ = j;
            }
        }
    }
    const LuRect merged = rects_[bestI].Union(rects_[bestJ]);
    // bestJ is erased first: it is greater than bestI, so bestI's index stays valid.
    rects_.erase(rects_.begin() + static_cast<ptrdiff_t>(bestJ));
    rects_.erase(rects_.begin() + static_cast<ptrdiff_t>(bestI));
    // The merged rectangle may now cover others, which are folded away as in Add.
    std::erase_if(rects_, [&](const LuRect& k) { return Contains(merged, k); });
    rects_.push_back(merged);
}

}  // namespace ENGINEKIT
