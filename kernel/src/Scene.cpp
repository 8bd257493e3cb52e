// The scene: registration in depth order, the frame's draw pass, the sprites' background restore after
// the flip, world scrolling with parallax, and the scene-wide redraw switches.
#include "KernelState.h"
#include "common/MathUtil.h"
#include "kernel/KernelDetail.h"
#include "kernel/Mivor.h"
#include "kernel/Sprite.h"

#include <algorithm>

namespace MIVOR::detail {

void Scene::Register(LuOverlay* o) {
    State().scene.Insert(o, o->z_, o->group_);
    o->registered_ = true;
    o->ForceRedraw();
}

void Scene::Unregister(LuOverlay* o) {
    State().scene.Remove(o);
    o->registered_ = false;
}

void Scene::DrawPass(bool forced) {
    KernelState& s = State();
    WalkedList<LuOverlay>::Walk walk(s.scene, true);
    while (LuOverlay* o = walk.Next()) {
        if (!o->IsInitialized()) continue;
        if (o->IsSprite()) {
            LuSprite* sprite = dynamic_cast<LuSprite*>(o);
            if (!sprite || !(sprite->IsShown() || sprite->IsBeingErased())) continue;
            sprite->SaveBackground();
            if (sprite->IsShown()) sprite->DrawToBack();
            // The sprite may have deleted itself from a handler (OnMoveComplete) while moving.
            if (walk.CurrentGone()) {
                forced = true;
                continue;
            }
            if (s.flippingSwapsBuffers) sprite->SwapBuffers();
            // Everything nearer than a sprite must be drawn over it again.
            forced = true;
            continue;
        }
        if (!o->IsShown()) continue;
        if (forced || o->NeedsRedraw()) {
            o->DrawToBack();
            if (walk.CurrentGone()) continue;
            // The count is of pages still out of date, so it stops at 0 (an animation stopped between
            // its frames rests). Drawn by force, the overlay is drawn once more: when the sprite is gone
            // its last background restore has still wiped the overlay off the other page.
            o->redrawCount_ = std::max(o->redrawCount_ - 1, forced ? 1 : 0);
        }
    }
}

void Scene::DrawSpritesOnly() {
    WalkedList<LuSprite>::Walk walk(State().sprites, true);
    while (LuSprite* sprite = walk.Next()) {
        if (sprite->IsInitialized() && sprite->IsShown()) sprite->DrawToBack();
    }
}

void Scene::RestoreSpriteBackgrounds() {
    KernelState& s = State();
    s.back->WaitForBlitToComplete();
    WalkedList<LuSprite>::Walk walk(s.sprites, false);
    while (LuSprite* sprite = walk.Next()) {
        if (!sprite->IsInitialized() || !(sprite->IsShown() || sprite->IsBeingErased())) continue;
        sprite->RestoreBackground();
        if (sprite->eraseCountdown_ == 0) continue;
        if (--sprite->eraseCountdown_ > 0) continue;
        sprite->FreeBuffers();
        if (sprite->deletePending_) {
            s.sprites.Remove(sprite);
            delete sprite;
        }
    }
    s.back->WaitForBlitToComplete();
}

void Scene::ScrollBy(int dx, int dy) {
    KernelState& s = State();
    for (int z = 0; z < kParallaxDepths; ++z) {
        s.offsetX[z] += static_cast<float>(dx) * s.factor[z];
        s.offsetY[z] += static_cast<float>(dy) * s.factor[z];
        s.roundedX[z] = COMMON::round(s.offsetX[z]);
        s.roundedY[z] = COMMON::round(s.offsetY[z]);
    }
    // A list reached through several overlays (the global lists) moves only once per scroll.
    for (int i = 0; i < s.scene.Count(); ++i) {
        s.scene[i]->transforms_.SetFixed(true);
        s.scene[i]->effects_.SetFixed(true);
    }
    {
        WalkedList<LuOverlay>::Walk walk(s.scene, true);
        while (LuOverlay* o = walk.Next()) {
            const float f = s.factor[DepthIndex(o->z_)];
            o->OnTranslate(static_cast<float>(dx) * f, static_cast<float>(dy) * f);
            if (!walk.CurrentGone()) o->ForceRedraw();
        }
    }
    for (int i = 0; i < s.scene.Count(); ++i) {
        s.scene[i]->transforms_.SetFixed(false);
        s.scene[i]->effects_.SetFixed(false);
    }
}

void Scene::ForceRedrawAll() {
    KernelState& s = State();
    for (int i = 0; i < s.scene.Count(); ++i) s.scene[i]->ForceRedraw();
}

void Scene::NewSpriteBackground() {
    KernelState& s = State();
    for (int i = 0; i < s.sprites.Count(); ++i) {
        LuSprite* sprite = s.sprites[i];
        if (sprite->IsInitialized()) sprite->EmptyBuffers();
    }
}

}  // namespace MIVOR::detail

namespace MIVOR {

using detail::State;

void ForceRedrawAll() { detail::Scene::ForceRedrawAll(); }

void NewSpriteBackground() { detail::Scene::NewSpriteBackground(); }

void AlwaysRedraw(bool on) { State().alwaysRedraw = on; }

void BlankPlayingArea(bool on, uint32_t colour) {
    detail::KernelState& s = State();
    s.blankPlayingArea = on;
    if (on) {
        s.blankColour = colour;
    } else {
        ForceRedrawAll();
    }
}

void DrawRectToBack(const RECT& rect, uint32_t fill, uint32_t border, bool clipToPlayfield) {
    if (clipToPlayfield && !CRect(rect).Intersects(PlayfieldRect())) return;
    BackBuffer().DrawRect(rect, fill, border);
}

CSize Scroll(int dx, int dy) {
    detail::KernelState& s = State();
    const int64_t oldX = s.world.x, oldY = s.world.y;
    const int64_t newX = std::clamp<int64_t>(oldX - dx, s.scrollMinX, std::max(s.scrollMinX, s.scrollMaxX));
    const int64_t newY = std::clamp<int64_t>(oldY - dy, s.scrollMinY, std::max(s.scrollMinY, s.scrollMaxY));
    const int appliedX = static_cast<int>(oldX - newX);
    const int appliedY = static_cast<int>(oldY - newY);
    s.world = CPoint(static_cast<int32_t>(newX), static_cast<int32_t>(newY));
    if (appliedX != 0 || appliedY != 0) detail::Scene::ScrollBy(appliedX, appliedY);
    return CSize(appliedX, appliedY);
}

CPoint GetWorldPos() { return State().world; }

void ResetWorld() {
    const CPoint w = State().world;
    Scroll(w.x, w.y);
}

void SetScrollLimits(const CRect& world) {
    detail::KernelState& s = State();
    s.worldRect = world;
    s.scrollMinX = world.left;
    s.scrollMinY = world.top;
    s.scrollMaxX = static_cast<int64_t>(world.right) - ScrXRes();
    s.scrollMaxY = static_cast<int64_t>(world.bottom) - ScrYRes();
}

CRect GetWorldRect() { return State().worldRect; }

void SetWrap(unsigned x, unsigned y) {
    detail::KernelState& s = State();
    s.wrapX = x == 0xFFFFFFFFu ? -1 : static_cast<int>(std::min<unsigned>(x, INT32_MAX));
    s.wrapY = y == 0xFFFFFFFFu ? -1 : static_cast<int>(std::min<unsigned>(y, INT32_MAX));
}

}  // namespace MIVOR
