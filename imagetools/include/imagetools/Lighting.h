// Lighting effects: coloured light added to the pixels of an area, as if a lamp shone on them. The 2D
// engine applies them in BltEffect (see PixelOp.h for the order of calls). Colours are 0x00BBGGRR.
#pragma once

#include <cstdint>

#include "imagetools/PixelOp.h"

// A table entry meaning "this pixel gets no light" (the lamp does not reach it).
inline constexpr int kNoLight = -1;

// Abstract effect. The per-pixel value of a buffered effect is a packed light colour (0x00BBGGRR).
class LuLightingEffect : public virtual PIXEL_OP<int> {
public:
    virtual void BeginPaint() {}
    virtual void EndPaint() {}
    // Adds the effect's light at (x, y) to `colour`; false where the effect does not act.
    virtual bool Map(int x, int y, uint32_t& colour) const = 0;
    // The dimmer percentage at (x, y): true with `percent` set when the dimmer is on.
    virtual bool Dimmer(int x, int y, int& percent) const;

    // The owner switches the dimmer and sets its percentage together.
    void SetDimmer(bool enabled, int percent) {
        dimmerEnabled_ = enabled;
        dimmerPercent_ = percent;
    }
    bool DimmerEnabled() const { return dimmerEnabled_; }
    int DimmerPercent() const { return dimmerPercent_; }

    // The light arithmetic shared with the engines: each channel c of `colour` gains L_c x c / s, where
    // s = (red + green + blue) >> 1, scaled by `dimmerPercent` / 100 when given, capped at 255. A light
    // of 0 or below (no light) and a black pixel stay as they are. The top byte of the result is 0.
    static uint32_t AddLight(int light, uint32_t colour, const int* dimmerPercent = nullptr);

private:
    bool dimmerEnabled_ = false;
    int dimmerPercent_ = 0;
};

// An effect whose light comes from a table over its area.
class LuBufferedLightingEffect : public LuLightingEffect, public BUFFERED_PIXEL_OP<int> {
public:
    bool Map(int x, int y, uint32_t& colour) const override;
};

// A round lamp: full light at the centre, falling off with the square of the distance to nothing at
// the edge of its circle.
class LuLightBulb : public LuBufferedLightingEffect {
public:
    // Area (centre - radius, centre + radius); `intensity` is a percentage, `colour` the light's colour.
    LuLightBulb(const CPoint& centre, int radius, int intensity, uint32_t colour);
    // A bulb like `other` whose area's top-left corner is `corner`; shares the other's table.
    LuLightBulb(const CPoint& corner, const LuLightBulb& other);

    int Radius() const { return radius_; }
    int Intensity() const { return intensity_; }
    uint32_t Colour() const { return colour_; }

private:
    int radius_;
    int intensity_;
    uint32_t colour_;
};

// Several effects whose lights add up where they overlap. Members are added and removed with
// Add/Insert/Remove (see PIXEL_OP_LIST).
class LuLightingEffectList : public PIXEL_OP_LIST<int, LuLightingEffect>, public LuLightingEffect {
public:
    LuLightingEffectList() = default;
    void BeginPaint() override;
    void EndPaint() override;
    bool Map(int x, int y, uint32_t& colour) const override;
    // Only for disjoint members: the dimmer of the member whose area holds the point.
    bool Dimmer(int x, int y, int& percent) const override;
};
