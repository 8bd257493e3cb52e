// Presentation of the primary: straight into the window's surface when it holds the logical screen one
// to one, else through an SDL renderer with one streaming texture at the logical screen size, placed
// by FitLogicalScreen (the platform layer maps mouse coordinates back with the same function): whole
// scales unfiltered, pixel for pixel, others smoothed.
// Either way only the changed rectangles are converted and copied.
#include "Presenter.h"

#include "common/Geometry.h"

#include <SDL.h>

#include <cstring>
#include <vector>

namespace DUVEX {

bool Presenter::Open(SDL_Window* window, int width, int height, uint32_t sdlFormat, LuString& error) {
    Close();
    if (!window) {
        error = "no window";
        return false;
    }
    if (SDL_GetRenderer(window)) {
        error = "the window already has a renderer";
        return false;
    }
    // Every pixel is made on the CPU, so SDL's own software renderer presents them: it copies the frame
    // into the window without loading a GPU driver (on machines without a GPU that driver is a software
    // rasteriser costing a second at start-up, 100 MiB and a busy thread per frame). SORVALY_RENDERER
    // names another SDL render driver ("opengl") for whoever wants the GPU's smoother scaling.
    const char* wanted = SDL_getenv("SORVALY_RENDERER");
    const LuString driver = wanted && *wanted ? LuString(wanted) : LuString("software");
    // The software renderer draws into the window's framebuffer, which SDL would otherwise make with a
    // GPU renderer behind the scenes.
    if (driver == "software") SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    int index = -1;
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && driver == info.name) index = i;
    }
    // Vsync where the driver offers it; some (the headless ones) refuse the flag, so try again without.
    SDL_Renderer* renderer = SDL_CreateRenderer(window, index, SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, index, 0);
    if (!renderer && index >= 0) renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) {
        error = LuString::format("cannot create a renderer: %s", SDL_GetError());
        return false;
    }
    // The texture is made when the renderer first presents: a window that holds the screen one to one
    // is shown from its own surface and never needs that second copy of the screen.
    SDL_RendererInfo info;
    softwareRenderer_ = SDL_GetRendererInfo(renderer, &info) == 0 && info.name && std::strcmp(info.name, "software") == 0;
    window_ = window;
    windowId_ = SDL_GetWindowID(window);
    renderer_ = renderer;
    texture_ = nullptr;
    width_ = width;
    height_ = height;
    textureFormat_ = sdlFormat;
    lastRoute_ = Route::None;
    lastTarget_ = nullptr;
    repaint_ = true;
    SDL_AddEventWatch(WatchEvents, this);
    return true;
}

bool Presenter::WindowAlive() const {
    return window_ && windowId_ != 0 && SDL_GetWindowFromID(windowId_) == window_;
}

void Presenter::Close() {
    if (!renderer_) return;
    SDL_DelEventWatch(WatchEvents, this);
    // A window destroyed by its owner has taken (or orphaned) its renderer: touching it would use freed
    // memory, so it is only forgotten then.
    if (WindowAlive()) {
        if (texture_) SDL_DestroyTexture(texture_);
        SDL_DestroyRenderer(renderer_);
    }
    window_ = nullptr;
    windowId_ = 0;
    renderer_ = nullptr;
    texture_ = nullptr;
    lastRoute_ = Route::None;
    lastTarget_ = nullptr;
}

int Presenter::WatchEvents(void* self, SDL_Event* event) {
    Presenter& p = *static_cast<Presenter*>(self);
    // A lost render device loses the texture's pixels too.
    if (event->type == SDL_RENDER_TARGETS_RESET || event->type == SDL_RENDER_DEVICE_RESET) p.repaint_ = true;
    if (event->type != SDL_WINDOWEVENT || event->window.windowID != p.windowId_) return 0;
    switch (event->window.event) {
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
            p.repaint_ = true;
            break;
        default:
            break;
    }
    return 0;
}

bool Presenter::Present(SDL_Surface* screen, const Damage& changed) {
    if (!renderer_) return true;
    if (!WindowAlive()) {
        Close();
        return false;
    }
    if (!screen || screen->w != width_ || screen->h != height_) {
        repaint_ = true;
        return false;
    }
    SDL_Surface* target = OneToOneSurface();
    const Route route = target ? Route::WindowSurface : Route::Renderer;
    // A new window surface starts blank, and the texture missed what went straight to the window.
    const bool whole = repaint_.exchange(false) || route != lastRoute_ || target != lastTarget_;
    lastRoute_ = route;
    lastTarget_ = target;
    if (route == Route::WindowSurface) DropTexture();
    if (!whole && changed.Empty()) return true;
    const bool ok = target ? PresentToWindowSurface(screen, target, changed, whole) : PresentWithRenderer(screen, changed, whole);
    if (!ok) repaint_ = true;
    return ok;
}

SDL_Surface* Presenter::OneToOneSurface() const {
    // Other renderers keep the window for themselves.
    if (!softwareRenderer_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0) return nullptr;
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(window_, &w, &h);
    if (w != width_ || h != height_) return nullptr;
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    return surface && surface->w == width_ && surface->h == height_ ? surface : nullptr;
}

namespace {

// The rectangles to present, inside the screen.
std::vector<SDL_Rect> RectsToPresent(const Damage& changed, bool whole, int width, int height) {
    std::vector<SDL_Rect> rects;
    const LuRect screen(0, 0, width, height);
    if (whole) {
        rects.push_back(SDL_Rect{0, 0, width, height});
        return rects;
    }
    for (const LuRect& r : changed.Rects()) {
        const LuRect c = r.Intersection(screen);
        if (!c.IsRectEmpty()) rects.push_back(SDL_Rect{c.left, c.top, c.Width(), c.Height()});
    }
    return rects;
}

}  // namespace

bool Presenter::PresentToWindowSurface(SDL_Surface* screen, SDL_Surface* target, const Damage& changed, bool whole) {
    const std::vector<SDL_Rect> rects = RectsToPresent(changed, whole, width_, height_);
    if (rects.empty()) return true;
    for (const SDL_Rect& r : rects) {
        // The blit converts to the window's format; it may clip its rectangles, so it gets copies.
        SDL_Rect from = r;
        SDL_Rect to = r;
        if (SDL_BlitSurface(screen, &from, target, &to) != 0) return false;
    }
    return SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size())) == 0;
}

bool Presenter::PresentWithRenderer(SDL_Surface* screen, const Damage& changed, bool whole) {
    if (!texture_ || screen->format->format != textureFormat_) {
        // The first time through the renderer, or the display depth changed: a texture for the pixels.
        SDL_Texture* texture = SDL_CreateTexture(renderer_, screen->format->format, SDL_TEXTUREACCESS_STREAMING, width_, height_);
        if (!texture) return false;
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        DropTexture();
        texture_ = texture;
        textureFormat_ = screen->format->format;
        whole = true;
    }
    const int bytes = screen->format->BytesPerPixel;
    for (const SDL_Rect& r : RectsToPresent(changed, whole, width_, height_)) {
        const uint8_t* pixels = static_cast<const uint8_t*>(screen->pixels) + static_cast<ptrdiff_t>(r.y) * screen->pitch +
                                static_cast<ptrdiff_t>(r.x) * bytes;
        if (SDL_UpdateTexture(texture_, &r, pixels, screen->pitch) != 0) return false;
    }
    // The renderer shows whole frames: the texture, letterboxed and scaled, onto a cleared window.
    int outW = 0, outH = 0;
    if (SDL_GetRendererOutputSize(renderer_, &outW, &outH) != 0) return false;
    const Letterbox box = FitLogicalScreen(CSize(outW, outH), CSize(width_, height_));
    SDL_SetTextureScaleMode(texture_, box.whole > 0 ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    const SDL_Rect to{box.area.left, box.area.top, box.area.Width(), box.area.Height()};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &to);
    SDL_RenderPresent(renderer_);
    return true;
}

void Presenter::DropTexture() {
    if (!texture_) return;
    SDL_DestroyTexture(texture_);
    texture_ = nullptr;
}

bool Presenter::SetFullScreen(bool on) {
    if (!renderer_) return true;
    if (!WindowAlive()) return false;
    return SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
}

bool Presenter::DisplayHasTrueColour() {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return true;
    bool sawMode = false;
    const int displays = SDL_GetNumVideoDisplays();
    for (int d = 0; d < displays; ++d) {
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(d, &mode) == 0) {
            sawMode = true;
            if (SDL_BITSPERPIXEL(mode.format) >= 24) return true;
        }
        const int modes = SDL_GetNumDisplayModes(d);
        for (int m = 0; m < modes; ++m) {
            if (SDL_GetDisplayMode(d, m, &mode) != 0) continue;
            sawMode = true;
            if (SDL_BITSPERPIXEL(mode.format) >= 24) return true;
        }
    }
    // No mode list to go by: the desktops this runs on are true colour.
    return !sawMode;
}

}  // namespace DUVEX
