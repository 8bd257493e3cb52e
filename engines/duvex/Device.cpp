// The plug-in's process-wide state, the display format, picture names and the engine's messages.
#include "Device.h"

#include "Duvex.h"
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

LuString GraphicsFilename(const char* name) {
    if (!name) return {};
    if (COMMON::IsRelativePath(name)) return COMMON::ResolvePath(name, LuWinApp::RootDir() + "/Pictures/");
    return COMMON::ResolvePath(name);
}

namespace {
EngineTraceFn traceReceiver = nullptr;
}  // namespace

void SetTraceReceiver(EngineTraceFn receiver) { traceReceiver = receiver; }

void Trace(const char* format, ...) {
    // The host's receiver gets every engine trace (the kernel writes them to its trace file when logging
    // is on); SORVALY_ENGINE_TRACE also copies them to standard error.
    static const bool toStderr = std::getenv("SORVALY_ENGINE_TRACE") != nullptr;
    va_list args;
    va_start(args, format);
    LuString text;
    text.vappendf(format, args);
    va_end(args);
    if (traceReceiver) traceReceiver(text.c_str());
    if (toStderr) std::fprintf(stderr, "RELEASE_Duvex: %s\n", text.c_str());
}

void ReportError(const LuString& text) {
    std::fprintf(stderr, "RELEASE_Duvex: %s\n", text.c_str());
}

}  // namespace DUVEX
