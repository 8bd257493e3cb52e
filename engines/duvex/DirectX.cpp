// The engine object and the plug-in's entry point.
#include "DirectX.h"

#include "Device.h"
#include "Duvex.h"
#include "common/WinApp.h"
#include "engine/PluginEntry.h"
#include "imagetools/ImageFiles.h"
#include "sound/Sound.h"

#include <SDL.h>

namespace DUVEX {

DirectX::DirectX() {
    TheDevice().engineAlive = true;
}

DirectX::~DirectX() {
    Device& dev = TheDevice();
    dev.presenter.Close();
    dev.initialized = false;
    dev.engineAlive = false;
}

void DirectX::Release() {
    delete this;
}

bool DirectX::Initialize(int width, int height, int bitsPerPixel, bool windowed, HWND window) {
    Device& dev = TheDevice();
    dev.presenter.Close();
    dev.initialized = false;
    if (width <= 0 || height <= 0 || !PIXMILL::AcceptableImageSize(width, height)) return false;
    if (!SetDisplayFormat(bitsPerPixel)) {
        ReportError(LuString::format("cannot draw in %d bits per pixel", bitsPerPixel));
        return false;
    }
    if (window) {
        LuString error;
        if (!dev.presenter.Open(static_cast<SDL_Window*>(window), width, height, dev.sdlFormat, error)) {
            ReportError("cannot present to the window: " + error);
            return false;
        }
    }
    dev.screenWidth = width;
    dev.screenHeight = height;
    dev.windowed = windowed;
    dev.initialized = true;
    // The screen may have another size now, and a new window shows nothing yet.
    for (Duvex* s : dev.surfaces) s->ScreenSizeChanged();
    if (!windowed && !SetDisplayMode(width, height, bitsPerPixel)) {
        dev.initialized = false;
        return false;
    }
    windowed_ = windowed;
    return true;
}

bool DirectX::SetDisplayMode(int width, int height, int bitsPerPixel) {
    // Full screen covers the desktop and scales the logical screen to it: the desktop's own mode stays,
    // so only the depth of the surfaces can change here.
    (void)width, (void)height;
    if (bitsPerPixel == 32 && !Presenter::DisplayHasTrueColour()) {
        COMMON::DisplayWarning(
            "Cannot use TrueColor with current display device\nDefaulting to HiColor (16 bits/pixel) mode");
        bitsPerPixel = 16;
    }
    if (!SetDisplayFormat(bitsPerPixel)) return false;
    return TheDevice().presenter.SetFullScreen(true);
}

bool DirectX::RestoreDisplayMode() {
    return TheDevice().presenter.SetFullScreen(false);
}

bool DirectX::SupportsMusic() {
    return SOUND::SupportsMusic();
}

bool DirectX::FlippingSwapsBuffers() {
    // Measured: mark the back buffer, flip, mark it differently, flip, and see which mark came back.
    Device& dev = TheDevice();
    if (windowed_ || !dev.primary || !dev.backBuffer) return false;
    if (!dev.backBuffer->PokeFirstByte(0) || !dev.primary->Flip()) return false;
    if (!dev.backBuffer->PokeFirstByte(0xFF) || !dev.primary->Flip()) return false;
    return dev.backBuffer->PeekFirstByte() == 0;
}

bool DirectX::CreateSurface(ISURFACE** out) {
    if (!out) return false;
    *out = new Duvex();
    return true;
}

LuString DirectX::VersionString() {
    SDL_version v;
    SDL_GetVersion(&v);
    LuString text = LuString::format("Software 2D engine on SDL %u.%u.%u", v.major, v.minor, v.patch);
    // Before the window is made (the start dialog asks) SDL has chosen no video driver yet.
    if (const char* driver = SDL_GetCurrentVideoDriver()) text.appendf(", video driver %s", driver);
    return text;
}

}  // namespace DUVEX

// One engine per process: a second one is refused until the first is released.
extern "C" __attribute__((visibility("default"))) IENGINE* CreateEngine() {
    if (DUVEX::TheDevice().engineAlive) return nullptr;
    return new DUVEX::DirectX();
}

extern "C" __attribute__((visibility("default"))) void SetEngineTrace(EngineTraceFn trace) {
    DUVEX::SetTraceReceiver(trace);
}
