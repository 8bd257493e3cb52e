// The window environment: start-up of the kernel, the windowed and full-screen environments (window,
// engine, screen surfaces), switching between them, activation and deactivation, and shutdown.
#include "AppState.h"

#include "common/Registry.h"
#include "common/WinApp.h"
#include "kernel/AppDetail.h"
#include "kernel/ButtonList.h"
#include "kernel/KernelDetail.h"
#include "kernel/Mivor.h"
#include "kernel/MivorApp.h"
#include "kernel/Surface.h"
#include "sound/Sound.h"

#include <algorithm>

namespace MIVOR::app {

namespace {

// Start-up messages (activation, the first exposures) go to the default handling for this long.
constexpr uint32_t kStartupSettleMs = 1000;
constexpr int kBlitPrimaryAttempts = 5;
constexpr uint32_t kBlitPrimaryRetryMs = 1000;

const char* const kLowColourTail =
    "\nA minimum of Hicolor(16 bit color) Display required.\n\nUse the windows display properties to change your "
    "color resolution to 'Hicolor' or 'True Color'";

// Where the player left the window last time, kept beside the other kernel settings, and whether it was
// maximised (then the place is the one it had before, where it goes back when no longer maximised).
const char* const kWindowPlaceKeys[] = {"WindowLeft", "WindowTop", "WindowWidth", "WindowHeight"};
const char* const kWindowMaximizedKey = "WindowMaximized";

void RememberWindowPlace(HWND window) {
    LuReg mivor("Mivor");
    if (platform::IsMaximized(window)) {
        mivor.Put(kWindowMaximizedKey, true);
        return;
    }
    // Full screen or minimised: what was kept stays.
    platform::WindowPlace place;
    if (!platform::NormalWindowPlace(window, place)) return;
    mivor.Put(kWindowMaximizedKey, false);
    const int values[] = {place.x, place.y, place.width, place.height};
    for (int i = 0; i < 4; ++i) mivor.PutDword(kWindowPlaceKeys[i], static_cast<uint32_t>(values[i]));
}

void RestoreRememberedPlace(HWND window) {
    const LuConstReg mivor("Mivor");
    uint32_t values[4] = {};
    for (int i = 0; i < 4; ++i) {
        if (!mivor.Get(kWindowPlaceKeys[i], values[i])) return;
    }
    platform::WindowPlace place;
    place.x = static_cast<int32_t>(values[0]);
    place.y = static_cast<int32_t>(values[1]);
    place.width = static_cast<int32_t>(values[2]);
    place.height = static_cast<int32_t>(values[3]);
    platform::RestoreWindowPlace(window, place);
}

void RestoreRememberedWindow(HWND window) {
    RestoreRememberedPlace(window);
    bool maximized = false;
    if (LuConstReg("Mivor").Get(kWindowMaximizedKey, maximized) && maximized) platform::MaximizeWindow(window);
}

bool LowColourDesktop() {
    const int bits = App().desktopBits;
    return bits != 0 && bits <= 15;
}

void SettleStartupMessages() {
    AppState& a = App();
    a.passThrough = true;
    const uint32_t start = MIVOR::GetTickCount();
    bool quit = false;
    // The settling is over once the window system has spoken (the window shown, exposed or activated)
    // and then kept quiet for one wait; one second at most when it never speaks.
    bool windowSpoke = false;
    bool quietWait = false;
    for (;;) {
        platform::Message m;
        bool handled = false;
        while (platform::NextMessage(a.window, m)) {
            handled = true;
            if (m.type == platform::Message::kQuit) {
                quit = true;
            } else {
                if (m.type == platform::Message::kExposed || m.type == platform::Message::kActivate ||
                    m.type == platform::Message::kRestored || m.type == platform::Message::kResized) {
                    windowSpoke = true;
                }
                HandleMessage(m);
            }
        }
        if (windowSpoke && quietWait && !handled) break;
        const uint32_t elapsed = MIVOR::GetTickCount() - start;
        if (elapsed >= kStartupSettleMs) break;
        quietWait = windowSpoke;
        detail::WaitForMessage(std::min<uint32_t>(kStartupSettleMs - elapsed, 50));
    }
    a.passThrough = false;
    // A request to end the program made meanwhile is kept for the main loop.
    if (quit) platform::PostQuit();
}

// After a new environment: every surface rebuilt, the screen shown again, the game told.
void RestoreAfterSwitch() {
    AppState& a = App();
    LuSurface::RebuildLostSurfaces();
    MIVOR::NewSpriteBackground();
    MIVOR::Flip();
    detail::RestartFrameRateMeasurement();
    detail::RequestPresent();
    LuWave::RegisterWindow(a.window);
    a.hasFocus = platform::HasKeyboardFocus(a.window);
    a.idle = false;
    MIVOR::DebugTrace("pGame->OnRestore (true)\n");
    if (a.app) a.app->OnRestore(true);
}

}  // namespace

bool StartKernel() {
    AppState& a = App();
    if (!a.app) return false;
    a.stopRequested = false;
    a.destroyingWindow = false;
    a.modeSwitchRequested = false;
    a.leaveLoop = false;
    a.frameStarted = false;
    a.idle = false;
    a.wakeAt.reset();
    a.displayModeSet = true;
    ResetInput();

    MIVOR::Log("++++ Initializing MIVOR ++++");
    MIVOR::EnableSafeLogging(LuReg("Mivor").GetPut("EnableSafeLogging", false));
    LuString error;
    if (!platform::InitVideo(error)) throw LuFatalError(LuString("DirectX Initialization failed\n") + error);
    a.desktopBits = platform::DesktopBitsPerPixel();
    if (!LowColourDesktop()) {
        a.windowed = LuReg("Mivor").GetPut("Windowed", false);
    } else {
        a.windowed = false;
        COMMON::DisplayWarning(
            "Your Windows desktop is set to 256 color mode.\n\nFor best results, we recommend that you change your "
            "desktop display to True or HiColor mode.\n\nIf you are experiencing problems running the game please "
            "see the trouble shooting section of the readme.txt file.");
    }

    LoadEngine();
    detail::ApplyDisplayMode();
    a.supportsGdiClipping = a.spareEngine && a.spareEngine->SupportsFullScreenGDIClipping();
    MIVOR::SetPlayfield(MIVOR::ScreenRect());

    if (!CreateEnvironment(a.windowed, true)) throw LuFatalError("DirectX Initialization failed");
    platform::RaiseWindow(a.window);
    a.hasFocus = platform::HasKeyboardFocus(a.window);
    LuWave::RegisterWindow(a.window);
    MIVOR::Log("++++ MIVOR Initialization complete ++++");
    a.initialized = true;
    SettleStartupMessages();
    return true;
}

bool CreateEnvironment(bool windowed, bool recreateWindow) {
    AppState& a = App();
    MIVOR::Log(windowed ? "CreateWindowedEnvironment ()" : "CreateFullScreenEnvironment ()");
    LuSurface::UnloadAll();
    if (a.window) {
        // The engine goes first: it presents into the window.
        detail::ReleaseEngine();
        if (recreateWindow) {
            RememberWindowPlace(a.window);
            a.destroyingWindow = true;
            MIVOR::DebugTrace("pwndMainWindow destroyed %p\n", a.window);
            platform::DestroyMainWindow(a.window);
            a.window = nullptr;
            a.destroyingWindow = false;
        }
    }
    if (!a.window) {
        LuString error;
        const LuString title = a.app ? a.app->Name() : LuString();
        platform::SetGLWindows(a.engineChoice == kEngine3D);
        a.window = platform::CreateMainWindow(title, MIVOR::ScrXRes(), MIVOR::ScrYRes(), !windowed, error);
        if (!a.window) {
            MIVOR::DebugTrace("%s\n", error.c_str());
            return false;
        }
        MIVOR::DebugTrace("pwndMainWindow created %p\n", a.window);
        if (windowed) RestoreRememberedWindow(a.window);
        platform::RaiseWindow(a.window);
        ResetInput();
    }
    if (!windowed && a.cursorHidden) platform::ShowCursor(false);
    InitializeEngine(windowed);

    IENGINE* engine = detail::Engine();
    const bool blit = windowed && engine->NeedsWindowedBlit();
    bool screens = false;
    for (int attempt = 0; attempt < kBlitPrimaryAttempts && !screens; ++attempt) {
        if (attempt > 0) detail::Sleep(kBlitPrimaryRetryMs);
        screens = detail::CreateScreenSurfaces(windowed, a.window);
        if (!blit) break;
    }
    if (!screens) return false;
    a.windowed = windowed;
    a.displayModeSet = true;
    return true;
}

void ShutdownKernel() {
    AppState& a = App();
    MIVOR::EnableSafeLogging(false);
    if (IENGINE* engine = detail::Engine()) {
        LuSurface::ReleaseAll();
        engine->RestoreDisplayMode();
    }
    detail::ReleaseEngine();
    if (a.spareEngine) a.spareEngine->Release();
    a.spareEngine = nullptr;
    a.initialized = false;
    if (a.window) {
        RememberWindowPlace(a.window);
        MIVOR::DebugTrace("pwndMainWindow destroyed %p\n", a.window);
        platform::DestroyMainWindow(a.window);
        a.window = nullptr;
    }
    ResetInput();
}

bool RestoreLostSurfaces() {
    AppState& a = App();
    if (!a.initialized || !a.app || !LuSurface::RestoreLostSurfaces()) return false;
    MIVOR::DebugTrace("restored some surfaces\n");
    MIVOR::NewSpriteBackground();
    MIVOR::Flip();
    a.app->OnRestore(false);
    return true;
}

void Activate(bool active) {
    AppState& a = App();
    MIVOR::DebugTrace("MivorWnd::OnActivateApp\n");
    IENGINE* engine = detail::Engine();
    if (!a.initialized || !engine || a.destroyingWindow || !a.app) return;
    a.app->OnActivate(active);
    if (active) {
        if (!a.displayModeSet) {
            engine->SetDisplayMode(MIVOR::ScrXRes(), MIVOR::ScrYRes(), MIVOR::ScrBitsPerPixel());
            a.displayModeSet = true;
        }
        RestoreLostSurfaces();
    } else if (!a.windowed && !platform::IsMinimized(a.window)) {
        platform::MinimizeWindow(a.window);
        MIVOR::DebugTrace("Restoring display mode\n");
        engine->RestoreDisplayMode();
        a.displayModeSet = false;
    }
}

void RepaintWindow() {
    if (!App().initialized) return;
    if (!App().windowed || !detail::ScreenSurface().Defined() || detail::FrontBuffer().IsLost()) {
        // The primary shows the back buffer's copy on the next flip.
        detail::RequestPresent();
        return;
    }
    // Blit presentation: the front page is what the window shows.
    detail::ScreenSurface().BltFast(detail::FrontBuffer(), 0, 0, nullptr);
}

void OnDisplayChange() {
    AppState& a = App();
    a.desktopBits = platform::DesktopBitsPerPixel();
    MIVOR::DebugTrace("Recording current display mode, bits/pixel=%d\n", a.desktopBits);
    if (a.windowed) MIVOR::SetWindowedMode(true);
}

}  // namespace MIVOR::app

namespace MIVOR {

using app::App;

bool Initialized() { return App().initialized; }
bool Windowed() { return App().windowed; }
HWND GetHwnd() { return App().window; }

bool SupportsWindowedMode() { return !app::LowColourDesktop(); }

bool SetWindowedMode(bool windowed) {
    app::AppState& a = App();
    if (!a.initialized) {
        LuReg("Mivor").Put("Windowed", windowed);
        return true;
    }
    if (a.switchingMode) return true;
    struct Guard {
        Guard() { App().switchingMode = true; }
        ~Guard() { App().switchingMode = false; }
    } guard;

    if (windowed && app::LowColourDesktop()) {
        if (!a.windowed) {
            ErrorMessage((LuString("Cannot switch to windowed mode") + app::kLowColourTail).c_str());
            LuReg("Mivor").Put("Windowed", false);
            return false;
        }
        ErrorMessage((LuString("Cannot continue in windowed mode") + app::kLowColourTail).c_str());
        windowed = false;
    }
    const bool previous = a.windowed;
    if (!app::CreateEnvironment(windowed, windowed != previous)) {
        DebugTrace(windowed ? "CreateWindowedEnvironment failed\n" : "CreateFullScreenEnvironment failed\n");
        // Without an environment nothing can be drawn or clicked: go back to the one that worked.
        if (!app::CreateEnvironment(previous, true)) throw LuFatalError("DirectX Initialization failed");
        app::RestoreAfterSwitch();
        return false;
    }
    app::RestoreAfterSwitch();
    LuReg("Mivor").Put("Windowed", windowed);
    return true;
}

}  // namespace MIVOR
