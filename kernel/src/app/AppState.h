// The state of the kernel's application layer, and the operations its source files share. The
// application layer is free of SDL and Qt: the platform layer (kernel/platform/) owns the window
// system, the dialog code (kernel/dialogs/) owns Qt; this header is how they meet.
#pragma once

#include "../../platform/Platform.h"
#include "common/Events.h"
#include "common/Geometry.h"
#include "common/LuString.h"
#include "engine/IEngine.h"
#include "engine/PluginEntry.h"

#include <bitset>
#include <cstdint>
#include <functional>
#include <optional>

class LuMivorApp;

namespace MIVOR::app {

// Engine choice values.
inline constexpr int kEngine2D = 0;
inline constexpr int kEngine3D = 1;
inline constexpr int kEngineUnset = 2;

struct AppState {
    LuMivorApp* app = nullptr;

    // Engine plug-in (lives until the choice changes): the loaded library and its entry point, and the
    // engine made from it that is not attached to the kernel yet.
    int engineChoice = kEngineUnset;
    int engineDefault = kEngine2D;
    int engineRunning = kEngine2D;  // what was started, after any fallback (the choice may change since)
    int loadedChoice = -1;
    LuString loadedPath;
    void* library = nullptr;
    CreateEngineFn createEngine = nullptr;
    IENGINE* spareEngine = nullptr;
    LuString engineVersion;
    bool engineVersionRead = false;
    bool supportsGdiClipping = false;
    LuString pluginFolder;

    // Display and window (rebuilt with every environment).
    HWND window = nullptr;
    bool windowed = false;
    bool initialized = false;
    int desktopBits = 0;
    // False after the display mode was given back on deactivation in full screen.
    bool displayModeSet = true;
    bool switchingMode = false;
    bool destroyingWindow = false;
    // During start-up every message goes to the default handling (dropped).
    bool passThrough = false;

    // Kernel-wide switches.
    bool cursorHidden = true;
    bool altEnterEnabled = true;
    bool inputIgnored = false;
    bool ignoreFocus = false;
    bool outputFrameRate = false;
    bool modeSwitchRequested = false;
    bool requestedWindowed = false;

    // Stopping.
    bool stopRequested = false;
    uint32_t stopTick = 0;
    bool leaveLoop = false;

    // Main loop pacing: the start of the last frame, whether it showed nothing new (the loop then
    // sleeps until a message or a timer), and the earliest frame a timer asked for.
    bool frameStarted = false;
    uint32_t lastFrameStart = 0;
    bool idle = false;
    std::optional<uint32_t> wakeAt;

    // Input: the state the window procedure keeps between mouse messages.
    bool leftDown = false;    // as the last message said
    bool rightDown = false;
    bool leftBefore = false;  // as the mouse logic last saw it
    bool rightBefore = false;
    CPoint leftDownAt{-1, -1};
    CPoint rightDownAt{-1, -1};
    bool clickedBefore = false;
    uint32_t clickTimer = 0;
    CPoint cursor{-1, -1};
    bool cursorInside = false;
    std::bitset<256> keysDown;
    bool hasFocus = false;
    int modalDialogs = 0;
    std::optional<LuSignal> urlSignal;

    // Test hooks.
    std::function<void(uint32_t)> sleep;
    std::function<void(uint32_t)> wait;
    std::function<void()> loopObserver;
};

AppState& App();

// --- Engines (Engines.cpp) ---------------------------------------------------------------------------
// Resolves an unset choice from the "Engine" setting.
void ResolveEngineChoice();
// Makes sure the chosen plug-in is loaded and a spare engine made from it. Throws LuFatalError when
// even the 2D plug-in cannot be loaded.
void LoadEngine();
// Initialises the spare engine for the window (3D falling back to 2D once) and hands it to the kernel.
// Throws LuFatalError("Cannot start 2D engine") when the 2D engine fails.
void InitializeEngine(bool windowed);

// --- Environment (Environment.cpp) -------------------------------------------------------------------
// Init's kernel part: settings, engine, window and screen surfaces, then a second of start-up messages
// left to the default handling. False without an application.
bool StartKernel();
bool CreateEnvironment(bool windowed, bool recreateWindow);
void ShutdownKernel();
void Activate(bool active);
// Restores every lost surface the engine can bring back and redraws; true when any came back.
bool RestoreLostSurfaces();
void OnDisplayChange();
// The window asked to be shown again (exposed): the last frame goes to it once more.
void RepaintWindow();

// --- Window procedure (WindowProc.cpp) ---------------------------------------------------------------
void HandleMessage(const platform::Message& m);
// The key, button and pointer state after messages were dropped unseen.
void NoteDroppedInput(const platform::Message& m);
void ResetInput();

// --- Main loop (MainLoop.cpp) ------------------------------------------------------------------------
[[noreturn]] void ForcedExit();
void CancelStopGuard();

// --- Trace file (TraceFile.cpp) ----------------------------------------------------------------------
void InstallTraceFile();

// --- Modal dialogs (Modal.cpp; called by the dialog code in kernel/dialogs/) --------------------------
// Brackets every modal dialog: input is ignored while one runs and dropped when the last one closes,
// with the focus changes the dialog caused.
void BeginModal();
void EndModal();
// Called from the dialog's timer while it runs: takes in the window's events and shows the last frame
// again when the window asks for it.
void PumpWhileModal();
// The first enabled / last disabled full-screen dialog support: a full-screen game window that cannot
// have dialogs drawn over it steps aside (minimised and hidden, the pointer shown) and comes back.
void StepAsideForDialogs(bool aside);

}  // namespace MIVOR::app
