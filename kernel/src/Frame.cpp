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
    MeasureFrameRate();
}

void SpriteFlip() {
    detail::KernelState& s = State();
    if (s.blankPlayingArea) {
        DrawRectToBack(s.playfield, s.blankColour, s.blankColour, false);
        detail::Scene::DrawSpritesOnly();
    } else {
        detail::Scene::DrawPass(s.alwaysRedraw);
    }
    if (s.preFlip) s.preFlip();
    Flip();
    detail::Scene::RestoreSpriteBackgrounds();
    LuSprite::DoCollisionDetection();
}

int FramesPerSecond() { return State().framesPerSecond; }

unsigned GetCurrFrame() { return State().frame; }

void EnableFlipping(bool on) { State().flippingEnabled = on; }

}  // namespace MIVOR
