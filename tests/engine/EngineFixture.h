// Loads RELEASE_Duvex.so from SORVALY_BIN_DIR with dlopen, as the kernel does, and gives each test a
// fresh engine and surfaces; writes the picture files the tests load.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DuvexPlugin.h"
#include "engine/PluginEntry.h"
#include "imagetools/Transforms.h"

namespace enginetest {

// The plug-in's CreateEngine (the library stays loaded for the whole test program).
using testsupport::DuvexEntry;

// 0x00BBGGRR
constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r | g << 8 | b << 16; }
// RGB565 from 5-, 6- and 5-bit fields.
constexpr uint32_t Pack565(uint32_t r, uint32_t g, uint32_t b) { return r << 11 | g << 5 | b; }

class DuvexTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Initialises the engine for an 800 x 600 window-less screen of `bitsPerPixel`.
    void UseDepth(int bitsPerPixel);
    // A new surface of w x h (black), released by the fixture.
    ISURFACE* Make(int w, int h);
    // A new surface without a size yet.
    ISURFACE* MakeEmpty();
    void Fill(ISURFACE* s, uint32_t colour);
    // The raw value and the transparency of one pixel (fails the test when it cannot be read).
    LuPixel At(ISURFACE* s, int x, int y);
    // Every pixel's raw value, rows top-down.
    std::vector<uint32_t> Raw(ISURFACE* s);
    // A path in the test's scratch folder.
    std::string Scratch(const std::string& name) const;

    IENGINE* engine_ = nullptr;

private:
    std::vector<ISURFACE*> surfaces_;
};

// The raw value and the transparency of one pixel (fails the test when it cannot be read).
LuPixel PixelAt(ISURFACE* s, int x, int y);
// Every pixel's raw value, rows top-down (fails the test when they cannot be read).
std::vector<uint32_t> RawPixels(ISURFACE* s);

// Mirrors its area left to right, per pixel.
class Mirror : public LuTransform {
public:
    explicit Mirror(const LuRect& area) { SetArea(area); }
    bool Map(int x, int y, CPoint& out) const override {
        out = CPoint(area_.left + area_.right - 1 - x, y);
        return true;
    }
};

// Picture files at `path` (the shared writers of PictureFiles.h; a file that cannot be written fails
// the test). Colours are 0x00BBGGRR.
using PixelFn = std::function<uint32_t(int x, int y)>;
void WriteBmp24(const std::string& path, int w, int h, const PixelFn& colour);
// An 8-bit BMP: `index` gives each pixel's byte; `palette` (up to 256 colours) is written after the headers.
void WriteBmp8(const std::string& path, int w, int h, const PixelFn& index, const std::vector<uint32_t>& palette = {});
void WritePng(const std::string& path, int w, int h, const PixelFn& colour);
std::vector<uint8_t> ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace enginetest
