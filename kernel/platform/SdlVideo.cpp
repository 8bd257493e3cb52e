// The video subsystem, the main window and the mouse pointer on SDL2.
#include "Platform.h"

#include "kernel/Mivor.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <map>

namespace MIVOR::platform {

namespace {

bool g_videoStarted = false;
// The GL library is loaded for the GL engine, and the next main window is for it: made so that the
// engine can draw into it.
bool g_glLoaded = false;
bool g_glWindows = false;

SDL_Window* AsWindow(HWND window) { return static_cast<SDL_Window*>(window); }

}  // namespace

bool InitVideo(LuString& error) {
    if (g_videoStarted) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = LuString::format("cannot start SDL video: %s", SDL_GetError());
        return false;
    }
    g_videoStarted = true;
    return true;
}

void KeepGLLoaded() {
    // Once the GL engine is wanted the GL library stays loaded: the GL context of every new window (a
    // mode switch, the next application in a test) would load and unload it again, and GL drivers
    // leave memory behind on every unload. Without GL the engines present in software, so failure does
    // not matter here.
    // SORVALY_NO_GL=1 (broken drivers) keeps GL out of the process altogether: the GL engine refuses to
    // start and the software engine presents into a plain window.
    if (const char* off = std::getenv("SORVALY_NO_GL"); off && std::strcmp(off, "1") == 0) return;
    if (g_glLoaded || !VideoRunning()) return;
    // Mesa's software rasteriser draws in the calling thread unless the player says otherwise: its
    // helper threads would wake at every clock tick of a game at rest.
    setenv("LP_NUM_THREADS", "0", 0);
    g_glLoaded = SDL_GL_LoadLibrary(nullptr) == 0;
}

void SetGLWindows(bool on) { g_glWindows = on; }

bool SetPointerImage(const LuString& key, const uint8_t* rgba, int width, int height, int hotX, int hotY) {
    // One cursor per picture and frame for the whole run (the game switches between a few).
    static std::map<LuString, SDL_Cursor*> cursors;
    if (!VideoRunning()) return false;
    auto it = cursors.find(key);
    if (it == cursors.end()) {
        if (!rgba) return false;
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba), width, height, 32,
                                                                  width * 4, SDL_PIXELFORMAT_RGBA32);
        if (!surface) return false;
        SDL_Cursor* cursor = SDL_CreateColorCursor(surface, hotX, hotY);
        SDL_FreeSurface(surface);
        if (!cursor) return false;
        it = cursors.emplace(key, cursor).first;
    }
    SDL_SetCursor(it->second);
    return true;
}

bool VideoRunning() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

int DesktopBitsPerPixel() {
    SDL_DisplayMode mode;
    if (!VideoRunning() || SDL_GetDesktopDisplayMode(0, &mode) != 0) return 0;
    return static_cast<int>(SDL_BITSPERPIXEL(mode.format));
}

LuString DisplayDeviceName() {
    if (!VideoRunning()) return "UNKNOWN";
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* display = SDL_GetDisplayName(0);
    SDL_DisplayMode mode;
    LuString text = LuString::format("%s (%s video)", display ? display : "UNKNOWN", driver ? driver : "no");
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        text.appendf(", desktop %d x %d x %d", mode.w, mode.h, static_cast<int>(SDL_BITSPERPIXEL(mode.format)));
    }
    return text;
}

unsigned RefreshInterval(HWND window) {
    if (!VideoRunning()) return 0;
    int display = window ? SDL_GetWindowDisplayIndex(AsWindow(window)) : 0;
    if (display < 0) display = 0;
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0) return 0;
    return static_cast<unsigned>(1000 / mode.refresh_rate);
}

HWND CreateMainWindow(const LuString& title, int width, int height, bool fullScreen, LuString& error) {
    // The window's own framebuffer (the software engine presents through it) stays plain memory: SDL
    // would otherwise load a GPU driver just to make it.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // A full-screen window is desktop-sized (no display-mode switch): it stays up when a dialog or
    // another program takes the focus.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    Uint32 flags = fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE;
    // A GL window still takes the software engine's presentation should the GL engine fail to start.
    if (g_glWindows && g_glLoaded) flags |= SDL_WINDOW_OPENGL;
    const int position = fullScreen ? 0 : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    CSize size(width, height);
    SDL_Rect usable;
    if (!fullScreen && SDL_GetDisplayUsableBounds(0, &usable) == 0) size = FirstWindowSize(CSize(usable.w, usable.h), size);
    SDL_Window* window = SDL_CreateWindow(title.c_str(), position, position, size.cx, size.cy, flags);
    if (!window) {
        error = LuString::format("cannot create the %d x %d window: %s", size.cx, size.cy, SDL_GetError());
        return nullptr;
    }
    // Smaller than half the screen nothing can be read any more.
    SDL_SetWindowMinimumSize(window, width / 2, height / 2);
    return window;
}

// The frame's left and top width as the window manager has told SDL so far; none when it has not (or
// there is no manager, or the video driver cannot tell).
static CSize FrameCorner(HWND window) {
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(AsWindow(window), &top, &left, &bottom, &right) != 0) return CSize(0, 0);
    return CSize(left, top);
}

bool NormalWindowPlace(HWND window, WindowPlace& place) {
    if (!window) return false;
    const Uint32 flags = SDL_GetWindowFlags(AsWindow(window));
    if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) return false;
    // The place kept is the frame's corner, as the window manager places a window (the size is the
    // picture's). Kept as the picture's corner, each start would move the window down by the title bar:
    // a window placed before the manager has told SDL its frame is put with its frame's corner there.
    SDL_GetWindowPosition(AsWindow(window), &place.x, &place.y);
    const CSize frame = FrameCorner(window);
    place.x -= frame.cx;
    place.y -= frame.cy;
    SDL_GetWindowSize(AsWindow(window), &place.width, &place.height);
    return place.width > 0 && place.height > 0;
}

bool RestoreWindowPlace(HWND window, const WindowPlace& place) {
    if (!window || place.width <= 0 || place.height <= 0) return false;
    // A display unplugged since: the window's middle must lie on one that is there now.
    const SDL_Point middle{place.x + place.width / 2, place.y + place.height / 2};
    bool shown = false;
    for (int d = 0; d < SDL_GetNumVideoDisplays() && !shown; ++d) {
        SDL_Rect bounds;
        shown = SDL_GetDisplayBounds(d, &bounds) == 0 && SDL_PointInRect(&middle, &bounds);
    }
    if (!shown) return false;
    SDL_SetWindowSize(AsWindow(window), place.width, place.height);
    // SDL places the picture's corner, minus the frame it knows of so far (none, this early at a start),
    // and the window manager puts the frame's corner where it is told.
    const CSize frame = FrameCorner(window);
    SDL_SetWindowPosition(AsWindow(window), place.x + frame.cx, place.y + frame.cy);
    return true;
}

Letterbox WindowLetterbox(HWND window, CSize logical) {
    int w = logical.cx, h = logical.cy;
    if (window) SDL_GetWindowSize(AsWindow(window), &w, &h);
    return FitLogicalScreen(CSize(w, h), logical);
}

void DestroyMainWindow(HWND window) {
    if (window) SDL_DestroyWindow(AsWindow(window));
}

void ShowWindow(HWND window, bool show) {
    if (!window) return;
    if (show) {
        SDL_ShowWindow(AsWindow(window));
    } else {
        SDL_HideWindow(AsWindow(window));
    }
}

void MinimizeWindow(HWND window) {
    if (window) SDL_MinimizeWindow(AsWindow(window));
}

void MaximizeWindow(HWND window) {
    if (window) SDL_MaximizeWindow(AsWindow(window));
}

void RestoreWindow(HWND window) {
    if (window) SDL_RestoreWindow(AsWindow(window));
}

void RaiseWindow(HWND window) {
    if (window) SDL_RaiseWindow(AsWindow(window));
}

bool IsMinimized(HWND window) {
    return window && (SDL_GetWindowFlags(AsWindow(window)) & SDL_WINDOW_MINIMIZED) != 0;
}

bool IsMaximized(HWND window) {
    const Uint32 flags = window ? SDL_GetWindowFlags(AsWindow(window)) : 0;
    return (flags & SDL_WINDOW_MAXIMIZED) != 0 && (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED)) == 0;
}

bool HasKeyboardFocus(HWND window) {
    return window && SDL_GetKeyboardFocus() == AsWindow(window);
}

void ShowCursor(bool show) {
    if (VideoRunning()) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

bool CursorShown() {
    return VideoRunning() && SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE;
}

void WarpMouse(HWND window, int x, int y) {
    if (!window) return;
    const CSize logical(MIVOR::ScrXRes(), MIVOR::ScrYRes());
    const CPoint at = LogicalToOutput(WindowLetterbox(window, logical), logical, CPoint(x, y));
    SDL_WarpMouseInWindow(AsWindow(window), at.x, at.y);
}

void Delay(uint32_t ms) { SDL_Delay(ms); }

}  // namespace MIVOR::platform
