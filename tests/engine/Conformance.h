// The engine contract as both plug-ins keep it: one fixture parameterised by engine, each loaded from
// SORVALY_BIN_DIR with dlopen as the kernel loads it, with what the kernel sees differ between them
// written down per engine. The GL engine runs headless (SDL's offscreen video driver, Mesa's software
// rasteriser through EGL).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "TrivexHooks.h"
#include "engine/PluginEntry.h"

namespace enginetest {

// What the kernel sees differ between the engines.
struct EngineTraits {
    const char* name;
    const char* file;
    bool needsWindowedBlit;
    bool flipToGdiSurface;
    bool restoreDisplayMode;  // answer without a window
    bool flippingSwapsBuffers;
    const char* versionStart;
    // Blt stretches the source rectangle to the destination rectangle (else: top-left, unscaled).
    bool bltStretches;
    // BltBatch, BltEffect, CopyColorKey, RemoveColorKey and CopyRGBImageToSurface are supported.
    bool fullSlotSet;
    // A missing picture becomes a red placeholder (true) instead of a failure.
    bool missingPicturePlaceholder;
    // SetAlpha(0) removes the alpha (HasAlphaMask false afterwards).
    bool setAlphaZeroRemoves;
    // The transparency GetPixels reports for a keyed pixel (the GL engine keys in the alpha channel).
    int32_t keyedTransparency;
    // The transparency SetAlpha(50) gives.
    int32_t halfAlphaTransparency;
    // A mask of another size than the surface is refused (else it covers what it can).
    bool refusesMisfitMask;
    // OutputToFile chooses PNG by the extension (else always BMP).
    bool writesPng;
};

const EngineTraits& DuvexTraits();
const EngineTraits& TrivexTraits();

// Any exported symbol of a plug-in in SORVALY_BIN_DIR (the library stays loaded); null after a test
// failure when the library or symbol is missing.
void* PluginSymbol(const std::string& file, const char* symbol);
// The GL plug-in's test hooks.
const TrivexHooks& TrivexHooksOf();

class ConformanceTest : public ::testing::TestWithParam<const EngineTraits*> {
protected:
    void SetUp() override;
    void TearDown() override;

    const EngineTraits& Traits() const { return *GetParam(); }
    bool IsGl() const { return GetParam() == &TrivexTraits(); }
    ISURFACE* Make(int w, int h);
    void Fill(ISURFACE* s, uint32_t colour);
    LuPixel At(ISURFACE* s, int x, int y);
    // Every pixel as 0x00RRGGBB, rows top-down.
    std::vector<uint32_t> Colours(ISURFACE* s);
    std::string Scratch(const std::string& name) const;

    IENGINE* engine_ = nullptr;

private:
    std::vector<ISURFACE*> surfaces_;
};

// Prints the engine's name in the test's name.
std::string EngineName(const ::testing::TestParamInfo<const EngineTraits*>& info);

}  // namespace enginetest
