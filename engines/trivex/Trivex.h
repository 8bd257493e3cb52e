// The 3D engine's surface: an RGBA8 texture with a framebuffer to render into it, and a CPU copy of its
// pixels (the pixel cache) for the operations done pixel by pixel. Transparency (colour key, alpha
// percent, alpha mask) lives in the alpha channel. Either copy may be the newer one, tile by tile:
// blits drawn by the GPU leave the CPU copy stale where they land until it is read again; pixel
// operations, and small blits on surfaces the GPU has left alone since the last present, work on the
// CPU copy and upload the tiles they changed before the texture is next used. Implemented across
//   TrivexSurface.cpp  creation, loss and restore, pixels, colour key, alpha, device contexts, files
//   TrivexBlit.cpp     Blt, BltFast, BltOpaque, BltTransform, DrawRect, DrawFrame, Polygon
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "Gl.h"
#include "PixelCopies.h"
#include "SourceShapes.h"
#include "common/Geometry.h"
#include "engine/ISurface.h"
#include "imagetools/DrawingContext.h"

namespace TRIVEX {

class Trivex final : public ISURFACE {
public:
    Trivex();
    Trivex(const Trivex&) = delete;
    Trivex& operator=(const Trivex&) = delete;

    bool Restore() override;
    void Release() override;
    void Unload() override;
    void ReapplyKeyAndAlpha() override;
    bool GetPixels(const RECT* rect, LuPixel* out) override;
    bool SetPixels(const LuColorPoint* points, unsigned count) override;
    bool CopyDIBToSurface(const char* file, const char* alphaFile, bool dither) override;
    bool CopyDIBToSurface(const char* file, bool keyFromPixel00, bool dither) override;
    // Not supported by this engine (false), as the kernel expects of it.
    bool CopyRGBImageToSurface(const LuRGBImage&, const char*, bool) override { return false; }
    bool CopyRGBImageToSurface(const LuRGBImage&, bool, bool) override { return false; }
    bool LoadAlphaMask(LuString file) override;
    bool SetAlpha(int percent) override;
    bool Blt(ISURFACE* src, const RECT* destRect, const RECT* srcRect) override;
    bool BltOpaque(ISURFACE* src, int x, int y, const RECT* srcRect) override;
    bool BltFast(ISURFACE* src, int x, int y, const RECT* srcRect) override;
    bool BltTransform(ISURFACE* src, const RECT* destRect, const RECT* srcRect, LuTransform* transform) override;
    bool BltBatch(ISURFACE*, const LuRegion&, const LuRegion&) override { return false; }
    bool BltEffect(ISURFACE*, const RECT*, const RECT*, LuLightingEffect*) override { return false; }
    void DrawRect(const RECT& rect, uint32_t fill, uint32_t border) override;
    void Polygon(const POINT* points, unsigned count, uint32_t fill, uint32_t pen) override;
    void DrawFrame(const RECT& rect, uint32_t colour) override;
    bool Flip() override;
    void WaitForFlipToComplete() override {}
    void WaitForBlitToComplete() override {}
    bool SetColorKeyFromPixel00() override;
    bool SetColorKey(uint32_t colour) override;
    bool RemoveColorKey() override { return false; }
    uint32_t RawColorKey() override { return rawKey_; }
    bool CopyColorKey(ISURFACE*) override { return false; }
    bool HasColorKey() override { return keyed_; }
    bool HasAlphaMask() override { return hasAlpha_; }
    int Height() override { return height_; }
    int Width() override { return width_; }
    bool IsLost() override { return lost_; }
    bool GetDC(HDC& dc) override;
    bool ReleaseDC(HDC dc) override;
    bool AttachClipper(HWND) override { return true; }
    bool OutputToFile(LuString file) override;
    bool Create(unsigned width, unsigned height) override;
    bool CreatePrimary(ISURFACE* backBuffer) override;

    // Engine side.
    // The context is gone: the texture and framebuffer went with it.
    void ForgetGlObjects();
    // Binds this surface's framebuffer (made on first need); false when it cannot be had.
    bool BindFramebuffer();
    // The texture holds the newest pixels (uploading the CPU copy when that is newer); false when the
    // texture cannot be made.
    bool EnsureTexture();
    GLuint Texture() const { return texture_; }
    // The framebuffer BindFramebuffer made (0 before).
    GLuint Framebuffer() const { return framebuffer_; }
    // A blit was queued into this surface (into `area` of it, or anywhere): the CPU copy is stale from
    // now on.
    void DrawnOnByGpu();
    void DrawnOnByGpu(const LuRect& area);
    bool IsBackBuffer() const { return kind_ == Kind::BackBuffer; }
    // Whether the CPU copy holds the newest pixels of `area` (no GPU drawing there waits to be read).
    bool HoldsOnCpu(const LuRect& area) const { return !copies_.Any(area, Newer::Texture); }
    // Copies `area` of `from`'s CPU copy (which must hold it) into this surface's CPU copy.
    bool TakeFromCpu(const Trivex& from, const LuRect& area);
    // The smallest rectangle of `area` holding every pixel whose colour differs between this surface's
    // CPU copy and `other`'s (which must hold `area`); empty when none does or the pixels cannot be had.
    LuRect DifferenceOnCpu(const Trivex& other, const LuRect& area);
    // `area` of the CPU copy as 0x00RRGGBB words, each pixel repeated `scale` times across and down,
    // into `out` (area's width times scale a row).
    void ScaledColours(const LuRect& area, int scale, uint32_t* out) const;

private:
    enum class Kind { None, Offscreen, Primary, BackBuffer };

    ~Trivex() override;

    static Trivex* Cast(ISURFACE* s);
    LuRect Bounds() const { return LuRect(0, 0, width_, height_); }
    size_t Index(int x, int y) const { return static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x); }
    // The primary holds what the window shows (the back buffer as of the last present): it can be read
    // but not drawn on.
    bool HasPixels() const { return kind_ != Kind::None; }
    bool Drawable() const { return kind_ == Kind::Offscreen || kind_ == Kind::BackBuffer; }
    // The CPU copy holds the newest pixels (of `area`, or everywhere), reading back from the texture
    // the tiles where it is newer.
    bool EnsurePixels();
    bool EnsurePixels(const LuRect& area);
    // Whether the GPU drew into this surface since the last present (blits queued in this frame).
    bool DrawnOnByGpuThisFrame() const;
    // Whether the blit of `s` of `src` to `d` (both clipped) is done on the CPU copies: a small one, where
    // neither copy needs pixels the GPU drew in this frame (reading those back would wait for it).
    bool BlitsOnCpu(Trivex* src, const LuRect& d, const LuRect& s);
    // Blits `s` of `src` to `d` on the CPU copies, pixel for pixel as the GPU would; only the pixels
    // that changed count as changed.
    bool BlitOnCpu(Trivex* src, const LuRect& d, const LuRect& s, bool opaque);
    // The CPU copy was changed (in `area`, or anywhere): the texture must be refreshed before its next
    // use.
    void ChangedOnCpu();
    void ChangedOnCpu(const LuRect& area);
    // Every tile newer on `side`, the pixels having been replaced (or their copies made anew).
    void ResetCopies(Newer side);
    // Pixels of `area` changed: on the back buffer, they are to be presented.
    void Changed(const LuRect& area);
    void FreeGlObjects();
    // The alpha a pixel of colour `rgb` (0x00RRGGBB) at index `i` gets: 0 for the key colour, else the
    // mask's opacity or the surface alpha.
    uint8_t AlphaFor(size_t i, uint32_t rgb) const;
    // Gives every pixel the alpha AlphaFor answers.
    void ApplyAlpha();
    bool ReadMask(const LuString& file);
    bool LoadPicture(const char* file);
    // Queues `s` of `src` at (x, y); `opaque` ignores the source's alpha.
    bool QueueBlit(Trivex* src, int x, int y, const RECT* srcRect, bool opaque);
    // Fills `r` (clipped) with `colour` on the texture, keeping the alpha bytes.
    void ClearRect(const LuRect& r, uint32_t colour);
    void DrawBorder(const LuRect& r, uint32_t colour);

    Kind kind_ = Kind::None;
    int width_ = 0;
    int height_ = 0;
    bool lost_ = true;

    GLuint texture_ = 0;
    GLuint framebuffer_ = 0;
    uint64_t generation_ = 0;
    // RGBA bytes per pixel, rows top-down (the texture's rows in the same order).
    std::vector<uint32_t> pixels_;
    PixelCopies copies_;
    // What blits from this surface draw; forgotten whenever the pixels change (ChangedOnCpu,
    // DrawnOnByGpu, ResetCopies).
    SourceShapes shapes_;
    // The GPU's pixels went with a lost context while they were the newer ones: what the surface holds
    // is undefined until refilled.
    bool pixelsLost_ = false;
    // The count of presents when the GPU last drew into this surface.
    uint64_t gpuDrawnAt_ = 0;

    bool keyed_ = false;
    // 0x00RRGGBB
    uint32_t rawKey_ = 0;
    bool hasAlpha_ = false;
    uint8_t alpha_ = 255;
    LuString maskFile_;
    std::vector<uint8_t> mask_;

    std::optional<LuDrawingContext> dc_;
    std::vector<uint32_t> beforeDc_;
};

}  // namespace TRIVEX
