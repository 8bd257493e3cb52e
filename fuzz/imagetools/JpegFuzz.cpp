// Feeds arbitrary bytes to the JPEG reader: header first, then the whole image, as the game reads files.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "imagetools/ImageDecoders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PIXMILL::ImageSource src;
    src.data = data;
    src.size = size;
    int w = 0, h = 0;
    LuString error;
    if (!PIXMILL::ReadJpegSize(src, w, h, error)) return 0;
    std::vector<uint8_t> rgb;
    int dw = 0, dh = 0;
    if (PIXMILL::DecodeJpeg(src, dw, dh, rgb, error)) {
        // A decoded image always fills exactly width x height x 3 bytes of the size the header gave.
        if (dw != w || dh != h || rgb.size() != static_cast<size_t>(w) * static_cast<size_t>(h) * 3) __builtin_trap();
    }
    return 0;
}
