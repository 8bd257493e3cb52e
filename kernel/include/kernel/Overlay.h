// LuOverlay: one picture placed in the game world, and the scene all registered overlays form.
//
// An overlay owns a surface, a world position, a depth (z, 0 = nearest) and a drawing group. Registered
// overlays are drawn each frame, farthest first, when they changed (or stand in front of a moving
// sprite); a change marks the overlay for two redraws, one per display page. Depth also drives
// parallax: when the world scrolls, nearer overlays move further. Overlays can be drawn through pixel
// transforms and lighting effects, clipped to the playfield or to a region, hit-tested pixel-exactly,
// and carry a type name for sprite collisions.
//
// Ownership: the game owns its overlays; the scene only points at them (the destructor unregisters).
// Transforms and effects added to an overlay stay the caller's and must outlive their listing (a
// transform that is destroyed drops out of the lists by itself).
#pragma once

#include "common/Events.h"
#include "common/Geometry.h"
#include "common/LuString.h"
#include "imagetools/Lighting.h"
#include "imagetools/Transforms.h"
#include "kernel/Surface.h"

#include <cstdint>

class LuRGBImage;

namespace MIVOR::detail {
class Scene;
}

// The root of every drawable kernel object.
class GKGOBJ {
public:
    virtual ~GKGOBJ() = default;
    virtual void DrawToBack() = 0;
    virtual bool IsShown() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool IsInitialized() = 0;
    virtual bool IsSprite() = 0;
};

// Overlapping opaque pixels of an overlay-overlay test, by quadrant of the testing overlay (a pixel is
// in the left half when twice its x offset is below the width, in the upper half likewise).
struct ISECT_INFO {
    int32_t upperLeft = 0;
    int32_t upperRight = 0;
    int32_t lowerLeft = 0;
    int32_t lowerRight = 0;
};

class LuOverlay : public GKGOBJ {
public:
    explicit LuOverlay(int group = 0);
    ~LuOverlay() override;
    LuOverlay(const LuOverlay&) = delete;
    LuOverlay& operator=(const LuOverlay&) = delete;

    // GKGOBJ
    void DrawToBack() override;
    bool IsShown() override { return shown_; }
    // Show and Hide toggle drawing and the surface's video memory; they mark nothing for redraw.
    void Show() override;
    void Hide() override;
    bool IsInitialized() override { return initialized_; }
    bool IsSprite() override { return false; }

    // Parallax movement by (dx, dy) pixels, rounded; moves the transforms, lighting and clip region and
    // wraps horizontally.
    virtual void OnTranslate(float dx, float dy);
    // True while frames are still to be redrawn.
    virtual bool NeedsRedraw();
    // The visible pieces straight onto the front buffer (no transforms, lighting or highlight).
    virtual void DrawToFront();
    virtual void DrawToBack(LuLightingEffect* effect);
    virtual void DrawToBack(LuTransform* transform);
    // As DrawToBack(), with each source rectangle narrowed to the given part of the image.
    virtual void DrawToBack(unsigned left, unsigned top, unsigned right, unsigned bottom);
    virtual void SetScreenPos(int x, int y);
    // Ignores depths below 0 and above MIVOR::ScrZRes().
    virtual void SetZPos(int z);
    virtual void SetGroup(int group);
    virtual bool IntersectsCursor(bool pixelExact);
    virtual void SetType(const LuString& type);

    // Images. Each Init marks the overlay initialized and for redraw; they return false when the
    // surface could not be made or filled.
    bool Init(unsigned width, unsigned height, bool create);
    // `file` is resolved with the application's GraphicsFilename.
    bool Init(const char* file, bool keyFromPixel00, bool dither = false);
    // Nothing (false) when `alphaFile` is null.
    bool Init(const char* file, const char* alphaFile, bool dither = false);
    bool InitFromRGBImage(const LuRGBImage& image, bool keyFromPixel00, bool dither = false);
    bool InitFromRGBImage(const LuRGBImage& image, const char* alphaFile, bool dither = false);
    // Shares the other's image (pixels are not copied) and its size and sub-image.
    bool Init(const LuOverlay& other);
    LuSurface& Surface() { return surface_; }
    const LuSurface& Surface() const { return surface_; }

    // Scene membership.
    void RegisterThis();
    void UnregisterThis();
    bool IsRegistered() const { return registered_; }

    int GetZPos() const { return z_; }
    int GetGroup() const { return group_; }
    const LuString& GetType() const { return type_; }

    // Positions. World = screen minus the parallax offset of the overlay's depth (while scrolling is
    // enabled; otherwise the two are equal).
    void SetWorldPos(int x, int y);
    void SetWorldPos(const CPoint& p) { SetWorldPos(p.x, p.y); }
    void SetScreenPos(const CPoint& p) { SetScreenPos(p.x, p.y); }
    void SetWorldPosCenter(int x, int y);
    void SetScreenPosCenter(int x, int y);
    int WorldX() const { return worldX_; }
    int WorldY() const { return worldY_; }
    int ScreenX() const;
    int ScreenY() const;
    int WorldXCenter() const { return worldX_ + width_ / 2; }
    int WorldYCenter() const { return worldY_ + height_ / 2; }
    int ScreenXCenter() const { return ScreenX() + width_ / 2; }
    int ScreenYCenter() const { return ScreenY() + height_ / 2; }
    CRect ScreenRect() const;
    CRect WorldRect() const;
    CRect InternalRect() const { return CRect(0, 0, width_, height_); }
    CRect SubImageRect() const { return subImage_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    int ImageWidth() const { return imageWidth_; }
    int ImageHeight() const { return imageHeight_; }

    // Placement inside a rectangle (0,0,0,0 = the whole screen), through SetScreenPos.
    void Center(const CRect& r = CRect());
    void UpperLeft(const CRect& r = CRect());
    void UpperCenter(const CRect& r = CRect());
    void UpperRight(const CRect& r = CRect());
    void LowerLeft(const CRect& r = CRect());
    void LowerCenter(const CRect& r = CRect());
    void LowerRight(const CRect& r = CRect());
    // Entirely outside the screen (touching the far edge exactly still counts as on screen).
    bool OffScreen() const;

    // Hit tests. The point test is pixel-exact for keyed or masked images.
    bool Intersects(const CPoint& p);
    // Pixel-exact overlap with `other`; counts the overlapping opaque pixels into `info` (may be null).
    bool Intersects(const LuOverlay* other, ISECT_INFO* info) const;

    // Looks.
    void ClipToPlayfield(bool on) { clipToPlayfield_ = on; }
    // Screen rectangles outside which the overlay is invisible (empty: no clipping). At most 50 pieces
    // can be drawn; a region that cuts the overlay into more draws nothing.
    void SetClipRegion(const LuRegion& region);
    const LuRegion& ClipRegion() const { return clipRegion_; }
    void Highlight(bool on, uint32_t colour);
    bool IsHighlighted() const { return highlighted_; }
    void EnableScrolling(bool on) { scrolling_ = on; }
    bool ScrollingEnabled() const { return scrolling_; }
    // Non-drawable overlays are drawn only while debug flag 1 is set.
    void SetDrawable(bool on) { drawable_ = on; }
    bool IsDrawable() const { return drawable_; }
    // Scales the wrap width by the parallax factor of each overlay's depth.
    static void UseScalingWhenWrapping(bool on);

    // Transforms and lighting: the local lists, and the kernel-wide lists that overlays can put at the
    // front of theirs. Every change marks the overlay for redraw.
    void AddLocalTransform(LuTransform* t);
    void RemoveLocalTransform(LuTransform* t);
    void ReplaceLocalTransform(LuTransform* oldTransform, LuTransform* newTransform);
    void AddLocalLightingEffect(LuLightingEffect* e);
    void RemoveLocalLightingEffect(LuLightingEffect* e);
    void UseGlobalTransforms(bool on);
    void UseGlobalLightingEffects(bool on);
    static void AddGlobalTransform(LuTransform* t);
    static void RemoveGlobalTransform(LuTransform* t);
    static void AddGlobalLightingEffect(LuLightingEffect* e);
    static void RemoveGlobalLightingEffect(LuLightingEffect* e);
    LuTransformList& LocalTransforms() { return transforms_; }
    LuLightingEffectList& LocalLightingEffects() { return effects_; }

    // Marks the overlay for redraw in both display pages.
    void ForceRedraw() { redrawCount_ = 2; }
    int RedrawCount() const { return redrawCount_; }

protected:
    // Notices of other overlays' registration and removal (LuOverlay ignores them) and change notices
    // of the transform lists (they mark the overlay for redraw).
    virtual void OnNotify(LuEvent* sender, int message);
    // The overlay that owns `event`, or null.
    static LuOverlay* FromEvent(LuEvent* event);
    // The overlay's image was rebuilt (see LuSurface::OnRestore): marks the overlay for redraw. Widgets
    // that paint their image themselves paint it again.
    virtual void OnImageRestored(bool afterModeSwitch) {
        (void)afterModeSwitch;
        ForceRedraw();
    }

    // The part of the image shown (its top-left is the source origin of every draw).
    void SetSubImage(const CRect& r) { subImage_ = r; }
    void SetSize(int width, int height) {
        width_ = width;
        height_ = height;
    }

private:
    friend class MIVOR::detail::Scene;

    // The surface tells its overlay when its pixels were rebuilt.
    class Image : public LuSurface {
    public:
        explicit Image(LuOverlay& owner) : owner_(owner) {}
        void Share(const LuSurface& other) { LuSurface::operator=(other); }
        void OnRestore(bool afterModeSwitch) override { owner_.OnImageRestored(afterModeSwitch); }

    private:
        LuOverlay& owner_;
    };
    class Event : public LuEvent {
    public:
        explicit Event(LuOverlay& owner) : owner_(owner) {}
        LuOverlay& Owner() { return owner_; }

    protected:
        void OnNotify(LuEvent* sender, int message) override { owner_.OnNotify(sender, message); }

    private:
        LuOverlay& owner_;
    };

    // Marks initialized (showing a hidden overlay first), as every Init does.
    void BeginInit();
    // The visible pieces: count (0 when nothing shows), or -1 when there would be more than kMaxPieces.
    static constexpr int kMaxPieces = 50;
    int VisiblePieces(CRect (&pieces)[kMaxPieces]) const;
    // The source rectangle of a piece.
    CRect SourceOf(const CRect& piece) const;
    // The transform / effect the plain draw goes through, or null.
    LuTransform* ChosenTransform();
    LuLightingEffect* ChosenLightingEffect();
    void DrawHighlightFilled();
    // Registration notices with every other registered overlay (when this one has a type).
    void ExchangeNotices(int message);
    void Place(const CRect& r, int xAlign, int yAlign);

    Image surface_;
    Event event_;
    int group_;
    int worldX_ = 0;
    int worldY_ = 0;
    int z_ = 0;
    int width_ = 1;
    int height_ = 1;
    int imageWidth_ = 0;
    int imageHeight_ = 0;
    CRect subImage_{0, 0, 1, 1};
    bool clipToPlayfield_ = false;
    LuRegion clipRegion_;
    LuTransformList transforms_;
    LuLightingEffectList effects_;
    bool scrolling_ = true;
    bool initialized_ = false;
    bool highlighted_ = false;
    bool drawable_ = true;
    uint32_t highlightColour_ = 0;
    int redrawCount_ = 2;
    bool shown_ = true;
    LuString type_;
    bool registered_ = false;
};
