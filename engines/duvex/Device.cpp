// The plug-in's process-wide state, the display format, picture names and the engine's messages.
#include "Device.h"

#include "Duvex.h"
#include "enginekit/TraceSink.h"
#include "common/Files.h"
#include "common/WinApp.h"
#include "imagetools/ImageFiles.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace DUVEX {

Device& TheDevice() {
    static Device device;
    return device;
}

uint32_t SdlFormatForDepth(int bitsPerPixel) {
    switch (bitsPerPixel) {
        case 16: return SDL_PIXELFORMAT_RGB565;
        case 24: return SDL_PIXELFORMAT_BGR24;
        case 32: return SDL_PIXELFORMAT_RGB888;
        default: return 0;
    }
}

bool SetDisplayFormat(int bitsPerPixel) {
    Device& dev = TheDevice();
    const uint32_t sdlFormat = SdlFormatForDepth(bitsPerPixel);
    if (sdlFormat == 0) return false;
    if (sdlFormat == dev.sdlFormat && dev.format.IsValid()) return true;
    // The six numbers of the display format come from the real format's masks.
    int bpp = 0;
    uint32_t r = 0, g = 0, b = 0, a = 0;
    if (!SDL_PixelFormatEnumToMasks(sdlFormat, &bpp, &r, &g, &b, &a)) return false;
    const LuPixelFormat format(SDL_BYTESPERPIXEL(sdlFormat), r, g, b);
    if (!format.IsValid()) return false;
    for (Duvex* s : dev.surfaces) s->Lose();
    dev.sdlFormat = sdlFormat;
    dev.bitsPerPixel = bitsPerPixel;
    dev.format = format;
    return true;
}

SDL_Surface* NewDeviceSurface(int width, int height) {
    const Device& dev = TheDevice();
    if (!dev.initialized || width <= 0 || height <= 0 || !PIXMILL::AcceptableImageSize(width, height)) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, SDL_BITSPERPIXEL(dev.sdlFormat), dev.sdlFormat);
    if (!s) {
        ReportError(LuString::format("cannot allocate a %d x %d surface: %s", width, height, SDL_GetError()));
        return nullptr;
    }
    std::memset(s->pixels, 0, static_cast<size_t>(s->pitch) * static_cast<size_t>(s->h));
    return s;
}

namespace {
// The host's receiver gets every engine trace (the kernel writes them to its trace file when logging is
// on); errors go to standard error only.
ENGINEKIT::TraceSink traceSink("RELEASE_Duvex", ENGINEKIT::TraceSink::Errors::StderrOnly);
}  // namespace

void SetTraceReceiver(EngineTraceFn receiver) { traceSink.SetReceiver(receiver); }

void Trace(const char* format, ...) {
    va_list args;
    va_start(args, format);
    traceSink.Trace(format, args);
    va_end(args);
}

void ReportError(const LuString& text) { traceSink.Error(text); }

}  // namespace DUVEX
