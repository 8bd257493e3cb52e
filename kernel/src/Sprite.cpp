// LuSprite: images and background buffers, showing, hiding and lazy deletion, velocities and motion
// paths, and keeping the sprite list sorted. Collisions are in Collision.cpp.
#include "kernel/Sprite.h"

#include "KernelState.h"
#include "common/MathUtil.h"
#include "kernel/Mivor.h"

#include <algorithm>
#include <cmath>

using MIVOR::detail::State;

// ---------------------------------------------------------------------------------------------------
// LuSpriteBuffer

LuSpriteBuffer::LuSpriteBuffer(int width, int height) : width_(width), height_(height) {
    // The buffer has the sprite's size, and Save cuts every saved rect to it.
    Create(static_cast<unsigned>(width), static_cast<unsigned>(height));
}

// The rect is cut to the screen and to the buffer size. An empty result or a failed copy empties
// saved_, so the next Restore does nothing.
void LuSpriteBuffer::Save(const LuSurface& from, const CRect& rect) {
    CRect r = rect.Intersection(MIVOR::ScreenRect());
    r.right = std::min(r.right, r.left + width_);
    r.bottom = std::min(r.bottom, r.top + height_);
    if (r.IsRectEmpty() || !BltFast(from, 0, 0, &r)) {
        saved_.SetRectEmpty();
        return;
    }
    saved_ = r;
}

void LuSpriteBuffer::Restore(LuSurface& to) {
    const CRect r = saved_.Intersection(MIVOR::ScreenRect());
    if (r.IsRectEmpty()) return;
    // Offsets inside the buffer: saved (100,80,164,144) gives (0,0,64,64).
    const CRect inside(r.left - saved_.left, r.top - saved_.top, r.right - saved_.left, r.bottom - saved_.top);
    to.BltFast(*this, r.left, r.top, &inside);
}

// ---------------------------------------------------------------------------------------------------
// Construction and images

LuSprite::LuSprite(int group, bool keepsBackground)
    : LuTiledOverlay(group),
      keepsBackground_(keepsBackground),
      straight_(CPoint(), CPoint(), 0, [] { return MIVOR::GetTickCount(); }) {
    // Construction puts the sprite in the scene, with notices, and in the sprite list, sorted by z
    // and group.
    RegisterThis();
    State().sprites.Insert(this, GetZPos(), GetGroup());
}

LuSprite::~LuSprite() {
    MIVOR::detail::KernelState& s = State();
    // Handlers still to be called must not reach this sprite.
    for (std::vector<COLLISION>* pending : s.dispatching) {
        for (COLLISION& c : *pending) {
            if (c.sprite == this) c.sprite = nullptr;
            for (COLLISION_INFO& info : c.infos) {
                for (LuSprite*& other : info.sprites) {
                    if (other == this) other = nullptr;
                }
            }
        }
    }
    s.sprites.Remove(this);
    UnregisterThis();
    FreeBuffers();
}

bool LuSprite::Init(const char* file, bool keyFromPixel00, int columns, int rows, int frames) {
    const bool ok = LuTiledOverlay::Init(file, keyFromPixel00, columns, rows, frames);
    // Buffers are rebuilt even when Init fails; a zero size then builds none.
    BuildBuffers();
    return ok;
}

bool LuSprite::Init(const char* file, const char* alphaFile, int columns, int rows, int frames) {
    const bool ok = LuTiledOverlay::Init(file, alphaFile, columns, rows, frames);
    BuildBuffers();
    return ok;
}

bool LuSprite::Init(unsigned width, unsigned height) {
    const bool ok = Allocate(1, static_cast<int>(width), 1, static_cast<int>(height));
    BuildBuffers();
    return ok;
}

bool LuSprite::Init(const LuTiledOverlay& other, bool keepBuffers) {
    const bool ok = LuTiledOverlay::Init(other);
    // When keepBuffers is set and both buffers exist, they are kept; otherwise they are rebuilt
    // for the new image.
    if (!(keepBuffers && buffers_[0] && buffers_[1])) BuildBuffers();
    return ok;
}

// ---------------------------------------------------------------------------------------------------
// Background buffers

void LuSprite::BuildBuffers() {
    // Freeing first means a sprite that stops keeping its background ends up with no buffers.
    FreeBuffers();
    if (!keepsBackground_) return;
    if (State().alwaysRedraw) {
        // Everything is redrawn each frame anyway: the sprite never needs its buffers again.
        keepsBackground_ = false;
        return;
    }
    // Without buffers, SaveBackground and RestoreBackground do nothing.
    if (Width() <= 0 || Height() <= 0) return;
    // There is one buffer per page. DrawPass swaps them after each save when flipping swaps
    // buffers.
    buffers_[0] = new LuSpriteBuffer(Width(), Height());
    buffers_[1] = new LuSpriteBuffer(Width(), Height());
}

void LuSprite::FreeBuffers() {
    delete buffers_[0];
    delete buffers_[1];
    buffers_[0] = buffers_[1] = nullptr;
}

void LuSprite::SaveBackground() {
    // DrawPass calls this before DrawToBack, so the buffer holds what lies under the sprite.
    if (keepsBackground_ && buffers_[0]) buffers_[0]->Save(MIVOR::BackBuffer(), ScreenRect());
}

void LuSprite::RestoreBackground() {
    // Scene::RestoreSpriteBackgrounds calls this after the flip.
    if (keepsBackground_ && buffers_[0]) buffers_[0]->Restore(MIVOR::BackBuffer());
}

void LuSprite::SwapBuffers() {
    std::swap(buffers_[0], buffers_[1]);
}

void LuSprite::EmptyBuffers() {
    for (LuSpriteBuffer* b : buffers_) {
        if (b) b->Empty();
    }
}

// ---------------------------------------------------------------------------------------------------
// Showing, hiding, deleting

void LuSprite::Show() {
    if (IsShown()) return;
    // A sprite shown again while still being erased keeps its buffers, which still hold the
    // backgrounds.
    const bool erasing = eraseCountdown_ > 0;
    if (!erasing) {
        BuildBuffers();
        // A fresh show saves into buffer 0, and the swap below moves that save into buffer 1.
        SaveBackground();
    }
    LuTiledOverlay::Show();
    if (!erasing) SwapBuffers();
    eraseCountdown_ = 0;
}

void LuSprite::Hide() {
    if (!IsShown()) return;
    LuTiledOverlay::Hide();
    // The count makes RestoreSpriteBackgrounds restore twice, once per page: 2 becomes 1, then 0
    // frees the buffers and deletes the sprite if deletion is pending. An uninitialised sprite
    // keeps 0.
    if (IsInitialized()) eraseCountdown_ = 2;
}

void LuSprite::DeleteMe() {
    if (IsShown() || eraseCountdown_ > 0) {
        deletePending_ = true;
        Hide();
        // The frame deletes the sprite once it is erased from both pages.
        if (eraseCountdown_ > 0) return;
    }
    // Nothing of it is on screen (hidden and erased, or never initialized).
    delete this;
}

// ---------------------------------------------------------------------------------------------------
// Keys and position

void LuSprite::Resort() {
    MIVOR::detail::WalkedList<LuSprite>& list = State().sprites;
    // Only a sprite found in the list is re-inserted, with its current keys.
    if (list.Remove(this)) list.Insert(this, GetZPos(), GetGroup());
}

void LuSprite::SetZPos(int z) {
    LuTiledOverlay::SetZPos(z);
    Resort();
}

void LuSprite::SetGroup(int group) {
    LuTiledOverlay::SetGroup(group);
    Resort();
}

void LuSprite::SetType(const LuString& type) {
    LuTiledOverlay::SetType(type);
    Resort();
}

void LuSprite::SetScreenPos(int x, int y) {
    LuTiledOverlay::SetScreenPos(x, y);
    // Precise positions are kept in thousandths of a pixel: world x 12 becomes 12000.
    preciseX_ = WorldX() * 1000;
    preciseY_ = WorldY() * 1000;
}

// ---------------------------------------------------------------------------------------------------
// Velocity and paths

void LuSprite::SetXVelocity(int v) {
    const int fps = MIVOR::FramesPerSecond();
    if (fps == 0) return;
    // The velocity is given per second and stored as thousandths per frame: v 120 at 60 fps gives
    // 2000, that is 2 pixels per frame. A rate of 0 fps changes nothing.
    xVelocity_ = static_cast<int32_t>(static_cast<int64_t>(v) * 1000 / fps);
}

void LuSprite::SetYVelocity(int v) {
    const int fps = MIVOR::FramesPerSecond();
    if (fps == 0) return;
    // Only y is clamped, to ±12000, which is 12 pixels per frame.
    yVelocity_ = static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(v) * 1000 / fps, -12000, 12000));
}

void LuSprite::SetVelocity(int x, int y) {
    SetXVelocity(x);
    SetYVelocity(y);
}

void LuSprite::AddVelocity(int ax, int ay) {
    const int fps = MIVOR::FramesPerSecond();
    if (fps == 0) return;
    xVelocity_ += ax / fps;
    yVelocity_ += ay / fps;
}

void LuSprite::StopMoving() {
    xVelocity_ = 0;
    yVelocity_ = 0;
}

int LuSprite::GetXVelocity() {
    if (path_ && path_->IsMoving()) return path_->CurrentVelocity().x;
    // This converts back to per second: 2000 at 60 fps gives 120, and 333 gives 19 after
    // truncation.
    return static_cast<int>(static_cast<int64_t>(MIVOR::FramesPerSecond()) * xVelocity_ / 1000);
}

int LuSprite::GetYVelocity() {
    if (path_ && path_->IsMoving()) return path_->CurrentVelocity().y;
    return static_cast<int>(static_cast<int64_t>(MIVOR::FramesPerSecond()) * yVelocity_ / 1000);
}

int64_t LuSprite::VSquared() {
    const int64_t vx = GetXVelocity();
    const int64_t vy = GetYVelocity();
    // The squares are 64-bit so large velocities do not overflow int.
    return vx * vx + vy * vy;
}

void LuSprite::MoveTo(int x, int y, unsigned ms) {
    // The straight path runs from the current world position over ms milliseconds, timed by
    // GetTickCount.
    straight_.SetParams(CPoint(WorldX(), WorldY()), CPoint(x, y), ms);
    path_ = &straight_;
    straight_.StartMoving();
}

void LuSprite::MoveToV(int x, int y, unsigned speed) {
    if (speed == 0) return;
    const double dx = static_cast<double>(x) - WorldX();
    const double dy = static_cast<double>(y) - WorldY();
    const double distance = std::sqrt(dx * dx + dy * dy);
    // The duration is distance × 1000 / speed ms: a distance of 300 at speed 150 gives 2000 ms.
    // Speed 0 is ignored.
    MoveTo(x, y, static_cast<unsigned>(std::max(0, COMMON::round(distance * 1000.0 / speed))));
}

bool LuSprite::Move() {
    // While a path moves, it alone sets the position and the velocities are ignored.
    if (path_ && path_->IsMoving()) {
        SetWorldPos(path_->CurrentPosition());
        if (!path_->IsMoving() && path_ == &straight_) {
            // The handler may delete the sprite: nothing of it is touched afterwards.
            OnMoveComplete();
            return false;
        }
        return true;
    }
    if (xVelocity_ == 0 && yVelocity_ == 0) return true;
    const int32_t oldX = preciseX_, oldY = preciseY_;
    // The position set is the one from the last step, so a new velocity first shows a frame later.
    SetWorldPos(oldX / 1000, oldY / 1000);
    // Keep the fraction; a wrap of the world position moves the precise position with it.
    preciseX_ = oldX + (WorldX() - oldX / 1000) * 1000 + xVelocity_;
    preciseY_ = oldY + (WorldY() - oldY / 1000) * 1000 + yVelocity_;
    return true;
}

void LuSprite::DrawToBack() {
    LuTiledOverlay::DrawToBack();
    // Moving after drawing means DrawPass checks CurrentGone, since OnMoveComplete may delete the
    // sprite.
    Move();
}
