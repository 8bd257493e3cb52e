// The main loop: messages first, then the Alt+Enter switch, then a frame when one is due. Frames are
// at least 20 ms apart in a window and one display refresh apart in full screen (20 ms when the display
// does not say). A frame that shows nothing new is not presented, and the loop then sleeps until a
// message, a timer the game asked for (WakeAfter), or at most kIdleWakeMs. Each frame also lets the
// sound library close its device while the game is silent. Also Stop and its guard.
#include "AppState.h"

#include "kernel/AppDetail.h"
#include "kernel/KernelDetail.h"
#include "kernel/Mivor.h"
#include "kernel/MivorApp.h"
#include "kernel/Surface.h"
#include "sound/Sound.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace MIVOR::app {

namespace {

constexpr uint32_t kWindowedFrameMs = 20;
constexpr uint32_t kFallbackFrameMs = 20;
// While the screen is still, game code still gets a frame twice a second (it may poll something); a timer
// that must fire on time asks for its frame with WakeAfter. Every wake-up costs, so not more often, and
// not in between when a timer asked for comes within twice that: a game whose clock runs wakes once a
// second, for the clock, and the clock's frame does the polling too.
constexpr uint32_t kIdleWakeMs = 500;
constexpr uint32_t kStopGraceMs = 10000;
constexpr uint32_t kLostFrontSleepMs = 10;
const char* const kDashes = "---------------------------------------------------------------\n";

// True when tick a comes before tick b (wrapping 32-bit milliseconds).
bool Before(uint32_t a, uint32_t b) { return static_cast<int32_t>(a - b) < 0; }

// The 10-second guard of Stop: a thread that ends the process when the application is still not done
// by then, even when the main thread hangs outside the loop.
struct StopGuard {
    std::mutex mutex;
    std::condition_variable wake;
    std::thread thread;
    bool cancelled = false;
};

StopGuard& Guard() {
    static StopGuard* guard = new StopGuard();
    return *guard;
}

void StartStopGuard() {
    StopGuard& g = Guard();
    std::lock_guard lock(g.mutex);
    if (g.thread.joinable()) return;
    g.cancelled = false;
    g.thread = std::thread([&g] {
        std::unique_lock lock(g.mutex);
        if (!g.wake.wait_for(lock, std::chrono::milliseconds(kStopGraceMs), [&g] { return g.cancelled; })) {
            lock.unlock();
            ForcedExit();
        }
    });
}

uint32_t FrameInterval() {
    const AppState& a = App();
    if (a.windowed) return kWindowedFrameMs;
    const unsigned refresh = platform::RefreshInterval(a.window);
    return refresh > 0 ? refresh : kFallbackFrameMs;
}

// The URL signal of GotoURL: once the browser has ended, the window comes back.
void CheckUrlReturn() {
    AppState& a = App();
    if (!a.urlSignal || !a.urlSignal->IsSet()) return;
    a.urlSignal.reset();
    // Only a window minimised meanwhile: one the player left open stays behind the browser.
    if (!platform::IsMinimized(a.window)) return;
    platform::RaiseWindow(a.window);
    platform::RestoreWindow(a.window);
}

// One idle turn of the loop: runs a frame when it is due, else waits for it (or for a message).
void FrameWhenDue() {
    AppState& a = App();
    CheckUrlReturn();
    if (!a.window || a.destroyingWindow) {
        detail::WaitForMessage(kIdleWakeMs);
        return;
    }
    const uint32_t now = MIVOR::GetTickCount();
    if (a.frameStarted) {
        uint32_t due = a.lastFrameStart + FrameInterval();
        if (a.idle) {
            uint32_t wake = a.lastFrameStart + kIdleWakeMs;
            if (a.wakeAt && !Before(wake + kIdleWakeMs, *a.wakeAt)) wake = *a.wakeAt;
            if (Before(due, wake)) due = wake;
        }
        if (Before(now, due)) {
            detail::WaitForMessage(due - now);
            return;
        }
    }
    a.frameStarted = true;
    a.lastFrameStart = now;
    if (a.wakeAt && !Before(now, *a.wakeAt)) a.wakeAt.reset();
    // The sound library's quiet times end on time, not at the next wake-up.
    if (const uint32_t soundDue = SOUND::Idle(now)) WakeAfter(soundDue);
    if (detail::FrontBuffer().IsLost()) {
        a.idle = false;
        detail::Sleep(kLostFrontSleepMs);
        // An engine that lost its device (a GL context reset) gets it back here: the surfaces are
        // restored as after a reactivation.
        RestoreLostSurfaces();
        return;
    }
    if (MIVOR::FramesPerSecond() == 0) {
        a.idle = false;
        MIVOR::Flip();
        return;
    }
    a.app->OnFrame();
    a.idle = detail::FrameWasQuiet();
}

}  // namespace

void ForcedExit() {
    static std::atomic<bool> leaving{false};
    if (leaving.exchange(true)) {
        // The other thread is already on its way out.
        for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    MIVOR::Log("forced exit after 10 seconds\n");
    MIVOR::Log(kDashes);
    std::_Exit(1);
}

void CancelStopGuard() {
    StopGuard& g = Guard();
    std::thread thread;
    {
        std::lock_guard lock(g.mutex);
        g.cancelled = true;
        thread = std::move(g.thread);
    }
    g.wake.notify_all();
    if (thread.joinable()) thread.join();
}

}  // namespace MIVOR::app

int LuMivorApp::Execute() {
    using namespace MIVOR;
    app::AppState& a = app::App();
    detail::SetSkipQuietFlips(true);
    struct QuietFlipsOff {
        ~QuietFlipsOff() { detail::SetSkipQuietFlips(false); }
    } quietFlipsOff;
    a.leaveLoop = false;
    for (;;) {
        if (a.stopRequested && MIVOR::GetTickCount() - a.stopTick >= app::kStopGraceMs) app::ForcedExit();
        platform::Message m;
        if (platform::NextMessage(a.window, m)) {
            if (m.type == platform::Message::kQuit) {
                Log("exited normally\n");
                Log(app::kDashes);
                return 0;
            }
            app::HandleMessage(m);
            a.idle = false;
        } else if (a.modeSwitchRequested) {
            a.modeSwitchRequested = false;
            SetWindowedMode(a.requestedWindowed);
        } else {
            app::FrameWhenDue();
        }
        if (a.loopObserver) a.loopObserver();
        if (a.leaveLoop) {
            a.leaveLoop = false;
            return 0;
        }
    }
}

namespace MIVOR {

using app::App;

void Stop() {
    app::AppState& a = App();
    a.stopRequested = true;
    a.stopTick = GetTickCount();
    app::StartStopGuard();
    // The window is gone for the game from now on; it is destroyed when the kernel shuts down.
    platform::ShowWindow(a.window, false);
    a.destroyingWindow = true;
    platform::PostQuit();
}

void WakeAfter(uint32_t ms) {
    app::AppState& a = App();
    const uint32_t at = GetTickCount() + ms;
    if (!a.wakeAt || app::Before(at, *a.wakeAt)) a.wakeAt = at;
}

void OutputFrameRate(bool on) { App().outputFrameRate = on; }
bool OutputFrameRateEnabled() { return App().outputFrameRate; }

}  // namespace MIVOR

namespace MIVOR::detail {

void SetSleepHook(std::function<void(uint32_t)> sleep) { app::App().sleep = std::move(sleep); }
void SetWaitHook(std::function<void(uint32_t)> wait) { app::App().wait = std::move(wait); }

void Sleep(uint32_t ms) {
    const auto& hook = app::App().sleep;
    if (hook) {
        hook(ms);
    } else {
        platform::Delay(ms);
    }
}

void WaitForMessage(uint32_t ms) {
    const auto& hook = app::App().wait;
    if (hook) {
        hook(ms);
    } else {
        platform::WaitForMessage(ms);
    }
}

bool MessagePending() { return platform::MessagePending(); }

uint32_t FrameStartTick() { return app::App().lastFrameStart; }

void SetLoopObserver(std::function<void()> observer) { app::App().loopObserver = std::move(observer); }

void LeaveMainLoop() { app::App().leaveLoop = true; }

}  // namespace MIVOR::detail
