// The records and handles that pass between the kernel and an engine: pixels read back, pixels to write,
// the main window and the drawing context a surface lends out.
#pragma once

#include <cstdint>

class LuDrawingContext;

// The main window as the kernel's platform layer hands it to an engine (IENGINE::Initialize,
// ISURFACE::AttachClipper). On this platform it is the SDL_Window* the platform layer created, kept
// opaque so that neither the interface nor its users need SDL. Null means "no window".
using HWND = void*;

// A drawing context over a surface's pixels, lent by ISURFACE::GetDC until the matching ReleaseDC.
// The engine owns it; the caller must not keep it past ReleaseDC.
using HDC = LuDrawingContext*;

// One pixel as read back by ISURFACE::GetPixels.
struct LuPixel {
    // The surface's own pixel value with every bit outside the red, green and blue masks cleared.
    uint32_t colour;
    // 0 = opaque, 256 = invisible; values between are the weight out of 256 given to what lies underneath.
    int32_t transparency;
};
static_assert(sizeof(LuPixel) == 8, "LuPixel is an 8-byte record");

// One pixel to write with ISURFACE::SetPixels.
struct LuColorPoint {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
    uint8_t padding;
    int32_t x;
    int32_t y;
};
static_assert(sizeof(LuColorPoint) == 12, "LuColorPoint is a 12-byte record");
