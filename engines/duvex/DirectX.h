// The 2D engine object: display format, window presentation and surface creation. One per process.
#pragma once

#include "engine/IEngine.h"

namespace DUVEX {

// Copying and assignment are refused, so an engine object is only handled by pointer.
class DirectX final : public IENGINE {
public:
    DirectX();
    DirectX(const DirectX&) = delete;
    DirectX& operator=(const DirectX&) = delete;

    void Release() override;
    bool SetDisplayMode(int width, int height, int bitsPerPixel) override;
    bool RestoreDisplayMode() override;
    // These three answer with constants: there is no full-screen GDI clipping, flipping to the GDI
    // surface always reports success, and windowed presentation always needs a blit.
    bool SupportsFullScreenGDIClipping() override { return false; }
    bool SupportsMusic() override;
    bool FlipToGDISurface() override { return true; }
    bool FlippingSwapsBuffers() override;
    bool NeedsWindowedBlit() override { return true; }
    bool Initialize(int width, int height, int bitsPerPixel, bool windowed, HWND window) override;
    bool CreateSurface(ISURFACE** out) override;
    LuString VersionString() override;

private:
    // The private destructor keeps outside code from deleting the engine or making one as a local
    // variable.
    ~DirectX() override;

    // Windowed until set otherwise.
    bool windowed_ = true;
};

}  // namespace DUVEX
