// Test fixtures written byte by byte: BMP headers, little-endian fields, and paths in the test's scratch folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace testfiles {

void Put16(std::vector<uint8_t>& out, uint32_t v);
void Put32(std::vector<uint8_t>& out, uint32_t v);
// The file header and BITMAPINFOHEADER of an uncompressed bottom-up BMP whose palette and pixel bytes
// follow; the caller appends them.
std::vector<uint8_t> BmpHeaders(int w, int h, int bits, size_t paletteBytes, size_t imageBytes);
// `name` in $SORVALY_TEST_TMP (the runner's per-test folder), or /tmp when run by hand.
std::string ScratchPath(const std::string& name);

}  // namespace testfiles
