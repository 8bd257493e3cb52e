// The kernel's platform layer on SDL2: the video subsystem, the main window, the mouse pointer, and the
// message queue through which SDL events reach the kernel's window procedure as window messages.
//
// Nothing outside kernel/platform/ includes SDL: the application layer sees windows as opaque handles
// (HWND) and input as the Message records below, already in the kernel's coding (logical screen
// coordinates, Windows virtual-key numbers, characters). All of it runs on the main thread.
#pragma once

#include "common/Geometry.h"
#include "common/LuString.h"
#include "engine/EngineTypes.h"

#include <cstdint>

namespace MIVOR::platform {

// One window message, translated from one SDL event (a key press may give two: the key and its
// character) or posted by the kernel itself.
struct Message {
    enum Type {
        kNone,
        kQuit,          // the application is asked to end (last window closed, SIGINT/SIGTERM, Stop)
        kKeyDown,       // code = virtual key
        kKeyUp,         // code = virtual key
        kSysKeyDown,    // a key pressed with Alt held (code = virtual key); never reaches the game
        kChar,          // code = character (below 0x10000)
        kMouseMove,     // x, y: logical screen coordinates (outside the screen in the letterbox bars)
        kLeftDown,
        kLeftUp,
        kRightDown,
        kRightUp,
        kMouseLeave,    // the pointer left the window
        kActivate,      // code = 1 when the window gained the keyboard focus, 0 when it lost it
        kMinimized,
        kHidden,        // the window was hidden (unmapped) without being minimised
        kRestored,
        kMaximized,
        kMoved,         // x, y: the window's new position
        kResized,       // x, y: the window's new client size
        kExposed,       // the window's contents must be shown again
        kDisplayChange,
        kUser,          // code = message number (0x8000..0xBFFF), wparam, lparam
    };

    Type type = kNone;
    unsigned code = 0;
    int x = 0;
    int y = 0;
    unsigned wparam = 0;
    long lparam = 0;
    // Whether the message was posted by the kernel (PostKey, PostButton) rather than made by the user.
    bool posted = false;
};

bool IsInputMessage(Message::Type type);

// --- Video and window --------------------------------------------------------------------------------
// Starts SDL's video subsystem, once: it stays up for the life of the process (later applications in
// the same process reuse it). False with the reason in `error`.
bool InitVideo(LuString& error);
// Keeps the GL library loaded from now on (the GL engine is about to be made).
void KeepGLLoaded();
// Whether the main windows made from now on are for the GL engine (once the GL library is loaded).
void SetGLWindows(bool on);
bool VideoRunning();
// Bits per pixel of the desktop's current mode (0 when unknown).
int DesktopBitsPerPixel();
// The display's name as the video driver reports it ("UNKNOWN" without one), for fatal-error reports.
LuString DisplayDeviceName();
// Milliseconds between two refreshes of the display the window is on; 0 when the driver does not say.
unsigned RefreshInterval(HWND window);

// The main window: for a logical screen of `width` x `height`, a resizable window centred on the desktop
// at the largest whole multiple of that size that fits (FirstWindowSize), or covering the desktop (full
// screen without a mode change). Null with the reason in `error`.
HWND CreateMainWindow(const LuString& title, int width, int height, bool fullScreen, LuString& error);
// A window's place on the desktop: the top left corner of its frame and the size of its picture, in
// desktop coordinates.
struct WindowPlace {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};
// The place of a window that is neither full screen, maximised nor minimised (false otherwise): what
// the next start's window may take again.
bool NormalWindowPlace(HWND window, WindowPlace& place);
// Moves and sizes a window to a remembered place, if that place still lies on a display (false otherwise).
bool RestoreWindowPlace(HWND window, const WindowPlace& place);
// Where the logical screen of `logical` lies in the window, and the mapping of window points to it.
Letterbox WindowLetterbox(HWND window, CSize logical);
void DestroyMainWindow(HWND window);
void ShowWindow(HWND window, bool show);
void MinimizeWindow(HWND window);
// Maximised by the window manager (not full screen); a window not shown yet is shown so.
void MaximizeWindow(HWND window);
void RestoreWindow(HWND window);
void RaiseWindow(HWND window);
bool IsMinimized(HWND window);
bool IsMaximized(HWND window);
bool HasKeyboardFocus(HWND window);

// The mouse pointer.
void ShowCursor(bool show);
bool CursorShown();
// Makes the picture (RGBA rows, `width` x `height`) the window system's pointer; `key` names it, and a
// picture already made under that key is used again (then `rgba` may be null). False when the platform
// cannot show such pointers (the headless drivers).
bool SetPointerImage(const LuString& key, const uint8_t* rgba, int width, int height, int hotX, int hotY);
// Moves the pointer to a logical screen position of the window.
void WarpMouse(HWND window, int x, int y);

// --- Messages ----------------------------------------------------------------------------------------
// Takes the next message; false when the queue is empty. Events of windows other than the main window
// are dropped.
bool NextMessage(HWND window, Message& out);
// Whether a message (or an SDL event that may become one) is waiting.
bool MessagePending();
// Appends a message to the queue (kChar, kKeyDown or kUser; posted = true).
bool PostMessage(const Message& message);
// Puts the quit message on the queue.
void PostQuit();
// Removes every waiting quit message (a test's way to lose it).
void DropQuitMessages();
// Removes every waiting keyboard and mouse message, the posted ones included. `onDropped` sees each
// removed message first, so that the caller can keep its key and button state right.
void FlushInput(HWND window, void (*onDropped)(const Message&, void*), void* context);
// Removes every waiting focus change of the main window (they belong to a dialog that has closed).
void DropFocusChanges();
// Waits until a message may be waiting or `ms` milliseconds have passed. With a driver that can wait
// for events (X11, Wayland) the wait ends with the first event; the headless drivers have no event
// source but this thread, so there it simply sleeps.
void WaitForMessage(uint32_t ms);
void Delay(uint32_t ms);
// During a modal dialog: takes in SDL's events, drops user input, and answers whether the main window
// asked to be shown again. Other messages stay queued for the main loop.
bool PumpWhileModal(HWND window);

}  // namespace MIVOR::platform
