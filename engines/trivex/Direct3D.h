// The 3D engine object on OpenGL: the context, presentation settings and surface creation.
#pragma once

#include "engine/IEngine.h"

namespace TRIVEX {

class Direct3D final : public IENGINE {
public:
    Direct3D();
    Direct3D(const Direct3D&) = delete;
    Direct3D& operator=(const Direct3D&) = delete;

    void Release() override;
    // The window's size and place are the platform layer's business: nothing to set or restore.
    bool SetDisplayMode(int, int, int) override { return true; }
    bool RestoreDisplayMode() override { return false; }
    bool SupportsFullScreenGDIClipping() override { return false; }
    bool SupportsMusic() override { return true; }
    bool FlipToGDISurface() override { return false; }
    bool FlippingSwapsBuffers() override { return true; }
    bool NeedsWindowedBlit() override { return false; }
    bool Initialize(int width, int height, int bitsPerPixel, bool windowed, HWND window) override;
    bool CreateSurface(ISURFACE** out) override;
    LuString VersionString() override;

private:
    ~Direct3D() override;
};

}  // namespace TRIVEX
