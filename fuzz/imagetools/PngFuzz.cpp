// Feeds arbitrary bytes to the PNG reader: header first, then the whole image, as the game reads files.
#include "DecoderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzzing::FuzzDecoder(data, size, PIXMILL::ReadPngSize, PIXMILL::DecodePng);
}
