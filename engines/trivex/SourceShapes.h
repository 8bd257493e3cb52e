// The pixels of a surface that a blit from it draws, kept per source rectangle. A line of text is
// drawn again at every clock tick from the same glyph rectangles of a sheet, most of whose pixels are
// see-through: a blit on the CPU copies walks only the drawn pixels of its rectangle, found once.
// A draw cache: the surface forgets it whenever its pixels or their alpha change.
//
// At rest the game wakes once a second to redraw the clock, and finds its caches cold: every shape
// lives in three flat arrays (the rectangles, the runs, the pixel values), not in a node and two
// buffers of its own, so that a line of text reads a few neighbouring cache lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "common/Geometry.h"

namespace TRIVEX {

// Source pixels of at most this alpha are left out of a blend, on the CPU copies and in the GPU's
// blending programs (LeaveOut::Faint). Blended, an alpha of 1 moves a dark destination one level
// towards a light source each time: the faint edge of a glyph drawn again at every clock tick over a
// background that is not put back under it would brighten a level a frame into a visible line, and
// every frame would be a change to show. The software engine, whose blend truncates, leaves such a
// pixel as it is.
inline constexpr uint32_t kFaintestAlpha = 1;

class SourceShapes {
public:
    // A run of drawn pixels along a row: its place in the rectangle, and where its RGBA values start
    // in the shape's values.
    struct Run {
        uint16_t x;
        uint16_t y;
        uint32_t length;
        uint32_t first;
    };
    struct Shape {
        // At most half the rectangle is drawn: walking the runs beats scanning the rectangle. Where
        // more is drawn the runs are not kept (reading the values beside the destination would cost
        // more than testing each source pixel).
        bool sparse = false;
        std::span<const Run> runs;  // rows top-down, left to right within a row
        const uint32_t* values = nullptr;
    };

    // The drawn pixels (alpha above kFaintestAlpha) of `area` of `pixels` (RGBA, `width` a row), from
    // the cache or found now; `area` is at most 65,535 pixels across and down (the blits on the CPU
    // are far smaller). The shape holds until the next call or Forget.
    Shape Of(const LuRect& area, const uint32_t* pixels, int width);
    void Forget();

private:
    struct Key {
        int left, top, right, bottom;
        bool operator==(const Key&) const = default;
    };
    struct Entry {
        Key key;
        bool sparse;
        uint32_t firstRun;
        uint32_t runCount;
    };
    static size_t Hash(const Key& k);
    Shape ShapeOf(const Entry& e) const;
    // Past this many pixels kept, the cache starts again (a surface blitted from everywhere once).
    static constexpr size_t kMaxPixels = size_t{1} << 16;
    // After this many rectangles found mostly drawn and none sparse, the surface is taken for one
    // drawn all over (a sheet of opaque keyed pieces): its blits stop looking their rectangles up.
    static constexpr int kDenseBeforeNotAsking = 8;

    // Open addressing: each slot an entry's index plus one, 0 empty; kept at most half full.
    std::vector<uint32_t> slots_;
    std::vector<Entry> entries_;
    std::vector<Run> runs_;
    std::vector<uint32_t> values_;
    int denseFound_ = 0;
    int sparseFound_ = 0;
};

}  // namespace TRIVEX
