// The software drawing context: what the game used to do through a device context (set and get pixels,
// lines, frame rectangles, filled polygons, text), done directly on a pixel buffer of a known format.
// Engines lend it the locked pixels of a surface; it never owns them and never writes outside them.
// Colours passed in and out are 0x00BBGGRR.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/Geometry.h"

// A packed RGB pixel layout: 2, 3 or 4 bytes per pixel (little-endian), each channel a contiguous run
// of bits given by its mask. Bits outside the three masks are left alone when writing.
class LuPixelFormat {
public:
    LuPixelFormat() = default;
    LuPixelFormat(int bytesPerPixel, uint32_t redMask, uint32_t greenMask, uint32_t blueMask);

    static LuPixelFormat RGB565() { return {2, 0xF800, 0x07E0, 0x001F}; }
    static LuPixelFormat RGB888() { return {3, 0xFF0000, 0x00FF00, 0x0000FF}; }
    static LuPixelFormat XRGB8888() { return {4, 0xFF0000, 0x00FF00, 0x0000FF}; }

    // Three non-empty, contiguous, non-overlapping masks that fit the pixel size.
    bool IsValid() const { return valid_; }
    int BytesPerPixel() const { return bytes_; }
    int BitsPerPixel() const { return bytes_ * 8; }
    uint32_t RedMask() const { return mask_[0]; }
    uint32_t GreenMask() const { return mask_[1]; }
    uint32_t BlueMask() const { return mask_[2]; }
    int RedBits() const { return bits_[0]; }
    int GreenBits() const { return bits_[1]; }
    int BlueBits() const { return bits_[2]; }
    int RedShift() const { return shift_[0]; }
    int GreenShift() const { return shift_[1]; }
    int BlueShift() const { return shift_[2]; }

    // 0x00BBGGRR -> pixel value: each 8-bit channel cut to its bit count and moved to its place.
    uint32_t FromColorRef(uint32_t colour) const;
    // Pixel value -> 0x00BBGGRR: each field moved back to the top of its byte (low bits zero).
    uint32_t ToColorRef(uint32_t pixel) const;

private:
    int bytes_ = 0;
    uint32_t mask_[3] = {0, 0, 0};
    int bits_[3] = {0, 0, 0};
    int shift_[3] = {0, 0, 0};
    bool valid_ = false;
};

class LuDrawingContext {
public:
    // The value GetPixel answers outside the buffer.
    static constexpr uint32_t kInvalidColor = 0xFFFFFFFF;
    // Size of one character cell of the built-in font (glyphs are 5 x 7 inside it).
    static constexpr int kCharWidth = 6;
    static constexpr int kCharHeight = 8;

    // `pitch` is the distance in bytes between the starts of two rows (at least width x bytes per
    // pixel). An invalid format, size or pitch gives a context that draws nothing.
    LuDrawingContext(void* pixels, int width, int height, int pitch, const LuPixelFormat& format);

    bool IsValid() const { return pixels_ != nullptr; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    const LuPixelFormat& Format() const { return format_; }
    LuRect Bounds() const { return LuRect(0, 0, width_, height_); }

    // Raw pixel values in the buffer's format; outside the buffer Set does nothing and Get answers 0.
    void SetRawPixel(int x, int y, uint32_t value);
    uint32_t GetRawPixel(int x, int y) const;

    // False (nothing drawn) outside the buffer.
    bool SetPixel(int x, int y, uint32_t colour);
    // kInvalidColor outside the buffer.
    uint32_t GetPixel(int x, int y) const;

    // A straight line with both ends drawn; a pen wider than 1 draws a round brush along it.
    void Line(int x1, int y1, int x2, int y2, uint32_t colour, int penWidth = 1);
    // Fills the rectangle (right and bottom exclusive), clipped to the buffer.
    void FillRect(const RECT& r, uint32_t colour);
    // A one-pixel border just inside the rectangle (right and bottom exclusive).
    void FrameRect(const RECT& r, uint32_t colour);
    // Fills the polygon (even-odd rule, pixel centres) and outlines it with a one-pixel pen; the last
    // point joins the first. False for fewer than two points.
    bool Polygon(const POINT* points, unsigned count, uint32_t fill, uint32_t pen);
    // Text in the built-in font with its cell's top-left at (x, y); the background is left as it is.
    // Characters outside printable ASCII draw as '?'; '\n' starts a new line at x.
    void TextOut(int x, int y, std::string_view text, uint32_t colour);
    // The size the text would take.
    static CSize TextExtent(std::string_view text);

private:
    uint8_t* PixelAddress(int x, int y) const;

    uint8_t* pixels_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    int pitch_ = 0;
    LuPixelFormat format_;
};
