// The software drawing context over a pixel buffer, and its pixel formats.
#include "imagetools/DrawingContext.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Font5x7.h"
#include "imagetools/Bresenham.h"

// ---------------------------------------------------------------------------------------------------
// LuPixelFormat

LuPixelFormat::LuPixelFormat(int bytesPerPixel, uint32_t redMask, uint32_t greenMask, uint32_t blueMask)
    : bytes_(bytesPerPixel), mask_{redMask, greenMask, blueMask} {
    // Only 2-, 3- and 4-byte pixels are valid. Each mask must be non-zero, fit in those bytes,
    // form one run of bits and not overlap the others.
    valid_ = bytes_ >= 2 && bytes_ <= 4;
    // The clamp keeps the shift at or below 32 bits, which a 64-bit value can hold even for a
    // 4-byte format.
    const uint64_t limit = (uint64_t{1} << (8 * std::clamp(bytes_, 0, 4))) - 1;
    for (int c = 0; c < 3; ++c) {
        const uint32_t m = mask_[c];
        if (m == 0 || m > limit) {
            valid_ = false;
            continue;
        }
        int shift = 0;
        while (!((m >> shift) & 1u)) ++shift;
        int bits = 0;
        while (shift + bits < 32 && ((m >> (shift + bits)) & 1u)) ++bits;
        // A mask with a gap (not one run of bits) is not a channel layout.
        if (shift + bits < 32 && (m >> (shift + bits)) != 0) valid_ = false;
        shift_[c] = shift;
        bits_[c] = bits;
    }
    if ((mask_[0] & mask_[1]) || (mask_[0] & mask_[2]) || (mask_[1] & mask_[2])) valid_ = false;
}

// Byte c of the colour (red lowest) is fitted to channel c's field. Wider fields shift it up;
// narrower ones drop low bits. For example, 0xFF in a 5-bit field becomes 31.
uint32_t LuPixelFormat::FromColorRef(uint32_t colour) const {
    uint32_t pixel = 0;
    for (int c = 0; c < 3; ++c) {
        const uint32_t v = (colour >> (8 * c)) & 0xFF;
        const uint32_t field = bits_[c] >= 8 ? v << (bits_[c] - 8) : v >> (8 - bits_[c]);
        pixel |= (field << shift_[c]) & mask_[c];
    }
    return pixel;
}

// This reverses FromColorRef, but dropped bits come back as zeros. A 5-bit value of 31 returns as
// 248, not 255.
uint32_t LuPixelFormat::ToColorRef(uint32_t pixel) const {
    uint32_t colour = 0;
    for (int c = 0; c < 3; ++c) {
        const uint32_t field = (pixel & mask_[c]) >> shift_[c];
        const uint32_t v = bits_[c] >= 8 ? field >> (bits_[c] - 8) : field << (8 - bits_[c]);
        colour |= (v & 0xFF) << (8 * c);
    }
    return colour;
}

// ---------------------------------------------------------------------------------------------------
// LuDrawingContext

LuDrawingContext::LuDrawingContext(void* pixels, int width, int height, int pitch, const LuPixelFormat& format)
    : format_(format) {
    // On any bad argument pixels_ stays null, and every drawing call then does nothing.
    if (!pixels || !format.IsValid() || width <= 0 || height <= 0) return;
    // The product is formed in 64 bits so that a huge width cannot overflow. The pitch must hold a
    // whole row.
    if (static_cast<int64_t>(pitch) < static_cast<int64_t>(width) * format.BytesPerPixel()) return;
    pixels_ = static_cast<uint8_t*>(pixels);
    width_ = width;
    height_ = height;
    pitch_ = pitch;
}

uint8_t* LuDrawingContext::PixelAddress(int x, int y) const {
    return pixels_ + static_cast<size_t>(y) * static_cast<size_t>(pitch_) +
           static_cast<size_t>(x) * static_cast<size_t>(format_.BytesPerPixel());
}

// The pixel is read and written byte by byte, little-endian. Bits outside the three channel masks
// keep their old value. With masks 0xFF0000, 0xFF00 and 0xFF in 4 bytes, the top byte is left
// untouched.
void LuDrawingContext::SetRawPixel(int x, int y, uint32_t value) {
    if (!pixels_ || x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = PixelAddress(x, y);
    const uint32_t keep = ~(format_.RedMask() | format_.GreenMask() | format_.BlueMask());
    uint32_t old = 0;
    for (int i = 0; i < format_.BytesPerPixel(); ++i) old |= static_cast<uint32_t>(p[i]) << (8 * i);
    const uint32_t v = (old & keep) | (value & ~keep);
    for (int i = 0; i < format_.BytesPerPixel(); ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

uint32_t LuDrawingContext::GetRawPixel(int x, int y) const {
    if (!pixels_ || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    const uint8_t* p = PixelAddress(x, y);
    uint32_t v = 0;
    for (int i = 0; i < format_.BytesPerPixel(); ++i) v |= static_cast<uint32_t>(p[i]) << (8 * i);
    return v;
}

bool LuDrawingContext::SetPixel(int x, int y, uint32_t colour) {
    if (!pixels_ || x < 0 || y < 0 || x >= width_ || y >= height_) return false;
    SetRawPixel(x, y, format_.FromColorRef(colour));
    return true;
}

uint32_t LuDrawingContext::GetPixel(int x, int y) const {
    // Outside the buffer, kInvalidColor is returned so that it can be told apart from any real
    // colour.
    if (!pixels_ || x < 0 || y < 0 || x >= width_ || y >= height_) return kInvalidColor;
    return format_.ToColorRef(GetRawPixel(x, y));
}

void LuDrawingContext::Line(int x1, int y1, int x2, int y2, uint32_t colour, int penWidth) {
    if (!pixels_) return;
    const uint32_t raw = format_.FromColorRef(colour);
    if (penWidth <= 1) {
        PIXMILL::BresenhamLine(x1, y1, x2, y2, Bounds(), [&](int x, int y) { SetRawPixel(x, y, raw); });
        return;
    }
    // A round brush of diameter penWidth stamped along the line (pixels outside are clipped).
    const int lo = -(penWidth - 1) / 2;
    const int hi = penWidth / 2;
    const int64_t limit = static_cast<int64_t>(penWidth) * penWidth;
    LuRect clip = Bounds();
    // The line is clipped to a rectangle widened by the brush reach. Centres just outside the
    // buffer still stamp the pixels of theirs that lie inside.
    clip.InflateRect(hi + 1, hi + 1);
    PIXMILL::BresenhamLine(x1, y1, x2, y2, clip, [&](int x, int y) {
        for (int oy = lo; oy <= hi; ++oy)
            for (int ox = lo; ox <= hi; ++ox) {
                const int64_t ex = 2 * ox - (lo + hi), ey = 2 * oy - (lo + hi);
                if (ex * ex + ey * ey <= limit) SetRawPixel(x + ox, y + oy, raw);
            }
    });
}

void LuDrawingContext::FillRect(const RECT& r, uint32_t colour) {
    if (!pixels_) return;
    // Rectangles are half-open: right and bottom are excluded. After clipping, every pixel written
    // is in range.
    const LuRect c = LuRect(r).Intersection(Bounds());
    if (c.IsRectEmpty()) return;
    const uint32_t raw = format_.FromColorRef(colour);
    for (int y = c.top; y < c.bottom; ++y)
        for (int x = c.left; x < c.right; ++x) SetRawPixel(x, y, raw);
}

void LuDrawingContext::FrameRect(const RECT& r, uint32_t colour) {
    const LuRect rect(r);
    if (rect.IsRectEmpty()) return;
    // The top row is always drawn. The bottom row and the side columns are added only if the
    // rectangle is tall enough. The sides leave out the first and last rows so that no pixel is
    // painted twice; a width of 1 gets only the left column.
    FillRect(LuRect(rect.left, rect.top, rect.right, rect.top + 1), colour);
    if (rect.Height() > 1) FillRect(LuRect(rect.left, rect.bottom - 1, rect.right, rect.bottom), colour);
    if (rect.Height() > 2) {
        FillRect(LuRect(rect.left, rect.top + 1, rect.left + 1, rect.bottom - 1), colour);
        if (rect.Width() > 1) FillRect(LuRect(rect.right - 1, rect.top + 1, rect.right, rect.bottom - 1), colour);
    }
}

bool LuDrawingContext::Polygon(const POINT* points, unsigned count, uint32_t fill, uint32_t pen) {
    // Fewer than two points is an error. With no buffer the call succeeds but draws nothing.
    if (!points || count < 2) return false;
    if (!pixels_) return true;
    // Fill: a pixel is inside when its centre is (even-odd rule).
    int64_t minY = points[0].y, maxY = points[0].y;
    for (unsigned i = 1; i < count; ++i) {
        minY = std::min<int64_t>(minY, points[i].y);
        maxY = std::max<int64_t>(maxY, points[i].y);
    }
    const int yFrom = static_cast<int>(std::max<int64_t>(minY, 0));
    const int yTo = static_cast<int>(std::min<int64_t>(maxY, height_ - 1));
    const uint32_t rawFill = format_.FromColorRef(fill);
    std::vector<double> xs;
    for (int y = yFrom; y <= yTo; ++y) {
        const double yc = y + 0.5;
        xs.clear();
        for (unsigned i = 0; i < count; ++i) {
            const POINT& a = points[i];
            const POINT& b = points[(i + 1) % count];
            if (a.y == b.y) continue;
            const double ya = a.y, yb = b.y;
            // Horizontal edges are skipped, and each edge covers y in the half-open range [min,
            // max). A vertex shared by two edges is therefore counted once.
            if (yc < std::min(ya, yb) || yc >= std::max(ya, yb)) continue;
            xs.push_back(a.x + (yc - ya) * (static_cast<double>(b.x) - a.x) / (yb - ya));
        }
        std::sort(xs.begin(), xs.end());
        for (size_t i = 0; i + 1 < xs.size(); i += 2) {
            // Pixel x is filled when its centre x + 0.5 lies from one crossing up to, but not
            // including, the next. A crossing at 2.3 starts at pixel 2. A crossing at 5.5 ends
            // before pixel 5.
            const double from = std::clamp(std::ceil(xs[i] - 0.5), 0.0, static_cast<double>(width_));
            const double to = std::clamp(std::ceil(xs[i + 1] - 0.5), 0.0, static_cast<double>(width_));
            for (int x = static_cast<int>(from); x < static_cast<int>(to); ++x) SetRawPixel(x, y, rawFill);
        }
    }
    // The outline is drawn after the fill so that it lies on top. The last edge closes the shape
    // back to the first point.
    for (unsigned i = 0; i < count; ++i) {
        const POINT& a = points[i];
        const POINT& b = points[(i + 1) % count];
        Line(a.x, a.y, b.x, b.y, pen);
    }
    return true;
}

void LuDrawingContext::TextOut(int x, int y, std::string_view text, uint32_t colour) {
    if (!pixels_) return;
    using namespace PIXMILL::detail;
    const uint32_t raw = format_.FromColorRef(colour);
    // The pen position is kept in 64 bits so that advancing past a long line cannot overflow int.
    int64_t penX = x;
    int64_t penY = y;
    for (char ch : text) {
        if (ch == '\n') {
            penX = x;
            penY += kCharHeight;
            continue;
        }
        // Characters without a glyph, including negative values of a signed char, are drawn as
        // '?'.
        if (ch < kFirstGlyph || ch > kLastGlyph) ch = '?';
        // Cells wholly outside the buffer are skipped without touching anything.
        if (penX < width_ && penY < height_ && penX + kCharWidth > 0 && penY + kCharHeight > 0) {
            const char* glyph = kFont5x7[ch - kFirstGlyph];
            for (int row = 0; row < kGlyphRows; ++row)
                for (int col = 0; col < kGlyphColumns; ++col)
                    if (glyph[row * (kGlyphColumns + 1) + col] == '#')
                        SetRawPixel(static_cast<int>(penX + col), static_cast<int>(penY + row), raw);
        }
        penX += kCharWidth;
    }
}

CSize LuDrawingContext::TextExtent(std::string_view text) {
    // Empty text has no lines. Otherwise each '\n' adds one, so "a\n" counts as 2 lines. The width
    // comes from the longest line's character count.
    int lines = text.empty() ? 0 : 1;
    int longest = 0, current = 0;
    for (char ch : text) {
        if (ch == '\n') {
            ++lines;
            current = 0;
            continue;
        }
        longest = std::max(longest, ++current);
    }
    return CSize(longest * kCharWidth, lines * kCharHeight);
}
