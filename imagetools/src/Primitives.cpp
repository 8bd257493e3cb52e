// Lines, rectangles and the quarter-turn copy on a drawing context.
#include "imagetools/Primitives.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "imagetools/Bresenham.h"
#include "imagetools/ColorTools.h"

namespace {

// Coordinates arrive unsigned; values beyond the int range lie far outside any buffer.
int Coord(unsigned v) { return static_cast<int>(std::min<unsigned>(v, INT_MAX)); }

template <class Plot>
void ForLine(const LuDrawingContext& dc, unsigned x1, unsigned y1, unsigned x2, unsigned y2, Plot&& plot) {
    PIXMILL::BresenhamLine(Coord(x1), Coord(y1), Coord(x2), Coord(y2), dc.Bounds(), plot);
}

// The four sides as lines that share no pixel: top (corners included), right and left without their
// ends, bottom (corners included). A rectangle one pixel high or wide is a single line.
template <class Plot>
void ForRectangle(const LuDrawingContext& dc, unsigned left, unsigned top, unsigned right, unsigned bottom,
                  Plot&& plot) {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    ForLine(dc, left, top, right, top, plot);
    if (bottom == top) return;
    if (bottom - top >= 2) ForLine(dc, right, top + 1, right, bottom - 1, plot);
    ForLine(dc, right, bottom, left, bottom, plot);
    if (bottom - top >= 2 && left != right) ForLine(dc, left, bottom - 1, left, top + 1, plot);
}

}  // namespace

namespace LuPrimitives {

void DrawLine(LuDrawingContext& dc, unsigned x1, unsigned y1, unsigned x2, unsigned y2, uint32_t colour) {
    ForLine(dc, x1, y1, x2, y2, [&](int x, int y) { dc.SetPixel(x, y, colour); });
}

void DrawRectangle(LuDrawingContext& dc, unsigned left, unsigned top, unsigned right, unsigned bottom,
                   uint32_t colour) {
    ForRectangle(dc, left, top, right, bottom, [&](int x, int y) { dc.SetPixel(x, y, colour); });
}

void DrawInvertedLine(LuDrawingContext& dc, unsigned x1, unsigned y1, unsigned x2, unsigned y2) {
    ForLine(dc, x1, y1, x2, y2, [&](int x, int y) { dc.SetPixel(x, y, GetInvertedColor(dc.GetPixel(x, y))); });
}

void DrawInvertedRectangle(LuDrawingContext& dc, unsigned left, unsigned top, unsigned right, unsigned bottom) {
    ForRectangle(dc, left, top, right, bottom,
                 [&](int x, int y) { dc.SetPixel(x, y, GetInvertedColor(dc.GetPixel(x, y))); });
}

}  // namespace LuPrimitives

int GetRGBBitsPerPixel(const LuDrawingContext& dc, int& redBits, int& greenBits, int& blueBits) {
    if (!dc.IsValid()) return 0;
    const LuPixelFormat& f = dc.Format();
    if (f.BytesPerPixel() >= 3) {
        redBits = greenBits = blueBits = 8;
    } else {
        redBits = f.RedBits();
        greenBits = f.GreenBits();
        blueBits = f.BlueBits();
    }
    return f.BitsPerPixel();
}

void RotateAndCopy90(LuDrawingContext& dc, const CRect& r, unsigned x, unsigned y) {
    const LuRect src = r.Intersection(dc.Bounds());
    if (src.IsRectEmpty() || x > INT_MAX || y > INT_MAX) return;
    // Read everything first: the target may overlap the source.
    std::vector<uint32_t> pixels;
    pixels.reserve(static_cast<size_t>(src.Width()) * static_cast<size_t>(src.Height()));
    for (int i = src.top; i < src.bottom; ++i)
        for (int j = src.left; j < src.right; ++j) pixels.push_back(dc.GetRawPixel(j, i));
    size_t k = 0;
    for (int i = src.top; i < src.bottom; ++i) {
        for (int j = src.left; j < src.right; ++j, ++k) {
            const int64_t tx = static_cast<int64_t>(x) + r.Height() - 1 - (i - r.top);
            const int64_t ty = static_cast<int64_t>(y) + (j - r.left);
            if (tx >= 0 && ty >= 0 && tx < dc.Width() && ty < dc.Height())
                dc.SetRawPixel(static_cast<int>(tx), static_cast<int>(ty), pixels[k]);
        }
    }
}
