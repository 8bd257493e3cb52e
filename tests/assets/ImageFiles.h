// Reads the headers of the picture files the game loads (BMP, PNG, JPEG) by hand, exactly as stored,
// so that the tests see what the engines will see: bit depth, row order, pixel offset.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ImageHeader {
    std::string format;  // "bmp24", "bmp8", "png", "jpg", or "" when not understood
    int width = 0;
    int height = 0;
    std::string problem;  // why the file is not one the engines read, or empty
};

ImageHeader ReadImageHeader(const std::string& path);

// An 8-bit BMP's pixel bytes, top row first (width x height), or empty when it is not one.
std::vector<uint8_t> ReadBmp8(const std::string& path, int& width, int& height);

bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& out);
