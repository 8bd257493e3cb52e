// LuOverlay: images, scene membership and its notices, depth and group, positions and parallax,
// placement, transform and lighting lists. Drawing and hit tests are in OverlayDraw.cpp.
#include "kernel/Overlay.h"

#include "KernelState.h"
#include "common/MathUtil.h"
#include "imagetools/ImageFiles.h"
#include "kernel/KernelDetail.h"
#include "kernel/Mivor.h"

#include <cmath>

using MIVOR::detail::DepthIndex;
using MIVOR::detail::State;

// The overlay is not in the scene after construction; the group stored here only becomes a sort
// key once RegisterThis inserts the overlay.
LuOverlay::LuOverlay(int group) : surface_(*this), event_(*this), group_(group) {
    // Any change of the two lists marks the overlay for redraw.
    transforms_.Subscribe(&event_);
    effects_.Subscribe(&event_);
}

LuOverlay::~LuOverlay() {
    // Leaving the scene comes first, so overlays with a type get the unregister notice while this
    // overlay's event is still whole, and no later draw pass reaches it.
    UnregisterThis();
    // The lists tell their listeners when they die; this overlay is no longer one to be told.
    transforms_.Unsubscribe(&event_);
    effects_.Unsubscribe(&event_);
}

// ---------------------------------------------------------------------------------------------------
// Images

void LuOverlay::BeginInit() {
    // Re-initialising an overlay that was hidden shows it again. On the first Init, initialized_
    // is still false, so shown_ keeps whatever Show or Hide set before.
    if (initialized_ && !shown_) Show();
    initialized_ = true;
    // Every Init path passes through here, so each one marks the overlay for redraw.
    ForceRedraw();
}

bool LuOverlay::Init(unsigned width, unsigned height, bool create) {
    BeginInit();
    // Visible size and image size start equal, and the sub-image covers the whole image; SourceOf
    // offsets every drawn piece by the sub-image's corner.
    width_ = imageWidth_ = static_cast<int>(width);
    height_ = imageHeight_ = static_cast<int>(height);
    subImage_ = CRect(0, 0, width_, height_);
    // With create false, no surface is made and the call succeeds; otherwise the result is
    // whatever Create reports.
    return !create || surface_.Create(width, height);
}

bool LuOverlay::Init(const char* file, bool keyFromPixel00, bool dither) {
    if (!file) return false;
    const LuString path = MIVOR::detail::GraphicsFilename(file);
    unsigned w = 0, h = 0;
    // The size is read before BeginInit, so a file whose size cannot be read leaves the overlay
    // exactly as it was.
    if (!GetImageDimensions(path, w, h)) {
        MIVOR::DebugTrace("Cannot read the size of %s\n", path.c_str());
        return false;
    }
    if (!Init(w, h, true)) return false;
    MIVOR::DebugTrace("CopyDIBToSurface: %s\n", path.c_str());
    return surface_.CopyDIBToSurface(path.c_str(), keyFromPixel00, dither);
}

bool LuOverlay::Init(const char* file, const char* alphaFile, bool dither) {
    if (!file || !alphaFile) return false;
    const LuString path = MIVOR::detail::GraphicsFilename(file);
    const LuString alphaPath = MIVOR::detail::GraphicsFilename(alphaFile);
    unsigned w = 0, h = 0;
    if (!GetImageDimensions(path, w, h)) {
        MIVOR::DebugTrace("Cannot read the size of %s\n", path.c_str());
        return false;
    }
    // Only the main image's size is read; the alpha file goes to the copy unchecked.
    if (!Init(w, h, true)) return false;
    return surface_.CopyDIBToSurface(path.c_str(), alphaPath.c_str(), dither);
}

bool LuOverlay::InitFromRGBImage(const LuRGBImage& image, bool keyFromPixel00, bool dither) {
    // An invalid image is refused before BeginInit, so the overlay's state does not change.
    if (!image.IsValid()) return false;
    if (!Init(static_cast<unsigned>(image.Width()), static_cast<unsigned>(image.Height()), true)) return false;
    MIVOR::DebugTrace("CopyRGBImageToSurface (%d, %d)\n", image.Width(), image.Height());
    return surface_.CopyRGBImageToSurface(image, keyFromPixel00, dither);
}

bool LuOverlay::InitFromRGBImage(const LuRGBImage& image, const char* alphaFile, bool dither) {
    if (!image.IsValid() || !alphaFile) return false;
    if (!Init(static_cast<unsigned>(image.Width()), static_cast<unsigned>(image.Height()), true)) return false;
    // The surface already has the image's size here, so a failing copy still leaves the overlay
    // initialised at that size.
    const LuString alphaPath = MIVOR::detail::GraphicsFilename(alphaFile);
    return surface_.CopyRGBImageToSurface(image, alphaPath.c_str(), dither);
}

bool LuOverlay::Init(const LuOverlay& other) {
    BeginInit();
    // Initialising from itself skips the copy, so the call only marks the overlay for redraw and
    // shows it.
    if (&other != this) {
        surface_.Share(other.surface_);
        // Size, image size and sub-image all come from the other overlay, so both draw the same
        // cut of the shared surface.
        width_ = other.width_;
        height_ = other.height_;
        imageWidth_ = other.imageWidth_;
        imageHeight_ = other.imageHeight_;
        subImage_ = other.subImage_;
    }
    // Unlike the other Init overloads, this one always leaves the overlay shown.
    surface_.Show();
    shown_ = true;
    return surface_.Defined();
}

void LuOverlay::Show() {
    // Before Init, only the flag changes and the surface is left alone.
    if (initialized_) surface_.Show();
    shown_ = true;
}

void LuOverlay::Hide() {
    if (initialized_) surface_.Hide();
    shown_ = false;
}

// ---------------------------------------------------------------------------------------------------
// Scene membership, keys and type

LuOverlay* LuOverlay::FromEvent(LuEvent* event) {
    // Any event that is not an overlay's own Event, such as one of the lists, gives null.
    Event* e = dynamic_cast<Event*>(event);
    return e ? &e->Owner() : nullptr;
}

void LuOverlay::OnNotify(LuEvent* sender, int message) {
    // Only the two lists' change notices matter here; registration notices are for sprites.
    if (message == kPixelOpChanged && (sender == &transforms_ || sender == &effects_)) ForceRedraw();
}

void LuOverlay::ExchangeNotices(int message) {
    // An overlay with an empty type sends and receives no notices. Others in the scene are
    // notified whatever their own type is.
    if (type_.empty()) return;
    MIVOR::detail::KernelState& s = State();
    MIVOR::detail::WalkedList<LuOverlay>::Walk walk(s.scene, true);
    while (LuOverlay* other = walk.Next()) {
        if (other == this) continue;
        // Each pair trades notices both ways: first the other overlay learns of this one. Then
        // this one learns of the other, unless that first notice took the other out of the scene.
        LuEvent::Notify(&other->event_, &event_, message);
        if (!walk.CurrentGone()) LuEvent::Notify(&event_, &other->event_, message);
    }
}

void LuOverlay::RegisterThis() {
    if (registered_) return;
    // Notices go out before insertion, so only overlays already in the scene take part.
    // Scene::Register then sets registered_ and forces a redraw.
    ExchangeNotices(State().registerMessage);
    MIVOR::detail::Scene::Register(this);
}

void LuOverlay::UnregisterThis() {
    if (!registered_) return;
    // As in RegisterThis, the others are told while this overlay is still listed;
    // Scene::Unregister then clears registered_.
    ExchangeNotices(State().unregisterMessage);
    MIVOR::detail::Scene::Unregister(this);
}

void LuOverlay::SetZPos(int z) {
    // The valid range is 0 to ScrZRes inclusive; any other value is ignored without notice.
    if (z < 0 || z > MIVOR::ScrZRes()) return;
    if (!registered_) {
        z_ = z;
        ForceRedraw();
        return;
    }
    if (z == z_) return;
    // A registered overlay is taken out and put back so the scene stays sorted by z and group.
    // Overlays with a type see an unregister notice and then a register notice.
    UnregisterThis();
    z_ = z;
    RegisterThis();
}

void LuOverlay::SetGroup(int group) {
    if (!registered_) {
        group_ = group;
        ForceRedraw();
        return;
    }
    if (group == group_) return;
    UnregisterThis();
    group_ = group;
    RegisterThis();
}

void LuOverlay::SetType(const LuString& type) {
    // Type is not a scene key, so no re-sort and no redraw follow.
    if (!registered_) {
        type_ = type;
        return;
    }
    if (type == type_) return;
    // From an empty type, only the register notice is sent; to an empty type, only the unregister
    // notice is sent under the old type.
    ExchangeNotices(State().unregisterMessage);
    type_ = type;
    ExchangeNotices(State().registerMessage);
}

// ---------------------------------------------------------------------------------------------------
// Positions

int LuOverlay::ScreenX() const {
    // A scrolling overlay is shifted by its depth layer's rounded offset; for example, worldX_ 100
    // with roundedX -40 gives screen x 60.
    return scrolling_ ? worldX_ + State().roundedX[DepthIndex(z_)] : worldX_;
}

int LuOverlay::ScreenY() const {
    return scrolling_ ? worldY_ + State().roundedY[DepthIndex(z_)] : worldY_;
}

CRect LuOverlay::ScreenRect() const {
    const int x = ScreenX(), y = ScreenY();
    return CRect(x, y, x + width_, y + height_);
}

CRect LuOverlay::WorldRect() const {
    return CRect(worldX_, worldY_, worldX_ + width_, worldY_ + height_);
}

// World coordinates become screen ones only so that SetScreenPos can apply the horizontal wrap; it
// then subtracts the same offset again.
void LuOverlay::SetWorldPos(int x, int y) {
    if (scrolling_) {
        const MIVOR::detail::KernelState& s = State();
        const int d = DepthIndex(z_);
        x += s.roundedX[d];
        y += s.roundedY[d];
    }
    SetScreenPos(x, y);
}

void LuOverlay::SetScreenPos(int x, int y) {
    const MIVOR::detail::KernelState& s = State();
    if (scrolling_) {
        if (s.wrapX != -1) {
            const int w = s.wrapX;
            // Only x wraps. Example: wrap 1000, width 64 and x 950 give 950 + 64 > 1000, so x
            // becomes -50. A negative x moves forward by one wrap width when x + w is still left
            // of the screen's right edge.
            if (x > 0 && w < x + width_) {
                // OnTranslate carries the lists and the clip region along by the same jump; its
                // own change of worldX_ is overwritten below.
                OnTranslate(static_cast<float>(-w), 0.0f);
                x -= w;
            } else if (x < 0 && w + x < MIVOR::ScrXRes()) {
                OnTranslate(static_cast<float>(w), 0.0f);
                x += w;
            }
        }
        const int d = DepthIndex(z_);
        worldX_ = x - s.roundedX[d];
        worldY_ = y - s.roundedY[d];
    } else {
        worldX_ = x;
        worldY_ = y;
    }
    ForceRedraw();
}

void LuOverlay::SetWorldPosCenter(int x, int y) {
    // Odd sizes round down: width 5 centred on x 10 puts the left edge at 8.
    SetWorldPos(x - width_ / 2, y - height_ / 2);
}

void LuOverlay::SetScreenPosCenter(int x, int y) {
    SetScreenPos(x - width_ / 2, y - height_ / 2);
}

void LuOverlay::OnTranslate(float dx, float dy) {
    if (!scrolling_) return;
    const int ix = COMMON::round(dx);
    const int iy = COMMON::round(dy);
    // Deltas that round to zero on both axes move nothing, and the wrap check is skipped too.
    if (ix == 0 && iy == 0) return;
    // Scene::ScrollBy sets every overlay's lists fixed around these calls, so a list reached
    // through several overlays moves only once.
    transforms_.Move(ix, iy);
    effects_.Move(ix, iy);
    clipRegion_.Move(ix, iy);
    const MIVOR::detail::KernelState& s = State();
    if (s.wrapX == -1) return;
    int w = s.wrapX;
    // Example: wrap 1000 at depth factor 0.5 gives a wrap of 500 for this layer.
    if (s.scaleWhenWrapping) w = COMMON::round(w * s.factor[DepthIndex(z_)]);
    const int x = ScreenX();
    // This is the same test as in SetScreenPos, but only worldX_ changes here, because the caller
    // has already moved the lists.
    if (x > 0 && w < x + width_) {
        worldX_ -= w;
    } else if (x < 0 && w + x < MIVOR::ScrXRes()) {
        worldX_ += w;
    }
}

// Aligns the overlay in `r`: -1 left/top, 0 centred, 1 right/bottom.
void LuOverlay::Place(const CRect& area, int xAlign, int yAlign) {
    // An empty rectangle stands for the whole screen.
    const CRect r = (area == CRect()) ? MIVOR::ScreenRect() : area;
    // Example: area 0..640, width 100. xAlign 1 gives 540, and xAlign 0 gives 320 - 50 = 270.
    const int x = xAlign < 0 ? r.left : xAlign > 0 ? r.right - width_ : (r.left + r.right) / 2 - width_ / 2;
    const int y = yAlign < 0 ? r.top : yAlign > 0 ? r.bottom - height_ : (r.top + r.bottom) / 2 - height_ / 2;
    SetScreenPos(x, y);
}

void LuOverlay::Center(const CRect& r) { Place(r, 0, 0); }
void LuOverlay::UpperLeft(const CRect& r) { Place(r, -1, -1); }
void LuOverlay::UpperCenter(const CRect& r) { Place(r, 0, -1); }
void LuOverlay::UpperRight(const CRect& r) { Place(r, 1, -1); }
void LuOverlay::LowerLeft(const CRect& r) { Place(r, -1, 1); }
void LuOverlay::LowerCenter(const CRect& r) { Place(r, 0, 1); }
void LuOverlay::LowerRight(const CRect& r) { Place(r, 1, 1); }

bool LuOverlay::OffScreen() const {
    const CRect r = ScreenRect();
    // The comparisons are strict, so an overlay whose edge lies exactly on a screen edge still
    // counts as on screen.
    return r.bottom < 0 || r.right < 0 || r.top > MIVOR::ScrYRes() || r.left > MIVOR::ScrXRes();
}

// ---------------------------------------------------------------------------------------------------
// Looks, transforms and lighting

void LuOverlay::SetClipRegion(const LuRegion& region) {
    clipRegion_ = region;
    ForceRedraw();
}

void LuOverlay::Highlight(bool on, uint32_t colour) {
    highlighted_ = on;
    // Turning the highlight off keeps the last colour.
    if (on) highlightColour_ = colour;
    ForceRedraw();
}

// This setting is scene-wide state, reached through any overlay, and it affects every overlay's
// wrap in OnTranslate.
void LuOverlay::UseScalingWhenWrapping(bool on) { State().scaleWhenWrapping = on; }

void LuOverlay::AddLocalTransform(LuTransform* t) { transforms_.Add(t); }
void LuOverlay::RemoveLocalTransform(LuTransform* t) { transforms_.Remove(t); }

// The new transform takes the old one's index. If the old one is absent, nothing is added.
void LuOverlay::ReplaceLocalTransform(LuTransform* oldTransform, LuTransform* newTransform) {
    for (int i = 0; i < transforms_.Count(); ++i) {
        if (transforms_[i] == oldTransform) {
            transforms_.Remove(oldTransform);
            transforms_.Insert(i, newTransform);
            return;
        }
    }
}

void LuOverlay::AddLocalLightingEffect(LuLightingEffect* e) { effects_.Add(e); }
void LuOverlay::RemoveLocalLightingEffect(LuLightingEffect* e) { effects_.Remove(e); }

void LuOverlay::UseGlobalTransforms(bool on) {
    LuTransformList& global = State().globalTransforms;
    if (on) {
        // The global list becomes the first element of the local list. ChosenTransform looks
        // inside it when it is the only entry.
        transforms_.Insert(0, &global);
    } else {
        transforms_.Remove(&global);
    }
}

void LuOverlay::UseGlobalLightingEffects(bool on) {
    LuLightingEffectList& global = State().globalEffects;
    if (on) {
        effects_.Insert(0, &global);
    } else {
        effects_.Remove(&global);
    }
}

// This affects every overlay whose own list holds the global list.
void LuOverlay::AddGlobalTransform(LuTransform* t) { State().globalTransforms.Add(t); }
void LuOverlay::RemoveGlobalTransform(LuTransform* t) { State().globalTransforms.Remove(t); }
void LuOverlay::AddGlobalLightingEffect(LuLightingEffect* e) { State().globalEffects.Add(e); }
void LuOverlay::RemoveGlobalLightingEffect(LuLightingEffect* e) { State().globalEffects.Remove(e); }
