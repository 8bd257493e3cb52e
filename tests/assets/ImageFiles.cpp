// Image header parsing for the picture tests.
#include "ImageFiles.h"

#include <fstream>
#include <iterator>

namespace {

// Reads four bytes as a little-endian value starting at at. There is no bounds check, so the
// caller must ensure that at + 3 lies inside b.
uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t(b[at + 3]) << 24);
}
uint16_t Le16(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }
// This is the big-endian form used by PNG and JPEG. The top byte is widened to uint32_t before the
// shift by 24.
uint32_t Be32(const std::vector<uint8_t>& b, size_t at) {
    return (uint32_t(b[at]) << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3];
}
uint16_t Be16(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>((b[at] << 8) | b[at + 1]); }

// Fields come from fixed offsets in the 14-byte file header and the 40-byte info header, hence the
// 54-byte minimum. Width and height are filled in even when a problem is reported. Format stays
// empty unless the depth is 24 or 8.
ImageHeader Bmp(const std::vector<uint8_t>& b) {
    ImageHeader h;
    if (b.size() < 54) return {"", 0, 0, "shorter than the BMP headers"};
    const uint32_t offset = Le32(b, 10);
    const uint32_t infoSize = Le32(b, 14);
    const int32_t width = static_cast<int32_t>(Le32(b, 18));
    const int32_t height = static_cast<int32_t>(Le32(b, 22));
    const uint16_t planes = Le16(b, 26);
    const uint16_t bits = Le16(b, 28);
    const uint32_t compression = Le32(b, 30);
    h.width = width;
    h.height = height;
    // The checks form one chain, so only the first failing rule is reported. A negative height,
    // meaning top-down rows, is refused.
    if (infoSize != 40) h.problem = "info header is not 40 bytes";
    else if (height <= 0 || width <= 0) h.problem = "not a bottom-up BMP";
    else if (planes != 1 || compression != 0) h.problem = "compressed or not one plane";
    else if (bits == 24) {
        h.format = "bmp24";
        // The 2D engine reads 24-bit pixels right after the two headers.
        if (offset != 54) h.problem = "24-bit pixels do not start at offset 54";
    } else if (bits == 8) {
        h.format = "bmp8";
        // 1024 bytes is a palette of 256 entries of four bytes each.
        if (offset != 54 + 1024) h.problem = "8-bit pixels do not follow a 256-entry palette";
    } else {
        h.problem = "bit depth " + std::to_string(bits);
    }
    // Rows are padded to a multiple of four bytes. A 5-pixel 24-bit row is 15 bytes, and (15 + 3)
    // & ~3 = 16.
    const uint64_t row = ((uint64_t(width) * bits / 8) + 3) & ~uint64_t(3);
    // This runs only when every earlier rule passed, so height is positive here.
    if (h.problem.empty() && b.size() < offset + row * height) h.problem = "pixel data cut short";
    return h;
}

ImageHeader Png(const std::vector<uint8_t>& b) {
    static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // 33 bytes hold the 8-byte signature, the IHDR length and type (bytes 8..15), its 13 data
    // bytes and its CRC. Width is at 16, height at 20, bit depth at 24 and colour type at 25.
    if (b.size() < 33 || !std::equal(sig, sig + 8, b.begin()) || std::string(b.begin() + 12, b.begin() + 16) != "IHDR") {
        return {"", 0, 0, "not a PNG"};
    }
    ImageHeader h{"png", static_cast<int>(Be32(b, 16)), static_cast<int>(Be32(b, 20)), ""};
    // The engines read PNG without alpha: transparency must come from the colour key.
    if (b[24] != 8 || b[25] != 2) h.problem = "not 8-bit RGB (depth " + std::to_string(b[24]) + ", colour type " + std::to_string(b[25]) + ")";
    return h;
}

// Each segment's length counts its own two bytes, so the next marker sits at at + 2 + len.
ImageHeader Jpeg(const std::vector<uint8_t>& b) {
    if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return {"", 0, 0, "not a JPEG"};
    size_t at = 2;
    while (at + 4 <= b.size()) {
        if (b[at] != 0xFF) return {"", 0, 0, "broken JPEG segment"};
        uint8_t marker = b[at + 1];
        uint16_t len = Be16(b, at + 2);
        // C4, C8 and CC fall inside the frame-header range but are not frame headers.
        bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (sof && at + 10 <= b.size()) {
            // A frame header keeps height at at+5, width at at+7 and the component count at at+9,
            // so width is read second.
            ImageHeader h{"jpg", Be16(b, at + 7), Be16(b, at + 5), ""};
            if (b[at + 9] != 3) h.problem = "not a colour JPEG";
            return h;
        }
        at += 2 + len;
    }
    return {"", 0, 0, "no frame header in the JPEG"};
}

}  // namespace

bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// The parser is chosen from the first two bytes only. Png and Jpeg then verify more of the file
// themselves.
ImageHeader ReadImageHeader(const std::string& path) {
    std::vector<uint8_t> b;
    if (!ReadFileBytes(path, b)) return {"", 0, 0, "cannot be read"};
    if (b.size() >= 2 && b[0] == 'B' && b[1] == 'M') return Bmp(b);
    if (b.size() >= 2 && b[0] == 0x89 && b[1] == 'P') return Png(b);
    if (b.size() >= 2 && b[0] == 0xFF && b[1] == 0xD8) return Jpeg(b);
    return {"", 0, 0, "unknown format"};
}

std::vector<uint8_t> ReadBmp8(const std::string& path, int& width, int& height) {
    std::vector<uint8_t> b;
    ImageHeader h = ReadImageHeader(path);
    // ReadImageHeader has already checked the pixel offset and total size for "bmp8", so the row
    // copies below stay inside b. When an empty vector is returned, width and height are left
    // untouched.
    if (h.format != "bmp8" || !h.problem.empty() || !ReadFileBytes(path, b)) return {};
    width = h.width;
    height = h.height;
    const uint32_t offset = Le32(b, 10);
    const size_t row = (size_t(width) + 3) & ~size_t(3);
    std::vector<uint8_t> out(size_t(width) * height);
    for (int y = 0; y < height; ++y) {
        // BMP rows are stored bottom-up with a 4-byte stride. For height 3, output row 0 comes
        // from stored row 2, and a width of 5 gives a stride of 8.
        const uint8_t* src = b.data() + offset + size_t(height - 1 - y) * row;
        std::copy(src, src + width, out.begin() + size_t(y) * width);
    }
    return out;
}
