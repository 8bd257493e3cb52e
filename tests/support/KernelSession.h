// Starts the kernel on the software engine without the application: RELEASE_Duvex.so is loaded with
// dlopen, its engine initialised for a window-less 800 x 600 x 16 screen and handed to the kernel. The
// kernel clock is a counter the tests advance by hand; traces are captured. Picture files are written
// by the tests themselves.
#pragma once

#include "kernel/Surface.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kerneltest {

// 0x00BBGGRR
constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r | g << 8 | b << 16; }
// The raw RGB565 value the 16-bit screen holds for a colour.
constexpr uint32_t Raw565(uint32_t colour) {
    return ((colour & 0xFF) >> 3) << 11 | ((colour >> 8 & 0xFF) >> 2) << 5 | (colour >> 16 & 0xFF) >> 3;
}

class KernelSession : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Releases the running engine and starts a new one: windowed (blit presentation, the two pages swap
    // on every flip) or full screen (the primary with its back buffer).
    void Restart(bool windowed);
    // Flips until the kernel has measured `fps` frames per second.
    void MeasureFrameRate(int fps);
    void Advance(uint32_t ms) { now_ += ms; }

    // Raw pixel values of the two pages.
    uint32_t Back(int x, int y) const;
    uint32_t Front(int x, int y) const;
    uint32_t At(const LuSurface& s, int x, int y) const;
    // Every point of `area` on `s` holds colour(x, y); reports the first that does not.
    ::testing::AssertionResult AreaIs(const LuSurface& s, const CRect& area,
                                      const std::function<uint32_t(int x, int y)>& colour) const;

    bool Traced(const std::string& text) const;

    uint32_t now_ = 5000;
    std::vector<std::string> traces_;
};

// A path in the test's scratch folder.
std::string Scratch(const std::string& name);

// Picture files in the scratch folder; they answer the path. Colours are 0x00BBGGRR.
using PixelFn = std::function<uint32_t(int x, int y)>;
std::string WriteBmp24(const std::string& name, int w, int h, const PixelFn& colour);
// An 8-bit alpha mask: opacity(x, y) is the pixel byte.
std::string WriteAlphaMask(const std::string& name, int w, int h, const PixelFn& opacity);
std::string WritePng(const std::string& name, int w, int h, const PixelFn& colour);

}  // namespace kerneltest
