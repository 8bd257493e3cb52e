// Feeds arbitrary bytes to the BMP readers: pictures, alpha masks and the header-only size query.
#include <cstddef>
#include <cstdint>

#include "imagetools/ImageDecoders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    LuString error;
    int w = 0, h = 0;
    const bool sized = PIXMILL::ReadBmpSize(data, size, w, h, error);
    LuBmpImage bmp;
    if (PIXMILL::DecodeBmp(data, size, bmp, error)) {
        if (!sized || bmp.width != w || bmp.height != h ||
            bmp.rgb.size() != static_cast<size_t>(w) * static_cast<size_t>(h) * 3)
            __builtin_trap();
    }
    LuAlphaMask mask;
    if (PIXMILL::DecodeBmpAlphaMask(data, size, mask, error)) {
        if (mask.opacity.size() != static_cast<size_t>(mask.width) * static_cast<size_t>(mask.height)) __builtin_trap();
    }
    return 0;
}
