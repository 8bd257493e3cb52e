// The drawn pixels of source rectangles, found on first use.
#include "SourceShapes.h"

namespace TRIVEX {

size_t SourceShapes::KeyHash::operator()(const Key& k) const {
    uint64_t h = static_cast<uint32_t>(k.left);
    for (int v : {k.top, k.right, k.bottom}) h = h * 0x9E3779B97F4A7C15ull + static_cast<uint32_t>(v);
    return static_cast<size_t>(h ^ (h >> 29));
}

const SourceShapes::Shape& SourceShapes::Of(const LuRect& area, const uint32_t* pixels, int width) {
    static const Shape kDense;
    if (sparseFound_ == 0 && denseFound_ >= kDenseBeforeNotAsking) return kDense;
    const Key key{area.left, area.top, area.right, area.bottom};
    if (const auto found = shapes_.find(key); found != shapes_.end()) return found->second;
    Shape shape;
    for (int y = 0; y < area.Height(); ++y) {
        const uint32_t* row = pixels + static_cast<size_t>(area.top + y) * static_cast<size_t>(width) + static_cast<size_t>(area.left);
        for (int x = 0; x < area.Width();) {
            if (row[x] >> 24 <= kFaintestAlpha) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < area.Width() && row[x] >> 24 > kFaintestAlpha) ++x;
            shape.runs.push_back({static_cast<uint16_t>(start), static_cast<uint16_t>(y), static_cast<uint32_t>(x - start),
                                  static_cast<uint32_t>(shape.values.size())});
            shape.values.insert(shape.values.end(), row + start, row + x);
        }
    }
    shape.sparse = 2 * shape.values.size() <= static_cast<size_t>(area.Width()) * static_cast<size_t>(area.Height());
    if (!shape.sparse) {
        shape.runs = {};
        shape.values = {};
    }
    if (pixelsKept_ + shape.values.size() > kMaxPixels) Forget();
    ++(shape.sparse ? sparseFound_ : denseFound_);
    pixelsKept_ += shape.values.size();
    return shapes_.emplace(key, std::move(shape)).first->second;
}

void SourceShapes::Forget() {
    // Asked at every change of the surface's pixels: most surfaces are never blitted with a shape.
    if (shapes_.empty() && denseFound_ == 0) return;
    shapes_.clear();
    pixelsKept_ = 0;
    denseFound_ = sparseFound_ = 0;
}

}  // namespace TRIVEX
