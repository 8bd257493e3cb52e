// BMP parsing from memory: uncompressed 1-, 8-, 24- and 32-bit pictures, 8-bit alpha masks, and the
// size from the headers. Every offset is checked against the data before it is read.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "imagetools/ImageDecoders.h"

namespace PIXMILL {
namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr size_t kInfoHeaderSize = 40;
constexpr uint32_t kRgb = 0;        // uncompressed
constexpr uint32_t kBitfields = 3;  // uncompressed with channel masks

// Reads a little-endian 16-bit value; U32 below does the same for 32 bits. All BMP header fields
// are stored least significant byte first.
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

// What the two headers say, checked for consistency with the data's size.
struct BmpLayout {
    int width = 0;
    int height = 0;
    // True when the header gives a negative height: the first stored row is then the top of the
    // picture rather than the bottom.
    bool topDown = false;
    int bits = 0;
    uint32_t compression = 0;
    size_t headerSize = 0;
    size_t pixelOffset = 0;
    // Bytes per stored row, including the padding that rounds every row up to a multiple of 4
    // bytes.
    size_t stride = 0;
    uint32_t coloursUsed = 0;
};

// Fills b from the file header and the first 40 bytes of the info header. The length check makes
// every fixed offset read here fall inside the data. It does not check that the pixels are
// present; CheckPixelData does that, so that ReadBmpSize can work from a header prefix alone. On
// failure it returns false with a message in error, and b is only partly filled.
bool ParseHeaders(const uint8_t* data, size_t size, BmpLayout& b, LuString& error) {
    if (!data || size < kFileHeaderSize + kInfoHeaderSize) {
        error = LuString::format("too short for a BMP (%zu bytes)", size);
        return false;
    }
    if (data[0] != 'B' || data[1] != 'M') {
        error = "not a BMP file (no \"BM\" signature)";
        return false;
    }
    // Larger headers (V4, V5) start with the same 40 bytes; whether all of one is present matters only
    // when the pixels are read.
    b.headerSize = U32(data + 14);
    if (b.headerSize < kInfoHeaderSize) {
        error = LuString::format("unsupported info header (size %zu)", b.headerSize);
        return false;
    }
    // Width, height, bit count, compression, colours used and pixel offset are at bytes 18, 22,
    // 28, 30, 46 and 10 of the file.
    const int32_t width = static_cast<int32_t>(U32(data + 18));
    const int32_t height = static_cast<int32_t>(U32(data + 22));
    b.bits = U16(data + 28);
    b.compression = U32(data + 30);
    b.coloursUsed = U32(data + 46);
    // INT32_MIN is refused because negating it for a top-down picture would overflow.
    if (width <= 0 || height == 0 || height == INT32_MIN) {
        error = LuString::format("bad size %dx%d", width, height);
        return false;
    }
    b.width = width;
    b.topDown = height < 0;
    b.height = height < 0 ? -height : height;
    if (!AcceptableImageSize(b.width, b.height)) {
        error = LuString::format("image size %dx%d refused", b.width, b.height);
        return false;
    }
    // Worked example: width 3 at 24 bits is 72 bits, (72 + 31) / 32 = 3 words, so 12 bytes (9 of
    // pixels, 3 of padding). Width 10 at 1 bit gives (10 + 31) / 32 = 1 word, so 4 bytes.
    b.stride = ((static_cast<size_t>(b.width) * static_cast<size_t>(b.bits) + 31) / 32) * 4;
    b.pixelOffset = U32(data + 10);
    return true;
}

// The pixel rows must lie wholly inside the data, after the headers.
bool CheckPixelData(size_t size, const BmpLayout& b, LuString& error) {
    // ParseHeaders has ensured size is at least 54, so the subtraction cannot wrap. After the
    // offset test below, pixelOffset <= size, so size - pixelOffset cannot wrap either.
    if (b.headerSize > size - kFileHeaderSize) {
        error = LuString::format("info header of %zu bytes runs past the end of the file", b.headerSize);
        return false;
    }
    if (b.pixelOffset < kFileHeaderSize + b.headerSize || b.pixelOffset > size) {
        error = LuString::format("bad pixel data offset %zu", b.pixelOffset);
        return false;
    }
    const size_t needed = b.stride * static_cast<size_t>(b.height);
    if (needed > size - b.pixelOffset) {
        error = LuString::format("truncated: the pixels need %zu bytes from offset %zu, the file has %zu", needed,
                                 b.pixelOffset, size);
        return false;
    }
    return true;
}

// Maps a display row (0 is the top) to its bytes. Bottom-up files store the top row last: with
// height 4, y = 0 reads stored row 3. Callers must have passed CheckPixelData.
const uint8_t* Row(const uint8_t* data, const BmpLayout& b, int y) {
    const int stored = b.topDown ? y : b.height - 1 - y;
    return data + b.pixelOffset + static_cast<size_t>(stored) * b.stride;
}

// One channel of a 32-bit bitfields pixel, scaled to 8 bits.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    int bits = 0;
    // Finds the lowest run of set bits in m. It returns false for a zero mask, or when more set
    // bits lie above that run. Example: 0x00FF0000 gives shift 16 and bits 8, and nothing remains
    // above bit 24, so it returns true.
    bool Set(uint32_t m) {
        mask = m;
        if (m == 0) return false;
        shift = 0;
        while (!((m >> shift) & 1u)) ++shift;
        bits = 0;
        while (shift + bits < 32 && ((m >> (shift + bits)) & 1u)) ++bits;
        return shift + bits >= 32 || (m >> (shift + bits)) == 0;
    }
    // A field of 8 or more bits keeps its top 8 bits. A narrower field is stretched so that its
    // maximum becomes 255. For example, a 5-bit field of 31 gives 255, and 16 gives 16 * 255 / 31
    // = 131.
    uint8_t Get(uint32_t px) const {
        const uint32_t v = (px & mask) >> shift;
        return static_cast<uint8_t>(bits >= 8 ? v >> (bits - 8) : (v * 255u) / ((1u << bits) - 1u));
    }
};

}  // namespace

// Only the headers are checked, not the pixel data. A buffer holding just the file's first bytes
// is therefore enough.
bool ReadBmpSize(const uint8_t* data, size_t size, int& width, int& height, LuString& error) {
    BmpLayout b;
    if (!ParseHeaders(data, size, b, error)) return false;
    width = b.width;
    height = b.height;
    return true;
}

bool DecodeBmp(const uint8_t* data, size_t size, LuBmpImage& out, LuString& error) {
    BmpLayout b;
    if (!ParseHeaders(data, size, b, error)) return false;
    // Only these depths are decoded. Which of them reach the pixel loop also depends on the
    // compression test below.
    if (b.bits != 1 && b.bits != 8 && b.bits != 24 && b.bits != 32) {
        error = LuString::format("%d bits per pixel not supported (1, 8, 24 and 32 are)", b.bits);
        return false;
    }
    // Bitfields are accepted only with 32 bits. Every other compression type, including run-length
    // coding, is refused.
    if (!(b.compression == kRgb || (b.compression == kBitfields && b.bits == 32))) {
        error = LuString::format("compression type %u not supported", b.compression);
        return false;
    }
    if (!CheckPixelData(size, b, error)) return false;

    // 8-bit palette: clrUsed entries (0 means 256) between the headers and the pixels.
    const uint8_t* palette = data + kFileHeaderSize + b.headerSize;
    size_t paletteEntries = 0;
    if (b.bits == 8) {
        // Each entry is 4 bytes (blue, green, red, unused). The count is capped by the gap between
        // the headers and the pixels, so a short palette is never read past. That gap is
        // non-negative because CheckPixelData has passed.
        paletteEntries = b.coloursUsed == 0 || b.coloursUsed > 256 ? 256 : b.coloursUsed;
        paletteEntries = std::min(paletteEntries, (b.pixelOffset - kFileHeaderSize - b.headerSize) / 4);
    }
    // 32-bit channel masks: inside a large header, or just after a 40-byte one.
    Channel red, green, blue;
    if (b.bits == 32) {
        if (b.compression == kBitfields) {
            const size_t at = kFileHeaderSize + kInfoHeaderSize;
            // The masks must end before the pixel data. Because pixelOffset <= size, the three
            // reads below stay inside the data.
            if (at + 12 > b.pixelOffset) {
                error = "channel masks missing";
                return false;
            }
            if (!red.Set(U32(data + at)) || !green.Set(U32(data + at + 4)) || !blue.Set(U32(data + at + 8))) {
                error = "bad channel masks";
                return false;
            }
        } else {
            // Uncompressed 32-bit pixels are blue, green, red, unused in memory. Read as a
            // little-endian word, red therefore sits in bits 16 to 23.
            red.Set(0x00FF0000);
            green.Set(0x0000FF00);
            blue.Set(0x000000FF);
        }
    }

    out.width = b.width;
    out.height = b.height;
    out.bitsPerPixel = b.bits;
    // Output is top-down R, G, B bytes with no row padding. Zero-filling matters because palette
    // indices past the palette leave their pixel black.
    out.rgb.assign(static_cast<size_t>(b.width) * static_cast<size_t>(b.height) * 3, 0);
    uint8_t* dst = out.rgb.data();
    for (int y = 0; y < b.height; ++y) {
        const uint8_t* row = Row(data, b, y);
        for (int x = 0; x < b.width; ++x, dst += 3) {
            switch (b.bits) {
                case 1: {
                    // The leftmost pixel is the most significant bit. For x = 10 that is byte 1,
                    // bit 5. Set bits become white and clear bits black; the file's two palette
                    // colours are not used.
                    const uint8_t v = ((row[x >> 3] >> (7 - (x & 7))) & 1) ? 255 : 0;
                    dst[0] = dst[1] = dst[2] = v;
                    break;
                }
                case 8: {
                    const size_t i = row[x];
                    if (i < paletteEntries) {
                        dst[0] = palette[i * 4 + 2];
                        dst[1] = palette[i * 4 + 1];
                        dst[2] = palette[i * 4 + 0];
                    }
                    break;
                }
                case 24: {
                    const uint8_t* p = row + static_cast<size_t>(x) * 3;
                    // Stored pixels are blue, green, red, so the order is reversed into the R, G,
                    // B output.
                    dst[0] = p[2];
                    dst[1] = p[1];
                    dst[2] = p[0];
                    break;
                }
                case 32: {
                    const uint32_t px = U32(row + static_cast<size_t>(x) * 4);
                    dst[0] = red.Get(px);
                    dst[1] = green.Get(px);
                    dst[2] = blue.Get(px);
                    break;
                }
                default: break;
            }
        }
    }
    return true;
}

bool DecodeBmpAlphaMask(const uint8_t* data, size_t size, LuAlphaMask& out, LuString& error) {
    BmpLayout b;
    if (!ParseHeaders(data, size, b, error)) return false;
    if (b.bits != 8 || b.compression != kRgb) {
        error = LuString::format("an alpha mask must be an uncompressed 8-bit BMP (this one has %d bits)", b.bits);
        return false;
    }
    if (!CheckPixelData(size, b, error)) return false;
    out.width = b.width;
    out.height = b.height;
    // Each 8-bit value is copied unchanged as an opacity, and any palette is ignored. Row reorders
    // the rows into top-down order.
    out.opacity.resize(static_cast<size_t>(b.width) * static_cast<size_t>(b.height));
    for (int y = 0; y < b.height; ++y)
        std::memcpy(out.opacity.data() + static_cast<size_t>(y) * static_cast<size_t>(b.width), Row(data, b, y),
                    static_cast<size_t>(b.width));
    return true;
}

}  // namespace PIXMILL
