// Changed pixels kept as a few rectangles: what a page may hold that the screen does not show yet,
// what the screen holds that the window does not show yet, what a window's buffer still lacks. The
// record is conservative: adding never loses a pixel; past kMaxRects rectangles the two whose bounding
// box wastes least are merged, so the record may grow to pixels that did not change but stays cheap
// to keep and to walk.
#pragma once

#include <cstddef>
#include <vector>

#include "common/Geometry.h"

namespace ENGINEKIT {

class Damage {
public:
    static constexpr size_t kMaxRects = 16;

    // An empty rectangle adds nothing.
    void Add(const LuRect& r);
    void Add(const Damage& other);
    void Clear() { rects_.clear(); }
    bool Empty() const { return rects_.empty(); }
    // Disjointness is not promised: rectangles may overlap.
    const std::vector<LuRect>& Rects() const { return rects_; }

private:
    void MergeCheapestPair();

    std::vector<LuRect> rects_;
};

}  // namespace ENGINEKIT
