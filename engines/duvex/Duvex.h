// The 2D engine's surface: an SDL_Surface in the display format plus what the CPU paths need (colour
// key, alpha mask, pixel cache, the lists of OptimizeAlphaBlitting). Implemented across
//   DuvexSurface.cpp  creation, loss and restore, colour keys, pixels, device contexts
//   DuvexShow.cpp     what changed where: the pages against the screen, the screen against the window
//   DuvexLoad.cpp     pictures, alpha masks, SetAlpha, OptimizeAlphaBlitting
//   DuvexBlit.cpp     Blt, BltFast, BltOpaque, BltBatch and the alpha blit
//   DuvexPixelOp.cpp  BltTransform and BltEffect
//   DuvexDraw.cpp     DrawRect, Polygon, DrawFrame, OutputToFile
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "ColorConvert.h"
#include "enginekit/Damage.h"
#include "PixelAccess.h"
#include "engine/ISurface.h"
#include "imagetools/DrawingContext.h"

struct SDL_Surface;

namespace DUVEX {

using ENGINEKIT::Damage;

class Duvex final : public ISURFACE {
public:
    Duvex();
    Duvex(const Duvex&) = delete;
    Duvex& operator=(const Duvex&) = delete;

    bool Restore() override;
    void Release() override;
    void Unload() override;
    void ReapplyKeyAndAlpha() override;
    bool GetPixels(const RECT* rect, LuPixel* out) override;
    bool SetPixels(const LuColorPoint* points, unsigned count) override;
    bool CopyDIBToSurface(const char* file, const char* alphaFile, bool dither) override;
    bool CopyDIBToSurface(const char* file, bool keyFromPixel00, bool dither) override;
    bool CopyRGBImageToSurface(const LuRGBImage& image, const char* alphaFile, bool dither) override;
    bool CopyRGBImageToSurface(const LuRGBImage& image, bool keyFromPixel00, bool dither) override;
    bool LoadAlphaMask(LuString file) override;
    bool SetAlpha(int percent) override;
    void OptimizeAlphaBlitting(int columns, int rows, uint32_t colour) override;
    bool Blt(ISURFACE* src, const RECT* destRect, const RECT* srcRect) override;
    bool BltOpaque(ISURFACE* src, int x, int y, const RECT* srcRect) override;
    bool BltFast(ISURFACE* src, int x, int y, const RECT* srcRect) override;
    bool BltTransform(ISURFACE* src, const RECT* destRect, const RECT* srcRect, LuTransform* transform) override;
    bool BltBatch(ISURFACE* src, const LuRegion& destRects, const LuRegion& srcRects) override;
    bool BltEffect(ISURFACE* src, const RECT* destRect, const RECT* srcRect, LuLightingEffect* effect) override;
    void DrawRect(const RECT& rect, uint32_t fill, uint32_t border) override;
    void Polygon(const POINT* points, unsigned count, uint32_t fill, uint32_t pen) override;
    void DrawFrame(const RECT& rect, uint32_t colour) override;
    bool Flip() override;
    void WaitForFlipToComplete() override {}
    void WaitForBlitToComplete() override {}
    bool SetColorKeyFromPixel00() override;
    bool SetColorKey(uint32_t colour) override;
    bool RemoveColorKey() override;
    uint32_t RawColorKey() override { return rawKey_; }
    bool CopyColorKey(ISURFACE* src) override;
    bool HasColorKey() override { return hasKey_; }
    bool HasAlphaMask() override { return !mask_.empty() || uniformSeeThrough_ != 0; }
    int Height() override { return height_; }
    int Width() override { return width_; }
    bool IsLost() override { return device_ == nullptr; }
    bool GetDC(HDC& dc) override;
    bool ReleaseDC(HDC dc) override;
    bool AttachClipper(HWND window) override;
    bool OutputToFile(LuString file) override;
    bool Create(unsigned width, unsigned height) override;
    bool CreatePrimary(ISURFACE* backBuffer) override;

    // Engine side.
    // Frees the pixels because the display format changed (the owner restores or re-creates them).
    void Lose();
    // Writes one byte into the first pixel; reads it back. For the engine's flip measurement.
    bool PokeFirstByte(uint8_t value);
    int PeekFirstByte() const;
    // The screen's pixels are new (or the screen changed size): any surface may differ from them
    // anywhere.
    void ForgetWhatTheScreenShows();
    // After the screen's size changed: whether this surface can be shown whole may have changed too.
    void ScreenSizeChanged();

private:
    // What Restore must re-acquire.
    enum class Kind {
        None,         // never created
        Offscreen,    // Create(width, height)
        Primary,      // CreatePrimary(null): the window, presented by blits onto it
        FlipPrimary,  // CreatePrimary(back): the window, presented by Flip
        BackBuffer,   // the flip target of a FlipPrimary
    };

    ~Duvex() override;

    static Duvex* Cast(ISURFACE* s);
    bool Lost() const { return device_ == nullptr; }
    LuRect Bounds() const;
    uint8_t* PixelAddress(int x, int y) const {
        return pixels_ + static_cast<ptrdiff_t>(y) * pitch_ + static_cast<ptrdiff_t>(x) * bytesPerPixel_;
    }
    // Takes `s` as the pixel buffer; false (and lost) for null.
    bool AttachDevice(SDL_Surface* s);
    uint32_t ReadRaw(int x, int y) const;
    void WriteRaw(int x, int y, uint32_t value);
    uint32_t ColourMask() const;
    // Frees the pixel buffer (the surface is lost afterwards); keeps size, key, mask and lists.
    void FreeDevice();
    bool IsScreen() const { return kind_ == Kind::Primary || kind_ == Kind::FlipPrimary; }
    // The primary the window shows now.
    bool IsShownScreen() const;
    // After drawing onto the primary: show the result (once per call of the interface: operations made
    // of several blits hold presentation back until they are done).
    void PresentIfScreen();
    // Shows in the window what was drawn on the primary and not presented yet.
    bool PresentChanges();
    struct HoldPresentation {
        explicit HoldPresentation(Duvex& s) : surface(s) { ++surface.presentHold_; }
        ~HoldPresentation() { --surface.presentHold_; }
        HoldPresentation(const HoldPresentation&) = delete;
        HoldPresentation& operator=(const HoldPresentation&) = delete;
        Duvex& surface;
    };

    // Pixel cache: for every pixel its masked value and its transparency, row-major, in separate arrays
    // so that the blend loops read them densely (DuvexSurface.cpp). Dropping it gives its memory back.
    void DropCache();
    bool EnsureCache();
    size_t Index(int x, int y) const { return static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x); }
    uint32_t CacheColour(size_t i) const { return cacheColour16_.empty() ? cacheColour_[i] : cacheColour16_[i]; }
    void SetCacheColour(size_t i, uint32_t value);
    LuPixel Cached(int x, int y) const {
        const size_t i = Index(x, y);
        return LuPixel{CacheColour(i), detail::UnpackTransparency(cacheAlpha_[i])};
    }
    bool IsKeyed(uint32_t maskedValue) const { return hasKey_ && maskedValue == rawKey_; }

    // Colour keys without touching the remembered SetColorKey colour.
    bool KeyFromPixel00();
    bool PaintPixel00(uint32_t colour);

    // Loading.
    enum class LoadResult { Loaded, Placeholder, Failed };
    LoadResult LoadPicture(const char* file, bool dither);
    bool CopyRGB(const uint8_t* rgb, int width, int height, detail::Reduction mode);
    bool CopyRGBImage(const LuRGBImage& image, bool dither);
    void DrawPlaceholder(const char* name);
    bool ReadAlphaMask(const LuString& file);
    // A new picture or mask invalidates OptimizeAlphaBlitting's work: it is done again when it had been.
    bool SuspendPreparation();
    void ResumePreparation(bool wasPrepared);

    // Change tracking (DuvexShow.cpp). Every drawing operation reports the rectangle it may have
    // written, before it returns; an operation that cannot say reports the whole surface.
    void Touch(const LuRect& r);
    void TouchAll() { Touch(Bounds()); }
    // Whether this surface can be shown whole: it has the screen's size and is not the shown primary.
    bool ScreenSized() const;
    // Keeps this surface's place in the device's list of screen-sized surfaces right.
    void ListIfScreenSized();
    // On the shown primary: pixels `changed` of the screen were replaced, by a copy from `source` (or
    // null): every other surface may differ from the screen there now.
    void ScreenChanged(const Damage& changed, const Duvex* source);
    // Whether a blit of `s` of `src` to `d` onto this surface shows a whole page: the source has the
    // screen's size, is copied whole and unkeyed onto the whole shown primary.
    bool ShowsWholePage(const Duvex* src, const LuRect& d, const LuRect& s, bool keyed) const;
    // On the shown primary: makes the screen equal to `page` by copying only the pixels that may
    // differ and do.
    void ShowPage(Duvex* page);
    // Compares rectangle `r` of `page` with the screen row by row, copies the rows' differing spans, and
    // adds the bands of rows that differed to `changed`.
    void CopyDifferences(const Duvex* page, const LuRect& r, Damage& changed);

    // Blits.
    bool CopyRect(Duvex* src, const LuRect& s, int dx, int dy, bool useKey);
    bool StretchRect(Duvex* src, const LuRect& s, const LuRect& d);
    bool AlphaBlt(Duvex* src, const LuRect& d, const LuRect& s);
    // Blends w x h cached source pixels from (sx, sy) onto (dx, dy); both rectangles lie inside.
    void BlendRows(const Duvex* src, int sx, int sy, int dx, int dy, int w, int h);
    bool BlendsFromPixels(const Duvex* src) const;
    void BlendPixel(int x, int y, const LuPixel& p);
    template <class Op, class PerColumn>
    bool PixelOpBlt(Duvex* src, const RECT* destRect, const RECT* srcRect, Op* op, PerColumn&& perColumn);
    template <class Op, class PerColumn>
    bool PaintThrough(Duvex* src, const LuRect& d, const LuRect& s, Op* op, PerColumn& perColumn);

    // The pixels: null while lost. Its buffer, pitch and pixel size are kept beside it for the loops.
    SDL_Surface* device_ = nullptr;
    uint8_t* pixels_ = nullptr;
    int pitch_ = 0;
    int bytesPerPixel_ = 0;
    Kind kind_ = Kind::None;
    // The size the owner sees (0 and -1 until created).
    int width_ = 0;
    int height_ = -1;

    HWND clipperWindow_ = nullptr;
    int clipperCount_ = 0;

    bool hasKey_ = false;
    uint32_t rawKey_ = 0;
    // The colour last given to SetColorKey, or kKeyFromPixel00.
    static constexpr uint32_t kKeyFromPixel00 = 0xFFFFFFFF;
    uint32_t keyColour_ = kKeyFromPixel00;

    // Opacity per pixel, row-major (0 invisible, 255 opaque); empty when there is no mask.
    std::vector<uint8_t> mask_;
    // SetAlpha's one transparency for every unkeyed pixel, kept instead of a mask (0: none).
    uint16_t uniformSeeThrough_ = 0;
    // Empty when not built. The values take two bytes in a 16-bit format (cacheColour16_), else four;
    // the transparencies one byte each (detail::PackTransparency).
    std::vector<uint16_t> cacheColour16_;
    std::vector<uint32_t> cacheColour_;
    std::vector<uint8_t> cacheAlpha_;

    // OptimizeAlphaBlitting: the pixels painted with the key (partly and fully transparent ones), and
    // the partial ones sorted into the cells of the frame grid.
    bool prepared_ = false;
    int gridColumns_ = 1;
    int gridRows_ = 1;
    uint32_t preparedColour_ = 0;
    std::vector<POINT> partial_;
    std::vector<POINT> transparent_;
    bool gridBuilt_ = false;
    std::vector<std::vector<POINT>> grid_;  // [column * rows + row]

    std::optional<LuDrawingContext> dc_;
    int presentHold_ = 0;

    // Outside `unshown_` a surface of the screen's size holds what the shown primary holds; on the
    // primary itself, outside `unpresented_` the window shows what the primary holds. Both start as
    // the whole surface with every new pixel buffer.
    Damage unshown_;
    Damage unpresented_;
};

}  // namespace DUVEX
