// The output area of a change and the record of recent presents.
#include "enginekit/WindowDamage.h"

#include <algorithm>
#include <cstdint>

namespace ENGINEKIT {

namespace {

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }
int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }

}  // namespace

LuRect OutputAreaOf(const LuRect& changed, const Letterbox& box, CSize logical) {
    const LuRect r = changed.Intersection(LuRect(0, 0, logical.cx, logical.cy));
    if (r.IsRectEmpty() || box.area.IsRectEmpty()) return LuRect();
    const int64_t w = box.area.Width(), h = box.area.Height();
    // Filtering reads the neighbours of a pixel's nearest logical pixel too.
    const int64_t widen = box.whole > 0 ? 0 : 1;
    const LuRect out(static_cast<int32_t>(box.area.left + FloorDiv((r.left - widen) * w, logical.cx)),
                     static_cast<int32_t>(box.area.top + FloorDiv((r.top - widen) * h, logical.cy)),
                     static_cast<int32_t>(box.area.left + CeilDiv((r.right + widen) * w, logical.cx)),
                     static_cast<int32_t>(box.area.top + CeilDiv((r.bottom + widen) * h, logical.cy)));
    return out.Intersection(box.area);
}

void SwapHistory::Record(const Damage& shown) {
    presents_.push_front(shown);
    if (presents_.size() > kKept) presents_.pop_back();
}

bool SwapHistory::Missing(int age, Damage& out) const {
    // A buffer of age 1 holds the last frame; one of age n lacks the changes of the n - 1 presents since.
    if (age < 1 || static_cast<size_t>(age - 1) > presents_.size()) return false;
    for (size_t i = 0; i + 1 < static_cast<size_t>(age); ++i) out.Add(presents_[i]);
    return true;
}

}  // namespace ENGINEKIT
