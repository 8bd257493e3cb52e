// Line and rectangle primitives drawn through a drawing context, in a colour or by inverting what is
// there. Every pixel of one call is touched exactly once, so drawing an inverted shape twice restores it.
#pragma once

#include <cstdint>

#include "common/Geometry.h"
#include "imagetools/DrawingContext.h"

namespace LuPrimitives {

// Bresenham's line, both ends included.
void DrawLine(LuDrawingContext& dc, unsigned x1, unsigned y1, unsigned x2, unsigned y2, uint32_t colour);
// The outline through the four corners (right and bottom included), each corner drawn once.
void DrawRectangle(LuDrawingContext& dc, unsigned left, unsigned top, unsigned right, unsigned bottom,
                   uint32_t colour);
// The same pixels, each replaced by the inverse of its current colour.
void DrawInvertedLine(LuDrawingContext& dc, unsigned x1, unsigned y1, unsigned x2, unsigned y2);
void DrawInvertedRectangle(LuDrawingContext& dc, unsigned left, unsigned top, unsigned right, unsigned bottom);

}  // namespace LuPrimitives

// The bit counts of the context's red, green and blue channels; answers the bits per pixel (8, 8, 8
// for 24- and 32-bit buffers), 0 for an invalid context.
int GetRGBBitsPerPixel(const LuDrawingContext& dc, int& redBits, int& greenBits, int& blueBits);
// Copies the pixels of `r` turned a quarter clockwise to (x, y): pixel (r.left + j, r.top + i) goes to
// (x + r.Height() - 1 - i, y + j). Source and target may overlap.
void RotateAndCopy90(LuDrawingContext& dc, const CRect& r, unsigned x, unsigned y);
