// What the kernel's application layer (and the kernel's tests) use to drive the scene: hand the kernel
// an engine, make the screen surfaces, install the clock, the trace sink and the application's hooks.
// Not for the game: everything here is owned by the kernel application.
#pragma once

#include "common/Geometry.h"
#include "common/LuString.h"
#include "engine/IEngine.h"
#include "imagetools/Clock.h"

#include <cstdint>
#include <functional>

class LuSurface;

namespace MIVOR::detail {

// Makes the mode given to SetDispMode the current resolution, depth and depth range.
void ApplyDisplayMode();

// The engine every surface is made by from now on. The kernel owns it: ReleaseEngine destroys it.
// `engine` must have been initialised (IENGINE::Initialize) at ScrXRes x ScrYRes.
void AttachEngine(IENGINE* engine);
IENGINE* Engine();
// Releases every engine surface (their descriptions survive for the next engine), then the engine.
void ReleaseEngine();

// Makes the screen surfaces on the attached engine. Windowed with an engine that asks for blit
// presentation: a lone primary (the window) plus front and back buffers of the screen size, whose
// handles swap on every flip. Otherwise the front buffer becomes the primary with the back buffer
// attached. `window` may be null (headless).
bool CreateScreenSurfaces(bool windowed, HWND window);
LuSurface& FrontBuffer();
// The window's surface in blit presentation (undefined otherwise).
LuSurface& ScreenSurface();
// True when the back buffer holds the frame before the last one after a flip.
bool FlippingSwapsBuffers();
bool IsSystemSurface(const LuSurface* surface);

// The kernel clock; an empty clock restores the monotonic default. The image tools' default clock
// follows the kernel clock from then on, so that motion paths and animations share one time.
void SetClock(LuClock clock);

// Where trace messages go while logging is enabled (empty: nowhere).
void SetTraceSink(std::function<void(const char* message)> sink);

// Reported by the input layer.
void SetCursorPos(const CPoint& p);

// The application's hooks: the picture-name resolution of overlays' Init and the pre-flip call of
// SpriteFlip. Empty hooks fall back to the defaults (RootDir() + "Pictures\\" + name; nothing).
void SetGraphicsFilenameHook(std::function<LuString(const char* name)> hook);
void SetPreFlipHook(std::function<void()> hook);
LuString GraphicsFilename(const char* name);

// The main loop's idle mode. While on, a SpriteFlip that finds nothing drawn on the back buffer since
// the last flip (no overlay or sprite drawn, no other drawing, no sprite shown or being erased) leaves
// the flip out; FrameWasQuiet tells whether the last SpriteFlip did.
void SetSkipQuietFlips(bool on);
bool FrameWasQuiet();
// The next SpriteFlip flips even when nothing was drawn (the window must be shown again).
void RequestPresent();
// Starts the frame-rate measurement over; the last measured rate stays until the next one ends.
void RestartFrameRateMeasurement();

// Puts the world, the frame counters and the scene switches back to their start values (world
// position, scroll offsets and limits, wrap, playfield, frame rate, redraw switches, debug mask,
// collision table). Registered overlays stay registered.
void ResetSceneState();

}  // namespace MIVOR::detail
