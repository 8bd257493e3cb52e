// Per-tile record of the newer copy of a surface's pixels.
#include "PixelCopies.h"

#include <algorithm>

namespace TRIVEX {

void PixelCopies::Reset(int width, int height, Newer side) {
    // Negative sizes count as 0. Columns and rows round up: a width of 100 gives 4 columns, the
    // last covering pixels 96 to 99.
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    columns_ = (width_ + kTile - 1) / kTile;
    rows_ = (height_ + kTile - 1) / kTile;
    tiles_.assign(static_cast<size_t>(columns_) * static_cast<size_t>(rows_), side);
    counts_[0] = counts_[1] = counts_[2] = 0;
    // Only `side` has a count (every tile), so Any(side) is true unless the surface is empty.
    counts_[static_cast<int>(side)] = columns_ * rows_;
}

LuRect PixelCopies::TilesOf(const LuRect& area) const {
    // Clipped here rather than by LuRect::Intersection: every blit asks, some several times.
    const int left = std::max(area.left, 0), top = std::max(area.top, 0);
    // Right and bottom are exclusive. Clipping comes before dividing, so an area partly off the
    // surface still maps to real tiles.
    const int right = std::min(area.right, width_), bottom = std::min(area.bottom, height_);
    if (left >= right || top >= bottom) return LuRect();
    // The far edges round up to whole tiles: pixels 40 to 70 across give columns 1 to 3, which are
    // tiles 1 and 2.
    return LuRect(left / kTile, top / kTile, (right + kTile - 1) / kTile, (bottom + kTile - 1) / kTile);
}

void PixelCopies::Set(int column, int row, Newer side) {
    Newer& t = At(column, row);
    // Keeps counts_ in step with tiles_ so that Any(side) costs nothing. Setting a tile to the
    // side it already has leaves the counts unchanged.
    --counts_[static_cast<int>(t)];
    ++counts_[static_cast<int>(side)];
    t = side;
}

void PixelCopies::Mark(const LuRect& area, Newer side) {
    const LuRect t = TilesOf(area);
    for (int row = t.top; row < t.bottom; ++row) {
        for (int column = t.left; column < t.right; ++column) Set(column, row, side);
    }
}

bool PixelCopies::Any(const LuRect& area, Newer side) const {
    // Returns early when no tile anywhere is newer on `side`, which skips the walk.
    if (!Any(side)) return false;
    const LuRect t = TilesOf(area);
    for (int row = t.top; row < t.bottom; ++row) {
        for (int column = t.left; column < t.right; ++column) {
            if (At(column, row) == side) return true;
        }
    }
    return false;
}

std::vector<LuRect> PixelCopies::Runs(const LuRect& area, Newer side) {
    std::vector<LuRect> out;
    if (!Any(side)) return out;
    const LuRect t = TilesOf(area);
    for (int row = t.top; row < t.bottom; ++row) {
        const size_t rowStart = out.size();
        // Each maximal run of `side` tiles in a row is set to Neither as it is read. A second call
        // over the same area then yields nothing for those tiles.
        for (int column = t.left; column < t.right;) {
            if (At(column, row) != side) {
                ++column;
                continue;
            }
            const int first = column;
            while (column < t.right && At(column, row) == side) Set(column++, row, Newer::Neither);
            // Clipped to the surface: with width 100, columns 2 and 3 give pixels 64 to 100.
            const LuRect run(first * kTile, row * kTile, std::min(column * kTile, width_), std::min((row + 1) * kTile, height_));
            // A run of the same columns that reaches down to this row grows by it.
            bool joined = false;
            // Only runs from earlier rows are searched. A run already grown down to the row above
            // still matches, so columns 0 and 1 in rows 0 to 2 come out as one rectangle
            // 0,0,64,96.
            for (size_t i = 0; i < rowStart && !joined; ++i) {
                LuRect& a = out[i];
                if (a.left == run.left && a.right == run.right && a.bottom == run.top) {
                    a.bottom = run.bottom;
                    joined = true;
                }
            }
            if (!joined) out.push_back(run);
        }
    }
    return out;
}

}  // namespace TRIVEX
