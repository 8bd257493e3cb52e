// Drives a kernel application headless, as a person at the game would: the real main loop, window and
// software engine (SDL's offscreen driver), input as SDL events in logical 800 x 600 coordinates, and
// a virtual clock that moves only while the main loop sleeps, so runs are fast and repeatable.
//
// For any LuMivorApp subclass (the game's application included): make the application, install the
// clock (VirtualTime), Start it, push events, RunFor / RunUntil, Finish. TestApp records every hook.
#pragma once

#include "kernel/MivorApp.h"

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace apptest {

// The kernel clock and the main loop's sleeping, virtualised for the object's lifetime: sleeping
// advances the clock; waiting for a message returns at once when one is pending, else advances.
class VirtualTime {
public:
    explicit VirtualTime(uint32_t start = 100000);
    ~VirtualTime();
    VirtualTime(const VirtualTime&) = delete;
    VirtualTime& operator=(const VirtualTime&) = delete;

    uint32_t Now() const { return now_; }
    void Advance(uint32_t ms) { now_ += ms; }

private:
    uint32_t now_;
};

// Fresh settings for the next start: 800 x 600 x 16, windowed (unless told otherwise), 2D engine, trace
// file on; the engine plug-ins from SORVALY_BIN_DIR.
void PrepareSettings(bool windowed = true);
// Init of `app`; false (with a test failure) when it does not start.
bool Start(LuMivorApp& app);
// Uninit, and the kernel's scene state back to its start.
void Finish(LuMivorApp& app);

// Runs the main loop until `done` holds (checked after every turn), `maxMs` of kernel time passed, or
// the loop turned 200000 times (a loop that never sleeps). True when `done` held.
bool RunUntil(LuMivorApp& app, const std::function<bool()>& done, uint32_t maxMs = 5000);
// Runs the main loop for `ms` of kernel time.
void RunFor(LuMivorApp& app, uint32_t ms);
// Runs until every waiting message was handled.
void Drain(LuMivorApp& app);

// Input as SDL events for the main window (coordinates are the window's, which equal the logical
// screen's in an 800 x 600 window).
void MoveMouse(int x, int y);
void MouseButton(uint8_t button, bool down, int x, int y);
void LeftClick(int x, int y);
void RightClick(int x, int y);
void Key(SDL_Keycode key, bool down, uint16_t mod = KMOD_NONE);
void TypeText(const char* utf8);
void WindowEvent(uint8_t event, int data1 = 0, int data2 = 0);

// The trace file's text.
std::string TraceText();

// An application that records every hook (and the kernel tick it came at; for OnFrame, the tick the
// main loop started the frame at).
class TestApp : public LuMivorApp {
public:
    struct Call {
        std::string hook;
        unsigned key = 0;
        CPoint point;
        LuButton* button = nullptr;
        bool flag = false;
        uint32_t tick = 0;
    };

    TestApp() : LuMivorApp("Sorvaly Test") {}

    void OnRestore(bool afterModeSwitch) override;
    void OnActivate(bool active) override;
    void OnKey(unsigned key, bool down) override;
    void OnMouse(int x, int y, bool left, bool right) override;
    void OnLeftClick(CPoint point) override;
    void OnRightClick(CPoint point) override;
    void OnLeftDrag(CPoint start) override;
    void OnRightDrag(CPoint start) override;
    void OnFrame() override;
    void OnWindowMoved(int a, int b) override;
    void OnButton(LuButton* button) override;

    int Count(const std::string& hook) const;
    std::vector<Call> Calls(const std::string& hook) const;
    // The recorded hooks other than frames and mouse movement, in order ("OnKey 2490368" ...).
    std::vector<std::string> Story() const;
    void Forget() { calls.clear(); }

    std::vector<Call> calls;
    // Runs inside OnFrame before the kernel's frame (tests change the scene here).
    std::function<void()> onFrame;
    std::function<void(unsigned key)> onKey;
    std::function<void(bool)> onRestore;
};

}  // namespace apptest
