// Drawing part of an overlay: the narrowed part lands where it lies in the whole picture.
#include "KernelSession.h"
#include "kernel/Mivor.h"
#include "kernel/Overlay.h"

#include <gtest/gtest.h>

namespace kerneltest {
namespace {

using OverlayDrawTest = KernelSession;

TEST_F(OverlayDrawTest, APartOfThePictureKeepsItsPlaceOnTheScreen) {
    constexpr uint32_t kRed = Rgb(248, 0, 0);
    constexpr uint32_t kBlue = Rgb(0, 0, 248);
    const std::string file = WriteBmp24("halves.bmp", 20, 10, [](int x, int) { return x < 10 ? kRed : kBlue; });
    LuOverlay overlay;
    ASSERT_TRUE(overlay.Init(file.c_str(), false));
    overlay.SetScreenPos(100, 100);
    MIVOR::BackBuffer().Fill(0, 0);
    overlay.DrawToBack(10, 2, 20, 10);  // the blue half without its top two rows
    EXPECT_TRUE(AreaIs(MIVOR::BackBuffer(), CRect(110, 102, 120, 110), [](int, int) { return kBlue; }));
    EXPECT_TRUE(AreaIs(MIVOR::BackBuffer(), CRect(100, 100, 110, 110), [](int, int) { return 0u; }));
    EXPECT_TRUE(AreaIs(MIVOR::BackBuffer(), CRect(110, 100, 120, 102), [](int, int) { return 0u; }));
}

}  // namespace
}  // namespace kerneltest
