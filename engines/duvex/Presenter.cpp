// Presentation of the primary through an SDL renderer: one streaming texture at the logical screen size,
// letterboxed by SDL_RenderSetLogicalSize (which also maps mouse coordinates for the platform layer).
#include "Presenter.h"

#include <SDL.h>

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
    if (SDL_RenderSetLogicalSize(renderer, width, height) != 0) {
        error = LuString::format("cannot set the logical size %d x %d: %s", width, height, SDL_GetError());
        SDL_DestroyRenderer(renderer);
        return false;
    }
    SDL_Texture* texture = SDL_CreateTexture(renderer, sdlFormat, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!texture) {
        error = LuString::format("cannot create a %d x %d texture: %s", width, height, SDL_GetError());
        SDL_DestroyRenderer(renderer);
        return false;
    }
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    window_ = window;
    windowId_ = SDL_GetWindowID(window);
    renderer_ = renderer;
    texture_ = texture;
    width_ = width;
    height_ = height;
    textureFormat_ = sdlFormat;
    return true;
}

bool Presenter::WindowAlive() const {
    return window_ && windowId_ != 0 && SDL_GetWindowFromID(windowId_) == window_;
}

void Presenter::Close() {
    if (!renderer_) return;
    // A window destroyed by its owner has taken (or orphaned) its renderer: touching it would use freed
    // memory, so it is only forgotten then.
    if (WindowAlive()) {
        SDL_DestroyTexture(texture_);
        SDL_DestroyRenderer(renderer_);
    }
    window_ = nullptr;
    windowId_ = 0;
    renderer_ = nullptr;
    texture_ = nullptr;
}

bool Presenter::Present(const SDL_Surface* screen) {
    if (!renderer_) return true;
    if (!WindowAlive()) {
        Close();
        return false;
    }
    if (!screen || screen->w != width_ || screen->h != height_) return false;
    if (screen->format->format != textureFormat_) {
        // The display depth changed: the texture must take the new pixels.
        SDL_Texture* texture = SDL_CreateTexture(renderer_, screen->format->format, SDL_TEXTUREACCESS_STREAMING, width_, height_);
        if (!texture) return false;
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        SDL_DestroyTexture(texture_);
        texture_ = texture;
        textureFormat_ = screen->format->format;
    }
    if (SDL_UpdateTexture(texture_, nullptr, screen->pixels, screen->pitch) != 0) return false;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
    return true;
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
