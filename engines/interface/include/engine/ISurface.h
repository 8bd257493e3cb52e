// An image held by the render engine, as the kernel's LuSurface sees it. Every surface comes from
// IENGINE::CreateSurface and is destroyed with Release. The slot order is part of the contract between
// the kernel and the separately built plug-ins: add nothing in the middle.
//
// Conventions of every slot:
//   - A rect is a RECT with right and bottom exclusive. A null rect means the whole surface.
//   - A colour is 0x00BBGGRR unless a slot says "raw" (the surface's own pixel format).
//   - A source ISURFACE* must come from the same engine.
//   - A surface can be lost (after Unload, or when the display format changes). Drawing on or from a
//     lost surface succeeds without effect; GetDC, ReleaseDC, RemoveColorKey, SetColorKey and
//     CopyColorKey fail on it. Restore or Create brings the memory back (the content must be refilled).
//   - The primary (CreatePrimary) is the window. Its coordinates are those of the logical screen given
//     to IENGINE::Initialize, (0,0) at the top-left of the picture whatever the window's place and
//     scale; a blit onto it (windowed presentation) or a Flip of it shows the result at once.
//   - Everything runs on the main thread.
#pragma once

#include <cstdint>

#include "common/Geometry.h"
#include "common/LuString.h"
#include "engine/EngineTypes.h"

// The image tools' records the slots take (imagetools/ImageFiles.h, Transforms.h, Lighting.h).
class LuRGBImage;
class LuTransform;
class LuLightingEffect;

class ISURFACE {
protected:
    // Slot 0. Surfaces are destroyed through Release only.
    virtual ~ISURFACE() = default;

public:
    // Re-acquires the memory of a lost surface (content undefined until refilled).
    virtual bool Restore() = 0;
    // Destroys the surface object.
    virtual void Release() = 0;
    // Frees the pixels and caches but keeps the size and attributes; the surface is lost afterwards.
    virtual void Unload() = 0;
    // After a restore: establishes the colour key again (key from pixel (0,0), or the colour last given
    // to SetColorKey).
    virtual void ReapplyKeyAndAlpha() {}

    // Writes width x height pixels of `rect`, rows top-down; false (nothing written) unless the rect
    // lies inside the surface.
    virtual bool GetPixels(const RECT* rect, LuPixel* out) = 0;
    // Writes each point's colour; points outside the surface are skipped.
    virtual bool SetPixels(const LuColorPoint* points, unsigned count) = 0;

    // Fill from a BMP, JPEG (".jpg", ".jpe") or PNG file at (0,0) without scaling; the surface must
    // already have the image's size. `dither` asks for error diffusion when the surface has fewer bits
    // per channel than the image. A missing file gives a red placeholder with its name, and true.
    // Relative names are taken below the game's "Pictures" folder.
    virtual bool CopyDIBToSurface(const char* file, const char* alphaFile, bool dither) = 0;
    virtual bool CopyDIBToSurface(const char* file, bool keyFromPixel00, bool dither) = 0;
    // The same from an image in memory, which must have exactly the surface's size.
    virtual bool CopyRGBImageToSurface(const LuRGBImage& image, const char* alphaFile, bool dither) = 0;
    virtual bool CopyRGBImageToSurface(const LuRGBImage& image, bool keyFromPixel00, bool dither) = 0;
    // Per-pixel opacity from an 8-bit uncompressed BMP (0 invisible, 255 opaque).
    virtual bool LoadAlphaMask(LuString file) = 0;
    // The whole surface `percent` (0..100) see-through; keyed pixels stay invisible; 0 removes the mask.
    virtual bool SetAlpha(int percent) = 0;
    // Prepares a surface holding a grid of columns x rows equal frames for fast alpha blits; `colour`
    // becomes the colour key and must not occur in the opaque pixels. Engines may ignore it.
    virtual void OptimizeAlphaBlitting(int columns, int rows, uint32_t colour) { (void)columns, (void)rows, (void)colour; }

    // Copies srcRect of `src` into destRect (stretched when the sizes differ), honouring the source's
    // colour key.
    virtual bool Blt(ISURFACE* src, const RECT* destRect, const RECT* srcRect) = 0;
    // Copies srcRect to (x, y) ignoring the colour key.
    virtual bool BltOpaque(ISURFACE* src, int x, int y, const RECT* srcRect) = 0;
    // Copies srcRect to (x, y) honouring the colour key and the alpha mask.
    virtual bool BltFast(ISURFACE* src, int x, int y, const RECT* srcRect) = 0;
    // Copies through a pixel transform lent for this call; the rects must have equal sizes.
    virtual bool BltTransform(ISURFACE* src, const RECT* destRect, const RECT* srcRect, LuTransform* transform) = 0;
    // Blt pair by pair; false for regions of different lengths or at the first failure.
    virtual bool BltBatch(ISURFACE* src, const LuRegion& destRects, const LuRegion& srcRects) = 0;
    // Copies through a lighting effect lent for this call; the rects must have equal sizes.
    virtual bool BltEffect(ISURFACE* src, const RECT* destRect, const RECT* srcRect, LuLightingEffect* effect) = 0;

    // A one-pixel border in `border` around an inside filled with `fill`.
    virtual void DrawRect(const RECT& rect, uint32_t fill, uint32_t border) = 0;
    // A filled polygon outlined with a one-pixel pen; the last point joins the first.
    virtual void Polygon(const POINT* points, unsigned count, uint32_t fill, uint32_t pen) = 0;
    // A one-pixel outline just inside the rectangle.
    virtual void DrawFrame(const RECT& rect, uint32_t colour) = 0;

    // Shows the back buffer attached to this primary.
    virtual bool Flip() = 0;
    virtual void WaitForFlipToComplete() = 0;
    virtual void WaitForBlitToComplete() = 0;

    // The colour at (0,0) becomes transparent.
    virtual bool SetColorKeyFromPixel00() = 0;
    // Paints (0,0) with `colour`, then keys from it: the top-left pixel is overwritten.
    virtual bool SetColorKey(uint32_t colour) = 0;
    virtual bool RemoveColorKey() = 0;
    // The key in the surface's own pixel format.
    virtual uint32_t RawColorKey() = 0;
    // Keys this surface with the colour of the keyed source's pixel (0,0).
    virtual bool CopyColorKey(ISURFACE* src) = 0;
    virtual bool HasColorKey() = 0;
    virtual bool HasAlphaMask() = 0;
    virtual int Height() = 0;
    virtual int Width() = 0;
    virtual bool IsLost() = 0;

    // Lends a drawing context over the pixels until ReleaseDC; one at a time.
    virtual bool GetDC(HDC& dc) = 0;
    virtual bool ReleaseDC(HDC dc) = 0;
    // Clips blits onto the primary against the window; null detaches.
    virtual bool AttachClipper(HWND window) = 0;
    // Writes the pixels to an image file (the 2D engine: a 24-bit BMP). Relative names are taken below
    // the user folder.
    virtual bool OutputToFile(LuString file) = 0;

    // Gives the surface its size and an off-screen image, replacing any previous one.
    virtual bool Create(unsigned width, unsigned height) = 0;
    // Makes this surface the window. With `backBuffer` it becomes the flip target of this one (full
    // screen); with null this is a lone primary for windowed presentation by blits.
    virtual bool CreatePrimary(ISURFACE* backBuffer) = 0;
};
