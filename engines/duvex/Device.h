// Process-wide state of the 2D engine: the display format every surface shares, the window it presents
// to, the primary and back-buffer surfaces and the list of live surfaces. Surfaces outlive engine
// objects (the kernel re-creates the engine when it switches between windowed and full screen and then
// calls Create on the old surfaces), so they reach this state directly rather than through an engine.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <vector>

#include "Presenter.h"
#include "common/LuString.h"
#include "engine/PluginEntry.h"
#include "enginekit/EngineFiles.h"
#include "imagetools/DrawingContext.h"

struct SDL_Surface;

namespace DUVEX {

class Duvex;

struct Device {
    // An engine object exists (one per process).
    bool engineAlive = false;
    // Initialize succeeded: the display format is known and surfaces can be made.
    bool initialized = false;
    bool windowed = true;
    // The logical screen: the primary's and back buffer's size.
    int screenWidth = 0;
    int screenHeight = 0;
    // The display format: 16 (RGB565), 24 (three bytes, blue first) or 32 (XRGB8888) bits per pixel.
    int bitsPerPixel = 0;
    uint32_t sdlFormat = 0;
    LuPixelFormat format;
    Presenter presenter;
    Duvex* primary = nullptr;
    Duvex* backBuffer = nullptr;
    std::vector<Duvex*> surfaces;
    // The surfaces whose pixels have the screen's size, the primary excepted: the ones that can be shown
    // whole, and so the ones that keep a record of where they differ from the screen.
    std::vector<Duvex*> screenSized;
};

Device& TheDevice();

// The SDL pixel format of a depth, or 0 for a depth the engine cannot draw in.
uint32_t SdlFormatForDepth(int bitsPerPixel);
// Makes `bitsPerPixel` the display format. When it changes, every live surface loses its pixels (as
// after a display-mode change) and must be restored or re-created by its owner. False for a depth the
// engine cannot draw in.
bool SetDisplayFormat(int bitsPerPixel);
// A pixel buffer of the display format, zero-filled; null when it cannot be had.
SDL_Surface* NewDeviceSurface(int width, int height);

using ENGINEKIT::GraphicsFilename;

// Where Trace sends its lines (the host's receiver, set through SetEngineTrace); null for nowhere.
void SetTraceReceiver(EngineTraceFn receiver);
// Trace output of the engine (surface creation, missing pictures), handed to the host's receiver and
// also written to standard error when the environment variable SORVALY_ENGINE_TRACE is set.
void Trace(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A refused file or a failed device call, with the file and the reason: always reported (standard error).
void ReportError(const LuString& text);

}  // namespace DUVEX
