// Picture files the tests write themselves.
#include "PictureFiles.h"

#include "TestFiles.h"

#include "imagetools/ImageFiles.h"

#include <cstdio>
#include <fstream>
#include <iterator>

namespace testfiles {

std::vector<uint8_t> Bmp24(int w, int h, const PixelFn& colour) {
    // Each row is rounded up to a multiple of four bytes, so w = 5 gives 15 bytes padded to 16.
    const size_t row = (static_cast<size_t>(w) * 3 + 3) & ~size_t{3};
    std::vector<uint8_t> bytes = BmpHeaders(w, h, 24, 0, row * static_cast<size_t>(h));
    // Rows go bottom up, and each pixel is written in BMP's blue, green, red order, which takes
    // the colour's bytes from the top down.
    for (int y = h - 1; y >= 0; --y) {
        size_t written = 0;
        for (int x = 0; x < w; ++x, written += 3) {
            const uint32_t c = colour(x, y);
            bytes.push_back(static_cast<uint8_t>(c >> 16));
            bytes.push_back(static_cast<uint8_t>(c >> 8));
            bytes.push_back(static_cast<uint8_t>(c));
        }
        for (; written < row; ++written) bytes.push_back(0);
    }
    return bytes;
}

std::vector<uint8_t> Bmp8(int w, int h, const PixelFn& index, const std::vector<uint32_t>& palette) {
    const size_t row = (static_cast<size_t>(w) + 3) & ~size_t{3};
    std::vector<uint32_t> table = palette;
    if (table.empty()) {
        // The default ramp maps index i to the grey i, i, i.
        for (uint32_t i = 0; i < 256; ++i) table.push_back(i | i << 8 | i << 16);
    }
    // Each palette entry takes four bytes, so the grey ramp adds 1024.
    std::vector<uint8_t> bytes = BmpHeaders(w, h, 8, table.size() * 4, row * static_cast<size_t>(h));
    for (uint32_t c : table) {
        bytes.push_back(static_cast<uint8_t>(c >> 16));
        bytes.push_back(static_cast<uint8_t>(c >> 8));
        bytes.push_back(static_cast<uint8_t>(c));
        bytes.push_back(0);
    }
    for (int y = h - 1; y >= 0; --y) {
        size_t written = 0;
        // Only the low byte of index(x, y) is kept.
        for (int x = 0; x < w; ++x, ++written) bytes.push_back(static_cast<uint8_t>(index(x, y)));
        for (; written < row; ++written) bytes.push_back(0);
    }
    return bytes;
}

bool WritePng(const std::string& path, int w, int h, const PixelFn& colour) {
    FILE* fp = std::fopen(path.c_str(), "wb");
    if (!fp) return false;
    const bool written = WritePngFile(fp, w, h, colour);
    // The file is closed even after a failed write, and a failed close also makes the result
    // false.
    return std::fclose(fp) == 0 && written;
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A missing file gives an empty vector.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes, so good() also covers data that was still buffered.
    out.close();
    return out.good();
}

}  // namespace testfiles
