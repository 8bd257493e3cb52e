// The frame: Flip (presentation and frame-rate measurement) and SpriteFlip (draw pass, pre-flip hook,
// flip, sprite backgrounds, collisions).
#include "KernelState.h"
#include "kernel/KernelDetail.h"
#include "kernel/Mivor.h"
#include "kernel/Sprite.h"

namespace MIVOR {

using detail::State;

namespace {

// Counts flips; frames per second are measured over the 10 flips after the third.
void MeasureFrameRate() {
    detail::KernelState& s = State();
    ++s.fpsCounter;
    if (s.fpsCounter == 3) {
        s.fpsTimer = GetTickCount();
    } else if (s.fpsCounter == 13) {
        const uint32_t elapsed = GetTickCount() - s.fpsTimer;
        if (elapsed == 0) {
            s.framesPerSecond = 60;
        } else {
            const uint32_t fps = 10000u / elapsed;
            s.framesPerSecond = fps < 25 ? 25 : static_cast<int>(fps);
        }
        s.fpsCounter = 1;
    }
}

}  // namespace

void Flip() {
    detail::KernelState& s = State();
    if (!s.engine || !s.flippingEnabled) return;
    ++s.frame;
    if (s.blitPresentation) {
        // The page just drawn becomes the front buffer and is copied onto the window.
        std::swap(s.front, s.back);
        if (s.screenSurface.Defined() && !s.front->IsLost()) s.screenSurface.BltFast(*s.front, 0, 0, nullptr);
    } else {
        s.front->Flip();
        s.front->WaitForFlipToComplete();
    }
    s.presentPending = false;
    s.backWritesAtFlip = s.back->WriteCount();
    MeasureFrameRate();
}

namespace {

// A shown sprite is drawn every frame, and one being erased still has its background to restore.
bool SpritesAtWork() {
    const detail::KernelState& s = State();
    for (int i = 0; i < s.sprites.Count(); ++i) {
        LuSprite* sprite = s.sprites[i];
        if (sprite->IsInitialized() && (sprite->IsShown() || sprite->IsBeingErased())) return true;
    }
    return false;
}

}  // namespace

void SpriteFlip() {
    detail::KernelState& s = State();
    if (s.blankPlayingArea) {
        DrawRectToBack(s.playfield, s.blankColour, s.blankColour, false);
        detail::Scene::DrawSpritesOnly();
    } else {
        detail::Scene::DrawPass(s.alwaysRedraw);
    }
    if (s.preFlip) s.preFlip();
    // Nothing new to show: the screen already holds this frame, so the flip (and its presentation) is
    // left out and the main loop may sleep.
    s.lastFrameQuiet = s.skipQuietFlips && !s.presentPending && s.engine && s.flippingEnabled &&
                       s.back->WriteCount() == s.backWritesAtFlip && !SpritesAtWork();
    if (s.lastFrameQuiet) {
        // The measurement counts consecutive flips only.
        s.fpsCounter = 0;
        LuSprite::DoCollisionDetection();
        return;
    }
    Flip();
    detail::Scene::RestoreSpriteBackgrounds();
    LuSprite::DoCollisionDetection();
}

int FramesPerSecond() { return State().framesPerSecond; }

unsigned GetCurrFrame() { return State().frame; }

void EnableFlipping(bool on) { State().flippingEnabled = on; }

}  // namespace MIVOR

namespace MIVOR::detail {

void SetSkipQuietFlips(bool on) {
    State().skipQuietFlips = on;
    State().lastFrameQuiet = false;
}

bool FrameWasQuiet() { return State().lastFrameQuiet; }

void RequestPresent() { State().presentPending = true; }

void RestartFrameRateMeasurement() { State().fpsCounter = 0; }

}  // namespace MIVOR
