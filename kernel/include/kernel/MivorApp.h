// LuMivorApp: the kernel's application layer. It loads a render engine plug-in, makes the main window
// and the screen surfaces, runs the main loop (window messages first, then a frame when one is due),
// turns window messages into the input hooks below, survives losing and regaining the display, and
// writes the trace file. The MIVOR functions here are the application's kernel-wide services.
//
// Who calls what: the common library's LuWinApp::Run calls Init, Execute and Uninit; the kernel calls
// the game back only through the virtual hooks, always on the main thread. There is one application
// per process at a time (the last one constructed).
#pragma once

#include "common/Geometry.h"
#include "common/LuString.h"
#include "engine/EngineTypes.h"
#include "kernel/Mivor.h"
#include "sound/Sound.h"

#include <cstdint>

class LuButton;

class LuMivorApp : public LuSoundEnabledApp {
public:
    // Makes this the kernel's application; `name` titles the window and the error reports.
    explicit LuMivorApp(const char* name);
    ~LuMivorApp() override;

    // The kernel's application, or null.
    static LuMivorApp* Instance();
    const LuString& Name() const { return name_; }

    // --- LuWinApp -------------------------------------------------------------------------------
    // Fatal-error path: shuts the kernel down, shows the mouse, adds the video driver and the engine
    // version to the message, then ends the process through LuWinApp::OnAbort.
    [[noreturn]] void OnAbort(const LuString& message) override;
    // Sound, then the kernel: settings, engine plug-in (3D falling back to 2D), main window, screen
    // surfaces, the first flips. Throws LuFatalError("Cannot start 2D engine...") when no engine runs.
    bool Init() override;
    // Silences the music and shuts the kernel down.
    void Uninit() override;
    // The main loop; returns 0 when the application ends normally.
    int Execute() override;

    // --- Hooks ----------------------------------------------------------------------------------
    // Relative picture names become RootDir() + "Pictures\\" + name; absolute ones stay.
    virtual LuString GraphicsFilename(const LuString& name);
    // After every surface was rebuilt: true after a windowed/full-screen switch, false after the
    // application was activated again.
    virtual void OnRestore(bool afterModeSwitch);
    // Each SpriteFlip, after the draw pass and before the flip.
    virtual void OnPreFlip();
    // Pauses all music when deactivated and resumes it when activated.
    virtual void OnActivate(bool active);
    // The window was minimised or hidden: the player cannot see the game. Nothing by default (a
    // window that comes back is reported by OnActivate or OnRestore, as usual).
    virtual void OnWindowHidden();
    // Every message numbered 0x8000..0xBFFF; the button message calls OnButton.
    virtual void OnWMUser(unsigned msg, unsigned wparam, long param);
    // Key input: characters as their code, the navigation keys as virtual key << 16. The second
    // argument is always true.
    virtual void OnKey(unsigned key, bool down);
    // Every mouse message inside the screen, before the click, drag and button logic.
    virtual void OnMouse(int x, int y, bool left, bool right);
    // A button released without an on-screen button press, at least 100 ms after the previous click
    // of either button.
    virtual void OnLeftClick(CPoint point);
    virtual void OnRightClick(CPoint point);
    // Right button held and moved more than 5 pixels from where it went down (every such message).
    virtual void OnRightDrag(CPoint start);
    // Left button held on no on-screen button and moved more than 2 pixels (every such message).
    virtual void OnLeftDrag(CPoint start);
    // Once per frame from the main loop; this one calls MIVOR::SpriteFlip().
    virtual void OnFrame();
    // The window moved (x, y) or was resized (width, height) in windowed mode.
    virtual void OnWindowMoved(int a, int b);
    // An on-screen button was pressed (and its press counted).
    virtual void OnButton(LuButton* button);

    // --- Input services -------------------------------------------------------------------------
    // Queues a key as if typed: a character (below 0x10000) or a virtual key << 16.
    void PostKey(unsigned key);
    // Queues a press of `button` (it reaches OnButton only while it is still registered).
    void PostButton(const LuButton* button);
    // Whether the key (same coding as OnKey; a character means the key that types it) is held down.
    // False while the main window does not have the keyboard focus, unless focus is ignored.
    bool IsKeyDown(unsigned key) const;
    void IgnoreFocus(bool on);
    // Opens `url` in the browser. A full-screen game becomes a window first (the player's full-screen
    // setting stays), so that the browser and the game are both on the desktop. With `wait`, a window
    // minimised meanwhile comes back when the browser ends. False for an empty URL or when no browser
    // could be started (NoBrowserMessage tells the player).
    bool GotoURL(const LuString& url, bool wait);

    // The message number of posted button presses.
    unsigned ButtonMessage() const { return buttonMessage_; }

private:
    LuString name_;
    unsigned buttonMessage_ = 0;
};

namespace MIVOR {

bool Initialized();
bool Windowed();
// The main window (an SDL_Window* to the platform layer), or null.
HWND GetHwnd();

// Before Init: stores the choice in the "Windowed" setting. Afterwards rebuilds the window environment
// in the other mode, rebuilds every surface and calls OnRestore(true); false when the new environment
// cannot be made.
bool SetWindowedMode(bool windowed);
bool SupportsWindowedMode();
// Engine answers; the last two load the chosen engine for the question when none runs yet. The music
// question opens the audio device first when the start has not yet done so.
bool SupportsFullScreenGDIClipping();
bool SupportsMusic();
LuString EngineVersionString();
// Engine choice: 0 = 2D (RELEASE_Duvex), 1 = 3D (RELEASE_Trivex); it applies when the engine is next
// made. The default is what an unset "Engine" setting starts as.
void Use3D(bool on);
void Set3DAsDefault(bool on);
int EngineDefault();
// The engine that runs now (0 = 2D, 1 = 3D; after a failed 3D start, 2D), or -1 before the start.
int RunningEngine();

// Ends the main loop: hides the main window and queues the quit message. If the loop still runs
// 10 seconds later the process ends with exit code 1.
void Stop();
// A modal error dialog titled "Error" with `text` (also written to the trace file).
void ErrorMessage(const char* text);
// What the player is told when no browser could be started for `url` (a page of the game's data).
LuString NoBrowserMessage(const LuString& url);
// Stored for the game; the kernel does not act on it.
void OutputFrameRate(bool on);
bool OutputFrameRateEnabled();
// While nothing on screen changes the main loop sleeps, giving OnFrame a call only every 250 ms (or at
// once when a message arrives). This asks for a frame no later than `ms` milliseconds from now, for
// game timers that must fire on time (a clock shown to the second, a blinking cursor).
void WakeAfter(uint32_t ms);

}  // namespace MIVOR
