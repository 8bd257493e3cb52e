// The engine object and the plug-in's entry points.
#include "Direct3D.h"

#include "Device.h"
#include "Trivex.h"
#include "TrivexHooks.h"
#include "engine/PluginEntry.h"
#include "imagetools/ImageFiles.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

namespace TRIVEX {

namespace {

// SORVALY_NO_GL=1: a switch for tests and for players whose GL drivers misbehave.
bool SwitchedOff() {
    const char* off = std::getenv("SORVALY_NO_GL");
    return off && std::strcmp(off, "1") == 0;
}

}  // namespace

Direct3D::Direct3D() = default;

Direct3D::~Direct3D() {
    Device& dev = TheDevice();
    // A temporary engine (asked a question before the start) leaves the running one's context alone.
    if (dev.owner != this) return;
    CloseContext();
    dev.initialized = false;
    dev.owner = nullptr;
}

void Direct3D::Release() {
    delete this;
}

bool Direct3D::Initialize(int width, int height, int bitsPerPixel, bool windowed, HWND window) {
    Device& dev = TheDevice();
    (void)bitsPerPixel;  // every surface is RGBA8 whatever the depth asked for
    if (dev.owner && dev.owner != this) return false;  // one context, one engine drawing at a time
    dev.initialized = false;
    CloseContext();
    dev.owner = nullptr;
    if (SwitchedOff()) {
        Trace("OpenGL engine switched off (SORVALY_NO_GL=1)");
        return false;
    }
    if (width <= 0 || height <= 0 || !PIXMILL::AcceptableImageSize(width, height)) return false;
    LuString error;
    if (!OpenContext(static_cast<SDL_Window*>(window), error)) {
        ReportError("OpenGL engine cannot start: " + error);
        return false;
    }
    // Vsync in full screen, where tearing shows most; windowed frames are paced by the main loop.
    SDL_GL_SetSwapInterval(windowed ? 0 : 1);
    dev.screenWidth = width;
    dev.screenHeight = height;
    dev.windowed = windowed;
    dev.initialized = true;
    dev.owner = this;
    Trace("OpenGL engine: %s, %s; presents in part: %s", dev.version.c_str(), dev.renderer.c_str(),
          dev.windowPresenter.WayName());
    return true;
}

bool Direct3D::CreateSurface(ISURFACE** out) {
    if (!out) return false;
    *out = new Trivex();
    return true;
}

LuString Direct3D::VersionString() {
    Device& dev = TheDevice();
    if (dev.initialized) return LuString::format("OpenGL 3D engine: %s on %s", dev.version.c_str(), dev.renderer.c_str());
    if (SwitchedOff()) return "OpenGL 3D engine switched off (SORVALY_NO_GL=1)";
    if (dev.context) return "OpenGL 3D engine";
    // Asked before the start (the start dialog): whether a context can be had here, and of what.
    LuString error;
    if (!OpenContext(nullptr, error)) return "OpenGL 3D engine unavailable: " + error;
    const LuString text = LuString::format("OpenGL 3D engine: %s on %s", dev.version.c_str(), dev.renderer.c_str());
    CloseContext();
    return text;
}

namespace {

void SimulateContextLoss() {
    TheDevice().lossPending = true;
}

bool ReadWindow(int* width, int* height, uint8_t* rgba, size_t capacity) {
    Device& dev = TheDevice();
    if (!dev.window || !MakeCurrent()) return false;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(dev.window, &w, &h);
    *width = w;
    *height = h;
    if (!rgba) return true;
    if (capacity < static_cast<size_t>(w) * static_cast<size_t>(h) * 4) return false;
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.ReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return gl.GetError() == GL_NO_ERROR;
}

uint64_t Presents() { return TheDevice().presents; }
uint64_t DrawCalls() {
    FlushBatch();
    return TheDevice().drawCalls;
}

void Finish() {
    FlushBatch();
    if (MakeCurrent()) gl.Finish();
}

uint64_t LastPresentPixels() { return TheDevice().lastPresentPixels; }
const char* PartialPresents() { return TheDevice().windowPresenter.WayName(); }

void BlitSmallOnCpu(bool on) { TheDevice().cpuBlits = on; }

const TrivexHooks kHooks{SimulateContextLoss, ReadWindow,      Presents,        DrawCalls,
                         Finish,              LastPresentPixels, PartialPresents, BlitSmallOnCpu};

}  // namespace

}  // namespace TRIVEX

extern "C" __attribute__((visibility("default"))) IENGINE* CreateEngine() {
    return new TRIVEX::Direct3D();
}

extern "C" __attribute__((visibility("default"))) void SetEngineTrace(EngineTraceFn trace) {
    TRIVEX::SetTraceReceiver(trace);
}

extern "C" __attribute__((visibility("default"))) const TrivexHooks* TrivexTestHooks() {
    return &TRIVEX::kHooks;
}
