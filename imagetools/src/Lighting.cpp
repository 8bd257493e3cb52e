// Lighting effects: the light arithmetic, the light bulb's table and the effect list.
#include "imagetools/Lighting.h"

#include <algorithm>

#include "Numeric.h"

// Ignores the position; returns false and leaves percent alone unless the dimmer is enabled.
bool LuLightingEffect::Dimmer(int x, int y, int& percent) const {
    (void)x, (void)y;
    if (!dimmerEnabled_) return false;
    percent = dimmerPercent_;
    return true;
}

// Channel 0 sits in the low byte. Each channel gains l x c / s, where s is half the colour's
// channel sum; the gain is then scaled by the dimmer percent and added to c, and the sum is
// clamped to 0..255. Example: colour (100, 50, 50) gives s = 100, so a light byte of 80 lifts
// channel 0 to 180, or to 140 at 50 percent.
uint32_t LuLightingEffect::AddLight(int light, uint32_t colour, const int* dimmerPercent) {
    const int c[3] = {static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                      static_cast<int>((colour >> 16) & 0xFF)};
    const int s = (c[0] + c[1] + c[2]) >> 1;
    // s == 0 here would divide by zero, so black colours, and lights of zero or below, come back
    // with only the top byte cleared.
    if (light <= 0 || s == 0) return colour & 0xFFFFFF;
    uint32_t out = 0;
    for (int n = 0; n < 3; ++n) {
        const int l = (light >> (8 * n)) & 0xFF;
        int v = (l * c[n]) / s;
        if (dimmerPercent) v = (*dimmerPercent * v) / 100;
        out |= static_cast<uint32_t>(std::clamp(c[n] + v, 0, 255)) << (8 * n);
    }
    return out;
}

// Table cells are indexed relative to the area's top-left corner; outside the table or on a
// kNoLight cell it returns false with colour untouched.
bool LuBufferedLightingEffect::Map(int x, int y, uint32_t& colour) const {
    if (!buffer_) return false;
    const int rx = x - area_.left;
    const int ry = y - area_.top;
    if (!buffer_->Contains(rx, ry)) return false;
    const int light = buffer_->At(rx, ry);
    if (light == kNoLight) return false;
    int percent = 0;
    const bool dim = Dimmer(x, y, percent);
    colour = AddLight(light, colour, dim ? &percent : nullptr);
    return true;
}

// Cells within radius of the table centre (w / 2, h / 2) get colour x intensity percent x f, with
// f = 1 - d2 / edge and edge the square of half the width; all other cells keep kNoLight. Example:
// intensity 100 and a channel of 200 give 200 at the centre and 100 where d2 is half of edge.
LuLightBulb::LuLightBulb(const CPoint& centre, int radius, int intensity, uint32_t colour)
    : radius_(radius), intensity_(intensity), colour_(colour) {
    SetArea(LuRect(centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius));
    const int w = area_.Width();
    const int h = area_.Height();
    auto* table = new PIXEL_OP_BUFFER<int>(w, h, kNoLight);
    // The table is still filled through the raw pointer after buffer_ takes it.
    buffer_ = AUTO_PTR<PIXEL_OP_BUFFER<int>>(table);
    const int64_t r2 = static_cast<int64_t>(radius) * radius;
    const float edge = static_cast<float>(w / 2) * static_cast<float>(w / 2);
    const float channel[3] = {static_cast<float>(colour & 0xFF), static_cast<float>((colour >> 8) & 0xFF),
                              static_cast<float>((colour >> 16) & 0xFF)};
    for (int x = 0; x < table->Width(); ++x) {
        for (int y = 0; y < table->Height(); ++y) {
            const int64_t dx = x - w / 2;
            const int64_t dy = y - h / 2;
            const int64_t d2 = dx * dx + dy * dy;
            if (d2 > r2) continue;
            const float f = d2 == 0 ? 1.0f : 1.0f - static_cast<float>(d2) / edge;
            int packed = 0;
            for (int n = 0; n < 3; ++n) {
                int v = 0;
                PIXMILL::detail::Round(static_cast<float>(intensity) * channel[n] * f * 0.01f, v);
                // An intensity above 100 percent saturates instead of wrapping round to dark.
                packed |= std::clamp(v, 0, 255) << (8 * n);
            }
            table->At(x, y) = packed;
        }
    }
}

// Same size as other, with its top-left at corner; the light table comes from other through
// buffer_ rather than being computed again.
LuLightBulb::LuLightBulb(const CPoint& corner, const LuLightBulb& other)
    : radius_(other.radius_), intensity_(other.intensity_), colour_(other.colour_) {
    const LuRect& a = other.Area();
    SetArea(LuRect(corner.x, corner.y, corner.x + a.Width(), corner.y + a.Height()));
    buffer_ = other.buffer_;
}

void LuLightingEffectList::BeginPaint() {
    ForwardPaint(true, [](LuLightingEffect* m) { m->BeginPaint(); });
}

void LuLightingEffectList::EndPaint() {
    ForwardPaint(false, [](LuLightingEffect* m) { m->EndPaint(); });
}

// Members whose own area holds the point are applied in list order to the running colour, so
// overlapping lights add up; a member that declines leaves the colour as it was, and the result is
// true if any member applied.
bool LuLightingEffectList::Map(int x, int y, uint32_t& colour) const {
    bool any = false;
    for (const Member& m : members_) {
        if (!m.op->Area().PtInRect(CPoint(x, y))) continue;
        uint32_t c = colour;
        if (m.member->Map(x, y, c)) {
            colour = c;
            any = true;
        }
    }
    return any;
}

// Only a disjoint list answers, and then the first member whose area holds the point decides.
bool LuLightingEffectList::Dimmer(int x, int y, int& percent) const {
    if (!disjoint_) return false;
    for (const Member& m : members_) {
        if (m.op->Area().PtInRect(CPoint(x, y))) return m.member->Dimmer(x, y, percent);
    }
    return false;
}
