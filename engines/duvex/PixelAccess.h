// Raw pixel access and the per-pixel arithmetic shared by the blits: reading and writing 2-, 3- and
// 4-byte pixels, alpha blending on the channel fields, and rectangle clipping.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "common/Geometry.h"
#include "imagetools/DrawingContext.h"

namespace DUVEX::detail {

// Pixels of B bytes, little-endian.
template <int B>
struct Px {
    static uint32_t Read(const uint8_t* p) {
        if constexpr (B == 2) {
            uint16_t v;
            std::memcpy(&v, p, 2);
            return v;
        } else if constexpr (B == 3) {
            return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16;
        } else {
            uint32_t v;
            std::memcpy(&v, p, 4);
            return v;
        }
    }
    static void Write(uint8_t* p, uint32_t v) {
        if constexpr (B == 2) {
            const uint16_t w = static_cast<uint16_t>(v);
            std::memcpy(p, &w, 2);
        } else if constexpr (B == 3) {
            p[0] = static_cast<uint8_t>(v);
            p[1] = static_cast<uint8_t>(v >> 8);
            p[2] = static_cast<uint8_t>(v >> 16);
        } else {
            std::memcpy(p, &v, 4);
        }
    }
};

// Calls f(std::integral_constant<int, B>) for the pixel size `bytes` (2, 3 or 4).
template <class F>
decltype(auto) WithPixelSize(int bytes, F&& f) {
    switch (bytes) {
        case 2: return f(std::integral_constant<int, 2>{});
        case 3: return f(std::integral_constant<int, 3>{});
        default: return f(std::integral_constant<int, 4>{});
    }
}

// Blends `src` over `dst` with transparency t (1..255, the weight of what lies underneath): each channel
// field = (t x dst + (256 - t) x src) >> 8. Works on the masked values directly: the field of
// (t x (dst & m) + (256 - t) x (src & m)) >> 8 is exactly the blended field. Bits outside the three
// masks keep the destination's value.
template <int B>
inline uint32_t Blend(uint32_t dst, uint32_t src, uint32_t t, const uint32_t masks[3]) {
    using Wide = std::conditional_t<B == 2, uint32_t, uint64_t>;
    const Wide u = 256 - t;
    uint32_t out = dst & ~(masks[0] | masks[1] | masks[2]);
    for (int c = 0; c < 3; ++c) {
        const Wide m = masks[c];
        out |= static_cast<uint32_t>(((t * (dst & m) + u * (src & m)) >> 8) & m);
    }
    return out;
}

// A transparency of the pixel cache in one byte. The cache holds 0 (opaque) or 2..256: a mask's
// opacity m < 255 gives 256 - m, SetAlpha's levels v + 1 for v >= 1, a keyed pixel 256. So one less
// than the value fits, with 0 kept for opaque.
inline uint8_t PackTransparency(uint32_t t) { return static_cast<uint8_t>(t == 0 ? 0 : t - 1); }
inline uint16_t UnpackTransparency(uint8_t packed) { return static_cast<uint16_t>(packed + (packed != 0)); }

// Rows of the alpha blit for the two usual layouts: every pixel goes through the blend (transparency
// 0 gives the source exactly, 256 the destination, and keyed source pixels count as 256), so the loops
// have no branches and vectorise. `colour` holds masked source values, `alpha` their transparencies;
// `key` is the source's raw key, or kNoKey (which no masked value equals) for an unkeyed source.
inline constexpr uint32_t kNoKey = 0xFFFFFFFF;

// Each product and sum fits in 16 bits (at most 256 x 255), so the arithmetic is written on 16-bit
// values: the compiler then blends eight channels per vector instruction.
inline uint16_t Mix16(uint16_t d, uint16_t s, uint16_t t, uint16_t u) {
    return static_cast<uint16_t>(static_cast<uint16_t>(d * t + s * u) >> 8);
}

inline void BlendRow565(uint16_t* __restrict dst, const uint16_t* __restrict colour, const uint8_t* __restrict alpha,
                        int n, uint32_t key) {
    // No 16-bit value equals a wider key (kNoKey).
    const uint16_t key16 = static_cast<uint16_t>(key);
    const uint16_t keyed = key <= 0xFFFF ? 0xFFFF : 0;
    for (int x = 0; x < n; ++x) {
        const uint16_t s = colour[x];
        const uint16_t hit = static_cast<uint16_t>((0u - static_cast<uint32_t>(s == key16)) & keyed);  // all ones on the key
        const uint16_t t = static_cast<uint16_t>((UnpackTransparency(alpha[x]) & ~hit) | (256u & hit));
        const uint16_t u = static_cast<uint16_t>(256 - t);
        const uint16_t d = dst[x];
        const uint16_t r = Mix16(static_cast<uint16_t>(d >> 11), static_cast<uint16_t>(s >> 11), t, u);
        const uint16_t g = Mix16(static_cast<uint16_t>((d >> 5) & 63), static_cast<uint16_t>((s >> 5) & 63), t, u);
        const uint16_t b = Mix16(static_cast<uint16_t>(d & 31), static_cast<uint16_t>(s & 31), t, u);
        dst[x] = static_cast<uint16_t>(r << 11 | g << 5 | b);
    }
}

inline void BlendRowXrgb(uint32_t* __restrict dst, const uint32_t* __restrict colour, const uint8_t* __restrict alpha,
                         int n, uint32_t key) {
    for (int x = 0; x < n; ++x) {
        const uint32_t s = colour[x];
        const uint16_t hit = static_cast<uint16_t>(0u - static_cast<uint32_t>(s == key));
        const uint16_t t = static_cast<uint16_t>((UnpackTransparency(alpha[x]) & ~hit) | (256u & hit));
        const uint16_t u = static_cast<uint16_t>(256 - t);
        const uint32_t d = dst[x];
        const uint32_t r = Mix16(static_cast<uint16_t>((d >> 16) & 255), static_cast<uint16_t>((s >> 16) & 255), t, u);
        const uint32_t g = Mix16(static_cast<uint16_t>((d >> 8) & 255), static_cast<uint16_t>((s >> 8) & 255), t, u);
        const uint32_t b = Mix16(static_cast<uint16_t>(d & 255), static_cast<uint16_t>(s & 255), t, u);
        dst[x] = (d & 0xFF000000u) | r << 16 | g << 8 | b;
    }
}

// The masks of a format as the blend wants them.
struct ChannelMasks {
    uint32_t m[3];
    explicit ChannelMasks(const LuPixelFormat& f) : m{f.RedMask(), f.GreenMask(), f.BlueMask()} {}
    uint32_t All() const { return m[0] | m[1] | m[2]; }
};

// Clips a copy of size (w, h) from source point (sx, sy) to destination point (dx, dy) against the
// source bounds `sb` and destination bounds `db`, moving both points together. False when nothing is
// left.
inline bool ClipCopy(int& sx, int& sy, int& dx, int& dy, int& w, int& h, const LuRect& sb, const LuRect& db) {
    auto clipAxis = [](int& s, int& d, int& n, int64_t sLo, int64_t sHi, int64_t dLo, int64_t dHi) {
        int64_t s64 = s, d64 = d, n64 = n;
        const int64_t cut = std::max(sLo - s64, dLo - d64);
        if (cut > 0) {
            s64 += cut;
            d64 += cut;
            n64 -= cut;
        }
        n64 = std::min(n64, std::min(sHi - s64, dHi - d64));
        if (n64 <= 0) {
            n = 0;
            return;
        }
        s = static_cast<int>(s64);
        d = static_cast<int>(d64);
        n = static_cast<int>(n64);
    };
    clipAxis(sx, dx, w, sb.left, sb.right, db.left, db.right);
    clipAxis(sy, dy, h, sb.top, sb.bottom, db.top, db.bottom);
    return w > 0 && h > 0;
}

}  // namespace DUVEX::detail
