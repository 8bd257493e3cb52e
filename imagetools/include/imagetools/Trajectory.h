// Motion paths: where a moving object is at any moment, computed from the time elapsed since the path
// started, so that motion keeps its speed whatever the frame rate. Time comes from an LuClock
// (milliseconds); positions are pixels.
#pragma once

#include <cstdint>

#include "common/Geometry.h"
#include "imagetools/Clock.h"

// Base of every path: a start time (set at construction and by StartMoving), a moving flag, an origin
// and a rotation of the path about it.
class LuTrajectory {
public:
    LuTrajectory(const CPoint& origin = CPoint(), int angleDegrees = 0, LuClock clock = {});
    virtual ~LuTrajectory() = default;

    virtual bool IsMoving() const { return moving_; }
    // Starts (or restarts) the path as if `alreadyElapsedMs` had already passed.
    virtual void StartMoving(uint32_t alreadyElapsedMs = 0);
    virtual void StopMoving() { moving_ = false; }
    virtual CPoint CurrentPosition() = 0;
    // Pixels per second.
    virtual CPoint CurrentVelocity() = 0;

    // A point of the path's own frame turned by the path's rotation and placed at its origin.
    CPoint RemapRelativePosition(const CPoint& p) const;
    const CPoint& Origin() const { return origin_; }

protected:
    uint32_t Now() const { return clock_(); }
    uint32_t Elapsed() const { return clock_() - start_; }

    LuClock clock_;
    uint32_t start_;
    bool moving_ = false;
    CPoint origin_;
    float cos_ = 1.0f;
    float sin_ = 0.0f;
};

// From one point to another in a given time; stops itself on arrival and stays there.
class LuStraightLine : public LuTrajectory {
public:
    LuStraightLine(const CPoint& from = CPoint(), const CPoint& to = CPoint(), uint32_t durationMs = 0,
                   LuClock clock = {});
    void SetParams(const CPoint& from, const CPoint& to, uint32_t durationMs);
    void StartMoving(uint32_t alreadyElapsedMs = 0) override;
    CPoint CurrentPosition() override;
    CPoint CurrentVelocity() override { return velocity_; }

private:
    CPoint from_;
    CPoint to_;
    CPoint velocity_;
    uint32_t duration_ = 0;
    bool arrived_ = false;
};

// An ellipse with semi-axes a >= b, turned by `angle` about its centre, travelled once per period with
// the speed varying as a body's on an orbit. Never stops by itself.
class LuOrbit : public LuTrajectory {
public:
    LuOrbit(int a, int b, int angleDegrees, const CPoint& centre, uint32_t periodMs, int phaseDegrees,
            LuClock clock = {});
    LuOrbit(int a, int b, int angleDegrees, uint32_t periodMs, int phaseDegrees, LuClock clock = {});

    // Moves the ellipse so that its focus lies at `p`.
    void FocusAt(const CPoint& p);
    CPoint CurrentPosition() override;
    CPoint CurrentVelocity() override { return CPoint(); }

    // The warped angle (radians) after `elapsedMs`.
    double WarpedAngle(uint32_t elapsedMs) const;

private:
    int a_;
    int b_;
    int phase_;
    uint32_t period_;
};

// A drop that falls from its position onto a springy floor `dropHeight` below, bounces and settles;
// stepped once per query (each step at most 50 ms; a longer gap counts as 20 ms).
class LuBounceDrop : public LuTrajectory {
public:
    explicit LuBounceDrop(LuClock clock = {});

    // Acceleration in pixels/s^2, spring stiffness per second squared, damping 0..1 per step (the
    // speed keeps sqrt(1 - damping) of itself), drop height in pixels, duration in milliseconds.
    // Takes effect at the next SetPosition.
    void SetParams(int acceleration, int stiffness, float damping, int dropHeight, uint32_t durationMs);
    void SetPosition(const CPoint& p);
    void StartMoving(uint32_t alreadyElapsedMs = 0) override;
    CPoint CurrentPosition() override;
    CPoint CurrentVelocity() override { return CPoint(); }

    bool Bounced() const { return bounced_; }
    float Floor() const { return floor_; }

private:
    float position_ = 0.0f;
    float speed_ = 0.0f;
    float damping_ = 0.1f;
    float floor_ = 0.0f;
    bool bounced_ = false;
    int x_ = 0;
    int startY_ = 0;
    int acceleration_ = 2000;
    int restY_ = 0;
    int stiffness_ = 400;
    int dropHeight_ = 100;
    uint32_t duration_ = 2000;
    uint32_t accumulated_ = 0;
    uint32_t lastStep_ = 0;
};
