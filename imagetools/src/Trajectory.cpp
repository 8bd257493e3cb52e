// Motion paths: straight line, orbit and bouncing drop.
#include "imagetools/Trajectory.h"

#include <algorithm>
#include <cmath>

#include "Numeric.h"

namespace {
constexpr float kPi = 3.1415927f;
constexpr float kOneOver180 = 0.0055555557f;

// Nearest-int rounding that yields fallback for a non-finite or out-of-range value instead of
// failing.
int RoundOr(double v, int fallback) {
    int out = fallback;
    PIXMILL::detail::Round(v, out);
    return out;
}
}  // namespace

// ---------------------------------------------------------------------------------------------------
// LuTrajectory

LuTrajectory::LuTrajectory(const CPoint& origin, int angleDegrees, LuClock clock)
    : clock_(PIXMILL::ClockOrDefault(std::move(clock))), start_(clock_()), origin_(origin) {
    // Degrees to radians in single precision; cos_ and sin_ are cached for RemapRelativePosition
    // and the orbit's focus.
    const float rad = static_cast<float>(angleDegrees) * kPi * kOneOver180;
    cos_ = std::cos(rad);
    sin_ = std::sin(rad);
}

// Backdates start_ so that the elapsed time already counts alreadyElapsedMs.
void LuTrajectory::StartMoving(uint32_t alreadyElapsedMs) {
    start_ = Now() - alreadyElapsedMs;
    moving_ = true;
}

// Rotates p by the angle and adds origin_. Example: at 90 degrees (cos about 0, sin 1), p = (10,
// 0) lands at (origin.x, origin.y - 10). A coordinate that cannot be rounded falls back to the
// origin's.
CPoint LuTrajectory::RemapRelativePosition(const CPoint& p) const {
    const float x = static_cast<float>(p.x);
    const float y = static_cast<float>(p.y);
    return CPoint(RoundOr(x * cos_ + y * sin_ + static_cast<float>(origin_.x), origin_.x),
                  RoundOr(y * cos_ - x * sin_ + static_cast<float>(origin_.y), origin_.y));
}

// ---------------------------------------------------------------------------------------------------
// LuStraightLine

LuStraightLine::LuStraightLine(const CPoint& from, const CPoint& to, uint32_t durationMs, LuClock clock)
    : LuTrajectory(CPoint(), 0, std::move(clock)) {
    SetParams(from, to, durationMs);
}

// Velocity is in pixels per second along the line. It stays zero for a zero duration or a
// zero-length line, which also keeps length out of the divisor. Example: (0, 0) to (300, 400) over
// 2000 ms is 500 px at 0.25 px/ms, giving velocity (150, 200).
void LuStraightLine::SetParams(const CPoint& from, const CPoint& to, uint32_t durationMs) {
    from_ = from;
    to_ = to;
    duration_ = durationMs;
    arrived_ = false;
    velocity_ = CPoint();
    if (durationMs == 0 || from == to) return;
    const double dx = static_cast<double>(to.x) - from.x;
    const double dy = static_cast<double>(to.y) - from.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    const double m = length / durationMs;  // pixels per millisecond
    velocity_ = CPoint(RoundOr(m * dx / length * 1000.0, 0), RoundOr(dy / length * m * 1000.0, 0));
}

void LuStraightLine::StartMoving(uint32_t alreadyElapsedMs) {
    LuTrajectory::StartMoving(alreadyElapsedMs);
    arrived_ = false;
}

CPoint LuStraightLine::CurrentPosition() {
    // Once arrived the line stays at its end until it is started again.
    if (arrived_) return to_;
    // Linear interpolation from from_ to to_ by the elapsed fraction; a zero duration arrives on
    // the first call. Example: 500 ms into 2000 ms from (0, 0) to (300, 400) gives (75, 100).
    const uint32_t now = Now();
    const uint32_t elapsed = now - start_;
    if (elapsed >= duration_) {
        start_ = now;
        StopMoving();
        velocity_ = CPoint();
        arrived_ = true;
        return to_;
    }
    const double f = static_cast<double>(elapsed) / duration_;
    return CPoint(from_.x + RoundOr((static_cast<double>(to_.x) - from_.x) * f, 0),
                  from_.y + RoundOr(f * (static_cast<double>(to_.y) - from_.y), 0));
}

// ---------------------------------------------------------------------------------------------------
// LuOrbit

LuOrbit::LuOrbit(int a, int b, int angleDegrees, const CPoint& centre, uint32_t periodMs, int phaseDegrees,
                 LuClock clock)
    : LuTrajectory(centre, angleDegrees, std::move(clock)), a_(a), b_(b), phase_(phaseDegrees), period_(periodMs) {
    // a_ is kept as the larger semi-axis; swapping cos_ and sin_ turns the rotation angle t into
    // 90 - t degrees.
    if (a_ < b_) {
        std::swap(a_, b_);
        std::swap(cos_, sin_);
    }
}

LuOrbit::LuOrbit(int a, int b, int angleDegrees, uint32_t periodMs, int phaseDegrees, LuClock clock)
    : LuOrbit(a, b, angleDegrees, CPoint(), periodMs, phaseDegrees, std::move(clock)) {}

// phi advances one full turn per period, starting from the phase. The sin(phi) term, weighted by
// (a2 - b2) / (a2 + b2), speeds the angle up and slows it down along a stretched ellipse. A circle
// (a = b) keeps phi unchanged.
double LuOrbit::WarpedAngle(uint32_t elapsedMs) const {
    // A period of 0 would divide by zero: such an orbit stands still at its phase.
    const double turns = period_ == 0 ? 0.0 : static_cast<double>(elapsedMs) / period_;
    const double phi = turns * 6.28318530717958 + phase_ * 0.017453292;
    const double a2 = static_cast<double>(a_) * a_;
    const double b2 = static_cast<double>(b_) * b_;
    if (a2 + b2 == 0.0) return phi;
    return (std::sin(phi) * (a2 - b2) + phi * (a2 + b2)) / (a2 + b2);
}

CPoint LuOrbit::CurrentPosition() {
    const double psi = WarpedAngle(Elapsed());
    // A point on the unrotated ellipse, with a_ along x and b_ along y, walked with the negated
    // angle and then rotated and moved by RemapRelativePosition.
    const CPoint p(RoundOr(std::cos(-psi) * a_, 0), RoundOr(std::sin(-psi) * b_, 0));
    return RemapRelativePosition(p);
}

// c is the focal distance, and origin_ moves so that the focus on the rotated major axis lands on
// p. Example: a 5, b 3, angle 0 and origin (0, 0) give c 4 and focus (4, 0), so FocusAt((10, 10))
// moves the origin to (6, 10).
void LuOrbit::FocusAt(const CPoint& p) {
    const double c = std::sqrt(std::fabs(static_cast<double>(a_) * a_ - static_cast<double>(b_) * b_));
    const CPoint focus(origin_.x + RoundOr(c * cos_, 0), origin_.y - RoundOr(c * sin_, 0));
    origin_ += p - focus;
}

// ---------------------------------------------------------------------------------------------------
// LuBounceDrop

LuBounceDrop::LuBounceDrop(LuClock clock) : LuTrajectory(CPoint(), 0, std::move(clock)) { lastStep_ = Now(); }

void LuBounceDrop::SetParams(int acceleration, int stiffness, float damping, int dropHeight, uint32_t durationMs) {
    acceleration_ = acceleration;
    stiffness_ = std::max(stiffness, 0);
    // Outside 0..1 the square root of 1 - damping is not a real number.
    damping_ = std::isfinite(damping) ? std::clamp(damping, 0.0f, 1.0f) : 0.0f;
    dropHeight_ = dropHeight;
    duration_ = durationMs;
}

void LuBounceDrop::SetPosition(const CPoint& p) {
    x_ = p.x;
    startY_ = p.y;
    speed_ = 0.0f;
    position_ = static_cast<float>(p.y);
    restY_ = p.y + dropHeight_;
    // Without a spring (stiffness 0) the floor is the resting line itself.
    floor_ = static_cast<float>(p.y + dropHeight_ - (stiffness_ > 0 ? acceleration_ / stiffness_ : 0));
}

void LuBounceDrop::StartMoving(uint32_t alreadyElapsedMs) {
    LuTrajectory::StartMoving(alreadyElapsedMs);
    bounced_ = false;
    accumulated_ = 0;
    lastStep_ = Now();
}

// Advances the simulation by the time since the last call, taking a gap over 50 ms as a 20 ms
// step. Speed is updated before position, and damping scales speed by sqrt(1 - damping) on every
// step, whatever its length.
CPoint LuBounceDrop::CurrentPosition() {
    const uint32_t now = Now();
    uint32_t dt = now - lastStep_;
    lastStep_ = now;
    if (dt > 50) dt = 20;
    accumulated_ += dt;

    float force = static_cast<float>(acceleration_);
    int truncated = restY_;
    PIXMILL::detail::Trunc(position_, truncated);
    if (static_cast<float>(truncated) > floor_) {
        bounced_ = true;
        force -= (position_ - floor_) * static_cast<float>(stiffness_);
    }
    // Once duration_ ms have accumulated, the drop ends on the resting line, whatever the
    // simulated position.
    if (accumulated_ > duration_) {
        StopMoving();
        speed_ = 0.0f;
        return CPoint(x_, restY_);
    }
    const float s = static_cast<float>(dt) * 0.001f;
    speed_ = force * s + speed_;
    speed_ = std::sqrt(1.0f - damping_) * speed_;
    position_ = s * speed_ + position_;
    int y = restY_;
    if (!PIXMILL::detail::Trunc(position_, y)) {
        // A runaway spring (huge stiffness x step): settle at rest instead of drawing nonsense.
        position_ = static_cast<float>(restY_);
        speed_ = 0.0f;
        y = restY_;
    }
    return CPoint(x_, y);
}
