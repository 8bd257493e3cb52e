// Blits between surfaces: keyed and opaque copies, stretching, batches and the alpha blit of surfaces
// with per-pixel opacity. Rectangles reaching outside a surface are clipped to it; an empty or inverted
// rectangle is refused.
#include "Duvex.h"

#include "Device.h"
#include "PixelAccess.h"

#include <SDL.h>

#include <cstring>
#include <vector>

namespace DUVEX {

bool Duvex::CopyRect(Duvex* src, const LuRect& s, int dx, int dy, bool useKey) {
    int sx = s.left, sy = s.top, w = s.Width(), h = s.Height();
    // ClipCopy trims the source origin, destination origin and size together against both
    // surfaces; when nothing is left, the copy does nothing and still reports success.
    if (!detail::ClipCopy(sx, sy, dx, dy, w, h, src->Bounds(), Bounds())) return true;
    const int bytes = bytesPerPixel_;
    // Bytes in one clipped row: for example, 40 pixels of 2 bytes give 80.
    const size_t rowBytes = static_cast<size_t>(w) * static_cast<size_t>(bytes);
    // A copy within one surface may overlap itself: take the source rows out first.
    std::vector<uint8_t> rows;
    const uint8_t* from = src->PixelAddress(sx, sy);
    ptrdiff_t fromPitch = src->pitch_;
    if (src == this) {
        rows.resize(rowBytes * static_cast<size_t>(h));
        for (int y = 0; y < h; ++y) std::memcpy(&rows[rowBytes * static_cast<size_t>(y)], src->PixelAddress(sx, sy + y), rowBytes);
        from = rows.data();
        // The taken rows lie packed one after another, so their pitch is one row's width in bytes.
        fromPitch = static_cast<ptrdiff_t>(rowBytes);
    }
    if (!useKey) {
        // Without a key, every row is a plain memory copy.
        for (int y = 0; y < h; ++y) std::memcpy(PixelAddress(dx, dy + y), from + y * fromPitch, rowBytes);
        return true;
    }
    // For a keyed copy, a source pixel whose masked value equals the source's key is skipped and
    // the destination pixel keeps its value.
    const uint32_t key = src->rawKey_;
    const uint32_t colourMask = ColourMask();
    // WithPixelSize passes the pixel size as a compile-time constant B, so each size gets its own
    // read and write loop.
    detail::WithPixelSize(bytes, [&](auto size) {
        constexpr int B = decltype(size)::value;
        for (int y = 0; y < h; ++y) {
            const uint8_t* sp = from + y * fromPitch;
            uint8_t* dp = PixelAddress(dx, dy + y);
            for (int x = 0; x < w; ++x, sp += B, dp += B) {
                const uint32_t v = detail::Px<B>::Read(sp);
                if ((v & colourMask) != key) detail::Px<B>::Write(dp, v);
            }
        }
    });
    return true;
}

bool Duvex::StretchRect(Duvex* src, const LuRect& s, const LuRect& d) {
    // Only the destination is clipped here; source positions outside the source are handled per
    // column and row below.
    const LuRect clip = d.Intersection(Bounds());
    if (clip.IsRectEmpty()) return true;
    // Nearest source pixel of every destination column and row; -1 where it falls outside the source.
    const LuRect sb = src->Bounds();
    std::vector<int> columns(static_cast<size_t>(clip.Width()));
    for (int x = clip.left; x < clip.right; ++x) {
        // Maps with 64-bit integer division so the product cannot overflow: with s from 0 to 100
        // and d from 10 to 210, destination x 10 and 11 both read source column 0, and x 12 reads
        // column 1.
        const int64_t sx = s.left + static_cast<int64_t>(x - d.left) * s.Width() / d.Width();
        columns[static_cast<size_t>(x - clip.left)] = sx >= sb.left && sx < sb.right ? static_cast<int>(sx) : -1;
    }
    SDL_Surface* copy = nullptr;
    // A stretch within one surface reads from a duplicate, because pixels already written could
    // otherwise be read again as source; if the duplicate cannot be made, the blit fails.
    if (src == this) {
        copy = SDL_DuplicateSurface(device_);
        if (!copy) return false;
    }
    SDL_Surface* from = copy ? copy : src->device_;
    const bool useKey = src->hasKey_;
    const uint32_t key = src->rawKey_;
    const uint32_t colourMask = ColourMask();
    detail::WithPixelSize(bytesPerPixel_, [&](auto size) {
        constexpr int B = decltype(size)::value;
        for (int y = clip.top; y < clip.bottom; ++y) {
            // Rows map the same way as columns, and a destination row whose source row falls
            // outside the source is left untouched.
            const int64_t sy = s.top + static_cast<int64_t>(y - d.top) * s.Height() / d.Height();
            if (sy < sb.top || sy >= sb.bottom) continue;
            const uint8_t* row = static_cast<const uint8_t*>(from->pixels) + sy * from->pitch;
            uint8_t* dp = PixelAddress(clip.left, y);
            for (size_t i = 0; i < columns.size(); ++i, dp += B) {
                if (columns[i] < 0) continue;
                const uint32_t v = detail::Px<B>::Read(row + static_cast<ptrdiff_t>(columns[i]) * B);
                // The source's key applies whenever it has one, just as in the unstretched keyed
                // copy.
                if (!useKey || (v & colourMask) != key) detail::Px<B>::Write(dp, v);
            }
        }
    });
    // The duplicate is freed only after every row has been drawn.
    if (copy) SDL_FreeSurface(copy);
    return true;
}

bool Duvex::Blt(ISURFACE* srcSurface, const RECT* destRect, const RECT* srcRect) {
    Duvex* src = Cast(srcSurface);
    // When Cast gives no Duvex, the blit fails.
    if (!src) return false;
    // While either surface is lost there are no pixels, so the blit is skipped but reported as
    // done.
    if (Lost() || src->Lost()) return true;
    // A null rectangle stands for the whole surface.
    const LuRect d = destRect ? LuRect(*destRect) : Bounds();
    const LuRect s = srcRect ? LuRect(*srcRect) : src->Bounds();
    // Empty or inverted rectangles are refused rather than clipped away.
    if (d.IsRectEmpty() || s.IsRectEmpty()) return false;
    // A whole unkeyed screen-sized page drawn onto the shown primary goes through ShowPage, which
    // copies only the pixels that differ.
    if (ShowsWholePage(src, d, s, src->hasKey_)) {
        ShowPage(src);
        PresentIfScreen();
        return true;
    }
    // This surface's pixels are about to change, so its pixel cache would be stale.
    DropCache();
    // The unclipped destination is reported before any pixel is written.
    Touch(d);
    // The source's alpha mask plays no part here (BltFast blends).
    const bool ok = d.Size() == s.Size() ? CopyRect(src, s, d.left, d.top, src->hasKey_) : StretchRect(src, s, d);
    PresentIfScreen();
    return ok;
}

bool Duvex::BltOpaque(ISURFACE* srcSurface, int x, int y, const RECT* srcRect) {
    Duvex* src = Cast(srcSurface);
    if (!src) return false;
    if (Lost() || src->Lost()) return true;
    const LuRect s = srcRect ? LuRect(*srcRect) : src->Bounds();
    if (s.IsRectEmpty()) return false;
    // The destination has the source rectangle's size at (x, y), so there is no stretching.
    const LuRect d(x, y, x + s.Width(), y + s.Height());
    // The key is ignored here, so even a keyed source can show a whole page.
    if (ShowsWholePage(src, d, s, false)) {
        ShowPage(src);
        PresentIfScreen();
        return true;
    }
    DropCache();
    Touch(d);
    const bool ok = CopyRect(src, s, x, y, false);
    PresentIfScreen();
    return ok;
}

bool Duvex::BltFast(ISURFACE* srcSurface, int x, int y, const RECT* srcRect) {
    Duvex* src = Cast(srcSurface);
    if (!src) return false;
    if (Lost() || src->Lost()) return true;
    const LuRect s = srcRect ? LuRect(*srcRect) : src->Bounds();
    if (s.IsRectEmpty()) return false;
    const LuRect d(x, y, x + s.Width(), y + s.Height());
    // A source with a key or any alpha mask lets screen pixels show through, so it never counts as
    // a whole page.
    if (ShowsWholePage(src, d, s, src->hasKey_ || src->HasAlphaMask())) {
        ShowPage(src);
        PresentIfScreen();
        return true;
    }
    // Reported before the branch because AlphaBlt also writes into d.
    Touch(d);
    // AlphaBlt drops this surface's cache and presents by itself.
    if (src->HasAlphaMask()) return AlphaBlt(src, d, s);
    DropCache();
    const bool ok = CopyRect(src, s, x, y, src->hasKey_);
    PresentIfScreen();
    return ok;
}

bool Duvex::BltBatch(ISURFACE* src, const LuRegion& destRects, const LuRegion& srcRects) {
    // Each destination rectangle needs exactly one source rectangle.
    if (destRects.Count() != srcRects.Count()) return false;
    bool ok = true;
    {
        // While the hold lasts, each Blt's PresentIfScreen holds presentation back; three
        // rectangles onto the primary give one presentation, made after this block ends.
        HoldPresentation hold(*this);
        // The batch stops at the first failing blit and reports failure.
        for (int i = 0; ok && i < destRects.Count(); ++i) ok = Blt(src, &destRects[i], &srcRects[i]);
    }
    PresentIfScreen();
    return ok;
}

void Duvex::BlendPixel(int x, int y, const LuPixel& p) {
    // Transparency runs from 0 (opaque) to 256 (invisible): at 256 or above nothing is drawn, and
    // at 0 or below the colour is written unchanged.
    if (p.transparency >= 256) return;
    if (p.transparency <= 0) {
        WriteRaw(x, y, p.colour);
        return;
    }
    // Channel masks of the display format, used for the per-channel blend.
    const detail::ChannelMasks masks(TheDevice().format);
    uint8_t* dp = PixelAddress(x, y);
    detail::WithPixelSize(bytesPerPixel_, [&](auto size) {
        constexpr int B = decltype(size)::value;
        const uint32_t t = static_cast<uint32_t>(p.transparency);
        detail::Px<B>::Write(dp, detail::Blend<B>(detail::Px<B>::Read(dp), p.colour, t, masks.m));
    });
}

bool Duvex::BlendsFromPixels(const Duvex* src) const {
    // A 16-bit pixel is its own masked value, so one level of transparency needs no cache; a surface
    // drawn onto itself reads a copy all the same.
    const LuPixelFormat& f = TheDevice().format;
    // Requires all of these: another surface, one uniform level from SetAlpha, no cache built, and
    // a 2-byte 565 format.
    return src != this && src->uniformSeeThrough_ != 0 && src->cacheAlpha_.empty() && bytesPerPixel_ == 2 &&
           f.RedMask() == 0xF800 && f.GreenMask() == 0x07E0 && f.BlueMask() == 0x001F;
}

void Duvex::BlendRows(const Duvex* src, int sx, int sy, int dx, int dy, int w, int h) {
    const LuPixelFormat& f = TheDevice().format;
    const bool keyed = src->hasKey_;
    // An unkeyed source passes detail::kNoKey as its key.
    const uint32_t key = keyed ? src->rawKey_ : detail::kNoKey;
    if (BlendsFromPixels(src)) {
        // Every pixel of the row gets the same packed transparency.
        const std::vector<uint8_t> level(static_cast<size_t>(w), detail::PackTransparency(src->uniformSeeThrough_));
        for (int y = 0; y < h; ++y) {
            detail::BlendRow565(reinterpret_cast<uint16_t*>(PixelAddress(dx, dy + y)),
                                reinterpret_cast<const uint16_t*>(src->PixelAddress(sx, sy + y)), level.data(), w, key);
        }
        return;
    }
    for (int y = 0; y < h; ++y) {
        // Cache index of the span's first pixel; cache rows are width_ long, so pixel x of the
        // span is at from + x.
        const size_t from = src->Index(sx, sy + y);
        const uint8_t* alpha = &src->cacheAlpha_[from];
        uint8_t* row = PixelAddress(dx, dy + y);
        // Whole-row blends cover 565 and 32-bit XRGB; any other format blends pixel by pixel
        // below, skipping keyed colours.
        if (!src->cacheColour16_.empty() && f.RedMask() == 0xF800 && f.GreenMask() == 0x07E0 && f.BlueMask() == 0x001F) {
            detail::BlendRow565(reinterpret_cast<uint16_t*>(row), &src->cacheColour16_[from], alpha, w, key);
        } else if (bytesPerPixel_ == 4 && !src->cacheColour_.empty() && f.RedMask() == 0xFF0000 && f.GreenMask() == 0xFF00 &&
                   f.BlueMask() == 0xFF) {
            detail::BlendRowXrgb(reinterpret_cast<uint32_t*>(row), &src->cacheColour_[from], alpha, w, key);
        } else {
            for (int x = 0; x < w; ++x) {
                const uint32_t colour = src->CacheColour(from + static_cast<size_t>(x));
                if (colour != key) BlendPixel(dx + x, dy + y, LuPixel{colour, detail::UnpackTransparency(alpha[x])});
            }
        }
    }
}

bool Duvex::AlphaBlt(Duvex* src, const LuRect& d, const LuRect& s) {
    // Blending writes into this surface, so its cache is dropped first.
    DropCache();
    // Source pixels come from the pixel cache (or straight from another surface, BlendsFromPixels).
    if (!BlendsFromPixels(src) && !src->EnsureCache()) return false;
    if (src->prepared_) {
        // The opaque part by a keyed copy (every other pixel carries the key), then the soft edges.
        CopyRect(src, s, d.left, d.top, src->hasKey_);
        const std::vector<POINT>* points = &src->partial_;
        // With a grid, only the cell holding the source rectangle's top-left corner is searched: a
        // 256-wide source in 4 columns has cells 64 wide, so s.left 130 picks column 2.
        if (src->gridBuilt_) {
            const int cellWidth = src->width_ / src->gridColumns_;
            const int cellHeight = src->height_ / src->gridRows_;
            const int cx = s.left / cellWidth;
            const int cy = s.top / cellHeight;
            // points is null when that corner lies outside the grid, and then no soft edge is
            // blended.
            points = s.left >= 0 && s.top >= 0 && cx < src->gridColumns_ && cy < src->gridRows_
                         ? &src->grid_[static_cast<size_t>(cx) * static_cast<size_t>(src->gridRows_) + static_cast<size_t>(cy)]
                         : nullptr;
        }
        if (points) {
            const LuRect bounds = Bounds();
            for (const POINT& p : *points) {
                // Only points inside the source rectangle are used; each is moved by the offset
                // from s to d and clipped to this surface.
                if (!s.PtInRect(p)) continue;
                const int x = d.left + p.x - s.left;
                const int y = d.top + p.y - s.top;
                if (bounds.PtInRect(POINT{x, y})) BlendPixel(x, y, src->Cached(p.x, p.y));
            }
        }
    } else {
        // Without preparation, every pixel of the clipped rectangle is blended row by row.
        int sx = s.left, sy = s.top, dx = d.left, dy = d.top, w = s.Width(), h = s.Height();
        if (detail::ClipCopy(sx, sy, dx, dy, w, h, src->Bounds(), Bounds())) BlendRows(src, sx, sy, dx, dy, w, h);
    }
    // Drawing onto itself leaves the cache just built out of date.
    if (src == this) DropCache();
    PresentIfScreen();
    return true;
}

}  // namespace DUVEX
