// Pixel transforms: for each destination pixel of an area, the source pixel drawn there. The kernel
// attaches them to overlays and lends them to the engines for one BltTransform; see PixelOp.h for the
// order of calls. Coordinates are ints in the destination's space; angles are degrees.
#pragma once

#include <cstdint>

#include "imagetools/Clock.h"
#include "imagetools/PixelOp.h"

// A table coordinate meaning "no source here" (tables hold it in x; engines skip negative entries).
inline constexpr int kNoSource = -1;

// Abstract transform. Map answers the source point for destination (x, y), in the same coordinate
// system as the destination; false means that nothing is drawn there.
class LuTransform : public virtual PIXEL_OP<CPoint> {
public:
    virtual void BeginPaint() {}
    virtual void EndPaint() {}
    virtual bool Map(int x, int y, CPoint& out) const = 0;
};

// A transform whose results come from a table over its area. Entries are source points relative to the
// area's top-left; entries outside the table (e.g. negative) mean "no source".
class LuBufferedTransform : public LuTransform, public BUFFERED_PIXEL_OP<CPoint> {
public:
    bool Map(int x, int y, CPoint& out) const override;

protected:
    LuBufferedTransform() = default;
    explicit LuBufferedTransform(const LuRect& area);
    // A fresh table of the area's size, or `shared` (another transform's table).
    void MakeTable();
    void ShareTable(const AUTO_PTR<PIXEL_OP_BUFFER<CPoint>>& shared) { buffer_ = shared; }
    // Marks every entry that points outside the table as kNoSource, so that engines reading columns
    // (which skip negative entries) draw exactly the pixels Map draws.
    static void Seal(PIXEL_OP_BUFFER<CPoint>& table);
    PIXEL_OP_BUFFER<CPoint>& Table() { return *buffer_; }
};

// The unit transform.
class LuIdentity : public LuTransform {
public:
    explicit LuIdentity(const LuRect& area = LuRect()) { SetArea(area); }
    bool Map(int x, int y, CPoint& out) const override {
        out = CPoint(x, y);
        return true;
    }
};

// Rotation of the area about a centre (the area's top-left unless CenterAxis is called), computed per
// pixel in single precision.
class LuRotation : public LuTransform {
public:
    LuRotation(const LuRect& area, int degrees);

    // Adds `degrees`; the angle is kept as the remainder of 360 with the sign of the sum.
    void Rotate(int degrees);
    // Turns about the middle of the area (when it is more than one pixel in each direction).
    void CenterAxis();
    int Angle() const { return angle_; }
    bool Map(int x, int y, CPoint& out) const override;

private:
    void UpdateTrig();

    int angle_ = 0;
    float cos_ = 1.0f;
    float sin_ = 0.0f;
    float cx_ = 0.0f;
    float cy_ = 0.0f;
};

// Rotation about the vertical axis through the middle of the area (a card flip): columns are squeezed
// by cos(angle); at 90 and 270 degrees nothing is drawn, at 180 the area is mirrored.
class LuZRotation : public LuBufferedTransform {
public:
    LuZRotation(const LuRect& area, int degrees);
    void ReCalculate(int degrees);
    int Angle() const { return angle_; }

private:
    int angle_ = 0;
};

// Bends the area around a right angle whose corner is one of the area's corners.
class LuRightAngleBend : public LuBufferedTransform {
public:
    // The corner the bend measures from.
    enum ROTATION_AXIS { TOP_LEFT = 0, BOTTOM_LEFT = 1, TOP_RIGHT = 2, BOTTOM_RIGHT = 3 };
    int Axis() const { return axis_; }

protected:
    LuRightAngleBend(const LuRect& area, int axis) : LuBufferedTransform(area), axis_(axis) {}
    LuRightAngleBend(const LuRect& area, const LuRightAngleBend& other);

    int axis_;
};

// The bend along x: source columns follow the arc, source rows the distance from the corner.
class LuRightAngleBendX : public LuRightAngleBend {
public:
    LuRightAngleBendX(const LuRect& area, int axis);
    // Shares `other`'s table (the table keeps its size; pixels beyond it have no source).
    LuRightAngleBendX(const LuRect& area, const LuRightAngleBendX& other) : LuRightAngleBend(area, other) {}
};

// The same bend with the roles of x and y exchanged.
class LuRightAngleBendY : public LuRightAngleBend {
public:
    LuRightAngleBendY(const LuRect& area, int axis);
    LuRightAngleBendY(const LuRect& area, const LuRightAngleBendY& other) : LuRightAngleBend(area, other) {}
};

// A horizontal sway of 0..3 pixels repeating every 32 rows; ShiftPhase moves it on by one row at most
// once per interval (milliseconds of `clock`, measured from construction).
class LuWater : public LuBufferedTransform {
public:
    LuWater(const LuRect& area, uint32_t intervalMs, LuClock clock = {});
    void ShiftPhase();
    int Phase() const { return phase_; }

private:
    void BuildTable();

    int phase_ = 0;
    uint32_t interval_;
    LuClock clock_;
    uint32_t lastShift_;
};

// An expanding ripple in 13 phases (0..12, the last one the identity).
class LuDroplet : public LuBufferedTransform {
public:
    static constexpr int kPhases = 13;
    static constexpr int kRings = 23;
    // Ring displacement per phase, in pixels (positive pulls towards the centre).
    static const int8_t kRipple[kPhases][kRings];

    explicit LuDroplet(const LuRect& area);
    // One phase further, up to the last; broadcasts the change.
    void IncrementPhase();
    int Phase() const { return phase_; }

private:
    int phase_ = 0;
    AUTO_PTR<PIXEL_OP_BUFFER<CPoint>> tables_[kPhases];
};

// A magnifying bubble: a circle of diameter W (the area's width) centred at (W/2, W/2); k is the
// magnification.
class LuBubble : public LuBufferedTransform {
public:
    LuBubble(const LuRect& area, float magnification);
};

// An ordered composition of transforms: each member whose area holds the point maps the result of the
// previous one. Members are added and removed with Add/Insert/Remove (see PIXEL_OP_LIST).
class LuTransformList : public PIXEL_OP_LIST<CPoint, LuTransform>, public LuTransform {
public:
    LuTransformList() = default;
    void BeginPaint() override;
    void EndPaint() override;
    bool Map(int x, int y, CPoint& out) const override;
};
