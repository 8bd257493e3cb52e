// The decoders behind ImageFiles.h, usable on files or on bytes in memory (the fuzz targets feed them
// bytes). Each answers false with a reason in `error` and never reads or writes outside its buffers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "common/LuString.h"
#include "imagetools/ImageFiles.h"

namespace PIXMILL {

// Where encoded bytes come from: an open file (read from its current position) or a memory block.
struct ImageSource {
    FILE* file = nullptr;
    const uint8_t* data = nullptr;
    size_t size = 0;
};

// Header only: the image's size.
bool ReadPngSize(const ImageSource& src, int& width, int& height, LuString& error);
bool ReadJpegSize(const ImageSource& src, int& width, int& height, LuString& error);
// The whole image as RGB rows, top-down.
bool DecodePng(const ImageSource& src, int& width, int& height, std::vector<uint8_t>& rgb, LuString& error);
bool DecodeJpeg(const ImageSource& src, int& width, int& height, std::vector<uint8_t>& rgb, LuString& error);

// BMP files are parsed from memory.
bool DecodeBmp(const uint8_t* data, size_t size, LuBmpImage& out, LuString& error);
bool DecodeBmpAlphaMask(const uint8_t* data, size_t size, LuAlphaMask& out, LuString& error);
// Width and height from the headers alone (the pixel data need not be there).
bool ReadBmpSize(const uint8_t* data, size_t size, int& width, int& height, LuString& error);

}  // namespace PIXMILL
