// Blits and drawing of the 3D engine. Blits between surfaces are textured quads drawn into the
// destination's framebuffer, gathered into batches so that a frame of many tiles takes few draw calls;
// transforms work on the CPU copies.
#include "Trivex.h"

#include "Device.h"
#include "enginekit/CopyAround.h"
#include "imagetools/Transforms.h"

#include <algorithm>

namespace TRIVEX {

namespace {

constexpr uint32_t kColourBits = 0x00FFFFFF;
// Blits up to this many pixels may be done on the CPU: the glyphs of a line of text and the background
// put back under it, where a draw call would cost more than the pixels.
constexpr int64_t kCpuBlitPixels = 8192;

// x * y / 255 for two eight-bit channels at once (bits 0-7 and 16-23 of `x`), worked out as Mesa's
// software rasteriser works it out: (p + (p >> 8) + 128) >> 8 of each product p, which stays below
// 65536, so the channels do not run into each other.
uint32_t MulNormalizedPair(uint32_t x, uint32_t y) {
    const uint32_t p = x * y;
    return ((p + ((p >> 8) & 0x00FF00FF) + 0x00800080) >> 8) & 0x00FF00FF;
}

// The sum of two such pairs, each channel kept at 255 at most.
uint32_t AddSaturatedPair(uint32_t x, uint32_t y) {
    const uint32_t sum = x + y;
    const uint32_t over = (sum >> 8) & 0x00010001;
    return (sum | over * 0xFF) & 0x00FF00FF;
}

// What blending the colour of `s` over `d` by the source's alpha `a` gives: the source weighed by its
// alpha plus the destination by the rest, each product rounded on its own as the software rasteriser
// the game meets most rounds it (GPUs round each to the nearest, which is at most one away). Inlined
// into the blit's loops, which the compiler would not do of itself: the calls were a twentieth of the
// instructions the blits on the CPU copies take at rest.
[[gnu::always_inline]] inline uint32_t BlendColour(uint32_t s, uint32_t d, uint32_t a) {
    const uint32_t redBlue = AddSaturatedPair(MulNormalizedPair(s & 0x00FF00FF, a), MulNormalizedPair(d & 0x00FF00FF, 255 - a));
    const uint32_t green = AddSaturatedPair(MulNormalizedPair(s >> 8 & 0xFF, a), MulNormalizedPair(d >> 8 & 0xFF, 255 - a));
    return redBlue | green << 8;
}

// The destination pixel `q` with the source pixel `p` drawn over it by the source's alpha (above
// kFaintestAlpha); the destination keeps its alpha byte.
uint32_t DrawnOver(uint32_t p, uint32_t q) {
    const uint32_t a = p >> 24;
    return (q & ~kColourBits) | (a == 255 ? p & kColourBits : BlendColour(p, q, a));
}

}  // namespace

bool Trivex::BlitsOnCpu(Trivex* src, const LuRect& d, const LuRect& s) {
    if (!TheDevice().cpuBlits || static_cast<int64_t>(d.Width()) * d.Height() > kCpuBlitPixels) return false;
    if (copies_.Any(d, Newer::Texture) && DrawnOnByGpuThisFrame()) return false;
    return !(src->copies_.Any(s, Newer::Texture) && src->DrawnOnByGpuThisFrame());
}

bool Trivex::BlitOnCpu(Trivex* src, const LuRect& d, const LuRect& s, bool opaque) {
    if (!EnsurePixels(d) || !src->EnsurePixels(s)) return false;
    // As the GPU draws it: a source without key, mask or alpha is copied whatever its alpha bytes say.
    const bool copyAll = opaque || (!src->keyed_ && !src->hasAlpha_);
    // The rows whose pixels changed (a clock redrawing the same time changes none).
    int firstChanged = s.Height(), lastChanged = -1;
    const SourceShapes::Shape shape = copyAll || src == this ? SourceShapes::Shape{} : src->shapes_.Of(s, src->pixels_.data(), src->width_);
    if (shape.sparse) {
        // Only the source's drawn pixels, rows top-down.
        uint32_t* const origin = &pixels_[Index(d.left, d.top)];
        const size_t stride = static_cast<size_t>(width_);
        for (const SourceShapes::Run& run : shape.runs) {
            uint32_t* to = origin + run.y * stride + run.x;
            const uint32_t* from = shape.values + run.first;
            uint32_t differs = 0;
            for (uint32_t i = 0; i < run.length; ++i) {
                const uint32_t out = DrawnOver(from[i], to[i]);
                differs |= out ^ to[i];
                to[i] = out;
            }
            if (differs) {
                firstChanged = std::min<int>(firstChanged, run.y);
                lastChanged = run.y;
            }
        }
    } else {
        const int w = s.Width();
        // Within one surface the source may overlap the destination: it is read from a copy.
        std::vector<uint32_t> part;
        if (src == this) {
            for (int row = s.top; row < s.bottom; ++row) {
                const auto start = pixels_.begin() + static_cast<ptrdiff_t>(Index(s.left, row));
                part.insert(part.end(), start, start + w);
            }
        }
        for (int row = 0; row < s.Height(); ++row) {
            const uint32_t* from = part.empty() ? &src->pixels_[src->Index(s.left, s.top + row)]
                                                : &part[static_cast<size_t>(row) * static_cast<size_t>(w)];
            uint32_t* to = &pixels_[Index(d.left, d.top + row)];
            uint32_t differs = 0;
            if (copyAll) {
                for (int col = 0; col < w; ++col) {
                    const uint32_t out = (to[col] & ~kColourBits) | (from[col] & kColourBits);
                    differs |= out ^ to[col];
                    to[col] = out;
                }
            } else {
                for (int col = 0; col < w; ++col) {
                    if (from[col] >> 24 <= kFaintestAlpha) continue;
                    const uint32_t out = DrawnOver(from[col], to[col]);
                    differs |= out ^ to[col];
                    to[col] = out;
                }
            }
            if (differs) {
                firstChanged = std::min(firstChanged, row);
                lastChanged = row;
            }
        }
    }
    const LuRect changed(d.left, d.top + firstChanged, d.right, d.top + lastChanged + 1);
    if (!changed.IsRectEmpty()) ChangedOnCpu(changed);
    return true;
}

bool Trivex::QueueBlit(Trivex* src, int x, int y, const RECT* srcRect, bool opaque) {
    LuRect s = srcRect ? LuRect(*srcRect) : src->Bounds();
    // Clip the source to its surface and the destination to this one, keeping the two in step.
    LuRect d(x, y, x + s.Width(), y + s.Height());
    const LuRect sc = s.Intersection(src->Bounds());
    d.left += sc.left - s.left;
    d.top += sc.top - s.top;
    d.right -= s.right - sc.right;
    d.bottom -= s.bottom - sc.bottom;
    s = sc;
    const LuRect dc = d.Intersection(Bounds());
    if (dc.IsRectEmpty() || s.IsRectEmpty()) return true;
    s.left += dc.left - d.left;
    s.top += dc.top - d.top;
    s.right -= d.right - dc.right;
    s.bottom -= d.bottom - dc.bottom;
    d = dc;
    // A texture cannot be read while it is drawn into: a copy within one surface is done on the CPU.
    if (src == this || BlitsOnCpu(src, d, s)) return BlitOnCpu(src, d, s, opaque);
    if (!src->EnsureTexture() || !EnsureTexture()) return false;
    const Quad q{static_cast<float>(d.left),  static_cast<float>(d.top),  static_cast<float>(d.right),
                 static_cast<float>(d.bottom), static_cast<float>(s.left), static_cast<float>(s.top),
                 static_cast<float>(s.right), static_cast<float>(s.bottom)};
    // A source without key, mask or alpha is opaque everywhere: blended or not, it gives the same pixels.
    // With a key but no mask or alpha, each pixel is see-through or opaque.
    Blending blending = Blending::On;
    if (opaque) {
        blending = Blending::Off;
    } else if (!src->hasAlpha_) {
        blending = src->keyed_ ? Blending::Keyed : Blending::Either;
    }
    QueueQuad(this, src->texture_, src->width_, src->height_, q, blending);
    DrawnOnByGpu(d);
    return true;
}

bool Trivex::BltFast(ISURFACE* srcSurface, int x, int y, const RECT* srcRect) {
    Trivex* src = Cast(srcSurface);
    if (!src || kind_ == Kind::Primary) return false;
    if (lost_ || src->lost_) return true;
    if (src->kind_ == Kind::Primary) return false;
    return QueueBlit(src, x, y, srcRect, false);
}

bool Trivex::Blt(ISURFACE* src, const RECT* destRect, const RECT* srcRect) {
    // Drawn at the destination rectangle's top-left at the source's size: this engine does not stretch.
    return BltFast(src, destRect ? destRect->left : 0, destRect ? destRect->top : 0, srcRect);
}

bool Trivex::BltOpaque(ISURFACE* srcSurface, int x, int y, const RECT* srcRect) {
    Trivex* src = Cast(srcSurface);
    if (!src || kind_ == Kind::Primary || src->kind_ == Kind::Primary) return false;
    if (lost_ || src->lost_) return true;
    return QueueBlit(src, x, y, srcRect, true);
}

bool Trivex::BltTransform(ISURFACE* srcSurface, const RECT* destRect, const RECT* srcRect, LuTransform* transform) {
    Trivex* src = Cast(srcSurface);
    if (!src || !transform || kind_ == Kind::Primary) return false;
    const LuRect d = destRect ? LuRect(*destRect) : Bounds();
    const LuRect s = srcRect ? LuRect(*srcRect) : src->Bounds();
    if (d.Width() != s.Width() || d.Height() != s.Height()) return false;
    transform->Rebuild();
    const LuRect area = transform->Area();
    if (!d.Intersects(area)) return Blt(src, &d, &s);
    if (lost_ || src->lost_) return true;
    if (const auto done = ENGINEKIT::CopyAroundOperation(*this, src, d, s, *transform)) return *done;
    const int ox = s.left - d.left;
    const int oy = s.top - d.top;
    // The transformed pixels are worked out on the CPU copies of both surfaces.
    if (!EnsurePixels() || !src->EnsurePixels()) return false;
    std::vector<uint32_t> copy;
    const std::vector<uint32_t>* from = &src->pixels_;
    if (src == this) {
        copy = pixels_;
        from = &copy;
    }
    const LuRect sourceClip = s.Intersection(src->Bounds());
    const LuRect destClip = d.Intersection(Bounds());
    transform->BeginPaint();
    for (const LuRect& r : transform->ActiveRegion()) {
        const LuRect c = r.Intersection(destClip);
        if (c.IsRectEmpty()) continue;
        for (int x = c.left; x < c.right; ++x) {
            ENGINEKIT::ForEachMappedPixel(*transform, x, c.top, c.bottom, [&](int y, CPoint p) {
                const POINT at{p.x + ox, p.y + oy};
                if (!sourceClip.PtInRect(at)) return;
                const uint32_t sp = (*from)[src->Index(at.x, at.y)];
                const uint32_t alpha = sp >> 24;
                if (alpha == 0) return;  // keyed or invisible
                uint32_t& dp = pixels_[Index(x, y)];
                if (alpha == 255) {
                    dp = (dp & ~kColourBits) | (sp & kColourBits);
                    return;
                }
                // The weight given to what lies underneath, out of 256.
                const uint32_t t = 256 - alpha;
                uint32_t out = dp & ~kColourBits;
                for (int shift = 0; shift < 24; shift += 8) {
                    out |= ((t * (dp >> shift & 0xFF) + (256 - t) * (sp >> shift & 0xFF)) / 256) << shift;
                }
                dp = out;
            });
        }
    }
    transform->EndPaint();
    ChangedOnCpu(destClip);
    return true;
}

void Trivex::ClearRect(const LuRect& rect, uint32_t colour) {
    const LuRect r = rect.Intersection(Bounds());
    if (r.IsRectEmpty()) return;
    gl.Enable(GL_SCISSOR_TEST);
    // The framebuffer's rows run as the surface's: row 0 at the top.
    gl.Scissor(r.left, r.top, r.Width(), r.Height());
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    gl.ClearColor(static_cast<float>(colour & 0xFF) / 255.0f, static_cast<float>(colour >> 8 & 0xFF) / 255.0f,
                  static_cast<float>(colour >> 16 & 0xFF) / 255.0f, 0.0f);
    gl.Clear(GL_COLOR_BUFFER_BIT);
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl.Disable(GL_SCISSOR_TEST);
}

void Trivex::DrawBorder(const LuRect& r, uint32_t colour) {
    ClearRect(LuRect(r.left, r.top, r.right, r.top + 1), colour);
    ClearRect(LuRect(r.left, r.bottom - 1, r.right, r.bottom), colour);
    ClearRect(LuRect(r.left, r.top + 1, r.left + 1, r.bottom - 1), colour);
    ClearRect(LuRect(r.right - 1, r.top + 1, r.right, r.bottom - 1), colour);
}

void Trivex::DrawRect(const RECT& rect, uint32_t fill, uint32_t border) {
    const LuRect r(rect);
    if (lost_ || !Drawable() || r.IsRectEmpty()) return;
    FlushBatch();
    if (!BindFramebuffer()) return;
    // The border on the rectangle's outermost rows and columns, the fill inside; alpha bytes stay.
    DrawBorder(r, border);
    ClearRect(LuRect(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1), fill);
    DrawnOnByGpu(r);
}

void Trivex::DrawFrame(const RECT& rect, uint32_t colour) {
    const LuRect r(rect);
    if (lost_ || !Drawable() || r.IsRectEmpty()) return;
    FlushBatch();
    if (!BindFramebuffer()) return;
    DrawBorder(r, colour);
    DrawnOnByGpu(r);
}

void Trivex::Polygon(const POINT* points, unsigned count, uint32_t fill, uint32_t pen) {
    if (lost_ || !points) return;
    HDC dc = nullptr;
    if (!GetDC(dc)) return;
    dc->Polygon(points, count, fill, pen);
    ReleaseDC(dc);
}

}  // namespace TRIVEX
