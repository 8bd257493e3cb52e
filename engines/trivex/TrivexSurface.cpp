// Surfaces of the 3D engine: creation, loss and restore, the two copies of the pixels, pixel access,
// colour key and alpha, device contexts, pictures and image files.
#include "Trivex.h"

#include "Device.h"
#include "common/Files.h"
#include "imagetools/ImageFiles.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <typeinfo>

namespace TRIVEX {

namespace {

// The CPU copy keeps each pixel as its RGBA bytes; read as a little-endian word the colour part is
// laid out as a COLORREF (0x00BBGGRR) and the alpha byte is on top.
constexpr uint32_t kColourBits = 0x00FFFFFF;
// Describes the CPU copy to the device context: four bytes a pixel, with the masks of the
// 0x00BBGGRR layout, so that the context made in GetDC draws straight into pixels_.
const LuPixelFormat kDcFormat(4, 0x0000FF, 0x00FF00, 0xFF0000);

// Turns 0x00BBGGRR into 0x00RRGGBB and back, being its own inverse: 0x00112233 gives 0x00332211.
// The key, GetPixels and ScaledColours hand colours out in the swapped order.
constexpr uint32_t SwapRedBlue(uint32_t c) { return (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF); }
constexpr uint32_t WithAlpha(uint32_t rgb, uint8_t alpha) { return (rgb & kColourBits) | static_cast<uint32_t>(alpha) << 24; }

// Writes an uncompressed 24-bit BMP of the colour bytes, with the alpha bytes left out; `pixels`
// holds w * h words, rows top-down.
bool WriteBmp(std::FILE* fp, int w, int h, const std::vector<uint32_t>& pixels) {
    // Each BMP row is padded to a multiple of four bytes: w = 5 gives 15 bytes, and (15 + 3) & ~3
    // makes 16.
    const size_t rowBytes = (static_cast<size_t>(w) * 3 + 3) & ~size_t{3};
    const uint32_t imageBytes = static_cast<uint32_t>(rowBytes * static_cast<size_t>(h));
    // Fields not set below stay zero, which includes the compression and palette counts.
    uint8_t header[54] = {'B', 'M'};
    auto put32 = [&](int at, uint32_t v) {
        for (int i = 0; i < 4; ++i) header[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    put32(2, 54 + imageBytes);
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(w));
    put32(22, static_cast<uint32_t>(h));
    header[26] = 1;   // planes
    header[28] = 24;  // bits per pixel
    put32(38, 2835);  // pixels per metre (72 dpi)
    put32(42, 2835);
    bool ok = std::fwrite(header, 1, sizeof header, fp) == sizeof header;
    std::vector<uint8_t> row(rowBytes, 0);
    // A positive height in the header means the rows are stored bottom-up, so the last row is
    // written first. Writing stops at the first short fwrite.
    for (int y = h - 1; ok && y >= 0; --y) {
        for (int x = 0; x < w; ++x) {
            const uint32_t c = pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
            // The file wants blue, green, red; in 0x00BBGGRR that is bits 16, 8 and 0.
            row[static_cast<size_t>(x) * 3] = static_cast<uint8_t>(c >> 16);
            row[static_cast<size_t>(x) * 3 + 1] = static_cast<uint8_t>(c >> 8);
            row[static_cast<size_t>(x) * 3 + 2] = static_cast<uint8_t>(c);
        }
        ok = std::fwrite(row.data(), 1, rowBytes, fp) == rowBytes;
    }
    return ok;
}

}  // namespace

// Every surface is on the device's list, so that a context loss in Flip can unload each of them.
Trivex::Trivex() {
    TheDevice().surfaces.push_back(this);
}

// Unloads first so its GL names are freed while the surface is still current. The device's primary
// and back-buffer pointers are cleared so they never name a deleted surface.
Trivex::~Trivex() {
    Device& dev = TheDevice();
    Unload();
    if (dev.primary == this) dev.primary = nullptr;
    if (dev.backBuffer == this) dev.backBuffer = nullptr;
    std::erase(dev.surfaces, this);
}

// The object is gone after this call, and the caller must drop its pointer.
void Trivex::Release() {
    delete this;
}

// A null surface or any other ISURFACE type gives nullptr, which the blit entry points turn into
// false.
Trivex* Trivex::Cast(ISURFACE* s) {
    // The class is final: its exact type is the only one to look for, which is cheaper to compare
    // than a dynamic_cast's walk of the hierarchy (a blit casts its source each time).
    return s && typeid(*s) == typeid(Trivex) ? static_cast<Trivex*>(s) : nullptr;
}

// Unload runs first, so a refused size leaves the surface lost, with no pixels and no GL objects.
// The new pixels are black at the surface's alpha_, and the CPU copy is newer everywhere until the
// texture is made.
bool Trivex::Create(unsigned width, unsigned height) {
    Unload();
    if (!TheDevice().initialized || width == 0 || height == 0 || !PIXMILL::AcceptableImageSize(width, height)) return false;
    // A back buffer keeps its kind; CreatePrimary sets it before calling here.
    if (kind_ != Kind::BackBuffer) kind_ = Kind::Offscreen;
    width_ = static_cast<int>(width);
    height_ = static_cast<int>(height);
    pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), WithAlpha(0, alpha_));
    ResetCopies(Newer::Cpu);
    pixelsLost_ = false;
    lost_ = false;
    Changed(Bounds());
    return true;
}

// The back buffer is made at the screen's size. If that fails, this surface is left unloaded, with
// the kind Primary.
bool Trivex::CreatePrimary(ISURFACE* backBuffer) {
    Device& dev = TheDevice();
    Trivex* back = Cast(backBuffer);
    // The window is only ever shown by flipping a back buffer (NeedsWindowedBlit is false).
    if (!dev.initialized || !back || back == this) return false;
    Unload();
    kind_ = Kind::Primary;
    width_ = dev.screenWidth;
    height_ = dev.screenHeight;
    back->kind_ = Kind::BackBuffer;
    if (!back->Create(static_cast<unsigned>(width_), static_cast<unsigned>(height_))) return false;
    // The primary's own copy is opaque black; dev.repaint makes the next Flip present even though
    // nothing has been drawn.
    pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), WithAlpha(0, 255));
    ResetCopies(Newer::Cpu);
    pixelsLost_ = false;
    lost_ = false;
    dev.primary = this;
    dev.backBuffer = back;
    dev.repaint = true;
    return true;
}

// Leaves the kind, size, key and alpha settings in place, so that Restore and ReapplyKeyAndAlpha
// can rebuild the surface. pixelsLost_ makes EnsureTexture refill it black.
void Trivex::Unload() {
    FreeGlObjects();
    pixels_.clear();
    pixels_.shrink_to_fit();
    pixelsLost_ = true;
    dc_.reset();
    beforeDc_.clear();
    lost_ = true;
}

// Contents are not brought back: a restored surface is black at its alpha_, and the caller redraws
// it. The context is made again before any surface's GL objects are needed, because those are made
// lazily by EnsureTexture.
bool Trivex::Restore() {
    Device& dev = TheDevice();
    if (kind_ == Kind::None) return false;
    if (dev.needsNewContext) {
        LuString error;
        if (!ReopenContext(error)) {
            ReportError("the GL context cannot be made again: " + error);
            return true;  // still lost: the kernel tries again later
        }
        dev.needsNewContext = false;
        Trace("OpenGL context made again after a loss");
    }
    if (!lost_) return true;
    if (HasPixels()) {
        pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), WithAlpha(0, alpha_));
        ResetCopies(Newer::Cpu);
        pixelsLost_ = false;
        Changed(Bounds());
    }
    if (kind_ == Kind::Primary) dev.repaint = true;
    lost_ = false;
    return true;
}

// Names are deleted only when they belong to the current context's generation. After a loss they
// mean nothing to the new context, and they are just forgotten.
void Trivex::FreeGlObjects() {
    const Device& dev = TheDevice();
    if ((texture_ || framebuffer_) && generation_ == dev.generation && MakeCurrent()) {
        // Queued quads may still read this texture: they are drawn before its name can be reused.
        FlushBatch();
        if (framebuffer_) gl.DeleteFramebuffers(1, &framebuffer_);
        if (texture_) gl.DeleteTextures(1, &texture_);
    }
    ForgetGlObjects();
}

// A region whose newer side was the texture lived only on the GPU, so it is gone; pixelsLost_ then
// makes EnsureTexture start again from black.
void Trivex::ForgetGlObjects() {
    texture_ = framebuffer_ = 0;
    if (copies_.Any(Newer::Texture)) pixelsLost_ = true;
    ResetCopies(Newer::Cpu);
}

// Makes the texture exist and agree with the CPU copy. A texture from an older generation is
// dropped and made again.
bool Trivex::EnsureTexture() {
    const Device& dev = TheDevice();
    if (lost_ || !HasPixels() || !MakeCurrent()) return false;
    if (texture_ && generation_ != dev.generation) ForgetGlObjects();
    if (pixelsLost_) {
        // Both copies went with a lost context: the content is undefined until refilled.
        pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), WithAlpha(0, alpha_));
        ResetCopies(Newer::Cpu);
        pixelsLost_ = false;
    }
    if (!texture_) {
        gl.GenTextures(1, &texture_);
        gl.BindTexture(GL_TEXTURE_2D, texture_);
        // Nearest filtering and clamping make a quad copy texels one for one, with no blending of
        // neighbours at the edges.
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
        // The first upload takes the whole CPU copy, so both sides then agree everywhere
        // (Newer::Neither).
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
        generation_ = dev.generation;
        if (gl.GetError() != GL_NO_ERROR) {
            ReportError(LuString::format("cannot make a %d x %d texture", width_, height_));
            gl.DeleteTextures(1, &texture_);
            texture_ = 0;
            return false;
        }
        ResetCopies(Newer::Neither);
        return true;
    }
    if (copies_.Any(Newer::Cpu)) {
        gl.BindTexture(GL_TEXTURE_2D, texture_);
        gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
        // With the row length set to the surface's width, a sub-rectangle can be uploaded straight
        // from pixels_ at its own stride. It is set back to 0 afterwards so that other uploads
        // read tight rows.
        gl.PixelStorei(GL_UNPACK_ROW_LENGTH, width_);
        // Only the tiles changed on the CPU go up.
        copies_.Settle(Bounds(), Newer::Cpu, [&](const LuRect& r) {
            gl.TexSubImage2D(GL_TEXTURE_2D, 0, r.left, r.top, r.Width(), r.Height(), GL_RGBA, GL_UNSIGNED_BYTE,
                             &pixels_[Index(r.left, r.top)]);
        });
        gl.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    }
    return true;
}

// EnsureTexture goes first, so that changes made on the CPU are in the texture before the GPU
// draws over it; otherwise they would be lost. The framebuffer is made once, and later calls only
// bind it.
bool Trivex::BindFramebuffer() {
    if (!EnsureTexture()) return false;
    if (!framebuffer_) {
        gl.GenFramebuffers(1, &framebuffer_);
        gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
        if (gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            ReportError(LuString::format("a %d x %d texture cannot be drawn into", width_, height_));
            return false;
        }
        return true;
    }
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    return true;
}

bool Trivex::EnsurePixels() { return EnsurePixels(Bounds()); }

// Brings the CPU copy up to date within `area`. Only the regions whose texture side is newer are
// read back.
bool Trivex::EnsurePixels(const LuRect& area) {
    if (lost_ || !HasPixels()) return false;
    // Queued quads that draw into this surface, or read it while it is about to change, go first.
    const Device& dev = TheDevice();
    // The batch is flushed when it draws into this surface, or when it reads this surface's
    // texture; in both cases the pixels about to be read or changed on the CPU must not differ
    // from what the queued quads see.
    bool queued = dev.batchTarget == this;
    for (int i = 0; i < dev.batchTextureCount && texture_; ++i) queued = queued || dev.batchTextures[i] == texture_;
    if (queued) FlushBatch();
    if (!copies_.Any(area, Newer::Texture)) return true;
    if (!BindFramebuffer()) return false;
    gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
    // Each rectangle read lands in pixels_ at the surface's stride. Row 0 of the framebuffer is
    // the surface's top row, so no flip is needed.
    gl.PixelStorei(GL_PACK_ROW_LENGTH, width_);
    copies_.Settle(area, Newer::Texture, [&](const LuRect& r) {
        gl.ReadPixels(r.left, r.top, r.Width(), r.Height(), GL_RGBA, GL_UNSIGNED_BYTE, &pixels_[Index(r.left, r.top)]);
    });
    gl.PixelStorei(GL_PACK_ROW_LENGTH, 0);
    return true;
}

void Trivex::DrawnOnByGpu() { DrawnOnByGpu(Bounds()); }

// Shapes cached from the CPU pixels no longer hold. gpuDrawnAt_ records the frame being built
// (presents + 1), which DrawnOnByGpuThisFrame compares with the device's current count.
void Trivex::DrawnOnByGpu(const LuRect& area) {
    shapes_.Forget();
    copies_.Mark(area, Newer::Texture);
    gpuDrawnAt_ = TheDevice().presents + 1;
    Changed(area);
}

bool Trivex::DrawnOnByGpuThisFrame() const { return gpuDrawnAt_ == TheDevice().presents + 1; }

void Trivex::ChangedOnCpu() { ChangedOnCpu(Bounds()); }

void Trivex::ResetCopies(Newer side) {
    shapes_.Forget();
    copies_.Reset(width_, height_, side);
}

// Marks `area` as newer on the CPU, so that the next EnsureTexture uploads it, and records it for
// presenting.
void Trivex::ChangedOnCpu(const LuRect& area) {
    shapes_.Forget();
    copies_.Mark(area, Newer::Cpu);
    Changed(area);
}

// Copies whatever `from`'s CPU copy holds in the shared area; bringing that copy up to date is the
// caller's part. This surface is read back first, so its CPU copy is current before it becomes the
// newer side.
bool Trivex::TakeFromCpu(const Trivex& from, const LuRect& area) {
    const LuRect r = area.Intersection(Bounds()).Intersection(from.Bounds());
    if (!EnsurePixels(r)) return false;
    for (int y = r.top; y < r.bottom; ++y) {
        const uint32_t* row = &from.pixels_[from.Index(r.left, y)];
        std::copy(row, row + r.Width(), &pixels_[Index(r.left, y)]);
    }
    ChangedOnCpu(r);
    return true;
}

// Returns the bounding box of the pixels whose colours differ, with the alpha bytes ignored;
// `other`'s CPU copy is used as it stands. For example, differences only at x 3..7 of row 10 with
// r.left = 100 give (103, 10, 108, 11).
LuRect Trivex::DifferenceOnCpu(const Trivex& other, const LuRect& area) {
    const LuRect r = area.Intersection(Bounds()).Intersection(other.Bounds());
    if (r.IsRectEmpty() || !EnsurePixels(r)) return LuRect();
    // The bounds start inverted, so the result is empty unless some pixel differs.
    int left = r.right, right = r.left, top = r.bottom, bottom = r.top;
    for (int y = r.top; y < r.bottom; ++y) {
        const uint32_t* mine = &pixels_[Index(r.left, y)];
        const uint32_t* theirs = &other.pixels_[other.Index(r.left, y)];
        // Most rows of a redrawn line of text are the same to the byte.
        if (std::memcmp(mine, theirs, static_cast<size_t>(r.Width()) * sizeof(uint32_t)) == 0) continue;
        int first = r.Width(), last = -1;
        for (int x = 0; x < r.Width(); ++x) {
            if ((mine[x] ^ theirs[x]) & kColourBits) {
                first = std::min(first, x);
                last = x;
            }
        }
        // The memcmp also compares the alpha bytes, so a row that differs only in alpha comes here
        // and is skipped.
        if (last < 0) continue;
        left = std::min(left, r.left + first);
        right = std::max(right, r.left + last + 1);
        top = std::min(top, y);
        // Rows are visited top-down, so the last row that differs is the bottom one.
        bottom = y + 1;
    }
    return right > left ? LuRect(left, top, right, bottom) : LuRect();
}

// Writes each pixel as a scale x scale block in 0x00RRGGBB order. `out` must hold area.Width() *
// scale * area.Height() * scale words. The CPU copy is read as it is, without EnsurePixels.
void Trivex::ScaledColours(const LuRect& area, int scale, uint32_t* out) const {
    for (int y = area.top; y < area.bottom; ++y) {
        const uint32_t* row = &pixels_[Index(area.left, y)];
        uint32_t* line = out;
        for (int x = 0; x < area.Width(); ++x) {
            const uint32_t c = SwapRedBlue(row[x] & kColourBits);
            for (int i = 0; i < scale; ++i) *out++ = c;
        }
        // The other rows of the scaled pixel repeat the first.
        const size_t width = static_cast<size_t>(area.Width()) * static_cast<size_t>(scale);
        // With scale 2 and width 3, the six words just written are copied once, into the next
        // output row.
        for (int i = 1; i < scale; ++i, out += width) std::copy(line, line + width, out);
    }
}

// Only the back buffer records changes: they build up in dev.unpresented, which Flip's idle rule
// reads.
void Trivex::Changed(const LuRect& area) {
    if (IsBackBuffer()) TheDevice().unpresented.Add(area.Intersection(Bounds()));
}

// The key wins over the mask and the alpha. rawKey_ is held as 0x00RRGGBB, so it is swapped back
// before it is compared. mask_ has one byte per pixel index, and ReadMask checks that its size
// matches.
uint8_t Trivex::AlphaFor(size_t i, uint32_t rgb) const {
    if (keyed_ && (rgb & kColourBits) == SwapRedBlue(rawKey_)) return 0;
    return mask_.empty() ? alpha_ : mask_[i];
}

// Rewrites only the alpha byte of each pixel; the colours stay as they are.
void Trivex::ApplyAlpha() {
    if (!Drawable() || !EnsurePixels()) return;
    for (size_t i = 0; i < pixels_.size(); ++i) pixels_[i] = WithAlpha(pixels_[i], AlphaFor(i, pixels_[i]));
    ChangedOnCpu();
}

// Returns each colour as 0x00RRGGBB with a transparency from 0 to 256: alpha 255 gives 0, 254
// gives 2, 128 gives 128 and 0 gives 256. An empty rectangle inside the surface is accepted and
// writes nothing.
bool Trivex::GetPixels(const RECT* rect, LuPixel* out) {
    if (!out) return false;
    const LuRect r = rect ? LuRect(*rect) : Bounds();
    if (r.left < 0 || r.top < 0 || r.right > width_ || r.bottom > height_ || r.left > r.right || r.top > r.bottom) return false;
    if (!EnsurePixels(r)) return false;
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            const uint32_t p = pixels_[Index(x, y)];
            const int alpha = static_cast<int>(p >> 24);
            *out++ = LuPixel{SwapRedBlue(p & kColourBits), alpha == 255 ? 0 : 256 - alpha};
        }
    }
    return true;
}

bool Trivex::SetPixels(const LuColorPoint* points, unsigned count) {
    // Points set on a lost surface are dropped without an error.
    if (lost_) return true;
    if (!points || !Drawable() || !EnsurePixels()) return false;
    LuRect set;
    for (unsigned n = 0; n < count; ++n) {
        const LuColorPoint& p = points[n];
        if (p.x < 0 || p.y < 0 || p.x >= width_ || p.y >= height_) continue;
        // The channels are packed in the CPU layout, red in the low byte. Points off the surface
        // are skipped.
        const uint32_t rgb = p.red | static_cast<uint32_t>(p.green) << 8 | static_cast<uint32_t>(p.blue) << 16;
        const size_t i = Index(p.x, p.y);
        pixels_[i] = WithAlpha(rgb, AlphaFor(i, rgb));
        set = set.Union(LuRect(p.x, p.y, p.x + 1, p.y + 1));
    }
    // A few points are recorded each on its own (a pixel at either end of the screen is not the whole
    // screen to present); many by the rectangle round them.
    constexpr unsigned kPointsRecordedApart = 64;
    // With 64 points each is marked on its own; with 65 a single rectangle round them all is
    // marked.
    if (count > kPointsRecordedApart) {
        ChangedOnCpu(set);
        return true;
    }
    for (unsigned n = 0; n < count; ++n) ChangedOnCpu(LuRect(points[n].x, points[n].y, points[n].x + 1, points[n].y + 1));
    return true;
}

// Every pixel with pixel (0,0)'s colour becomes fully transparent, and the others keep their
// alpha. The key is kept in swapped form, so that AlphaFor applies it to pixels drawn later.
bool Trivex::SetColorKeyFromPixel00() {
    if (width_ <= 0 || height_ <= 0 || !Drawable() || !EnsurePixels()) return false;
    rawKey_ = SwapRedBlue(pixels_[0] & kColourBits);
    keyed_ = true;
    const uint32_t key = pixels_[0] & kColourBits;
    for (uint32_t& p : pixels_) {
        if ((p & kColourBits) == key) p = WithAlpha(p, 0);
    }
    ChangedOnCpu();
    return true;
}

// `colour` is read in the CPU layout and painted into pixel (0,0), which then supplies the key.
bool Trivex::SetColorKey(uint32_t colour) {
    if (width_ <= 0 || height_ <= 0 || !Drawable() || !EnsurePixels()) return false;
    pixels_[0] = WithAlpha(colour, pixels_[0] >> 24);
    ChangedOnCpu();
    return SetColorKeyFromPixel00();
}

bool Trivex::SetAlpha(int percent) {
    if (percent < 0 || percent > 100) return false;
    // percent 0 gives 100 * 256 / 100 - 1 = 255 (opaque), percent 50 gives 127, and percent 100
    // gives -1, which is held at 0.
    const int value = (100 - percent) * 256 / 100 - 1;
    alpha_ = static_cast<uint8_t>(std::max(value, 0));
    // A uniform alpha replaces any mask. On a lost surface the value is only stored; Restore and
    // Create fill with alpha_.
    mask_.clear();
    hasAlpha_ = true;
    if (!lost_) ApplyAlpha();
    return true;
}

bool Trivex::ReadMask(const LuString& file) {
    if (lost_ || !Drawable()) return false;
    const LuString path = GraphicsFilename(file.c_str());
    std::optional<LuAlphaMask> m = ENGINEKIT::ReadMaskPicture(path, ReportError);
    if (!m) return false;
    // The mask's size must match the surface exactly, because it is indexed by pixel.
    if (m->width != width_ || m->height != height_) {
        ReportError(LuString::format("%s: the mask is %d x %d, the surface %d x %d", path.c_str(), m->width, m->height,
                                     width_, height_));
        return false;
    }
    mask_ = std::move(m->opacity);
    hasAlpha_ = true;
    ApplyAlpha();
    return true;
}

// The file name is kept so that ReapplyKeyAndAlpha can read the mask again after a restore.
bool Trivex::LoadAlphaMask(LuString file) {
    maskFile_ = file;
    return ReadMask(file);
}

void Trivex::ReapplyKeyAndAlpha() {
    if ((!keyed_ && !hasAlpha_) || lost_) return;
    // If the mask cannot be read again, the key and the mask_ or alpha_ still held are applied
    // instead.
    if (hasAlpha_ && !maskFile_.empty() && ReadMask(maskFile_)) return;
    ApplyAlpha();
}

// Loads a BMP, JPEG or PNG into an offscreen surface, which takes the picture's size; the primary
// and the back buffer refuse.
bool Trivex::LoadPicture(const char* file) {
    if (!file || !*file || kind_ == Kind::Primary || kind_ == Kind::BackBuffer) return false;
    const LuString path = GraphicsFilename(file);
    if (!COMMON::exists(path)) {
        Trace("File missing: %s", path.c_str());
        return false;
    }
    int w = 0, h = 0;
    std::vector<uint8_t> rgb;
    const LuString ext = COMMON::ExtractFileExt(file);
    if (ext.equi(".bmp")) {
        std::optional<LuBmpImage> bmp = ENGINEKIT::ReadBmpPicture(path, ReportError);
        if (!bmp) return false;
        w = bmp->width;
        h = bmp->height;
        rgb = std::move(bmp->rgb);
    } else if (ext.equi(".jpg") || ext.equi(".jpe") || ext.equi(".png")) {
        const LuRGBImagePointer image(path);
        const uint8_t* data = image.IsValid() ? image.GetPixels() : nullptr;
        if (!data) {
            ReportError(image.ErrorText().empty() ? LuString(path + ": cannot be read") : image.ErrorText());
            return false;
        }
        w = image.Width();
        h = image.Height();
        rgb.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
    } else {
        ReportError(path + ": not a picture type the engine reads (BMP, JPEG, PNG)");
        return false;
    }
    if (!TheDevice().initialized) return false;
    // The surface takes the picture's own size.
    if (w != width_ || h != height_ || lost_) Unload();
    // Queued quads that read this texture must be drawn before its content changes.
    FlushBatch();
    kind_ = Kind::Offscreen;
    width_ = w;
    height_ = h;
    // The mask is dropped, but the key and alpha_ stay and are applied to the new pixels through
    // AlphaFor.
    mask_.clear();
    pixels_.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (size_t i = 0; i < pixels_.size(); ++i) {
        // The first byte of each decoded triple goes to the low byte of the word.
        const uint32_t c = rgb[i * 3] | static_cast<uint32_t>(rgb[i * 3 + 1]) << 8 | static_cast<uint32_t>(rgb[i * 3 + 2]) << 16;
        pixels_[i] = WithAlpha(c, AlphaFor(i, c));
    }
    ResetCopies(Newer::Cpu);
    pixelsLost_ = false;
    lost_ = false;
    ChangedOnCpu();
    return true;
}

bool Trivex::CopyDIBToSurface(const char* file, bool keyFromPixel00, bool dither) {
    (void)dither;  // every surface has eight bits per channel
    if (!LoadPicture(file)) return false;
    return !keyFromPixel00 || SetColorKeyFromPixel00();
}

bool Trivex::CopyDIBToSurface(const char* file, const char* alphaFile, bool dither) {
    (void)dither;
    if (!LoadPicture(file)) return false;
    return !alphaFile || LoadAlphaMask(alphaFile);
}

// Only one context can be out at a time. beforeDc_ is a snapshot that lets ReleaseDC find the
// pixels drawn through it, and the context draws straight into pixels_ at a pitch of width * 4
// bytes.
bool Trivex::GetDC(HDC& dc) {
    if (dc_ || !Drawable() || !EnsurePixels()) return false;
    beforeDc_ = pixels_;
    dc_.emplace(pixels_.data(), width_, height_, width_ * 4, kDcFormat);
    dc = &*dc_;
    return true;
}

// Pixels are found by colour change only: one redrawn in its old colour keeps its old alpha and is
// not marked. The whole surface is scanned, and if nothing changed an empty rectangle is marked.
bool Trivex::ReleaseDC(HDC dc) {
    if (!dc_ || dc != &*dc_) return false;
    // Pixels drawn through the context get the alpha their colour and place call for.
    LuRect drawn;
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const size_t i = Index(x, y);
            if (!((pixels_[i] ^ beforeDc_[i]) & kColourBits)) continue;
            pixels_[i] = WithAlpha(pixels_[i], AlphaFor(i, pixels_[i]));
            drawn = drawn.Union(LuRect(x, y, x + 1, y + 1));
        }
    }
    dc_.reset();
    beforeDc_.clear();
    beforeDc_.shrink_to_fit();
    ChangedOnCpu(drawn);
    return true;
}

// A .png name writes PNG; every other name gets BMP data.
bool Trivex::OutputToFile(LuString file) {
    if (file.empty() || !EnsurePixels()) return false;
    // Screenshots and other pictures the game writes go to the user folder, never to the data folder.
    const LuString path = COMMON::IsRelativePath(file) ? COMMON::ResolvePath(file, COMMON::UserDir() + "/")
                                                       : COMMON::ResolvePath(file);
    std::FILE* fp = std::fopen(path.c_str(), "wb");
    if (!fp) {
        ReportError(LuString::format("%s: cannot be created: %s", path.c_str(), std::strerror(errno)));
        return false;
    }
    const bool png = COMMON::ExtractFileExt(path).equi(".png");
    bool ok = png ? WritePngFile(fp, width_, height_, [&](int x, int y) { return pixels_[Index(x, y)] & kColourBits; })
                 : WriteBmp(fp, width_, height_, pixels_);
    // A failed close counts as a failed write, since buffered bytes may not have reached the file.
    if (std::fclose(fp) != 0) ok = false;
    if (!ok) ReportError(path + ": could not be written completely");
    return ok;
}

// Presents the back buffer to the window; only the primary can flip.
bool Trivex::Flip() {
    Device& dev = TheDevice();
    if (kind_ != Kind::Primary) return false;
    if (lost_) {
        // While the surface is lost, a caller that keeps calling Flip waits 30 ms a call instead
        // of spinning.
        SDL_Delay(30);
        return true;
    }
    if (ContextLost()) {
        // Every GL object went with the context: the surfaces are lost until restored, and the first
        // Restore makes a new context.
        Trace("OpenGL context lost: every surface is unloaded until restored");
        // Raising the generation makes every GL name stale, so Unload forgets them instead of
        // deleting them. The batch is emptied first, because FreeGlObjects does not flush for a
        // stale generation.
        ++dev.generation;
        dev.batchTarget = nullptr;
        dev.batchTextureCount = 0;
        dev.batchVertices.clear();
        for (Trivex* s : dev.surfaces) s->Unload();
        dev.lossPending = false;
        dev.needsNewContext = true;
        return true;
    }
    const Trivex* back = dev.backBuffer;
    if (!back || back->lost_) return true;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(dev.window, &w, &h);
    // Nothing drawn since the last present and the window still shows it: the idle rule.
    if (!dev.repaint && dev.unpresented.Empty() && w == dev.presentedWidth && h == dev.presentedHeight) return true;
    return PresentBackBuffer();
}

}  // namespace TRIVEX
