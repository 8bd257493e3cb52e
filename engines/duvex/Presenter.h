// Shows the primary's pixels in the window: an SDL renderer with one streaming texture of the logical
// screen size, letterboxed and scaled to the window, with vsync where the renderer offers it.
#pragma once

#include <cstdint>

#include "common/LuString.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace DUVEX {

class Presenter {
public:
    Presenter() = default;
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;
    ~Presenter() { Close(); }

    // Binds to `window` (not owned) with a texture of width x height in `sdlFormat`. False, with the
    // reason in `error`, when no renderer or texture can be had.
    bool Open(SDL_Window* window, int width, int height, uint32_t sdlFormat, LuString& error);
    // Lets the renderer go. Safe when the window has already been destroyed by its owner.
    void Close();
    bool IsOpen() const { return renderer_ != nullptr; }
    SDL_Window* Window() const { return window_; }

    // Uploads `screen` (of the texture's size and format) and shows it. True without a window.
    bool Present(const SDL_Surface* screen);
    // Full screen over the desktop (no real mode change) or back to a window. True without a window.
    bool SetFullScreen(bool on);
    // Whether some display offers a mode of at least 24 bits per pixel.
    static bool DisplayHasTrueColour();

private:
    bool WindowAlive() const;

    SDL_Window* window_ = nullptr;
    uint32_t windowId_ = 0;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    uint32_t textureFormat_ = 0;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace DUVEX
