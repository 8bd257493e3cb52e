// The kernel's global state and the small services around it: display mode, playfield, engine and
// screen surfaces, clock, tracing, cursor, debug switches and the application's hooks.
#include "KernelState.h"

#include "common/Files.h"
#include "common/WinApp.h"
#include "kernel/KernelDetail.h"
#include "kernel/Mivor.h"

#include <cstdarg>
#include <cstdio>

namespace MIVOR::detail {

// factor[z] is (480 - z) / 480: depth 0 gives 1.0, 240 gives 0.5 and 480 gives 0. The register and
// unregister message numbers are generated once, so OnNotify can tell these notices apart from any
// other.
KernelState::KernelState()
    : clock(PIXMILL::MonotonicMilliseconds) {
    for (int z = 0; z < kParallaxDepths; ++z) factor[z] = static_cast<float>(480 - z) / 480.0f;
    registerMessage = LuEvent::GenerateUniqueMessage();
    unregisterMessage = LuEvent::GenerateUniqueMessage();
}

// The first call builds the state and every later call returns the same one.
KernelState& State() {
    // Deliberately never destroyed: overlays and surfaces of static lifetime may still unregister
    // during exit.
    static KernelState* state = new KernelState();
    return *state;
}

// Clamps to the table: -5 gives 0 and 1000 gives 480.
int DepthIndex(int z) {
    if (z < 0) return 0;
    return z < kParallaxDepths ? z : kParallaxDepths - 1;
}

// A mode not listed leaves the resolution as it was. zRes and the playfield are still reset, so
// zRes always equals yRes and the playfield covers the whole screen.
void ApplyDisplayMode() {
    KernelState& s = State();
    switch (s.pendingMode) {
        case DISPLAY_640_480_16: s.xRes = 640, s.yRes = 480, s.bitsPerPixel = 16; break;
        case DISPLAY_640_480_32: s.xRes = 640, s.yRes = 480, s.bitsPerPixel = 32; break;
        case DISPLAY_800_600_16: s.xRes = 800, s.yRes = 600, s.bitsPerPixel = 16; break;
        case DISPLAY_800_600_32: s.xRes = 800, s.yRes = 600, s.bitsPerPixel = 32; break;
        default: break;
    }
    s.zRes = s.yRes;
    s.playfield = CRect(0, 0, s.xRes, s.yRes);
}

void AttachEngine(IENGINE* engine) {
    KernelState& s = State();
    // A different engine releases the old one first, together with all surfaces, through
    // ReleaseEngine.
    if (s.engine && s.engine != engine) ReleaseEngine();
    s.engine = engine;
}

IENGINE* Engine() { return State().engine; }

void ReleaseEngine() {
    KernelState& s = State();
    // Every surface is released before the engine's own Release. The engine pointer is then
    // cleared, so Engine() returns null.
    LuSurface::ReleaseAll();
    if (s.engine) s.engine->Release();
    s.engine = nullptr;
}

// The engine must be attached and the resolution applied first. front and back are reset to pages
// 0 and 1 because an earlier blit run may have left them swapped. The function returns false at
// the first creation that fails.
bool CreateScreenSurfaces(bool windowed, HWND window) {
    KernelState& s = State();
    if (!s.engine) return false;
    s.window = window;
    s.front = &s.pages[0];
    s.back = &s.pages[1];
    // Blit presentation is used only when windowed and the engine asks for it. It draws into two
    // off-screen pages of the screen's size and copies onto the screen surface, so a flip always
    // swaps the pages.
    s.blitPresentation = windowed && s.engine->NeedsWindowedBlit();
    if (s.blitPresentation) {
        if (!s.screenSurface.CreatePrimary(nullptr)) return false;
        if (!s.front->Create(static_cast<unsigned>(s.xRes), static_cast<unsigned>(s.yRes))) return false;
        if (!s.back->Create(static_cast<unsigned>(s.xRes), static_cast<unsigned>(s.yRes))) return false;
        s.flippingSwapsBuffers = true;
    } else {
        // Otherwise the front page is the primary with the back page attached, and the engine
        // reports whether flipping swaps them.
        if (!s.front->CreatePrimary(s.back)) return false;
        s.flippingSwapsBuffers = s.engine->FlippingSwapsBuffers();
        DebugTrace("bFlippingSwapsBuffers %d", s.flippingSwapsBuffers ? 1 : 0);
    }
    return true;
}

LuSurface& FrontBuffer() { return *State().front; }
LuSurface& ScreenSurface() { return State().screenSurface; }
bool FlippingSwapsBuffers() { return State().flippingSwapsBuffers; }

// Matched by address, so both pages count whatever their current roles.
bool IsSystemSurface(const LuSurface* surface) {
    const KernelState& s = State();
    return surface == &s.screenSurface || surface == &s.pages[0] || surface == &s.pages[1];
}

// A null clock restores the monotonic one. The library's default clock is routed through
// GetTickCount, so it follows whichever clock is set.
void SetClock(LuClock clock) {
    State().clock = clock ? std::move(clock) : LuClock(PIXMILL::MonotonicMilliseconds);
    PIXMILL::SetDefaultClock([] { return MIVOR::GetTickCount(); });
}

void SetTraceSink(std::function<void(const char*)> sink) { State().traceSink = std::move(sink); }

void SetCursorPos(const CPoint& p) { State().cursor = p; }

void SetGraphicsFilenameHook(std::function<LuString(const char*)> hook) { State().graphicsFilename = std::move(hook); }

void SetPreFlipHook(std::function<void()> hook) { State().preFlip = std::move(hook); }

// Resolution order: a null name gives an empty string, then the hook if one is set, then an
// absolute name as it stands. Otherwise the name is put under the Pictures folder, so "ship.bmp"
// becomes RootDir() + "Pictures\ship.bmp".
LuString GraphicsFilename(const char* name) {
    const KernelState& s = State();
    if (!name) return LuString();
    if (s.graphicsFilename) return s.graphicsFilename(name);
    if (!COMMON::IsRelativePath(name)) return LuString(name);
    return LuWinApp::RootDir() + "Pictures\\" + name;
}

// Resets scrolling, wrapping, the playfield, frame counting and the debug switches. The display
// mode, engine, surfaces and hooks are left as they are. The collision table is cleared, so
// collision pairs must be registered again.
void ResetSceneState() {
    KernelState& s = State();
    for (int z = 0; z < kParallaxDepths; ++z) {
        s.offsetX[z] = s.offsetY[z] = 0.0f;
        s.roundedX[z] = s.roundedY[z] = 0;
    }
    s.world = CPoint();
    s.scrollMinX = s.scrollMinY = INT32_MIN;
    s.scrollMaxX = s.scrollMaxY = INT32_MAX;
    s.worldRect = CRect(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX);
    s.wrapX = s.wrapY = -1;
    s.scaleWhenWrapping = false;
    s.playfield = CRect(0, 0, s.xRes, s.yRes);
    s.frame = 0;
    s.framesPerSecond = 0;
    s.fpsCounter = 0;
    s.flippingEnabled = true;
    s.alwaysRedraw = false;
    s.blankPlayingArea = false;
    s.debugMask = 0;
    s.collisionTable.Clear();
}

}  // namespace MIVOR::detail

namespace MIVOR {

using detail::State;

void SetDispMode(int mode) { State().pendingMode = mode; }
int ScrXRes() { return State().xRes; }
int ScrYRes() { return State().yRes; }
int ScrZRes() { return State().zRes; }
int ScrBitsPerPixel() { return State().bitsPerPixel; }
CRect ScreenRect() { return CRect(0, 0, ScrXRes(), ScrYRes()); }

// The playfield is clipped to the screen: (-10, 0, 700, 480) at 640 x 480 becomes (0, 0, 640,
// 480).
void SetPlayfield(const CRect& rect) { State().playfield = rect.Intersection(ScreenRect()); }
CRect PlayfieldRect() { return State().playfield; }

LuSurface& BackBuffer() { return *State().back; }

void SetDebugMode(unsigned long mask, bool on) {
    unsigned long& m = State().debugMask;
    // Only the bits in mask change: mask 0b101 set on 0b010 gives 0b111.
    m = on ? (m | mask) : (m & ~mask);
}
unsigned long DebugMode() { return State().debugMask; }

CPoint GetCursorPos() { return State().cursor; }

uint32_t GetTickCount() { return State().clock(); }

void EnableSafeLogging(bool on) { State().loggingEnabled = on; }
bool SafeLoggingEnabled() { return State().loggingEnabled; }

void Log(const char* message) {
    const detail::KernelState& s = State();
    // Nothing is written unless logging is enabled and a sink is set.
    if (!s.loggingEnabled || !message || !s.traceSink) return;
    s.traceSink(message);
}

void DebugTrace(const char* format, ...) {
    const detail::KernelState& s = State();
    // These checks come before formatting, so disabled tracing never formats its arguments.
    if (!s.loggingEnabled || !format || !s.traceSink) return;
    va_list args;
    va_start(args, format);
    LuString text;
    text.vappendf(format, args);
    va_end(args);
    s.traceSink(text.c_str());
}

}  // namespace MIVOR
