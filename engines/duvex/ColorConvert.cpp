// RGB rows into the display format: rounding and error-diffusion dither for the 16-bit formats.
#include "ColorConvert.h"

#include <algorithm>

#include "PixelAccess.h"

namespace DUVEX::detail {

namespace {

struct Channel {
    int bits;  // 8 at most
    int shift;
};

// One channel of a row, with the error it carries to the right.
class Reducer {
public:
    Reducer(const Channel& c, Reduction mode)
        : shift_(c.shift), drop_(std::max(0, 8 - c.bits)),
          half_(mode == Reduction::Truncate || c.bits >= 8 ? 0 : 1 << (7 - c.bits)),
          dither_(mode == Reduction::Dither && c.bits < 8) {}

    uint32_t Field(uint8_t c) {
        int v = std::min(255, c + half_ + error_);
        const int stored = v >> drop_;
        if (dither_) error_ = v - (stored << drop_);
        return static_cast<uint32_t>(stored) << shift_;
    }

private:
    int shift_;
    int drop_;
    int half_;
    bool dither_;
    int error_ = 0;
};

}  // namespace

void ConvertRow(const uint8_t* rgb, int count, uint8_t* dst, const LuPixelFormat& format, Reduction mode) {
    Reducer r({format.RedBits(), format.RedShift()}, mode);
    Reducer g({format.GreenBits(), format.GreenShift()}, mode);
    Reducer b({format.BlueBits(), format.BlueShift()}, mode);
    const uint32_t keep = ~(format.RedMask() | format.GreenMask() | format.BlueMask());
    WithPixelSize(format.BytesPerPixel(), [&](auto size) {
        constexpr int B = decltype(size)::value;
        for (int i = 0; i < count; ++i, rgb += 3, dst += B) {
            const uint32_t v = r.Field(rgb[0]) | g.Field(rgb[1]) | b.Field(rgb[2]);
            Px<B>::Write(dst, (Px<B>::Read(dst) & keep) | v);
        }
    });
}

}  // namespace DUVEX::detail
