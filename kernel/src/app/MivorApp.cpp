// LuMivorApp: construction (the kernel's hooks into the application), Init, Uninit, the fatal-error
// path and the default hooks.
#include "kernel/MivorApp.h"

#include "AppState.h"
#include "common/Files.h"
#include "common/WinApp.h"
#include "kernel/ButtonList.h"
#include "kernel/KernelDetail.h"
#include "kernel/Mivor.h"
#include "kernel/Surface.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace MIVOR::app {

AppState& App() {
    // Never destroyed: surfaces and buttons of static lifetime may still reach it during exit.
    static AppState* state = new AppState();
    return *state;
}

}  // namespace MIVOR::app

namespace {

// Start-up flips until the frame rate is measured; far more than the 13 the measurement takes.
constexpr int kMaxStartFlips = 100;

// Every thread allocates from the one heap of the process. The game's helper threads (sound, the
// rendering of tunes into the music cache, the dialogs' toolkit) allocate little, but in a heap of
// their own what they once held stays resident for good: a released heap top is handed back only in
// the main heap. Set before any of them runs.
void UseOneHeap() {
#ifdef __GLIBC__
    static const bool once = [] { return mallopt(M_ARENA_MAX, 1) == 1; }();
    (void)once;
#endif
}

}  // namespace

using MIVOR::app::App;

LuMivorApp::LuMivorApp(const char* name) : name_(name ? name : "") {
    UseOneHeap();
    App().app = this;
    MIVOR::app::InstallTraceFile();
    MIVOR::detail::SetGraphicsFilenameHook([this](const char* file) { return GraphicsFilename(LuString(file)); });
    MIVOR::detail::SetPreFlipHook([this] { OnPreFlip(); });
    MIVOR::detail::SetKeyStateHook([this](unsigned key) { return IsKeyDown(key); });
    COMMON::SetShowMouseHandler([](bool show) { MIVOR::platform::ShowCursor(show); });
}

LuMivorApp::~LuMivorApp() {
    if (App().app != this) return;
    if (App().initialized || App().window) MIVOR::app::ShutdownKernel();
    MIVOR::app::CancelStopGuard();
    MIVOR::detail::SetGraphicsFilenameHook({});
    MIVOR::detail::SetPreFlipHook({});
    MIVOR::detail::SetKeyStateHook({});
    COMMON::SetShowMouseHandler({});
    App().app = nullptr;
}

LuMivorApp* LuMivorApp::Instance() { return App().app; }

bool LuMivorApp::Init() {
    buttonMessage_ = static_cast<unsigned>(COMMON::GetUniqueWMAppMessageID());
    if (!LuSoundEnabledApp::Init()) return false;
    try {
        if (!MIVOR::app::StartKernel()) {
            LuSoundEnabledApp::Uninit();
            return false;
        }
    } catch (...) {
        // Whatever was made goes again; the caller decides whether the failure is fatal.
        MIVOR::app::ShutdownKernel();
        LuSoundEnabledApp::Uninit();
        throw;
    }
    for (int i = 0; i < 2; ++i) {
        MIVOR::BackBuffer().Fill(0, 0);
        MIVOR::Flip();
    }
    for (int i = 0; i < kMaxStartFlips && MIVOR::FramesPerSecond() == 0; ++i) MIVOR::Flip();
    return MIVOR::Initialized();
}

void LuMivorApp::Uninit() {
    LuMidi::Disable();
    MIVOR::app::ShutdownKernel();
    LuSoundEnabledApp::Uninit();
    MIVOR::app::CancelStopGuard();
}

void LuMivorApp::OnAbort(const LuString& message) {
    // What the report needs is read before the kernel lets go of the display.
    const LuString device = MIVOR::platform::DisplayDeviceName();
    const LuString engine = App().engineVersionRead ? App().engineVersion : LuString("DirectX version unknown");
    MIVOR::platform::ShowCursor(true);
    MIVOR::app::ShutdownKernel();
    LuString text = message;
    text += "Video driver: " + device + "\n" + engine + "\n\n";
    LuSoundEnabledApp::OnAbort(text);
}

LuString LuMivorApp::GraphicsFilename(const LuString& name) {
    if (!COMMON::IsRelativePath(name)) return name;
    return LuWinApp::RootDir() + "Pictures\\" + name;
}

void LuMivorApp::OnRestore(bool) {}
void LuMivorApp::OnPreFlip() {}

void LuMivorApp::OnActivate(bool active) { LuMidi::PauseAll(!active); }
void LuMivorApp::OnWindowHidden() {}

void LuMivorApp::OnWMUser(unsigned msg, unsigned, long param) {
    if (msg != buttonMessage_ || msg == 0) return;
    // A button destroyed or unregistered after its press was posted is not pressed any more.
    auto* button = reinterpret_cast<LuButton*>(param);
    if (MIVOR::detail::Buttons().Find(button) >= 0) OnButton(button);
}

void LuMivorApp::OnKey(unsigned, bool) {}
void LuMivorApp::OnMouse(int, int, bool, bool) {}
void LuMivorApp::OnLeftClick(CPoint) {}
void LuMivorApp::OnRightClick(CPoint) {}
void LuMivorApp::OnRightDrag(CPoint) {}
void LuMivorApp::OnLeftDrag(CPoint) {}
void LuMivorApp::OnFrame() { MIVOR::SpriteFlip(); }
void LuMivorApp::OnWindowMoved(int, int) {}
void LuMivorApp::OnButton(LuButton*) {}
