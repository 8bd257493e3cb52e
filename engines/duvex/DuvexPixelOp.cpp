// Blits through pixel operations lent by the caller: transforms (BltTransform) and lighting effects
// (BltEffect). Both copy what lies outside the operation's area and in its still region with BltFast,
// and work pixel by pixel only inside its active region.
#include "Duvex.h"

#include "Device.h"
#include "PixelAccess.h"
#include "enginekit/CopyAround.h"
#include "imagetools/Lighting.h"
#include "imagetools/Transforms.h"

namespace DUVEX {

// Null rectangles mean the whole surface on each side, and both sizes must match because nothing
// is stretched. The operation is rebuilt before its area is read, and a destination that misses
// that area becomes a plain Blt. A lost surface on either side reports success without painting.
// The destination is touched before painting so the damage is recorded, and it is presented
// afterwards when it is the shown screen.
template <class Op, class PerColumn>
bool Duvex::PixelOpBlt(Duvex* src, const RECT* destRect, const RECT* srcRect, Op* op, PerColumn&& perColumn) {
    if (!src || !op) return false;
    const LuRect d = destRect ? LuRect(*destRect) : Bounds();
    const LuRect s = srcRect ? LuRect(*srcRect) : src->Bounds();
    if (d.Width() != s.Width() || d.Height() != s.Height()) return false;
    op->Rebuild();
    const LuRect area = op->Area();
    if (!d.Intersects(area)) return Blt(src, &d, &s);
    if (Lost() || src->Lost()) return true;
    Touch(d);
    const bool ok = PaintThrough(src, d, s, op, perColumn);
    PresentIfScreen();
    return ok;
}

template <class Op, class PerColumn>
bool Duvex::PaintThrough(Duvex* src, const LuRect& d, const LuRect& s, Op* op, PerColumn& perColumn) {
    HoldPresentation hold(*this);
    // When CopyAroundOperation returns a value, that value is the whole answer and nothing is
    // painted pixel by pixel.
    if (const auto done = ENGINEKIT::CopyAroundOperation(*this, src, d, s, *op)) return *done;
    // These offsets map a destination point to its source point: with d.left 10 and s.left 40, ox
    // is 30, so destination column 12 reads source column 42.
    const int ox = s.left - d.left;
    const int oy = s.top - d.top;

    // Pixel writes make this surface's cache stale. When src is this surface, the cache is rebuilt
    // on the next line from the current pixels, so reads never see what this pass writes. It is
    // dropped again at the end for the same reason.
    DropCache();
    if (!src->EnsureCache()) return false;
    const LuRect sourceClip = s.Intersection(src->Bounds());
    const LuRect destClip = d.Intersection(Bounds());
    op->BeginPaint();
    // Each active rectangle is clipped to the destination, and every remaining column is handed to
    // perColumn between BeginPaint and EndPaint.
    for (const LuRect& r : op->ActiveRegion()) {
        const LuRect c = r.Intersection(destClip);
        if (c.IsRectEmpty()) continue;
        for (int x = c.left; x < c.right; ++x) perColumn(x, c, ox, oy, sourceClip);
    }
    op->EndPaint();
    if (src == this) DropCache();
    return true;
}

// Each destination pixel that the transform maps is read from the source's cache at the mapped
// point plus the offsets. Points outside the source, keyed colours and fully see-through pixels
// leave the destination as it was; any other pixel is blended with its cached transparency.
bool Duvex::BltTransform(ISURFACE* srcSurface, const RECT* destRect, const RECT* srcRect, LuTransform* transform) {
    Duvex* src = Cast(srcSurface);
    return PixelOpBlt(src, destRect, srcRect, transform,
                      [&](int x, const LuRect& c, int ox, int oy, const LuRect& sourceClip) {
        ENGINEKIT::ForEachMappedPixel(*transform, x, c.top, c.bottom, [&](int y, CPoint p) {
            const POINT at{p.x + ox, p.y + oy};
            if (!sourceClip.PtInRect(at)) return;
            const LuPixel& px = src->Cached(at.x, at.y);
            if (src->IsKeyed(px.colour) || px.transparency >= 256) return;
            BlendPixel(x, y, px);
        });
    });
}

// The source pixel at the same offset position is converted to colour-reference form, lit,
// converted back and written without blending; keyed source pixels are skipped. GetColumn may
// supply a column of light values for the whole clipped column, and without one each pixel goes
// through Map.
bool Duvex::BltEffect(ISURFACE* srcSurface, const RECT* destRect, const RECT* srcRect, LuLightingEffect* effect) {
    Duvex* src = Cast(srcSurface);
    const LuPixelFormat& f = TheDevice().format;
    return PixelOpBlt(src, destRect, srcRect, effect,
                      [&](int x, const LuRect& c, int ox, int oy, const LuRect& sourceClip) {
        const int* column = nullptr;
        CPoint origin;
        const bool buffered = effect->GetColumn(x, c.top, c.bottom, column, origin) && column;
        // The dimmer is asked once per column, at the top of the rectangle.
        int percent = 0;
        const bool dimmed = buffered && effect->Dimmer(x, c.top, percent);
        for (int y = c.top; y < c.bottom; ++y) {
            const POINT at{x + ox, y + oy};
            if (!sourceClip.PtInRect(at)) continue;
            const LuPixel& px = src->Cached(at.x, at.y);
            if (src->IsKeyed(px.colour)) continue;
            uint32_t colour = f.ToColorRef(px.colour);
            if (buffered) {
                // The column starts at the rectangle's top: with c.top 20, row 23 uses column[3].
                colour = LuLightingEffect::AddLight(column[y - c.top], colour, dimmed ? &percent : nullptr);
            } else {
                effect->Map(x, y, colour);  // the pixel is written whatever Map answers
            }
            WriteRaw(x, y, f.FromColorRef(colour));
        }
    });
}

}  // namespace DUVEX
