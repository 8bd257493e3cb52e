// The concrete pixel transforms and their tables. Real arithmetic is single precision throughout, as the
// tables of the shipped effects were tuned with it.
#include "imagetools/Transforms.h"

#include <algorithm>
#include <cmath>

#include "Numeric.h"

using PIXMILL::detail::Round;
using PIXMILL::detail::Trunc;

namespace {
// These constants are floats, so every angle conversion in these tables stays in single precision.
constexpr float kPi = 3.1415927f;
constexpr float kOneOver180 = 0.0055555557f;
constexpr float kOneOverPi = 0.31830987f;

// A table entry from two conversions; either failing gives "no source".
CPoint Entry(bool okX, int sx, bool okY, int sy) {
    if (!okX || !okY) return CPoint(kNoSource, kNoSource);
    return CPoint(sx, sy);
}
}  // namespace

// ---------------------------------------------------------------------------------------------------
// LuBufferedTransform

LuBufferedTransform::LuBufferedTransform(const LuRect& area) {
    SetArea(area);
    MakeTable();
}

// Replaces whatever table buffer_ held with a fresh one the size of the area, with every entry set
// to the no-source pair, so a cell left unwritten maps nowhere.
void LuBufferedTransform::MakeTable() {
    buffer_ = AUTO_PTR<PIXEL_OP_BUFFER<CPoint>>(
        new PIXEL_OP_BUFFER<CPoint>(area_.Width(), area_.Height(), CPoint(kNoSource, kNoSource)));
}

// Entries hold table-relative source positions; any entry that points outside the table becomes
// the no-source pair, so every stored entry either lies in the table or is that pair.
void LuBufferedTransform::Seal(PIXEL_OP_BUFFER<CPoint>& table) {
    for (int x = 0; x < table.Width(); ++x) {
        CPoint* col = table.Column(x);
        for (int y = 0; y < table.Height(); ++y)
            if (!table.Contains(col[y].x, col[y].y)) col[y] = CPoint(kNoSource, kNoSource);
    }
}

// Example: with the area at left 10, top 20, point (15, 25) reads cell (5, 5), and an entry of (3,
// 4) maps to source (13, 24). Returns false when there is no table, or when the point or its entry
// lies outside the table.
bool LuBufferedTransform::Map(int x, int y, CPoint& out) const {
    if (!buffer_) return false;
    const int rx = x - area_.left;
    const int ry = y - area_.top;
    if (!buffer_->Contains(rx, ry)) return false;
    const CPoint& p = buffer_->At(rx, ry);
    if (!buffer_->Contains(p.x, p.y)) return false;
    out = CPoint(p.x + area_.left, p.y + area_.top);
    return true;
}

// ---------------------------------------------------------------------------------------------------
// LuRotation

LuRotation::LuRotation(const LuRect& area, int degrees) : angle_(degrees % 360) {
    // angle_ stays within -359..359, since % keeps the sign of degrees.
    SetArea(area);
    UpdateTrig();
}

void LuRotation::UpdateTrig() {
    const float rad = static_cast<float>(angle_) * kPi * kOneOver180;
    cos_ = std::cos(rad);
    sin_ = std::sin(rad);
}

// The broadcast comes after the new cos_ and sin_ are set, so anything reacting to kPixelOpChanged
// already finds the new angle.
void LuRotation::Rotate(int degrees) {
    // Computed in 64 bits so that no sum of two ints can overflow; % keeps the sign of the dividend.
    angle_ = static_cast<int>((static_cast<int64_t>(angle_) + degrees) % 360);
    UpdateTrig();
    Broadcast(kPixelOpChanged);
}

// The pivot is the centre of the middle pixel, e.g. 2 for a width of 5; an area only one pixel
// wide or high keeps its previous pivot.
void LuRotation::CenterAxis() {
    const int w = area_.Width();
    const int h = area_.Height();
    if (w > 1 && h > 1) {
        cx_ = static_cast<float>(w - 1) * 0.5f;
        cy_ = static_cast<float>(h - 1) * 0.5f;
    }
}

// Rotates the point's offset from the pivot by the angle to find its source. It refuses sources
// outside the area and values that cannot be rounded. Example: at 90 degrees, in a 5 x 5 area at
// (0, 0) with pivot (2, 2), point (4, 2) takes its colour from (2, 4).
bool LuRotation::Map(int x, int y, CPoint& out) const {
    const int rx = x - area_.left;
    const int ry = y - area_.top;
    if (rx < 0 || rx >= area_.Width() || ry < 0 || ry >= area_.Height()) return false;
    const float fx = static_cast<float>(rx) - cx_;
    const float fy = static_cast<float>(ry) - cy_;
    int px = 0;
    if (!Round(fx * cos_ - fy * sin_ + static_cast<float>(area_.left) + cx_, px)) return false;
    if (px < area_.left || px >= area_.right) return false;
    int py = 0;
    if (!Round(fx * sin_ + fy * cos_ + static_cast<float>(area_.top) + cy_, py)) return false;
    if (py < area_.top || py >= area_.bottom) return false;
    out = CPoint(px, py);
    return true;
}

// ---------------------------------------------------------------------------------------------------
// LuZRotation

LuZRotation::LuZRotation(const LuRect& area, int degrees) : LuBufferedTransform(area) {
    angle_ = degrees % 360;
    ReCalculate(degrees);
}

// Each column x samples source column c + (x - c) x 1000 / e, which stretches about the middle by
// 1 / cos while rows stay put; columns landing outside the table are sealed to no source. Example:
// width 100 and e 500 send x 60 to 70, and x 75 to 100, past the last column.
void LuZRotation::ReCalculate(int degrees) {
    angle_ = degrees % 360;
    PIXEL_OP_BUFFER<CPoint>& t = Table();
    const int w = t.Width();
    const int h = t.Height();
    // The squeeze factor, 1000 x cos(angle) as an int; 0 at +-90 and +-270 degrees, where the card is
    // seen edge-on and nothing is drawn.
    const int e = COMMON::ACosB(1000, angle_);
    const float c = static_cast<float>(w) * 0.5f;
    for (int x = 0; x < w; ++x) {
        int sx = kNoSource;
        // e != 0 is tested first, so the division never sees a zero.
        const bool ok = e != 0 && Round(c + (static_cast<float>(x) - c) * 1000.0f / static_cast<float>(e), sx);
        CPoint* col = t.Column(x);
        for (int y = 0; y < h; ++y) col[y] = ok ? CPoint(sx, y) : CPoint(kNoSource, y);
    }
    Seal(t);
    Broadcast(kPixelOpChanged);
}

// ---------------------------------------------------------------------------------------------------
// Right-angle bends

LuRightAngleBend::LuRightAngleBend(const LuRect& area, const LuRightAngleBend& other) : axis_(other.axis_) {
    SetArea(area);
    ShareTable(other.buffer_);
}

// For each target pixel, r is the ratio of its distances from the chosen corner along x and along
// y, counting the corner pixel as 1. atan(r), scaled by 2 / pi across the width, picks the source
// column, and sqrt(r x r + 1) stretches the y distance into the hypotenuse to give the source row.
// Example: TOP_LEFT at (0, 0) with width 10 gives r 1, column round(5 - 1) = 4 and row trunc(sqrt
// 2 - 1) = 0.
LuRightAngleBendX::LuRightAngleBendX(const LuRect& area, int axis) : LuRightAngleBend(area, axis) {
    PIXEL_OP_BUFFER<CPoint>& t = Table();
    const int w = t.Width();
    const int h = t.Height();
    const float fw = static_cast<float>(w);
    const float fh = static_cast<float>(h);
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) {
            const float fx = static_cast<float>(x);
            const float fy = static_cast<float>(y);
            int sx = 0, sy = 0;
            bool okX = true, okY = true;
            float r = 0.0f;
            switch (axis) {
                case TOP_LEFT: r = (fx + 1.0f) / (fy + 1.0f); break;
                case BOTTOM_LEFT: r = (fx + 1.0f) / (fh - fy); break;
                case TOP_RIGHT: r = (fw - fx) / (fy + 1.0f); break;
                case BOTTOM_RIGHT: r = (fw - fx) / (fh - fy); break;
                default: break;
            }
            const float angleTerm = 2.0f * fw * std::atan(r) * kOneOverPi;
            const float stretch = std::sqrt(r * r + 1.0f);
            switch (axis) {
                case TOP_LEFT:
                    okX = Round(angleTerm - 1.0f, sx);
                    okY = Trunc(stretch * (fy + 1.0f) - 1.0f, sy);
                    break;
                case BOTTOM_LEFT:
                    okX = Round(angleTerm, sx);
                    okY = Trunc(fh - stretch * (fh - fy), sy);
                    break;
                case TOP_RIGHT:
                    okX = Round(fw - angleTerm, sx);
                    okY = Trunc(stretch * (fy + 1.0f) - 1.0f, sy);
                    break;
                case BOTTOM_RIGHT:
                    okX = Round(fw - angleTerm, sx);
                    okY = Trunc(fh - stretch * (fh - fy), sy);
                    break;
                default: break;  // an unknown axis maps everything to the corner
            }
            t.At(x, y) = Entry(okX, sx, okY, sy);
        }
    }
    Seal(t);
}

// Mirror of the x bend with the axes swapped: atan(r) picks the source row and the stretch applies
// to the x distance. Example: TOP_LEFT at (0, 0) with height 10 reads column round(sqrt 2 - 1) =
// 0, row trunc(5 - 1) = 4.
LuRightAngleBendY::LuRightAngleBendY(const LuRect& area, int axis) : LuRightAngleBend(area, axis) {
    PIXEL_OP_BUFFER<CPoint>& t = Table();
    const int w = t.Width();
    const int h = t.Height();
    const float fw = static_cast<float>(w);
    const float fh = static_cast<float>(h);
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) {
            const float fx = static_cast<float>(x);
            const float fy = static_cast<float>(y);
            int sx = 0, sy = 0;
            bool okX = true, okY = true;
            float r = 0.0f;
            switch (axis) {
                case TOP_LEFT: r = (fy + 1.0f) / (fx + 1.0f); break;
                case BOTTOM_LEFT: r = (fh - fy) / (fx + 1.0f); break;
                case TOP_RIGHT: r = (fy + 1.0f) / (fw - fx); break;
                case BOTTOM_RIGHT: r = (fh - fy) / (fw - fx); break;
                default: break;
            }
            // The arc runs along y here, so it spans the height (the mirror image of the x bend).
            const float angleTerm = 2.0f * fh * std::atan(r) * kOneOverPi;
            const float stretch = std::sqrt(r * r + 1.0f);
            switch (axis) {
                case TOP_LEFT:
                    okX = Round(stretch * (fx + 1.0f) - 1.0f, sx);
                    okY = Trunc(angleTerm - 1.0f, sy);
                    break;
                case BOTTOM_LEFT:
                    okX = Round(stretch * (fx + 1.0f) - 1.0f, sx);
                    okY = Trunc(fh - angleTerm, sy);
                    break;
                case TOP_RIGHT:
                    okX = Round(fw - stretch * (fw - fx), sx);
                    okY = Trunc(angleTerm - 1.0f, sy);
                    break;
                case BOTTOM_RIGHT:
                    okX = Round(fw - stretch * (fw - fx), sx);
                    okY = Trunc(fh - angleTerm, sy);
                    break;
                default: break;
            }
            t.At(x, y) = Entry(okX, sx, okY, sy);
        }
    }
    Seal(t);
}

// ---------------------------------------------------------------------------------------------------
// LuWater

LuWater::LuWater(const LuRect& area, uint32_t intervalMs, LuClock clock)
    : LuBufferedTransform(area), interval_(intervalMs), clock_(PIXMILL::ClockOrDefault(std::move(clock))) {
    // Taking lastShift_ from the clock makes the first phase shift wait a full interval.
    lastShift_ = clock_();
    BuildTable();
}

// Every pixel reads from sway columns to its right on the same row, clamped to the last column so
// no entry leaves the table. The sway depends on the pixel's group of four rows, offset by phase_,
// so each phase step moves the wave by one row.
void LuWater::BuildTable() {
    static constexpr int kSway[8] = {3, 2, 1, 0, 0, 1, 2, 3};
    PIXEL_OP_BUFFER<CPoint>& t = Table();
    const int w = t.Width();
    for (int x = 0; x < w; ++x) {
        CPoint* col = t.Column(x);
        for (int y = 0; y < t.Height(); ++y) {
            const int sway = kSway[((phase_ + y) / 4) % 8];
            col[y] = CPoint(std::min(x + sway, w - 1), y);
        }
    }
}

// Does nothing until interval_ ms have passed since the last shift; an interval of 0 shifts on
// every call. After a shift it rebuilds the whole table and broadcasts.
void LuWater::ShiftPhase() {
    const uint32_t now = clock_();
    if (now - lastShift_ < interval_) return;
    lastShift_ = now;
    // The sway repeats every 32 rows, so the phase is kept below 32 (it can never overflow).
    phase_ = (phase_ + 1) % 32;
    BuildTable();
    Broadcast(kPixelOpChanged);
}

// ---------------------------------------------------------------------------------------------------
// LuDroplet

const int8_t LuDroplet::kRipple[kPhases][kRings] = {
    {0, 1, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 1, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, -1, -2, -1, 0, 1, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 1, 2, 1, 0, -1, -2, -1, 0, 1, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 1, 2, 3, 2, 1, 0, -1, -2, -1, 0, 1, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 1, 2, 1, 0, 0, 0, -1, -2, -1, 0, 0, 0, 0, 1, 2, 1, 0, 0, 0, 0, 0, 0},
    {0, 1, 2, 1, 0, 0, 0, 0, 0, 1, 2, 1, 0, 0, 0, 0, 1, 2, 1, 0, 0, 0, 0},
    {0, 0, 1, 2, 1, 0, 0, 1, 2, 1, 0, -1, -2, -1, 0, 0, 0, 0, 0, 1, 2, 1, 0},
    {0, -1, -2, -1, 0, 0, 0, 0, -1, -2, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 1},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
};

// Builds every phase's table up front; a width or height of zero or below gives empty tables. A
// pixel's ring index is its distance from the centre over half the width, scaled by 23 and
// truncated; a ring past the table, or a distance that cannot be truncated, gets no ripple, so the
// pixel maps to itself.
LuDroplet::LuDroplet(const LuRect& area) : LuBufferedTransform(area) {
    const int w = area.Width() > 0 && area.Height() > 0 ? area.Width() : 0;
    const int h = w > 0 ? area.Height() : 0;
    const int halfW = w / 2;
    const int halfH = h / 2;
    const float radius = static_cast<float>(w) * 0.5f;
    for (int p = 0; p < kPhases; ++p) {
        auto* table = new PIXEL_OP_BUFFER<CPoint>(w, h);
        tables_[p] = AUTO_PTR<PIXEL_OP_BUFFER<CPoint>>(table);
        for (int x = 0; x < w; ++x) {
            for (int y = 0; y < h; ++y) {
                const int dx = x - halfW;
                const int dy = y - halfH;
                const float g = std::sqrt(static_cast<float>(dx * dx + dy * dy));
                int ring = kRings;
                Trunc(g / radius * 23.0f, ring);
                CPoint entry(x, y);
                const int ripple = ring >= 0 && ring < kRings ? kRipple[p][ring] : 0;
                if (ripple != 0) {
                    // A pixel with a ripple reads from the same ray at distance m = g - 2 x ripple
                    // x radius / g. Example: radius 23, g 10 and a ripple of 1 give m 5.4. Within
                    // 2 px of the centre, m stays g.
                    const float m = g >= 2.0f ? g - 2.0f * static_cast<float>(ripple) * radius / g : g;
                    // The angle only matters through |cos| and |sin|; a vertical offset has dx = 0.
                    const float theta = dx == 0 ? kPi * 0.5f : std::atan(static_cast<float>(dy) / static_cast<float>(dx));
                    const float sgnX = dx < 0 ? -1.0f : 1.0f;
                    const float sgnY = dy < 0 ? -1.0f : 1.0f;
                    int sx = 0, sy = 0;
                    const bool okX = Trunc(static_cast<float>(halfW) + sgnX * std::fabs(m * std::cos(theta)), sx);
                    const bool okY = Trunc(static_cast<float>(halfH) + sgnY * std::fabs(m * std::sin(theta)), sy);
                    entry = Entry(okX, sx, okY, sy);
                }
                table->At(x, y) = entry;
            }
        }
        Seal(*table);
    }
    buffer_ = tables_[0];
}

// Phases advance one at a time and stop at the last one without wrapping; only an actual change
// broadcasts.
void LuDroplet::IncrementPhase() {
    if (phase_ >= kPhases - 1) return;
    ++phase_;
    buffer_ = tables_[phase_];
    Broadcast(kPixelOpChanged);
}

// ---------------------------------------------------------------------------------------------------
// LuBubble

LuBubble::LuBubble(const LuRect& area, float k) : LuBufferedTransform(area) {
    // Centre and radius come from the width alone: the bubble is centred at (w / 2, w / 2), and
    // the height only bounds the loop. R2 is w x (w / 2) / 2 in integer arithmetic, e.g. 100 for
    // width 20. With k = 1, f is 0 and rho equals dist, so every pixel maps back to itself up to
    // rounding.
    PIXEL_OP_BUFFER<CPoint>& t = Table();
    const int w = t.Width();
    const int h = t.Height();
    const int half = w / 2;
    const float r2 = static_cast<float>((w * (w / 2)) / 2);
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) {
            const int dx = x - half;
            const int dy = y - half;
            const int64_t d2i = static_cast<int64_t>(dx) * dx + static_cast<int64_t>(dy) * dy;
            const float d2 = static_cast<float>(d2i);
            const float dist = std::sqrt(d2);
            const float q = r2 - d2;
            CPoint entry(x, y);
            // Near the centre and outside the circle nothing moves; an odd width leaves a thin ring
            // just inside the circle beyond R2 (q <= 0), which is left unchanged too.
            if (d2i >= 4 && dist < static_cast<float>(w) * 0.5f && q > 0.0f) {
                float theta;
                if (dx == 0) {
                    theta = dy > 0 ? kPi * 0.5f : kPi * 1.5f;
                } else {
                    // atan gives only a half-plane angle, so adding pi for dx < 0 reaches the full
                    // circle.
                    theta = std::atan(static_cast<float>(dy) / static_cast<float>(dx));
                    if (dx < 0) theta += kPi;
                }
                const float tt = d2 / r2;
                const float f = ((1.0f - tt * tt) * (1.0f - k) + k) - 1.0f;
                const float g = std::sqrt(q) * (1.0f - std::sqrt(q / (f * f * q + d2)) * f);
                const float rho = dist - std::sqrt(std::fabs(g * g - q));
                int sx = 0, sy = 0;
                const bool okX = Round(std::cos(theta) * rho + static_cast<float>(half), sx);
                const bool okY = Round(std::sin(theta) * rho + static_cast<float>(half), sy);
                entry = Entry(okX, sx, okY, sy);
            }
            t.At(x, y) = entry;
        }
    }
    Seal(t);
}

// ---------------------------------------------------------------------------------------------------
// LuTransformList

void LuTransformList::BeginPaint() {
    ForwardPaint(true, [](LuTransform* m) { m->BeginPaint(); });
}

void LuTransformList::EndPaint() {
    ForwardPaint(false, [](LuTransform* m) { m->EndPaint(); });
}

// Members whose area holds the original point are chained in list order, each mapping the point
// left by the previous one; a refusal leaves the point unchanged. out is always written, and the
// result is that of the last member asked, or true when no member was asked.
bool LuTransformList::Map(int x, int y, CPoint& out) const {
    CPoint current(x, y);
    bool asked = false;
    bool result = true;
    for (const Member& m : members_) {
        if (!m.op->Area().PtInRect(CPoint(x, y))) continue;
        asked = true;
        CPoint next;
        result = m.member->Map(current.x, current.y, next);
        if (result) current = next;
    }
    out = current;
    return asked ? result : true;
}
