// The surface's life (creation, loss, restore), colour keys, pixel reads and writes and device
// contexts.
#include "Duvex.h"

#include "Device.h"
#include "PixelAccess.h"
#include "imagetools/ImageFiles.h"

#include <SDL.h>

#include <algorithm>

namespace DUVEX {

// Registration lets the device reach every surface, for example to make each one forget what the
// screen shows.
Duvex::Duvex() {
    TheDevice().surfaces.push_back(this);
}

// FreeDevice runs first: detaching the device already unlists the surface from screenSized. The
// device's role pointers and lists are cleared afterwards, so none of them is left pointing at a
// deleted object.
Duvex::~Duvex() {
    FreeDevice();
    Device& dev = TheDevice();
    if (dev.primary == this) dev.primary = nullptr;
    if (dev.backBuffer == this) dev.backBuffer = nullptr;
    std::erase(dev.surfaces, this);
    std::erase(dev.screenSized, this);
}

// The surface must have been allocated with new and must not be used after this call.
void Duvex::Release() {
    delete this;
}

Duvex* Duvex::Cast(ISURFACE* s) {
    // Every surface of this process's engine is a Duvex; anything else is a programming error that is
    // refused rather than reinterpreted.
    return dynamic_cast<Duvex*>(s);
}

// A lost surface has empty bounds, so clipping against it leaves nothing.
LuRect Duvex::Bounds() const {
    return device_ ? LuRect(0, 0, device_->w, device_->h) : LuRect();
}

// The pixel pointer, pitch and pixel size are copied from the SDL surface, and a null one resets
// them to zero. Both damage records are cleared and the screen-sized listing is recomputed before
// the null case returns false, so a surface that fails to attach is left lost and unlisted.
bool Duvex::AttachDevice(SDL_Surface* s) {
    device_ = s;
    pixels_ = s ? static_cast<uint8_t*>(s->pixels) : nullptr;
    pitch_ = s ? s->pitch : 0;
    bytesPerPixel_ = s ? s->format->BytesPerPixel : 0;
    unshown_.Clear();
    unpresented_.Clear();
    ListIfScreenSized();
    if (!s) return false;
    // New pixels: nothing is known about how they relate to the screen, and new screen pixels relate
    // to nothing.
    if (IsShownScreen()) {
        for (Duvex* other : TheDevice().surfaces) other->ForgetWhatTheScreenShows();
    } else {
        ForgetWhatTheScreenShows();
    }
    return true;
}

// Any pixel size other than 2 or 3 is read as 4 bytes.
uint32_t Duvex::ReadRaw(int x, int y) const {
    const uint8_t* p = PixelAddress(x, y);
    return detail::WithPixelSize(bytesPerPixel_, [&](auto size) -> uint32_t {
        return detail::Px<decltype(size)::value>::Read(p);
    });
}

void Duvex::WriteRaw(int x, int y, uint32_t value) {
    uint8_t* p = PixelAddress(x, y);
    detail::WithPixelSize(bytesPerPixel_, [&](auto size) {
        detail::Px<decltype(size)::value>::Write(p, value);
    });
}

// Only the three channel fields count, so bits outside them never take part in key comparisons or
// cached colours.
uint32_t Duvex::ColourMask() const {
    const LuPixelFormat& f = TheDevice().format;
    return f.RedMask() | f.GreenMask() | f.BlueMask();
}

// The drawing context is reset before the SDL surface is freed because it was built on those
// pixels.
void Duvex::FreeDevice() {
    dc_.reset();
    DropCache();
    if (device_) SDL_FreeSurface(device_);
    AttachDevice(nullptr);
}

void Duvex::Lose() {
    FreeDevice();
}

// The surface becomes offscreen and gives up any screen role even if creation then fails. Zero or
// unacceptable sizes leave it lost. The mask and see-through level survive only when the size is
// unchanged.
bool Duvex::Create(unsigned width, unsigned height) {
    Trace("%s (%d, %d)", "Creating surface", static_cast<int>(width), static_cast<int>(height));
    Device& dev = TheDevice();
    FreeDevice();
    if (dev.primary == this) dev.primary = nullptr;
    if (dev.backBuffer == this) dev.backBuffer = nullptr;
    kind_ = Kind::Offscreen;
    if (width == 0 || height == 0 || !PIXMILL::AcceptableImageSize(width, height)) return false;
    const int w = static_cast<int>(width);
    const int h = static_cast<int>(height);
    if (w != width_ || h != height_) {
        // A new size makes the mask and the lists meaningless.
        mask_.clear();
        uniformSeeThrough_ = 0;
        prepared_ = false;
        width_ = w;
        height_ = h;
    }
    return AttachDevice(NewDeviceSurface(w, h));
}

// The back buffer must be another Duvex. Any previous primary loses its pixels, and a previous
// back buffer other than the new one becomes offscreen. Both new surfaces get fresh screen-sized
// pixels, and the primary becomes FlipPrimary only when a back buffer is given.
bool Duvex::CreatePrimary(ISURFACE* backBuffer) {
    Device& dev = TheDevice();
    Duvex* back = backBuffer ? Cast(backBuffer) : nullptr;
    if (backBuffer && (!back || back == this)) return false;
    Trace("%s (%d, %d)", "Creating surface", dev.screenWidth, dev.screenHeight);
    FreeDevice();
    if (dev.primary && dev.primary != this) dev.primary->FreeDevice();
    if (dev.backBuffer && dev.backBuffer != back) {
        dev.backBuffer->kind_ = Kind::Offscreen;
        dev.backBuffer = nullptr;
    }
    dev.primary = this;
    kind_ = back ? Kind::FlipPrimary : Kind::Primary;
    // The primary and its back buffer are the logical screen; they answer its size (so that the kernel
    // can clear and read them like any other surface).
    width_ = dev.screenWidth;
    height_ = dev.screenHeight;
    mask_.clear();
    uniformSeeThrough_ = 0;
    prepared_ = false;
    if (!AttachDevice(NewDeviceSurface(width_, height_))) return false;
    if (back) {
        back->FreeDevice();
        back->kind_ = Kind::BackBuffer;
        back->width_ = width_;
        back->height_ = height_;
        back->mask_.clear();
        back->uniformSeeThrough_ = 0;
        back->prepared_ = false;
        dev.backBuffer = back;
        if (!back->AttachDevice(NewDeviceSurface(width_, height_))) return false;
    }
    return true;
}

// A surface that still has pixels needs nothing. Screen surfaces are rebuilt only at the screen's
// current size: a surface made at 640 by 480 does not come back once the screen is 800 by 600.
bool Duvex::Restore() {
    if (device_) return true;
    const Device& dev = TheDevice();
    switch (kind_) {
        case Kind::None:
            return false;
        case Kind::Offscreen:
            return AttachDevice(NewDeviceSurface(width_, height_));
        case Kind::Primary:
        case Kind::FlipPrimary:
        case Kind::BackBuffer:
            if (width_ != dev.screenWidth || height_ != dev.screenHeight) return false;
            return AttachDevice(NewDeviceSurface(width_, height_));
    }
    return false;
}

// Every clipper attachment is dropped at once, whatever the count.
void Duvex::Unload() {
    if (clipperCount_ > 0) {
        clipperCount_ = 0;
        clipperWindow_ = nullptr;
    }
    FreeDevice();
}

// After pixels are recreated, a key taken from pixel (0,0) is read again, and an explicit key is
// painted back into pixel (0,0).
void Duvex::ReapplyKeyAndAlpha() {
    if (!hasKey_) return;
    if (keyColour_ == kKeyFromPixel00) {
        SetColorKeyFromPixel00();
    } else {
        SetColorKey(keyColour_);
    }
}

// The alpha vector stands for the whole cache, since EnsureCache always fills it together with one
// of the colour vectors.
void Duvex::DropCache() {
    // Released, not just emptied: a cache is as large as the picture, and most are never built again.
    if (cacheAlpha_.empty()) return;
    cacheColour16_ = {};
    cacheColour_ = {};
    cacheAlpha_ = {};
}

// The 16-bit vector is filled only for 2-byte pixels, so its being non-empty tells which vector is
// in use.
void Duvex::SetCacheColour(size_t i, uint32_t value) {
    if (cacheColour16_.empty()) {
        cacheColour_[i] = value;
    } else {
        cacheColour16_[i] = static_cast<uint16_t>(value);
    }
}

// One masked colour and one packed transparency are built per pixel. With a uniform see-through
// level, keyed pixels get 256 and the others that level. Otherwise a mask byte of 255, or no mask,
// is opaque, and any other byte m gives 256 - m: m = 55 gives 201, stored as 200.
bool Duvex::EnsureCache() {
    if (!cacheAlpha_.empty()) return true;
    if (Lost() || width_ <= 0 || height_ <= 0) return false;
    const uint32_t colourMask = ColourMask();
    const bool masked = !mask_.empty();
    const size_t count = static_cast<size_t>(width_) * static_cast<size_t>(height_);
    cacheAlpha_.resize(count);
    detail::WithPixelSize(bytesPerPixel_, [&](auto size) {
        constexpr int B = decltype(size)::value;
        // A 16-bit value fits its own two bytes; the wider formats keep four.
        using Value = std::conditional_t<B == 2, uint16_t, uint32_t>;
        std::vector<Value>& values = [&]() -> std::vector<Value>& {
            if constexpr (B == 2) {
                return cacheColour16_;
            } else {
                return cacheColour_;
            }
        }();
        values.resize(count);
        for (int y = 0; y < height_; ++y) {
            const uint8_t* p = PixelAddress(0, y);
            const size_t row = Index(0, y);
            Value* colour = &values[row];
            uint8_t* alpha = &cacheAlpha_[row];
            const uint8_t* m = masked ? &mask_[row] : nullptr;
            for (int x = 0; x < width_; ++x, p += B) {
                colour[x] = static_cast<Value>(detail::Px<B>::Read(p) & colourMask);
                if (uniformSeeThrough_ != 0) {
                    alpha[x] = detail::PackTransparency(IsKeyed(colour[x]) ? 256u : uniformSeeThrough_);
                } else {
                    alpha[x] = detail::PackTransparency((!m || m[x] == 255) ? 0u : 256u - m[x]);
                }
            }
        }
    });
    return true;
}

// The rectangle must lie inside the surface's remembered size, and out must hold its width times
// its height pixels, written row by row.
bool Duvex::GetPixels(const RECT* rect, LuPixel* out) {
    const LuRect r = rect ? LuRect(*rect) : Bounds();
    if (!out || r.left < 0 || r.top < 0 || r.right > width_ || r.bottom > height_ || r.right < r.left ||
        r.bottom < r.top) {
        return false;
    }
    if (!EnsureCache()) return false;
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) *out++ = Cached(x, y);
    }
    return true;
}

// Points outside the surface are skipped. Each colour is assembled with red in the low byte and
// blue in bits 16 to 23 before the device format converts it. The damage is one bounding
// rectangle: points (2,3) and (10,5) touch (2,3)-(11,6).
bool Duvex::SetPixels(const LuColorPoint* points, unsigned count) {
    if (count > 0 && !points) return false;
    if (Lost()) return true;
    DropCache();
    const LuPixelFormat& f = TheDevice().format;
    const LuRect b = Bounds();
    LuRect written;
    for (unsigned i = 0; i < count; ++i) {
        const LuColorPoint& p = points[i];
        if (!b.PtInRect(POINT{p.x, p.y})) continue;
        const uint32_t colour = p.red | static_cast<uint32_t>(p.green) << 8 | static_cast<uint32_t>(p.blue) << 16;
        WriteRaw(p.x, p.y, f.FromColorRef(colour));
        written = written.Union(LuRect(p.x, p.y, p.x + 1, p.y + 1));
    }
    Touch(written);
    return true;
}

// The key flag is set even when no pixel can be read.
bool Duvex::KeyFromPixel00() {
    hasKey_ = true;
    if (Lost() || device_->w < 1 || device_->h < 1) return false;
    rawKey_ = ReadRaw(0, 0) & ColourMask();
    return true;
}

bool Duvex::SetColorKeyFromPixel00() {
    keyColour_ = kKeyFromPixel00;
    return KeyFromPixel00();
}

// This fails when a context is already handed out. The context is reset directly instead of
// through ReleaseDC, which would drop the cache and touch the whole surface.
bool Duvex::PaintPixel00(uint32_t colour) {
    HDC dc = nullptr;
    if (!GetDC(dc)) return false;
    const bool painted = dc->SetPixel(0, 0, colour);
    // Only (0,0) changed: the cache, when built, follows it instead of being dropped (it may hold colours
    // that OptimizeAlphaBlitting has painted over on purpose).
    dc_.reset();
    Touch(LuRect(0, 0, 1, 1));
    if (painted && !cacheAlpha_.empty()) SetCacheColour(0, ReadRaw(0, 0) & ColourMask());
    return painted;
}

// Painting the colour into pixel (0,0) and reading it back makes the raw key the colour as the
// device format actually stores it.
bool Duvex::SetColorKey(uint32_t colour) {
    if (Lost()) return false;
    keyColour_ = colour;
    if (!PaintPixel00(colour)) return false;
    return KeyFromPixel00();
}

// Only the flag is cleared; the remembered key colour stays.
bool Duvex::RemoveColorKey() {
    if (Lost()) return false;
    hasKey_ = false;
    return true;
}

// The source's key is read from its pixel (0,0) through a context, and then this surface's own
// pixel (0,0) is repainted with it.
bool Duvex::CopyColorKey(ISURFACE* srcSurface) {
    Duvex* src = Cast(srcSurface);
    if (!src || !src->hasKey_ || src->Lost() || Lost()) return false;
    HDC dc = nullptr;
    if (!src->GetDC(dc)) return false;
    const uint32_t colour = dc->GetPixel(0, 0);
    src->ReleaseDC(dc);
    if (colour == LuDrawingContext::kInvalidColor) return false;
    return SetColorKey(colour);
}

// Only one context exists at a time, and a second request fails until the first is released.
bool Duvex::GetDC(HDC& dc) {
    dc = nullptr;
    if (Lost() || dc_) return false;
    dc_.emplace(device_->pixels, device_->w, device_->h, device_->pitch, TheDevice().format);
    dc = &*dc_;
    return true;
}

// Only the context this surface handed out is accepted.
bool Duvex::ReleaseDC(HDC dc) {
    if (Lost() || !dc_ || dc != &*dc_) return false;
    dc_.reset();
    // Whatever was drawn through the context is unknown here.
    DropCache();
    TouchAll();
    return true;
}

// A window adds one attachment, and the latest window is the one kept. A null window removes one
// attachment, fails when there are none, and clears the window at zero.
bool Duvex::AttachClipper(HWND window) {
    if (window) {
        clipperWindow_ = window;
        ++clipperCount_;
        return true;
    }
    if (clipperCount_ == 0) return false;
    if (--clipperCount_ == 0) clipperWindow_ = nullptr;
    return true;
}

// The first byte of the pixel memory belongs to pixel (0,0), so only that pixel is touched.
bool Duvex::PokeFirstByte(uint8_t value) {
    if (Lost()) return false;
    DropCache();
    *pixels_ = value;
    Touch(LuRect(0, 0, 1, 1));
    return true;
}

// A lost surface answers -1, which no byte value can equal.
int Duvex::PeekFirstByte() const {
    return pixels_ ? *pixels_ : -1;
}

}  // namespace DUVEX
