// LuSprite: a tiled overlay that moves by itself (a velocity, or a motion path), erases itself by
// restoring the background it covered, can be deleted lazily once erased from both display pages, and
// takes part in pixel-exact collision detection between named types.
//
// Frame protocol (MIVOR::SpriteFlip): the draw pass saves the background under each shown sprite,
// draws it and moves it; after the flip every sprite restores the background it saved on the page that
// is now the back buffer; then collisions are detected and the handlers run, after all tests, so they
// may move or delete sprites (including the one being notified).
//
// Ownership: the game owns its sprites (DeleteMe hands a shown sprite to the frame, which deletes it
// once erased). Motion paths given to SetTrajectory stay the caller's.
#pragma once

#include "common/Lists.h"
#include "common/LuString.h"
#include "imagetools/Trajectory.h"
#include "kernel/Mivor.h"
#include "kernel/TiledOverlay.h"

#include <cstdint>

// The background a sprite covered in one display page.
class LuSpriteBuffer : public LuSurface {
public:
    LuSpriteBuffer(int width, int height);

    // Copies `rect` (clipped to the screen and to the buffer's size) of `from` into the buffer.
    void Save(const LuSurface& from, const CRect& rect);
    // Copies the saved background back to where it came from.
    void Restore(LuSurface& to);
    // Forgets the saved background: the next Restore does nothing.
    void Empty() { saved_.SetRectEmpty(); }
    const CRect& SavedRect() const { return saved_; }

private:
    CRect saved_;
    int width_;
    int height_;
};

// A type name and the type names it collides with (only this direction).
struct STR_STRLIST {
    LuString type;
    LIST<LuString> collidesWith;
};

class LuSprite : public LuTiledOverlay {
public:
    // What one sprite met of one type in one frame: the summed quadrant counts, the type, and the
    // colliding sprite of that type that was found first.
    struct COLLISION_INFO {
        ISECT_INFO counts;
        LuString type;
        LIST<LuSprite*> sprites;
    };

    // Registers the sprite in the scene and in the sprite list.
    explicit LuSprite(int group = 0, bool keepsBackground = true);
    ~LuSprite() override;

    // Draws the current frame, then moves along the path or by the velocity.
    void DrawToBack() override;
    using LuTiledOverlay::DrawToBack;
    void Show() override;
    // Starts the two-frame erase of an initialized sprite.
    void Hide() override;
    bool IsSprite() override { return true; }
    void SetScreenPos(int x, int y) override;
    using LuOverlay::SetScreenPos;
    void SetZPos(int z) override;
    void SetGroup(int group) override;
    void SetType(const LuString& type) override;

    // Called when the sprite's own straight path (MoveTo, MoveToV) arrives.
    virtual void OnMoveComplete() {}
    // Collision handlers: the type-wise call with the summed counts, then one call per colliding sprite.
    virtual void OnCollision(LuSprite* other) { (void)other; }
    virtual void OnCollision(const LuString& type, COLLISION_INFO* info) { (void)type, (void)info; }

    // Images; each (re)builds the background buffers.
    using LuTiledOverlay::Init;
    bool Init(const char* file, bool keyFromPixel00, int columns, int rows, int frames);
    bool Init(const char* file, const char* alphaFile, int columns, int rows, int frames);
    // An empty image of width x height.
    bool Init(unsigned width, unsigned height);
    // Shares the other's image; keeps existing buffers when asked to.
    bool Init(const LuTiledOverlay& other, bool keepBuffers);

    // Velocities in pixels per second, stored per frame (needs a measured frame rate; nothing happens
    // while it is 0). The y velocity is clamped to 12 pixels per frame.
    void SetXVelocity(int v);
    void SetYVelocity(int v);
    void SetVelocity(int x, int y);
    void SetVelocity(const LuPoint& v) { SetVelocity(v.x, v.y); }
    // Adds acceleration / frame rate (pixels per second, without the factor 1000).
    void AddVelocity(int ax, int ay);
    void AddVelocity(const LuPoint& a) { AddVelocity(a.x, a.y); }
    void StopMoving();
    // Pixels per second: the path's velocity while a path is active.
    int GetXVelocity();
    int GetYVelocity();
    LuPoint GetVelocity() { return LuPoint(GetXVelocity(), GetYVelocity()); }
    int64_t VSquared();

    // Motion paths. SetTrajectory's path stays the caller's; null stops path motion.
    void SetTrajectory(LuTrajectory* path) { path_ = path; }
    LuTrajectory* GetTrajectory() const { return path_; }
    // The sprite's own straight path from its world position to (x, y) in `ms`.
    void MoveTo(int x, int y, unsigned ms);
    // The same at `speed` pixels per second; ignored for speed 0.
    void MoveToV(int x, int y, unsigned speed);

    // Deletes the sprite: at once when nothing of it is on screen, otherwise once the frame has erased
    // it from both pages. The pointer must not be used afterwards.
    void DeleteMe();
    bool IsDeletePending() const { return deletePending_; }
    bool IsBeingErased() const { return eraseCountdown_ > 0; }
    bool KeepsBackground() const { return keepsBackground_; }

    // Only collisions from typeA to typeB are recorded (case-insensitive names); empty names are ignored.
    static void RegisterCollision(const LuString& typeA, const LuString& typeB);
    // Tests every shown sprite against its candidates, then calls the handlers.
    static void DoCollisionDetection();

protected:
    // Builds collision candidates from other overlays' registration notices.
    void OnNotify(LuEvent* sender, int message) override;

private:
    friend class MIVOR::detail::Scene;

    // Two buffers of one frame's size, when the sprite keeps its background.
    void BuildBuffers();
    void FreeBuffers();
    void SaveBackground();
    void RestoreBackground();
    void SwapBuffers();
    void EmptyBuffers();
    // Takes the sprite out of the sprite list and puts it back at its sorted place.
    void Resort();
    // Moves along the path or by the velocity; false when the sprite was deleted meanwhile.
    bool Move();

    bool keepsBackground_;
    bool deletePending_ = false;
    int eraseCountdown_ = 0;
    LuTrajectory* path_ = nullptr;
    LIST<LuOverlay*> candidates_;
    int32_t xVelocity_ = 0;
    int32_t yVelocity_ = 0;
    int32_t preciseX_ = 0;
    int32_t preciseY_ = 0;
    LuSpriteBuffer* buffers_[2] = {nullptr, nullptr};
    LuStraightLine straight_;
};

// The sprites one sprite collided with in a frame.
struct COLLISION {
    LuSprite* sprite = nullptr;
    LIST<LuSprite::COLLISION_INFO> infos;
};
