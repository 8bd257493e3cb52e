// Picture files the tests write themselves.
#include "PictureFiles.h"

#include "TestFiles.h"

#include <png.h>

#include <cstdio>
#include <fstream>
#include <iterator>

namespace testfiles {

std::vector<uint8_t> Bmp24(int w, int h, const PixelFn& colour) {
    const size_t row = (static_cast<size_t>(w) * 3 + 3) & ~size_t{3};
    std::vector<uint8_t> bytes = BmpHeaders(w, h, 24, 0, row * static_cast<size_t>(h));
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
        for (uint32_t i = 0; i < 256; ++i) table.push_back(i | i << 8 | i << 16);
    }
    std::vector<uint8_t> bytes = BmpHeaders(w, h, 8, table.size() * 4, row * static_cast<size_t>(h));
    for (uint32_t c : table) {
        bytes.push_back(static_cast<uint8_t>(c >> 16));
        bytes.push_back(static_cast<uint8_t>(c >> 8));
        bytes.push_back(static_cast<uint8_t>(c));
        bytes.push_back(0);
    }
    for (int y = h - 1; y >= 0; --y) {
        size_t written = 0;
        for (int x = 0; x < w; ++x, ++written) bytes.push_back(static_cast<uint8_t>(index(x, y)));
        for (; written < row; ++written) bytes.push_back(0);
    }
    return bytes;
}

bool WritePng(const std::string& path, int w, int h, const PixelFn& colour) {
    FILE* fp = std::fopen(path.c_str(), "wb");
    if (!fp) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports its errors by longjmp back here, so the row buffer is made before the jump point.
    std::vector<uint8_t> row(static_cast<size_t>(w) * 3);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(fp);
        return false;
    }
    png_init_io(png, fp);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint32_t c = colour(x, y);
            row[static_cast<size_t>(x) * 3] = static_cast<uint8_t>(c);
            row[static_cast<size_t>(x) * 3 + 1] = static_cast<uint8_t>(c >> 8);
            row[static_cast<size_t>(x) * 3 + 2] = static_cast<uint8_t>(c >> 16);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(fp) == 0;
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return out.good();
}

}  // namespace testfiles
