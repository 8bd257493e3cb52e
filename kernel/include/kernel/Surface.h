// LuSurface: the kernel's handle to one image held by the render engine.
//
// Handles are cheap copyable values: every copy shares one reference-counted record (PISURFACE, private
// to the kernel) that owns the engine surface and remembers where the pixels came from (file, image in
// memory, alpha mask, flags, alpha). That lets the kernel drop the pixels (Hide, display changes, an
// engine swap) and rebuild them later without the owner noticing. Every live handle is listed
// kernel-wide for that purpose.
//
// Ownership: the record owns its ISURFACE and releases it when the last handle goes. Every operation
// fails (false, or nothing drawn) while there is no engine surface; none of them throws.
#pragma once

#include "common/Geometry.h"
#include "common/Lists.h"
#include "common/LuString.h"
#include "engine/EngineTypes.h"
#include "engine/ISurface.h"

#include <cstdint>

class PISURFACE;
class LuRGBImage;
class LuTransform;
class LuLightingEffect;

class LuSurface {
public:
    LuSurface();
    // A copy shares the pixels of `other` (as assignment does).
    LuSurface(const LuSurface& other);
    virtual ~LuSurface();
    // Shares the other's record (never copies pixels); the hidden mark comes along, and this handle's
    // share of the hide counts moves from the old record to the new one.
    LuSurface& operator=(const LuSurface& other);

    // After the pixels were rebuilt: true after a display-mode or windowed/full-screen switch, false
    // after Show or a restore on re-activation.
    virtual void OnRestore(bool afterModeSwitch);

    // A deep copy: same size and pixels; the colour key is taken again from the copy's own pixel 0,0;
    // the alpha mask is loaded again from its file.
    LuSurface Clone() const;

    bool Create(unsigned width, unsigned height);
    // Makes this surface the visible screen, with `backBuffer` as its flip target (or none).
    bool CreatePrimary(LuSurface* backBuffer);
    bool Defined() const { return defined_; }

    // Pixels from pictures; the source is recorded first so that the pixels can be rebuilt.
    bool CopyDIBToSurface(const char* file, bool keyFromPixel00, bool dither);
    bool CopyDIBToSurface(const char* file, const char* alphaFile, bool dither);
    // The image is shared by reference count when someone already holds it, otherwise copied.
    bool CopyRGBImageToSurface(const LuRGBImage& image, bool keyFromPixel00, bool dither);
    bool CopyRGBImageToSurface(const LuRGBImage& image, const char* alphaFile, bool dither);
    bool LoadAlphaMask(const LuString& file);
    // 0..100; other values are refused (false, nothing stored). 0 is never re-applied on a rebuild.
    bool SetAlpha(int percent);

    // Forwarding to the engine surface (see ISurface.h). Blt with a null source rectangle copies
    // 0, 0 .. the destination's size.
    bool Blt(const LuSurface& src, const RECT* dest, const RECT* srcRect);
    bool BltFast(const LuSurface& src, int x, int y, const RECT* srcRect);
    bool BltTransform(const LuSurface& src, const RECT* dest, const RECT* srcRect, LuTransform* transform);
    bool BltBatch(const LuSurface& src, const LuRegion& dest, const LuRegion& srcRects);
    bool BltEffect(const LuSurface& src, const RECT* dest, const RECT* srcRect, LuLightingEffect* effect);
    void OptimizeAlphaBlitting(int columns, int rows, uint32_t colour);
    void DrawRect(const RECT& rect, uint32_t fill, uint32_t border);
    void Polygon(const POINT* points, unsigned count, uint32_t fill, uint32_t pen);
    void DrawFrame(const RECT& rect, uint32_t colour);
    bool GetPixels(const CRect& rect, LuPixel* out) const;
    bool SetPixels(const LuColorPoint* points, unsigned count);
    bool Flip();
    void WaitForFlipToComplete();
    void WaitForBlitToComplete();
    bool SetColorKeyFromPixel00();
    bool SetColorKey(uint32_t colour);
    bool RemoveColorKey();
    uint32_t RawColorKey() const;
    bool CopyColorKey(const LuSurface& src);
    bool HasColorKey() const;
    bool HasAlphaMask() const;
    bool IsLost() const;
    bool GetDC(HDC& dc);
    bool ReleaseDC(HDC dc);
    bool AttachClipper(HWND window);
    bool OutputToFile(const LuString& file);

    // The size given to Create (or the screen's, for screen surfaces).
    int Width() const;
    int Height() const;
    void Fill(uint32_t fill, uint32_t border);
    // False outside the surface, without asking the engine.
    bool GetPixel(int x, int y, LuPixel& out) const;
    bool SetPixel(int x, int y, uint32_t colour);

    // Video memory: the pixels exist while at least one sharing handle is shown.
    void Hide();
    void Show();
    bool IsHidden() const { return hidden_; }

    // The engine surface (null while there is none); for the kernel's own drawing code.
    ISURFACE* Engine() const;
    // How many drawing operations (blits, rectangles, pixels, drawing contexts) were sent to these
    // pixels, counted for every handle that shares them; the main loop compares it across a frame to
    // tell whether anything was drawn.
    uint32_t WriteCount() const;

    // Module operations of the kernel application.
    // After re-activation: restores every shown surface the engine reports lost and refills it; calls
    // OnRestore(false) on each afterwards. True when at least one was restored.
    static bool RestoreLostSurfaces();
    // After a windowed/full-screen switch: rebuilds every defined, shown, lost surface; then
    // OnRestore(true) on each.
    static void RebuildLostSurfaces();
    // Before the window environment is rebuilt: every engine surface gives up its pixels.
    static void UnloadAll();
    // Before the engine is unloaded or replaced: every engine surface is released; the descriptions
    // survive, so the next Create starts afresh on the new engine.
    static void ReleaseAll();

private:
    // Refills the engine surface from the recorded source; false for an undefined surface.
    bool Reload();
    // Create at the recorded size, then Reload (skips the screen surfaces).
    bool Rebuild();
    // The record's engine surface, made through the engine when missing (null without an engine).
    ISURFACE* EnsureEngineSurface();
    // Engine(), counting a drawing operation.
    ISURFACE* EngineForDrawing();

    bool defined_ = false;
    bool hidden_ = false;
    SMART_POINTER<PISURFACE> shared_;
};
