// The drawn pixels of source rectangles, found on first use.
#include "SourceShapes.h"

namespace TRIVEX {

size_t SourceShapes::KeyHash::operator()(const Key& k) const {
    uint64_t h = static_cast<uint32_t>(k.left);
    for (int v : {k.top, k.right, k.bottom}) h = h * 0x9E3779B97F4A7C15ull + static_cast<uint32_t>(v);
    return static_cast<size_t>(h ^ (h >> 29));
}

const std::vector<SourceShapes::Pixel>& SourceShapes::Of(const LuRect& area, const uint32_t* pixels, int width) {
    const Key key{area.left, area.top, area.right, area.bottom};
    if (const auto found = shapes_.find(key); found != shapes_.end()) return found->second;
    std::vector<Pixel> shape;
    for (int y = 0; y < area.Height(); ++y) {
        const uint32_t* row = pixels + static_cast<size_t>(area.top + y) * static_cast<size_t>(width) + static_cast<size_t>(area.left);
        for (int x = 0; x < area.Width(); ++x) {
            if (row[x] >> 24 > kFaintestAlpha) shape.push_back({static_cast<uint16_t>(x), static_cast<uint16_t>(y), row[x]});
        }
    }
    if (pixelsKept_ + shape.size() > kMaxPixels) Forget();
    pixelsKept_ += shape.size();
    return shapes_.emplace(key, std::move(shape)).first->second;
}

void SourceShapes::Forget() {
    // Asked at every change of the surface's pixels: most surfaces are never blitted with a shape.
    if (shapes_.empty()) return;
    shapes_.clear();
    pixelsKept_ = 0;
}

}  // namespace TRIVEX
