// Picture files the tests write themselves, one writer per format for every test program: uncompressed
// BMPs built byte by byte and RGB PNGs through libpng. Colours are 0x00BBGGRR.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace testfiles {

using PixelFn = std::function<uint32_t(int x, int y)>;

// A 24-bit bottom-up BMP, rows padded to four bytes.
std::vector<uint8_t> Bmp24(int w, int h, const PixelFn& colour);
// An 8-bit BMP: `index` gives each pixel's byte; `palette` (up to 256 colours) follows the headers, and
// an empty one means the grey ramp 0..255 (so an alpha mask's byte is its opacity).
std::vector<uint8_t> Bmp8(int w, int h, const PixelFn& index, const std::vector<uint32_t>& palette = {});
// An 8-bit RGB PNG at `path`; false when it could not be written.
bool WritePng(const std::string& path, int w, int h, const PixelFn& colour);

// Whole files as bytes; WriteBytes is false when the file could not be written completely.
std::vector<uint8_t> ReadBytes(const std::string& path);
bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace testfiles
