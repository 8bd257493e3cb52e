// Conversion of 8-bit RGB pixels into the display format, with the rounding and error-diffusion dither
// that keep 16-bit pictures faithful to their 24-bit originals.
#pragma once

#include <cstdint>

#include "imagetools/DrawingContext.h"

namespace DUVEX::detail {

enum class Reduction {
    Truncate,  // v = c: palette pictures
    Round,     // v = c + half a step
    Dither,    // v = c + half a step + the error left over by the pixel on the left
};

// Converts `count` pixels of `rgb` (red, green, blue bytes) into the row `dst` of pixels of `format`.
// A channel of fewer than 8 bits is reduced per row from left to right: v = c (+ 2^(7-n) unless
// truncating) (+ the error carried from the left when dithering), capped at 255; the stored field is
// v >> (8 - n) and the error carried on is v - (field << (8 - n)). Channels of 8 bits are stored as
// they are. Bits outside the three masks keep their value.
void ConvertRow(const uint8_t* rgb, int count, uint8_t* dst, const LuPixelFormat& format, Reduction mode);

}  // namespace DUVEX::detail
