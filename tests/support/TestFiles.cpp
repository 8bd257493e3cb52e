// Test fixtures written byte by byte.
#include "TestFiles.h"

#include <cstdlib>

namespace testfiles {

void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

std::vector<uint8_t> BmpHeaders(int w, int h, int bits, size_t paletteBytes, size_t imageBytes) {
    std::vector<uint8_t> out{'B', 'M'};
    const uint32_t offset = static_cast<uint32_t>(54 + paletteBytes);
    Put32(out, static_cast<uint32_t>(offset + imageBytes));
    Put32(out, 0);
    Put32(out, offset);
    Put32(out, 40);
    Put32(out, static_cast<uint32_t>(w));
    Put32(out, static_cast<uint32_t>(h));
    Put16(out, 1);
    Put16(out, static_cast<uint32_t>(bits));
    Put32(out, 0);
    Put32(out, static_cast<uint32_t>(imageBytes));
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, static_cast<uint32_t>(paletteBytes / 4));
    Put32(out, 0);
    return out;
}

std::string ScratchPath(const std::string& name) {
    const char* dir = std::getenv("SORVALY_TEST_TMP");
    return std::string(dir ? dir : "/tmp") + "/" + name;
}

}  // namespace testfiles
