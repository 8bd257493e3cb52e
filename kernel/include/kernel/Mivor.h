// The kernel-wide services of the MIVOR namespace that the scene needs: screen and playfield, the
// frame (flip, sprite flip, frame rate), scene-wide redraw switches, world scrolling, the tick count,
// the cursor, debug switches and tracing. All of it runs on the main thread.
#pragma once

#include "common/Geometry.h"
#include "common/LuString.h"

#include <cstdint>

class LuSurface;

// A point in pixels, as the sprites take velocities and positions.
using LuPoint = CPoint;

namespace MIVOR {

// Display modes (SetDispMode); they take effect when the kernel next applies the mode.
enum DISPLAY_MODE {
    DISPLAY_640_480_16 = 0,
    DISPLAY_640_480_32 = 1,
    DISPLAY_800_600_16 = 2,
    DISPLAY_800_600_32 = 3,
};

// The whole logical screen of the 800 x 600 modes, the ones every screen of the game is laid out for;
// ScreenRect() gives the same rectangle while such a mode is applied.
inline constexpr CRect kDisplayRect(0, 0, 800, 600);

void SetDispMode(int mode);
// Resolution, colour depth and depth range (the largest valid overlay depth) of the applied mode.
int ScrXRes();
int ScrYRes();
int ScrZRes();
int ScrBitsPerPixel();
// 0, 0, ScrXRes, ScrYRes.
CRect ScreenRect();

// The playfield is the part of the screen overlays may be clipped to; the rectangle is clipped to the
// screen.
void SetPlayfield(const CRect& rect);
CRect PlayfieldRect();

// The surface everything draws on; after a flip in blit presentation it is the other page.
LuSurface& BackBuffer();

// Shows the back buffer (counts the frame and measures the frame rate). Nothing without an engine or
// while flipping is disabled.
void Flip();
// One frame of the scene: the draw pass, the application's pre-flip hook, Flip, then the sprites'
// background restore and collision detection.
void SpriteFlip();
// Measured over ten flips; 0 until the first measurement.
int FramesPerSecond();
unsigned GetCurrFrame();
// Flipping is disabled while a full-screen dialog is open.
void EnableFlipping(bool on);

// Marks every registered overlay for redraw.
void ForceRedrawAll();
// Empties every sprite's saved backgrounds (after the whole screen was redrawn).
void NewSpriteBackground();
// Draws every overlay every frame. Sprites whose background buffers are built while it is set stop
// keeping their background for good.
void AlwaysRedraw(bool on);
// On: each frame fills the playfield with `colour` and draws only the sprites. Off: ForceRedrawAll.
void BlankPlayingArea(bool on, uint32_t colour);
// DrawRect on the back buffer; with clipping, nothing when the rectangle misses the playfield.
void DrawRectToBack(const RECT& rect, uint32_t fill, uint32_t border, bool clipToPlayfield);

// Scrolls the world by (dx, dy) within the scroll limits and returns the amount actually applied.
CSize Scroll(int dx, int dy);
CPoint GetWorldPos();
// Scrolls back to world position 0, 0.
void ResetWorld();
// The world the view may move over: the world position stays between the rectangle's top-left and its
// bottom-right minus the screen size.
void SetScrollLimits(const CRect& world);
CRect GetWorldRect();
// Overlays wrap horizontally around a world `x` pixels wide; 0xFFFFFFFF (-1) switches wrapping off.
void SetWrap(unsigned x, unsigned y);

// Bit 1 makes overlays that are not drawable draw.
void SetDebugMode(unsigned long mask, bool on);
unsigned long DebugMode();

// The mouse position in screen pixels, as the input layer last reported it.
CPoint GetCursorPos();

// Milliseconds of the kernel clock (wrapping 32-bit; only unsigned differences matter).
uint32_t GetTickCount();

// Tracing: nothing happens unless logging is enabled. Log writes the message as given; DebugTrace
// formats first. No line break is added.
void Log(const char* message);
void DebugTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));
void EnableSafeLogging(bool on);
bool SafeLoggingEnabled();

}  // namespace MIVOR
