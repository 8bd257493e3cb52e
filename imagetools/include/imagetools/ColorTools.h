// Colour arithmetic on 0x00BBGGRR colours: interpolation between two colours and inversion.
#pragma once

#include <cstdint>

#include "common/Lists.h"

namespace LuColorTools {

// The colour a fraction index / steps of the way from `from` to `to` (per channel, the difference
// truncated toward zero); white when steps is 0.
uint32_t InterpolateColor(uint32_t from, uint32_t to, unsigned steps, unsigned index);
// `count` colours at fractions 0, 1/count, ... (count - 1)/count: starts at `from`, stops one step short
// of `to`. Empty for a count below 2.
LIST<uint32_t> GetColorInterpolationsInclusive(uint32_t from, uint32_t to, unsigned count);
// The inclusive list without its first and last colour (count - 2 colours; empty for a count below 2).
LIST<uint32_t> GetColorInterpolationsExclusive(uint32_t from, uint32_t to, unsigned count);

}  // namespace LuColorTools

// Each channel inverted (255 - value); the top byte is 0.
inline uint32_t GetInvertedColor(uint32_t colour) { return ~colour & 0x00FFFFFFu; }
