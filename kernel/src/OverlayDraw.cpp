// LuOverlay: visible pieces, the drawing operations (plain, through a transform or a lighting effect, a
// cut of the image, onto the front buffer), the highlight, and the pixel-exact hit tests.
#include "KernelState.h"
#include "kernel/KernelDetail.h"
#include "kernel/Mivor.h"
#include "kernel/Overlay.h"

#include <algorithm>
#include <vector>

using MIVOR::detail::State;

namespace {
// A pixel whose transparency equals this value is never hit by the tests below.
constexpr int32_t kInvisible = 256;
}

// The screen rectangle is cut to the playfield or the screen, then by each rect of clipRegion_,
// which is in screen coordinates and moved by OnTranslate. It returns 0 when nothing shows and -1
// on overflow; the callers' loops then draw nothing.
int LuOverlay::VisiblePieces(CRect (&pieces)[kMaxPieces]) const {
    const CRect bounds = clipToPlayfield_ ? MIVOR::PlayfieldRect() : MIVOR::ScreenRect();
    const CRect base = ScreenRect().Intersection(bounds);
    if (base.IsRectEmpty()) return 0;
    // An empty clip region means no extra cutting.
    if (clipRegion_.IsEmpty()) {
        pieces[0] = base;
        return 1;
    }
    int count = 0;
    for (const LuRect& r : clipRegion_) {
        const CRect piece = r.Intersection(base);
        if (piece.IsRectEmpty()) continue;
        // More pieces than the fixed array holds: nothing is drawn at all.
        if (count == kMaxPieces) return -1;
        pieces[count++] = piece;
    }
    return count;
}

// Screen pieces are mapped to surface coordinates. Example: overlay at (100,50) with sub-image
// corner (32,0) maps piece (110,60,120,70) to (42,10,52,20).
CRect LuOverlay::SourceOf(const CRect& piece) const {
    const int dx = subImage_.left - ScreenX();
    const int dy = subImage_.top - ScreenY();
    return CRect(piece.left + dx, piece.top + dy, piece.right + dx, piece.bottom + dy);
}

// With one entry that is the global list, the global list's own content decides: one element is
// used directly, several are used as the list, and none give null.
LuTransform* LuOverlay::ChosenTransform() {
    const int n = transforms_.Count();
    if (n > 1) return &transforms_;
    if (n == 0) return nullptr;
    LuTransform* only = transforms_[0];
    LuTransformList& global = State().globalTransforms;
    if (only != static_cast<LuTransform*>(&global)) return only;
    if (global.Count() == 1) return global[0];
    return global.Count() > 1 ? &global : nullptr;
}

// The same choice as in ChosenTransform, made over the lighting lists.
LuLightingEffect* LuOverlay::ChosenLightingEffect() {
    const int n = effects_.Count();
    if (n > 1) return &effects_;
    if (n == 0) return nullptr;
    LuLightingEffect* only = effects_[0];
    LuLightingEffectList& global = State().globalEffects;
    if (only != static_cast<LuLightingEffect*>(&global)) return only;
    if (global.Count() == 1) return global[0];
    return global.Count() > 1 ? &global : nullptr;
}

void LuOverlay::DrawToBack() {
    // Bit 0 of DebugMode draws overlays even when drawable_ is false.
    if (!drawable_ && !(MIVOR::DebugMode() & 1)) return;
    // A transform, when there is one, wins over the lighting effects.
    if (LuTransform* t = ChosenTransform()) {
        DrawToBack(t);
        return;
    }
    if (LuLightingEffect* e = ChosenLightingEffect()) {
        DrawToBack(e);
        return;
    }
    CRect pieces[kMaxPieces];
    const int n = VisiblePieces(pieces);
    LuSurface& back = MIVOR::BackBuffer();
    for (int i = 0; i < n; ++i) {
        const CRect src = SourceOf(pieces[i]);
        back.BltFast(surface_, pieces[i].left, pieces[i].top, &src);
    }
    // The frame is drawn only when some piece was drawn. It is cut to the playfield, not to the
    // clip region.
    if (highlighted_ && n > 0) {
        const CRect frame = ScreenRect().Intersection(MIVOR::PlayfieldRect());
        if (!frame.IsRectEmpty()) back.DrawFrame(frame, highlightColour_);
    }
}

void LuOverlay::DrawHighlightFilled() {
    // The fill covers the whole screen rect and is not cut to the playfield here.
    if (highlighted_) MIVOR::DrawRectToBack(ScreenRect(), highlightColour_, 0, false);
}

void LuOverlay::DrawToBack(LuTransform* transform) {
    if (!transform) return;
    CRect pieces[kMaxPieces];
    const int n = VisiblePieces(pieces);
    LuSurface& back = MIVOR::BackBuffer();
    for (int i = 0; i < n; ++i) {
        const CRect src = SourceOf(pieces[i]);
        back.BltTransform(surface_, &pieces[i], &src, transform);
    }
    // Transformed or lit drawing gets the filled highlight instead of the plain path's frame.
    if (n > 0) DrawHighlightFilled();
}

void LuOverlay::DrawToBack(LuLightingEffect* effect) {
    if (!effect) return;
    CRect pieces[kMaxPieces];
    const int n = VisiblePieces(pieces);
    LuSurface& back = MIVOR::BackBuffer();
    for (int i = 0; i < n; ++i) {
        const CRect src = SourceOf(pieces[i]);
        back.BltEffect(surface_, &pieces[i], &src, effect);
    }
    if (n > 0) DrawHighlightFilled();
}

void LuOverlay::DrawToBack(unsigned left, unsigned top, unsigned right, unsigned bottom) {
    CRect pieces[kMaxPieces];
    const int n = VisiblePieces(pieces);
    LuSurface& back = MIVOR::BackBuffer();
    for (int i = 0; i < n; ++i) {
        const CRect whole = SourceOf(pieces[i]);
        CRect src = whole;
        // The bounds are in image coordinates. Example: whole source (0,0,64,64) at piece
        // (100,100) with left 16 gives source (16,0,64,64) drawn at (116,100).
        src.left = std::max<int32_t>(src.left, static_cast<int32_t>(left));
        src.top = std::max<int32_t>(src.top, static_cast<int32_t>(top));
        src.right = std::min<int32_t>(src.right, static_cast<int32_t>(right));
        src.bottom = std::min<int32_t>(src.bottom, static_cast<int32_t>(bottom));
        if (src.IsRectEmpty()) continue;
        // The narrowed part keeps its place on the screen.
        back.BltFast(surface_, pieces[i].left + (src.left - whole.left), pieces[i].top + (src.top - whole.top), &src);
    }
    if (n > 0) DrawHighlightFilled();
}

// The front buffer gets plain copies only: no highlight, no lists, and no drawable_ check.
void LuOverlay::DrawToFront() {
    CRect pieces[kMaxPieces];
    const int n = VisiblePieces(pieces);
    LuSurface& front = MIVOR::detail::FrontBuffer();
    for (int i = 0; i < n; ++i) {
        const CRect src = SourceOf(pieces[i]);
        front.BltFast(surface_, pieces[i].left, pieces[i].top, &src);
    }
}

bool LuOverlay::NeedsRedraw() {
    // Scene::DrawPass lowers this count by one per draw, down to 0 or to 1 when forced.
    return redrawCount_ != 0;
}

// ---------------------------------------------------------------------------------------------------
// Hit tests

bool LuOverlay::Intersects(const CPoint& p) {
    if (!shown_ || !ScreenRect().PtInRect(p)) return false;
    const bool keyed = surface_.HasColorKey();
    // A surface with neither a key nor an alpha mask counts every point of its screen rect, before
    // the clip region and playfield are checked.
    if (!keyed && !surface_.HasAlphaMask()) return true;
    if (!clipRegion_.IsEmpty() && !clipRegion_.Contains(p)) return false;
    if (clipToPlayfield_ && !MIVOR::PlayfieldRect().PtInRect(p)) return false;
    LuPixel pixel{};
    // Like SourceOf, this maps the point into surface coordinates. A failed read counts as a miss.
    if (!surface_.GetPixel(subImage_.left + p.x - ScreenX(), subImage_.top + p.y - ScreenY(), pixel)) return false;
    return keyed ? pixel.colour != surface_.RawColorKey() : pixel.transparency != kInvisible;
}

bool LuOverlay::IntersectsCursor(bool pixelExact) {
    const CPoint p = MIVOR::GetCursorPos();
    if (pixelExact) return Intersects(p);
    // The edges are half-open: the point at x + width_ lies outside.
    const int x = ScreenX(), y = ScreenY();
    if (p.x < x || p.x >= x + width_ || p.y < y || p.y >= y + height_) return false;
    return shown_;
}

bool LuOverlay::Intersects(const LuOverlay* other, ISECT_INFO* info) const {
    if (!other || !shown_ || !other->shown_) return false;
    const CRect mine = ScreenRect();
    const CRect overlap = mine.Intersection(other->ScreenRect());
    if (overlap.IsRectEmpty()) return false;
    const CRect srcA = SourceOf(overlap);
    const CRect srcB = other->SourceOf(overlap);
    // Both blocks are row-major over the overlap, matching the order in which i advances below.
    const size_t n = static_cast<size_t>(overlap.Width()) * static_cast<size_t>(overlap.Height());
    std::vector<LuPixel> a(n), b(n);
    if (!surface_.GetPixels(srcA, a.data()) || !other->surface_.GetPixels(srcB, b.data())) return false;
    const bool keyA = surface_.HasColorKey();
    const bool keyB = other->surface_.HasColorKey();
    // The zero keys are never compared, since keyA and keyB guard every use.
    const uint32_t rawA = keyA ? surface_.RawColorKey() : 0;
    const uint32_t rawB = keyB ? other->surface_.RawColorKey() : 0;
    bool hit = false;
    size_t i = 0;
    for (int y = overlap.top; y < overlap.bottom; ++y) {
        for (int x = overlap.left; x < overlap.right; ++x, ++i) {
            const POINT p{x, y};
            if (!clipRegion_.IsEmpty() && !clipRegion_.Contains(p)) continue;
            if (!other->clipRegion_.IsEmpty() && !other->clipRegion_.Contains(p)) continue;
            if (a[i].transparency == kInvisible || b[i].transparency == kInvisible) continue;
            if ((keyA && a[i].colour == rawA) || (keyB && b[i].colour == rawB)) continue;
            hit = true;
            // Without info, the first opaque common pixel decides. With info, every such pixel is
            // counted.
            if (!info) return true;
            // Quadrants are relative to this overlay's centre. At width 64, offset 31 gives 62 <
            // 64, so the pixel counts as left; offset 32 counts as right.
            const bool left = 2 * (x - mine.left) < width_;
            const bool upper = 2 * (y - mine.top) < height_;
            int32_t& quadrant = upper ? (left ? info->upperLeft : info->upperRight)
                                      : (left ? info->lowerLeft : info->lowerRight);
            ++quadrant;
        }
    }
    return hit;
}
