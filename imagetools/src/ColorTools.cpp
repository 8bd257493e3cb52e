// Colour interpolation.
#include "imagetools/ColorTools.h"

#include <algorithm>

namespace LuColorTools {

uint32_t InterpolateColor(uint32_t from, uint32_t to, unsigned steps, unsigned index) {
    // With zero steps there is no fraction to compute, so white is returned.
    if (steps == 0) return 0xFFFFFF;
    const float f = static_cast<float>(index) / static_cast<float>(steps);
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int a = static_cast<int>((from >> shift) & 0xFF);
        const int b = static_cast<int>((to >> shift) & 0xFF);
        // An index beyond `steps` extrapolates; the channel is held to a byte rather than wrapping.
        const int64_t c = a - static_cast<int64_t>(f * static_cast<float>(a - b));
        out |= static_cast<uint32_t>(std::clamp<int64_t>(c, 0, 255)) << shift;
    }
    return out;
}

LIST<uint32_t> GetColorInterpolationsInclusive(uint32_t from, uint32_t to, unsigned count) {
    LIST<uint32_t> colours;
    if (count < 2) return colours;
    // Produces count colours for indices 0 to count - 1 over count steps, the first equal to from.
    // For count 4 the fractions are 0, 0.25, 0.5 and 0.75.
    for (unsigned i = 0; i < count; ++i) colours.Append(InterpolateColor(from, to, count, i));
    return colours;
}

LIST<uint32_t> GetColorInterpolationsExclusive(uint32_t from, uint32_t to, unsigned count) {
    LIST<uint32_t> colours;
    if (count < 2) return colours;
    // Produces count - 2 colours, leaving out indices 0 and count - 1. For count 2 the list is
    // empty.
    for (unsigned i = 1; i + 1 < count; ++i) colours.Append(InterpolateColor(from, to, count, i));
    return colours;
}

}  // namespace LuColorTools
