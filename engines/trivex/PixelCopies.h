// Which of a surface's two copies of its pixels, the CPU copy or the texture, holds the newer pixels,
// kept per tile so that a small change on one side brings over from the other only the tiles it
// touches (a line of text on a frame drawn by the GPU reads back a strip, not the screen). A tile is
// newer on one side as a whole: the side marked newer holds every pixel of the tile as it should be.
#pragma once

#include <cstdint>
#include <vector>

#include "common/Geometry.h"

namespace TRIVEX {

enum class Newer : uint8_t { Neither, Cpu, Texture };

class PixelCopies {
public:
    static constexpr int kTile = 32;

    // A surface of `width` x `height` whose every tile is newer on `side`.
    void Reset(int width, int height, Newer side);
    // The tiles `area` touches are newer on `side` from now on.
    void Mark(const LuRect& area, Newer side);
    // Whether some tile (of `area`) is newer on `side`.
    bool Any(Newer side) const { return counts_[static_cast<int>(side)] > 0; }
    bool Any(const LuRect& area, Newer side) const;
    // Hands `bring` the tiles `area` touches that are newer on `side`, as few pixel rectangles clipped
    // to the surface, and counts them as equal on both sides from then on (bring has copied them).
    template <class Bring>
    void Settle(const LuRect& area, Newer side, Bring&& bring) {
        for (const LuRect& r : Runs(area, side)) bring(r);
    }

private:
    // The tile rectangle (columns and rows) `area` touches, clipped to the surface.
    LuRect TilesOf(const LuRect& area) const;
    Newer& At(int column, int row) { return tiles_[static_cast<size_t>(row) * static_cast<size_t>(columns_) + static_cast<size_t>(column)]; }
    Newer At(int column, int row) const { return tiles_[static_cast<size_t>(row) * static_cast<size_t>(columns_) + static_cast<size_t>(column)]; }
    void Set(int column, int row, Newer side);
    // The runs of tiles of `area` newer on `side` (made equal), as pixel rectangles; runs of the same
    // columns in consecutive rows are joined.
    std::vector<LuRect> Runs(const LuRect& area, Newer side);

    int width_ = 0;
    int height_ = 0;
    int columns_ = 0;
    int rows_ = 0;
    std::vector<Newer> tiles_;
    int counts_[3] = {};
};

}  // namespace TRIVEX
