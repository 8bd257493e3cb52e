/*
 * Writes a width x height image to an already open stdio file as a non-interlaced 8-bit RGB PNG,
 * asking the callback for every pixel row by row and reusing one row buffer. A libpng error jumps
 * back to the setjmp, which frees libpng's structures and returns false; the file itself is never
 * closed here.
 */
#include <png.h>

#include <csetjmp>
#include <vector>

#include "imagetools/ImageFiles.h"

bool WritePngFile(std::FILE* fp, int w, int h, const std::function<uint32_t(int x, int y)>& colour) {
    if (!fp || w <= 0 || h <= 0) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // libpng reports its errors by longjmp back here, so the row buffer is made before the jump point.
    std::vector<uint8_t> row(static_cast<size_t>(w) * 3);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_init_io(png, fp);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint32_t c = colour(x, y);
            // The colour's low byte becomes the pixel's first sample, which is red in PNG RGB
            // order; the top byte is dropped.
            row[static_cast<size_t>(x) * 3] = static_cast<uint8_t>(c);
            row[static_cast<size_t>(x) * 3 + 1] = static_cast<uint8_t>(c >> 8);
            row[static_cast<size_t>(x) * 3 + 2] = static_cast<uint8_t>(c >> 16);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}
