// The render engine as the kernel sees it: one object per loaded plug-in, made by the plug-in's
// CreateEngine (PluginEntry.h). The slot order is part of the contract between the kernel and the
// plug-ins, which are built separately: add nothing in the middle.
#pragma once

#include "common/LuString.h"
#include "engine/EngineTypes.h"
#include "engine/ISurface.h"

class IENGINE {
protected:
    // Slot 0. Engines are destroyed through Release only.
    virtual ~IENGINE() = default;

public:
    // Destroys the engine object. The kernel first releases every ISURFACE it holds; surfaces must not
    // be used after the plug-in is unloaded. Call RestoreDisplayMode before in full screen.
    virtual void Release() = 0;

    // Full screen only, when the application is activated again. bpp is 16 or 32.
    virtual bool SetDisplayMode(int width, int height, int bitsPerPixel) = 0;
    // On deactivation in full screen and at shutdown.
    virtual bool RestoreDisplayMode() = 0;
    // True lets the kernel show standard dialogs over the full-screen game through a clipper.
    virtual bool SupportsFullScreenGDIClipping() = 0;
    virtual bool SupportsMusic() = 0;
    // Shows the desktop's surface; the kernel ignores the result.
    virtual bool FlipToGDISurface() = 0;
    // Asked once the primary with its back buffer exists: true when, after a flip, the back buffer holds
    // the frame before the last one.
    virtual bool FlippingSwapsBuffers() = 0;
    // Asked in windowed mode: true makes the kernel present by blitting onto a lone primary
    // (CreatePrimary(null)) instead of flipping.
    virtual bool NeedsWindowedBlit() = 0;
    // Called once the main window exists; true when the engine can draw at that size and depth into it.
    // The window stays the caller's and must outlive the engine (or the next Initialize).
    virtual bool Initialize(int width, int height, int bitsPerPixel, bool windowed, HWND window) = 0;
    // Makes a new empty surface (no size yet) owned by the caller, who destroys it with Release.
    // False only when the engine has no device.
    virtual bool CreateSurface(ISURFACE** out) = 0;
    // A line naming the graphics layer, for the kernel's EngineVersionString.
    virtual LuString VersionString() = 0;
};
