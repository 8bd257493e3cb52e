// The body shared by the compressed-picture fuzz targets: header first, then the whole image, as the
// game reads files; a decoded image must fill exactly the size its header gave.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "imagetools/ImageDecoders.h"

namespace fuzzing {

using ReadSize = bool (*)(const PIXMILL::ImageSource&, int&, int&, LuString&);
using Decode = bool (*)(const PIXMILL::ImageSource&, int&, int&, std::vector<uint8_t>&, LuString&);

inline int FuzzDecoder(const uint8_t* data, size_t size, ReadSize readSize, Decode decode) {
    PIXMILL::ImageSource src;
    src.data = data;
    src.size = size;
    int w = 0, h = 0;
    LuString error;
    if (!readSize(src, w, h, error)) return 0;
    std::vector<uint8_t> rgb;
    int dw = 0, dh = 0;
    if (decode(src, dw, dh, rgb, error)) {
        // A decoded image always fills exactly width x height x 3 bytes of the size the header gave.
        if (dw != w || dh != h || rgb.size() != static_cast<size_t>(w) * static_cast<size_t>(h) * 3) __builtin_trap();
    }
    return 0;
}

}  // namespace fuzzing
