// The application test harness: virtual time, start and finish, running the main loop, SDL input.
#include "AppHarness.h"

#include "common/Registry.h"
#include "kernel/AppDetail.h"
#include "kernel/Button.h"
#include "kernel/KernelDetail.h"
#include "kernel/Mivor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <utility>

// LeakSanitizer: fontconfig keeps the cache Qt's font database fills on the first dialog for the life of
// the process and never frees it. Not a leak of ours, and nothing a test can release.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace apptest {

namespace {
// The tick at which the running RunUntil gives up. A wait for a message ends there at the latest: what
// the test sends next would have woken the loop then, however long it meant to sleep.
std::optional<uint32_t> g_runEnd;
}  // namespace

// Installs the kernel clock, sleep and wait hooks, all reading or writing now_. Sleep always
// advances by the full amount. Wait returns without advancing while a message is pending;
// otherwise it advances by ms, cut to what remains before the running RunUntil's end. For example,
// at now 100000 with the end at 100300, a wait of 1000 moves the clock to 100300.
VirtualTime::VirtualTime(uint32_t start) : now_(start) {
    MIVOR::detail::SetClock([this] { return now_; });
    MIVOR::detail::SetSleepHook([this](uint32_t ms) { now_ += ms; });
    MIVOR::detail::SetWaitHook([this](uint32_t ms) {
        if (MIVOR::detail::MessagePending()) return;
        // The signed difference keeps the comparison right across the 32-bit wrap and drops the
        // cap once the end has passed.
        if (g_runEnd && static_cast<int32_t>(*g_runEnd - now_) > 0) ms = std::min(ms, *g_runEnd - now_);
        now_ += ms;
    });
}

// Each hook captures this, so all three must be cleared before the object is destroyed.
VirtualTime::~VirtualTime() {
    MIVOR::detail::SetWaitHook({});
    MIVOR::detail::SetSleepHook({});
    MIVOR::detail::SetClock({});
}

void PrepareSettings(bool windowed) {
    LuReg mivor("Mivor");
    mivor.Put("Windowed", windowed);
    mivor.Put("EnableSafeLogging", true);
    // SORVALY_TEST_ENGINE=gl runs the same tests on the GL engine.
    const char* engine = std::getenv("SORVALY_TEST_ENGINE");
    // Engine 1 only when the variable is exactly "gl"; unset or any other value gives 0.
    mivor.PutDword("Engine", engine && std::string(engine) == "gl" ? 1 : 0);
    MIVOR::detail::ForgetEngineChoice();
    // The game's screen.
    MIVOR::SetDispMode(MIVOR::DISPLAY_800_600_16);
    const char* bin = std::getenv("SORVALY_BIN_DIR");
    // An unset SORVALY_BIN_DIR passes an empty folder.
    MIVOR::detail::SetPluginFolder(bin ? bin : "");
}

bool Start(LuMivorApp& app) {
    bool started = false;
    try {
        // An exception from Init becomes a test failure instead of leaving the test. started then
        // stays false, and the EXPECT below fails too.
        started = app.Init();
    } catch (const std::exception& e) {
        ADD_FAILURE() << "Init threw: " << e.what();
    }
    EXPECT_TRUE(started);
    return started;
}

void Finish(LuMivorApp& app) {
    app.Uninit();
    // Uninit runs first; then the scene state is reset for the next test.
    MIVOR::detail::ResetSceneState();
}

namespace {
// Turn cap for a loop that never waits and so never moves the virtual clock.
constexpr long kMaxTurns = 200000;
}  // namespace

bool RunUntil(LuMivorApp& app, const std::function<bool()>& done, uint32_t maxMs) {
    // A condition that already holds returns without entering the main loop.
    if (done()) return true;
    const uint32_t start = MIVOR::GetTickCount();
    // Saves the enclosing run's end and installs this one. A RunUntil nested inside a hook thus
    // caps waits at its own end, and the outer end is restored on return.
    const std::optional<uint32_t> outer = std::exchange(g_runEnd, start + maxMs);
    bool met = false;
    // A loop that never waits never moves the virtual clock: the turn count ends it too.
    long turns = 0;
    // Called after each loop turn. Elapsed time uses unsigned subtraction, which stays correct
    // across the wrap.
    MIVOR::detail::SetLoopObserver([&] {
        if (done()) {
            met = true;
            MIVOR::detail::LeaveMainLoop();
        } else if (MIVOR::GetTickCount() - start >= maxMs || ++turns > kMaxTurns) {
            MIVOR::detail::LeaveMainLoop();
        }
    });
    // Execute returns once the observer calls LeaveMainLoop.
    app.Execute();
    // The observer captures this call's locals by reference, so it is removed before they go out
    // of scope.
    MIVOR::detail::SetLoopObserver({});
    g_runEnd = outer;
    return met;
}

void RunFor(LuMivorApp& app, uint32_t ms) {
    const uint32_t start = MIVOR::GetTickCount();
    // The same ms bounds both the condition and the time limit; the result is not needed.
    RunUntil(app, [&] { return MIVOR::GetTickCount() - start >= ms; }, ms);
}

void Drain(LuMivorApp& app) {
    // Stops once no message waits, or after 1000 ms of kernel time.
    RunUntil(app, [] { return !MIVOR::detail::MessagePending(); }, 1000);
}

namespace {

// Events carry the main window's SDL ID, taken from the kernel's window handle.
Uint32 WindowId() { return SDL_GetWindowID(static_cast<SDL_Window*>(MIVOR::GetHwnd())); }

// A failed push fails the test with SDL's error text; ASSERT returns only from this helper.
void Push(SDL_Event& e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

}  // namespace

void MoveMouse(int x, int y) {
    SDL_Event e;
    // Zeroing leaves every field not set below at zero.
    SDL_zero(e);
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = WindowId();
    e.motion.x = x;
    e.motion.y = y;
    Push(e);
}

void MouseButton(uint8_t button, bool down, int x, int y) {
    SDL_Event e;
    SDL_zero(e);
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = WindowId();
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    // Every press is reported as a single click.
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    Push(e);
}

void LeftClick(int x, int y) {
    MouseButton(SDL_BUTTON_LEFT, true, x, y);
    MouseButton(SDL_BUTTON_LEFT, false, x, y);
}

void RightClick(int x, int y) {
    MouseButton(SDL_BUTTON_RIGHT, true, x, y);
    MouseButton(SDL_BUTTON_RIGHT, false, x, y);
}

void Key(SDL_Keycode key, bool down, uint16_t mod) {
    SDL_Event e;
    SDL_zero(e);
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = WindowId();
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    // The scancode is derived from the keycode, so handlers reading either one see the same key.
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    e.key.keysym.mod = mod;
    Push(e);
}

void TypeText(const char* utf8) {
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_TEXTINPUT;
    e.text.windowID = WindowId();
    // Copying at most size - 1 bytes keeps the terminating zero from SDL_zero; longer text is cut
    // off.
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    Push(e);
}

void WindowEvent(uint8_t event, int data1, int data2) {
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = WindowId();
    e.window.event = event;
    e.window.data1 = data1;
    e.window.data2 = data2;
    Push(e);
}

// Reads the whole trace file into one string.
std::string TraceText() {
    std::ifstream in(MIVOR::detail::TraceFilePath());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// ---------------------------------------------------------------------------------------------------

namespace {

// Names the hook and stamps it with the current kernel tick.
TestApp::Call Made(const char* hook) {
    TestApp::Call c;
    c.hook = hook;
    c.tick = MIVOR::GetTickCount();
    return c;
}

}  // namespace

void TestApp::OnRestore(bool afterModeSwitch) {
    Call c = Made("OnRestore");
    c.flag = afterModeSwitch;
    calls.push_back(c);
    // The call is recorded before the test's callback runs, so the callback finds it in calls.
    if (onRestore) onRestore(afterModeSwitch);
}

void TestApp::OnActivate(bool active) {
    Call c = Made("OnActivate");
    c.flag = active;
    calls.push_back(c);
    // After recording, activation is also passed on to the base class.
    LuMivorApp::OnActivate(active);
}

void TestApp::OnKey(unsigned key, bool down) {
    Call c = Made("OnKey");
    c.key = key;
    c.flag = down;
    calls.push_back(c);
    if (onKey) onKey(key);
}

void TestApp::OnMouse(int x, int y, bool left, bool right) {
    Call c = Made("OnMouse");
    c.point = CPoint(x, y);
    // Buttons packed as bits: left 1, right 2, both 3.
    c.key = (left ? 1u : 0u) | (right ? 2u : 0u);
    calls.push_back(c);
}

void TestApp::OnLeftClick(CPoint point) {
    Call c = Made("OnLeftClick");
    c.point = point;
    calls.push_back(c);
}

void TestApp::OnRightClick(CPoint point) {
    Call c = Made("OnRightClick");
    c.point = point;
    calls.push_back(c);
}

void TestApp::OnLeftDrag(CPoint start) {
    Call c = Made("OnLeftDrag");
    c.point = start;
    calls.push_back(c);
}

void TestApp::OnRightDrag(CPoint start) {
    Call c = Made("OnRightDrag");
    c.point = start;
    calls.push_back(c);
}

void TestApp::OnFrame() {
    Call c = Made("OnFrame");
    // Replaces the current tick with the tick at which the loop started the frame.
    c.tick = MIVOR::detail::FrameStartTick();
    calls.push_back(c);
    if (onFrame) onFrame();
    // Order: record, then the test callback, then the base class frame.
    LuMivorApp::OnFrame();
}

void TestApp::OnWindowMoved(int a, int b) {
    Call c = Made("OnWindowMoved");
    c.point = CPoint(a, b);
    calls.push_back(c);
}

void TestApp::OnButton(LuButton* button) {
    Call c = Made("OnButton");
    c.button = button;
    calls.push_back(c);
}

int TestApp::Count(const std::string& hook) const {
    int n = 0;
    // Counts exact hook-name matches.
    for (const Call& c : calls) n += c.hook == hook ? 1 : 0;
    return n;
}

std::vector<TestApp::Call> TestApp::Calls(const std::string& hook) const {
    std::vector<Call> out;
    for (const Call& c : calls) {
        if (c.hook == hook) out.push_back(c);
    }
    return out;
}

std::vector<std::string> TestApp::Story() const {
    std::vector<std::string> out;
    for (const Call& c : calls) {
        // Frames and mouse moves are skipped.
        if (c.hook == "OnFrame" || c.hook == "OnMouse") continue;
        std::string line = c.hook;
        line += ' ';
        if (c.hook == "OnKey") {
            line += std::to_string(c.key);
        } else if (c.hook == "OnButton") {
            // A null button prints "null".
            line += c.button ? c.button->GetName().c_str() : "null";
        } else if (c.hook == "OnRestore" || c.hook == "OnActivate") {
            line += c.flag ? '1' : '0';
        } else {
            // Every other hook prints its point as x,y, for example "OnLeftClick 10,20".
            line += std::to_string(c.point.x);
            line += ',';
            line += std::to_string(c.point.y);
        }
        out.push_back(line);
    }
    return out;
}

}  // namespace apptest
