// The kernel's input services: the mouse pointer, the switches of the window procedure and the input
// queue. Key codes everywhere: a character as its code (below 0x10000), a navigation key as its
// Windows virtual-key number << 16 (Delete 46, Insert 45, Ctrl 17, PageUp 33, PageDown 34, End 35,
// Home 36, arrows 37..40, F1 112). Positions are logical screen pixels (0..ScrXRes-1, 0..ScrYRes-1).
#pragma once

#include "common/Geometry.h"

namespace MIVOR {

// The keys that arrive as control characters; their virtual-key numbers are the same codes.
inline constexpr unsigned kKeyBackspace = 8;
inline constexpr unsigned kKeyTab = 9;
inline constexpr unsigned kKeyReturn = 13;
inline constexpr unsigned kKeyEscape = 27;

// The pointer's screen position; false (and `p` untouched) when it is outside the screen: beyond the
// window, or in the bars around a scaled screen.
bool GetCursorPos(POINT* p);
void SetCursorPos(const POINT& p);
// While set, no key or mouse message reaches the game (on-screen buttons included).
void IgnoreUserInput(bool on);
bool UserInputIgnored();
// Drops every waiting keyboard and mouse message, posted keys included.
void FlushInputQueue();
// Alt+Enter switches between windowed and full screen (maximising the window keeps it a window).
void EnableAltEnter(bool on);
// Shows or hides the pointer, and keeps the choice: mouse messages show it only while it is not
// hidden by this.
void TurnCursor(bool show);
// Gives the pointer a picture drawn by the window system: frame `frame` of a BMP holding `columns`
// frames side by side (resolved like overlay pictures; the colour of its top-left pixel is
// transparent), with the hot spot at (hotX, hotY) of the frame. The window system moves it with the
// mouse at no cost to the frame. False, and the pointer as it was, when the picture cannot be read or
// the platform has no such pointers (the headless drivers).
bool SetPointerPicture(const char* file, int columns, int frame, int hotX = 0, int hotY = 0);

}  // namespace MIVOR
