// Shows the primary's pixels in the window. While the window holds the logical screen one to one (a
// window of that size, not full screen) and SDL's software renderer is in use, the changed rectangles
// are converted straight into the window's own surface and only they are updated. Otherwise an SDL
// renderer with one streaming texture of the logical screen size shows it letterboxed and scaled to
// the window, with vsync where the renderer offers it; only the changed rectangles are uploaded.
// The renderer stays in place in both cases: it maps mouse coordinates for the platform layer, and the
// software renderer draws into that same window surface.
#pragma once

#include <atomic>
#include <cstdint>

#include "enginekit/Damage.h"
#include "common/LuString.h"

union SDL_Event;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace DUVEX {

using ENGINEKIT::Damage;

class Presenter {
public:
    Presenter() = default;
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;
    ~Presenter() { Close(); }

    // Binds to `window` (not owned) for a screen of width x height in `sdlFormat`. False, with the
    // reason in `error`, when no renderer can be had.
    bool Open(SDL_Window* window, int width, int height, uint32_t sdlFormat, LuString& error);
    // Lets the renderer go. Safe when the window has already been destroyed by its owner.
    void Close();
    bool IsOpen() const { return renderer_ != nullptr; }
    SDL_Window* Window() const { return window_; }

    // Shows the `changed` parts of `screen` (of the texture's size and format); the window is assumed
    // to show the rest already. The whole screen is shown instead whenever the window may have lost
    // what it showed: the first time, after the window was exposed, resized, shown or restored, when
    // the way of presenting changes, and after a failure. True without a window.
    bool Present(SDL_Surface* screen, const Damage& changed);
    // Full screen over the desktop (no real mode change) or back to a window. True without a window.
    bool SetFullScreen(bool on);
    // Whether some display offers a mode of at least 24 bits per pixel.
    static bool DisplayHasTrueColour();

private:
    enum class Route { None, WindowSurface, Renderer };

    bool WindowAlive() const;
    // The window surface when the window holds the screen one to one, else null.
    SDL_Surface* OneToOneSurface() const;
    bool PresentToWindowSurface(SDL_Surface* screen, SDL_Surface* target, const Damage& changed, bool whole);
    bool PresentWithRenderer(SDL_Surface* screen, const Damage& changed, bool whole);
    // Lets the texture go while the window surface shows the screen; the renderer makes a new one.
    void DropTexture();
    // SDL event watch: notes the window events after which the whole screen must be shown again.
    static int WatchEvents(void* self, SDL_Event* event);

    SDL_Window* window_ = nullptr;
    uint32_t windowId_ = 0;
    SDL_Renderer* renderer_ = nullptr;
    bool softwareRenderer_ = false;
    SDL_Texture* texture_ = nullptr;
    uint32_t textureFormat_ = 0;
    int width_ = 0;
    int height_ = 0;
    Route lastRoute_ = Route::None;
    SDL_Surface* lastTarget_ = nullptr;
    // Set by the event watch, which may run on whichever thread pushes an event.
    std::atomic<bool> repaint_{true};
};

}  // namespace DUVEX
