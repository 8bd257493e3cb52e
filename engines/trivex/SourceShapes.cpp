// The drawn pixels of source rectangles, found on first use.
#include "SourceShapes.h"

namespace TRIVEX {

size_t SourceShapes::Hash(const Key& k) {
    uint64_t h = static_cast<uint32_t>(k.left);
    // Multiply-adds the four coordinates, then folds high bits into low ones. The caller keeps
    // only the low bits (mask), so those must depend on every coordinate.
    for (int v : {k.top, k.right, k.bottom}) h = h * 0x9E3779B97F4A7C15ull + static_cast<uint32_t>(v);
    return static_cast<size_t>(h ^ (h >> 29));
}

SourceShapes::Shape SourceShapes::ShapeOf(const Entry& e) const {
    // A dense entry gives an empty Shape. A sparse one points into the shared pools, so any later
    // growth of runs_ or values_ can move what it points at.
    if (!e.sparse) return {};
    return {true, std::span<const Run>(runs_.data() + e.firstRun, e.runCount), values_.data()};
}

SourceShapes::Shape SourceShapes::Of(const LuRect& area, const uint32_t* pixels, int width) {
    // A surface found dense 8 times with no sparse rectangle skips the lookup, and nothing more is
    // cached for it.
    if (sparseFound_ == 0 && denseFound_ >= kDenseBeforeNotAsking) return {};
    const Key key{area.left, area.top, area.right, area.bottom};
    // The slot count is 0 or a power of two (64, then doubling). When it is 0 the mask wraps, but
    // no probe is made.
    size_t mask = slots_.size() - 1;
    size_t at = Hash(key) & mask;
    if (!slots_.empty()) {
        // Linear probing ends at an empty slot because the table is kept at most half full. `at`
        // is left on that slot for the insert below.
        for (; slots_[at] != 0; at = (at + 1) & mask) {
            const Entry& e = entries_[slots_[at] - 1];
            if (e.key == key) return ShapeOf(e);
        }
    }
    // Found now: the runs and values go at the end of the pools, and stay there when the rectangle
    // turns out mostly drawn.
    const size_t firstRun = runs_.size(), firstValue = values_.size();
    for (int y = 0; y < area.Height(); ++y) {
        // Run x and y are relative to the area. A run's `first` indexes the whole values_ pool.
        const uint32_t* row = pixels + static_cast<size_t>(area.top + y) * static_cast<size_t>(width) + static_cast<size_t>(area.left);
        for (int x = 0; x < area.Width();) {
            if (row[x] >> 24 <= kFaintestAlpha) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < area.Width() && row[x] >> 24 > kFaintestAlpha) ++x;
            runs_.push_back({static_cast<uint16_t>(start), static_cast<uint16_t>(y), static_cast<uint32_t>(x - start),
                             static_cast<uint32_t>(values_.size())});
            values_.insert(values_.end(), row + start, row + x);
        }
    }
    const size_t drawn = values_.size() - firstValue;
    // Sparse when at most half is drawn: in a 10 x 10 rectangle, 50 drawn pixels is sparse and 51
    // is dense. A dense rectangle is still entered, so its next lookup returns at once.
    const bool sparse = 2 * drawn <= static_cast<size_t>(area.Width()) * static_cast<size_t>(area.Height());
    if (!sparse) {
        runs_.resize(firstRun);
        values_.resize(firstValue);
    }
    const size_t runCount = runs_.size() - firstRun;
    // Past 65,536 kept pixels, only this shape survives. Its runs are rebased to the fresh
    // values_, and Forget resets the counters before this find is counted.
    if (values_.size() > kMaxPixels) {
        // The cache starts again with this shape alone.
        std::vector<Run> runs(runs_.begin() + static_cast<std::ptrdiff_t>(firstRun), runs_.end());
        std::vector<uint32_t> values(values_.begin() + static_cast<std::ptrdiff_t>(firstValue), values_.end());
        Forget();
        for (Run& r : runs) r.first -= static_cast<uint32_t>(firstValue);
        runs_ = std::move(runs);
        values_ = std::move(values);
    }
    ++(sparse ? sparseFound_ : denseFound_);
    // The first run is taken from the end of runs_, which is right whether or not the pools were
    // rebased.
    const Entry e{key, sparse, static_cast<uint32_t>(runs_.size() - runCount), static_cast<uint32_t>(runCount)};
    entries_.push_back(e);
    // Grows when more than half full, or when Forget emptied the table, in which case `at` is no
    // longer valid. The 33rd entry of 64 slots gives 128 slots.
    if (2 * entries_.size() > slots_.size() || slots_.empty()) {
        // Twice the slots, every entry placed again.
        slots_.assign(std::max<size_t>(64, 2 * slots_.size()), 0);
        mask = slots_.size() - 1;
        for (size_t i = 0; i < entries_.size(); ++i) {
            size_t s = Hash(entries_[i].key) & mask;
            while (slots_[s] != 0) s = (s + 1) & mask;
            slots_[s] = static_cast<uint32_t>(i + 1);
        }
    } else {
        slots_[at] = static_cast<uint32_t>(entries_.size());
    }
    return ShapeOf(entries_.back());
}

void SourceShapes::Forget() {
    // Asked at every change of the surface's pixels: most surfaces are never blitted with a shape.
    if (entries_.empty() && denseFound_ == 0) return;
    slots_.clear();
    entries_.clear();
    runs_.clear();
    values_.clear();
    // Clearing the counts lets a surface once judged dense be looked up again.
    denseFound_ = sparseFound_ = 0;
}

}  // namespace TRIVEX
