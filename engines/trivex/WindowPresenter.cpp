// Finding what the driver offers for showing part of a window, and showing it that way.
#include "WindowPresenter.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#include <cstdlib>
#include <cstring>

namespace TRIVEX {

namespace {

// EGL and GLX names, from their headers (which would bring a second set of GL declarations with them).
constexpr int32_t kEglConfigId = 0x3028;
constexpr int32_t kEglSurfaceType = 0x3033;
constexpr int32_t kEglNone = 0x3038;
constexpr int32_t kEglExtensions = 0x3055;
constexpr int32_t kEglDraw = 0x3059;
constexpr int32_t kEglSwapBehavior = 0x3093;
constexpr int32_t kEglBufferPreserved = 0x3094;
constexpr int32_t kEglBufferAge = 0x313D;
constexpr int32_t kEglWindowBit = 0x0004;
constexpr int32_t kEglSwapBehaviorPreservedBit = 0x0400;
constexpr int kGlxBackBufferAge = 0x20F4;

// Whether the space-separated list `extensions` holds `name` as a whole word.
bool HasExtension(const char* extensions, const char* name) {
    if (!extensions) return false;
    const size_t length = std::strlen(name);
    for (const char* at = std::strstr(extensions, name); at; at = std::strstr(at + 1, name)) {
        const bool starts = at == extensions || at[-1] == ' ';
        const bool ends = at[length] == '\0' || at[length] == ' ';
        if (starts && ends) return true;
    }
    return false;
}

bool SwitchedOff() {
    const char* partial = std::getenv("SORVALY_GL_PARTIAL");
    return partial && std::strcmp(partial, "0") == 0;
}

template <typename Fn>
Fn Symbol(void* library, const char* name) {
    return reinterpret_cast<Fn>(dlsym(library, name));
}

}  // namespace

void WindowPresenter::Probe(SDL_Window* window) {
    Forget();
    // The library whose context is current decides: SDL may have GLX and EGL both loaded on X11, and
    // an entry point fetched through the other one's loader is a stub that must not be called.
    if (!SwitchedOff() && window && !ProbeGlx(window) && !ProbeEgl()) Forget();
    window_ = window;
}

void WindowPresenter::Forget() {
    way_ = PartialWay::Whole;
    Invalidate();
    if (library_) dlclose(library_);
    library_ = nullptr;
    window_ = nullptr;
    display_ = nullptr;
    drawable_ = 0;
    copySubBuffer_ = nullptr;
    queryDrawable_ = nullptr;
    if (xlib_) dlclose(xlib_);
    xlib_ = nullptr;
    putImage_ = nullptr;
    initImage_ = nullptr;
    flush_ = nullptr;
    eglDisplay_ = eglSurface_ = nullptr;
    querySurface_ = nullptr;
}

bool WindowPresenter::ProbeGlx(SDL_Window* window) {
    // RTLD_NOLOAD: only the library SDL already loaded for its context.
    void* glx = dlopen("libGLX.so.0", RTLD_LAZY | RTLD_NOLOAD);
    if (!glx) glx = dlopen("libGL.so.1", RTLD_LAZY | RTLD_NOLOAD);
    if (!glx) return false;
    library_ = glx;
    const auto currentContext = Symbol<void* (*)()>(glx, "glXGetCurrentContext");
    if (!currentContext || !currentContext()) return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    const auto extensionsOf = Symbol<const char* (*)(void*, int)>(glx, "glXQueryExtensionsString");
    if (!extensionsOf) return false;
    Display* display = info.info.x11.display;
    const char* extensions = extensionsOf(display, DefaultScreen(display));
    display_ = display;
    drawable_ = info.info.x11.window;
    if (HasExtension(extensions, "GLX_EXT_buffer_age")) {
        queryDrawable_ = Symbol<decltype(queryDrawable_)>(glx, "glXQueryDrawable");
        if (queryDrawable_) {
            way_ = PartialWay::BufferAge;
            return true;
        }
    }
    if (HasExtension(extensions, "GLX_MESA_copy_sub_buffer")) {
        copySubBuffer_ = reinterpret_cast<decltype(copySubBuffer_)>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
        if (copySubBuffer_) {
            way_ = PartialWay::CopySubBuffer;
            ProbeXlib();
            return true;
        }
    }
    return false;
}

void WindowPresenter::ProbeXlib() {
    // SDL loaded Xlib for its window; the engine only borrows it.
    void* x = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!x) return;
    const auto attributesOf = Symbol<int (*)(Display*, Window, XWindowAttributes*)>(x, "XGetWindowAttributes");
    XWindowAttributes attributes{};
    Display* display = static_cast<Display*>(display_);
    const bool plain = attributesOf && attributesOf(display, drawable_, &attributes) && attributes.visual &&
                       (attributes.depth == 24 || attributes.depth == 32) && attributes.visual->red_mask == 0xFF0000 &&
                       attributes.visual->green_mask == 0x00FF00 && attributes.visual->blue_mask == 0x0000FF;
    putImage_ = Symbol<decltype(putImage_)>(x, "XPutImage");
    initImage_ = Symbol<decltype(initImage_)>(x, "XInitImage");
    flush_ = Symbol<decltype(flush_)>(x, "XFlush");
    if (!plain || !putImage_ || !initImage_ || !flush_) {
        putImage_ = nullptr;
        dlclose(x);
        return;
    }
    xlib_ = x;
    depth_ = attributes.depth;
}

bool WindowPresenter::CanPutPixels(CSize size) const {
    return way_ == PartialWay::CopySubBuffer && putImage_ && bufferKnown_ && size == size_;
}

void WindowPresenter::PutPixels(const LuRect& area, std::vector<uint32_t>& xrgb) {
    Display* display = static_cast<Display*>(display_);
    XImage image{};
    image.width = area.Width();
    image.height = area.Height();
    image.format = ZPixmap;
    image.data = reinterpret_cast<char*>(xrgb.data());
    image.byte_order = LSBFirst;
    image.bitmap_unit = 32;
    image.bitmap_bit_order = LSBFirst;
    image.bitmap_pad = 32;
    image.depth = depth_;
    image.bytes_per_line = area.Width() * 4;
    image.bits_per_pixel = 32;
    image.red_mask = 0xFF0000;
    image.green_mask = 0x00FF00;
    image.blue_mask = 0x0000FF;
    if (!initImage_(&image)) return;
    putImage_(display, drawable_, DefaultGC(display, DefaultScreen(display)), &image, 0, 0, area.left, area.top,
              static_cast<unsigned>(area.Width()), static_cast<unsigned>(area.Height()));
    lacking_.Add(area);
}

void WindowPresenter::SendPutPixels() {
    // Sent, not waited for: the X server draws it while the game sleeps.
    if (flush_) flush_(display_);
}

bool WindowPresenter::ProbeEgl() {
    if (library_) dlclose(library_);
    library_ = dlopen("libEGL.so.1", RTLD_LAZY | RTLD_NOLOAD);
    void* egl = library_;
    if (!egl) return false;
    const auto currentContext = Symbol<void* (*)()>(egl, "eglGetCurrentContext");
    const auto currentDisplay = Symbol<void* (*)()>(egl, "eglGetCurrentDisplay");
    const auto currentSurface = Symbol<void* (*)(int32_t)>(egl, "eglGetCurrentSurface");
    const auto queryString = Symbol<const char* (*)(void*, int32_t)>(egl, "eglQueryString");
    const auto chooseConfig = Symbol<unsigned (*)(void*, const int32_t*, void**, int32_t, int32_t*)>(egl, "eglChooseConfig");
    const auto configAttrib = Symbol<unsigned (*)(void*, void*, int32_t, int32_t*)>(egl, "eglGetConfigAttrib");
    const auto surfaceAttrib = Symbol<unsigned (*)(void*, void*, int32_t, int32_t)>(egl, "eglSurfaceAttrib");
    querySurface_ = Symbol<decltype(querySurface_)>(egl, "eglQuerySurface");
    if (!currentContext || !currentDisplay || !currentSurface || !queryString || !chooseConfig || !configAttrib ||
        !surfaceAttrib || !querySurface_ || !currentContext()) {
        return false;
    }
    eglDisplay_ = currentDisplay();
    eglSurface_ = currentSurface(kEglDraw);
    if (!eglDisplay_ || !eglSurface_) return false;
    // The surface's kind is its configuration's: one made for pbuffers only is no window, and its
    // swap does nothing.
    int32_t configId = 0, configs = 0, surfaceTypes = 0;
    void* config = nullptr;
    if (querySurface_(eglDisplay_, eglSurface_, kEglConfigId, &configId)) {
        const int32_t byId[] = {kEglConfigId, configId, kEglNone};
        if (!chooseConfig(eglDisplay_, byId, &config, 1, &configs) || configs != 1 ||
            !configAttrib(eglDisplay_, config, kEglSurfaceType, &surfaceTypes)) {
            surfaceTypes = 0;
        }
    }
    if (configs == 1 && surfaceTypes != 0 && !(surfaceTypes & kEglWindowBit)) {
        way_ = PartialWay::KeptDrawable;
        return true;
    }
    if (HasExtension(queryString(eglDisplay_, kEglExtensions), "EGL_EXT_buffer_age")) {
        way_ = PartialWay::BufferAge;
        return true;
    }
    if ((surfaceTypes & kEglSwapBehaviorPreservedBit) &&
        surfaceAttrib(eglDisplay_, eglSurface_, kEglSwapBehavior, kEglBufferPreserved)) {
        way_ = PartialWay::PreservedSwap;
        return true;
    }
    return false;
}

const char* WindowPresenter::WayName() const {
    switch (way_) {
        case PartialWay::KeptDrawable: return "the drawable keeps its pixels";
        case PartialWay::BufferAge: return "buffer age";
        case PartialWay::PreservedSwap: return "preserved swaps";
        case PartialWay::CopySubBuffer: return "GLX_MESA_copy_sub_buffer";
        case PartialWay::Whole: break;
    }
    return "whole windows only";
}

int WindowPresenter::BufferAge() const {
    if (queryDrawable_) {
        unsigned age = 0;
        queryDrawable_(display_, drawable_, kGlxBackBufferAge, &age);
        return static_cast<int>(age);
    }
    int32_t age = 0;
    if (!querySurface_ || !querySurface_(eglDisplay_, eglSurface_, kEglBufferAge, &age)) return 0;
    return age;
}

bool WindowPresenter::AreasToDraw(CSize size, const ENGINEKIT::Damage& changed, ENGINEKIT::Damage& out) {
    if (way_ == PartialWay::Whole || size != size_) return false;
    if (way_ == PartialWay::BufferAge) {
        if (!history_.Missing(BufferAge(), out)) return false;
    } else if (!bufferKnown_) {
        return false;
    }
    out.Add(changed);
    // Drawn again from the picture, so that a copy round the changes does not bring back old pixels.
    out.Add(lacking_);
    return true;
}

void WindowPresenter::CopyToWindow(CSize size, const LuRect& r) const {
    // The window's rows run bottom-up.
    copySubBuffer_(display_, drawable_, r.left, size.cy - r.bottom, r.Width(), r.Height());
}

void WindowPresenter::Show(CSize size, const ENGINEKIT::Damage& shown, bool whole, bool vsync) {
    SDL_Window* window = window_;
    if (size != size_) history_.Forget();
    size_ = size;
    switch (way_) {
        case PartialWay::CopySubBuffer: {
            // The frame was drawn where the buffer lacked pixels (AreasToDraw asked for them).
            lacking_.Clear();
            int64_t area = 0;
            for (const LuRect& r : shown.Rects()) area += static_cast<int64_t>(r.Width()) * r.Height();
            if (vsync && (whole || 2 * area >= static_cast<int64_t>(size.cx) * size.cy)) {
                // A swap waits for the screen; the buffer it hands back holds nothing known.
                SDL_GL_SwapWindow(window);
                bufferKnown_ = false;
                return;
            }
            // Each copy waits for the X server; one copy of the rectangle round them all, unless that
            // would copy more than twice as many pixels.
            LuRect bounds;
            for (const LuRect& r : shown.Rects()) bounds = bounds.Union(r);
            if (whole) {
                CopyToWindow(size, LuRect(0, 0, size.cx, size.cy));
            } else if (static_cast<int64_t>(bounds.Width()) * bounds.Height() <= 2 * area) {
                if (!bounds.IsRectEmpty()) CopyToWindow(size, bounds);
            } else {
                for (const LuRect& r : shown.Rects()) CopyToWindow(size, r);
            }
            bufferKnown_ = true;
            return;
        }
        case PartialWay::BufferAge: {
            ENGINEKIT::Damage recorded;
            if (whole) {
                recorded.Add(LuRect(0, 0, size.cx, size.cy));
            } else {
                recorded.Add(shown);
            }
            history_.Record(recorded);
            SDL_GL_SwapWindow(window);
            return;
        }
        case PartialWay::KeptDrawable:
        case PartialWay::PreservedSwap:
            SDL_GL_SwapWindow(window);
            bufferKnown_ = true;
            return;
        case PartialWay::Whole:
            SDL_GL_SwapWindow(window);
            return;
    }
}

void WindowPresenter::Invalidate() {
    bufferKnown_ = false;
    lacking_.Clear();
    history_.Forget();
}

}  // namespace TRIVEX
