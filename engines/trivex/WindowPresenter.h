// How the GL engine shows a frame in its window: the whole window at every present, or only where the
// frame changed when the driver lets the window's buffer keep what was drawn into it. Which way the
// driver offers is found once per context, from its extension strings:
//   KeptDrawable   the drawable is a pbuffer (SDL's offscreen driver): nothing is swapped, it keeps all
//   BufferAge      EGL_EXT_buffer_age / GLX_EXT_buffer_age: the buffer after a swap says how old it is
//   PreservedSwap  EGL's preserved swap behaviour: the buffer keeps its contents across a swap
//   CopySubBuffer  GLX_MESA_copy_sub_buffer: the changed rectangles are copied from the back buffer to
//                  the window, which is swapped only for a vsynced whole or large change; there the
//                  driver puts its pixels into the window through the X server, so the engine may put
//                  small changes it holds on the CPU there itself (PutPixels) without a GL call
//   Whole          none of these: the whole window is drawn and swapped
// SORVALY_GL_PARTIAL=0 always presents whole (for drivers that misreport, and to compare).
#pragma once

#include <cstdint>
#include <vector>

#include "common/Geometry.h"
#include "enginekit/Damage.h"
#include "enginekit/WindowDamage.h"

struct SDL_Window;

namespace TRIVEX {

enum class PartialWay { Whole, KeptDrawable, BufferAge, PreservedSwap, CopySubBuffer };

class WindowPresenter {
public:
    WindowPresenter() = default;
    WindowPresenter(const WindowPresenter&) = delete;
    WindowPresenter& operator=(const WindowPresenter&) = delete;
    ~WindowPresenter() { Forget(); }

    // Finds the way the current context's drawable (the one made for `window`) offers; call with the
    // context current, after every context made.
    void Probe(SDL_Window* window);
    // The context is going: no way is known any more.
    void Forget();
    PartialWay Way() const { return way_; }
    const char* WayName() const;

    // Before a frame is drawn into a window of `size` whose areas `changed` (output pixels, rows top-down)
    // differ from what it shows: adds to `out` the areas its buffer must be drawn in, or answers false
    // when the whole window must be drawn.
    bool AreasToDraw(CSize size, const ENGINEKIT::Damage& changed, ENGINEKIT::Damage& out);
    // After drawing: shows the areas `shown` of the window (`whole` when the window must show all of
    // it again); `vsync` swaps a whole or large change where a copy would tear.
    void Show(CSize size, const ENGINEKIT::Damage& shown, bool whole, bool vsync);
    // What the window's buffer holds is unknown from now on (new context, resized drawable).
    void Invalidate();

    // Whether PutPixels can show a change of a window of `size`.
    bool CanPutPixels(CSize size) const;
    // Shows `xrgb` (0x00RRGGBB, rows top-down, `area`'s width a row) at `area` of the window straight
    // through the X server, once SendPutPixels sends what was put (one message for a whole present).
    // The GL buffer of the window lacks those pixels until it is next drawn there.
    void PutPixels(const LuRect& area, std::vector<uint32_t>& xrgb);
    void SendPutPixels();

private:
    bool ProbeGlx(SDL_Window* window);
    bool ProbeEgl();
    // Finds Xlib's calls for PutPixels where the window's visual takes 0x00RRGGBB words.
    void ProbeXlib();
    int BufferAge() const;
    void CopyToWindow(CSize size, const LuRect& r) const;

    PartialWay way_ = PartialWay::Whole;
    SDL_Window* window_ = nullptr;
    CSize size_;
    // The window's buffer holds the frame last shown (the ways that keep it).
    bool bufferKnown_ = false;
    ENGINEKIT::SwapHistory history_;

    void* library_ = nullptr;
    // GLX
    void* display_ = nullptr;
    unsigned long drawable_ = 0;
    void (*copySubBuffer_)(void*, unsigned long, int, int, int, int) = nullptr;
    void (*queryDrawable_)(void*, unsigned long, int, unsigned*) = nullptr;
    // Xlib, where the window's pixels can be put straight (null otherwise).
    void* xlib_ = nullptr;
    int (*putImage_)(void*, unsigned long, void*, void*, int, int, unsigned, unsigned, unsigned, unsigned) = nullptr;
    int (*initImage_)(void*) = nullptr;
    int (*flush_)(void*) = nullptr;
    int depth_ = 24;
    // What the window's GL buffer lacks of what the window shows (put there by PutPixels).
    ENGINEKIT::Damage lacking_;
    // EGL
    void* eglDisplay_ = nullptr;
    void* eglSurface_ = nullptr;
    unsigned (*querySurface_)(void*, void*, int32_t, int32_t*) = nullptr;
};

}  // namespace TRIVEX
