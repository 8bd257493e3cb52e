// The kernel's global state, in one place: the engine and screen surfaces, the display, the frame, the
// scene and sprite list with their world scrolling, and the services every part shares (clock, trace,
// hooks). The application layer owns and drives it through KernelDetail.h; the rest of the kernel
// reaches it through State().
#pragma once

#include "WalkedList.h"
#include "common/Geometry.h"
#include "common/Lists.h"
#include "engine/IEngine.h"
#include "imagetools/Clock.h"
#include "imagetools/Lighting.h"
#include "imagetools/Transforms.h"
#include "kernel/Sprite.h"
#include "kernel/Surface.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace MIVOR::detail {

// Parallax: depths 0..480 have a factor (480 - z) / 480 and an accumulated scroll offset.
inline constexpr int kParallaxDepths = 481;

struct KernelState {
    KernelState();

    // Engine and screen: rebuilt with every window environment.
    IENGINE* engine = nullptr;
    LuSurface screenSurface;   // the window in blit presentation
    LuSurface pages[2];        // front and back buffer; their roles swap in blit presentation
    LuSurface* front = &pages[0];
    LuSurface* back = &pages[1];
    bool blitPresentation = false;
    bool flippingSwapsBuffers = false;
    HWND window = nullptr;

    // Display.
    int pendingMode = 0;
    int xRes = 640;
    int yRes = 480;
    int zRes = 480;
    int bitsPerPixel = 16;
    CRect playfield{0, 0, 640, 480};

    // Frame.
    unsigned frame = 0;
    int framesPerSecond = 0;
    int fpsCounter = 0;
    uint32_t fpsTimer = 0;
    bool flippingEnabled = true;
    bool alwaysRedraw = false;
    bool blankPlayingArea = false;
    uint32_t blankColour = 0;
    // The main loop's idle mode (SetSkipQuietFlips): whether SpriteFlip may leave out a flip that would
    // show nothing new, whether the last one did, whether the window must be shown again anyway, and
    // the back buffer's write count right after the last flip.
    bool skipQuietFlips = false;
    bool lastFrameQuiet = false;
    bool presentPending = false;
    uint32_t backWritesAtFlip = 0;

    // Scene: registered overlays and sprites, farthest first.
    WalkedList<LuOverlay> scene;
    WalkedList<LuSprite> sprites;
    float factor[kParallaxDepths];
    float offsetX[kParallaxDepths] = {};
    float offsetY[kParallaxDepths] = {};
    int roundedX[kParallaxDepths] = {};
    int roundedY[kParallaxDepths] = {};
    CPoint world;
    int64_t scrollMinX = INT32_MIN;
    int64_t scrollMinY = INT32_MIN;
    int64_t scrollMaxX = INT32_MAX;
    int64_t scrollMaxY = INT32_MAX;
    CRect worldRect{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
    int wrapX = -1;
    int wrapY = -1;
    bool scaleWhenWrapping = false;
    LuTransformList globalTransforms;
    LuLightingEffectList globalEffects;
    int registerMessage;
    int unregisterMessage;

    // Collisions: the table of RegisterCollision, and the records whose handlers are being called (a
    // sprite deleted meanwhile is cleared from them); a handler may start another detection.
    LIST<STR_STRLIST> collisionTable;
    std::vector<std::vector<COLLISION>*> dispatching;

    // Services.
    unsigned long debugMask = 0;
    CPoint cursor;
    LuClock clock;
    bool loggingEnabled = false;
    std::function<void(const char*)> traceSink;
    std::function<LuString(const char*)> graphicsFilename;
    std::function<void()> preFlip;
};

// The one state of the process (made on first use, kept for the life of the process so that surfaces
// and overlays destroyed during exit still find it).
KernelState& State();

// Parallax factor and rounded offsets of a depth (depths beyond the table get the farthest entry).
int DepthIndex(int z);

// The scene's operations that reach into overlays and sprites.
class Scene {
public:
    static void Register(LuOverlay* o);
    static void Unregister(LuOverlay* o);
    // The frame's draw pass; `forced` draws every shown overlay.
    static void DrawPass(bool forced);
    // Blank-playing-area frames: only the shown sprites.
    static void DrawSpritesOnly();
    // After the flip: every sprite restores its background; erased sprites free their buffers and,
    // when their deletion is pending, are deleted.
    static void RestoreSpriteBackgrounds();
    static void ScrollBy(int dx, int dy);
    static void ForceRedrawAll();
    static void NewSpriteBackground();
};

}  // namespace MIVOR::detail
