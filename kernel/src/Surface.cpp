// LuSurface: the shared record, the kernel-wide surface list, hide counts, rebuilding from the recorded
// source, and the forwarding of every drawing operation to the engine surface.
#include "kernel/Surface.h"

#include "KernelState.h"
#include "imagetools/ImageFiles.h"
#include "kernel/KernelDetail.h"
#include "kernel/Mivor.h"

#include <algorithm>
#include <vector>

// What every handle of one image shares: the engine surface and where its pixels came from.
class PISURFACE : public REFS {
public:
    // Runs when the last handle holding this record lets go, and gives back the engine surface.
    // ReleaseAll clears the pointer after releasing it, so it is not released a second time here.
    ~PISURFACE() override {
        if (surface) surface->Release();
    }

    // How many of the sharing handles are hidden; never more than the reference count.
    uint32_t hideCount = 0;
    // Null until EnsureEngineSurface makes it, and again after ReleaseAll. Every forwarding method
    // checks it before use.
    ISURFACE* surface = nullptr;
    // The pixel source, kept so Reload can copy it again. The Copy methods set either image or
    // file and clear the other. With no file and no image, the pixels were drawn, and Reload only
    // reapplies key and alpha.
    SMART_POINTER<LuRGBImage> image;
    LuString file;
    LuString alphaFile;
    bool dither = false;
    bool keyFromPixel00 = false;
    // Percent from SetAlpha, 0 to 100. Reload treats 0 as never set and does not reapply it.
    int alpha = 0;
    // Set by Create and CreatePrimary. Width, Height and Rebuild read these rather than the engine
    // surface.
    unsigned width = 0;
    unsigned height = 0;
    // Drawing operations sent to the pixels (see LuSurface::WriteCount).
    uint32_t writes = 0;
};

namespace {

// Every live handle, in construction order. Made by the first constructor, deleted by the destructor
// that empties it.
LIST<LuSurface*>* g_surfaces = nullptr;

// The list is made lazily, so handles built before any other kernel state still get listed.
void Enlist(LuSurface* s) {
    if (!g_surfaces) g_surfaces = new LIST<LuSurface*>();
    g_surfaces->Append(s);
}

// Deleting the list once it is empty lets the next constructor start a fresh one.
void Delist(LuSurface* s) {
    if (!g_surfaces) return;
    g_surfaces->Remove(s);
    if (g_surfaces->IsEmpty()) {
        delete g_surfaces;
        g_surfaces = nullptr;
    }
}

// The module operations walk this copy rather than the live list, because OnRestore handlers may
// create or destroy handles. StillListed then filters out the destroyed ones.
std::vector<LuSurface*> Snapshot() {
    return g_surfaces ? std::vector<LuSurface*>(g_surfaces->begin(), g_surfaces->end()) : std::vector<LuSurface*>();
}

bool StillListed(LuSurface* s) { return g_surfaces && g_surfaces->Find(s) >= 0; }

// An image someone already holds is shared; an unowned one (on the caller's stack, say) is copied,
// since holding it by count would delete it when the last handle lets go.
SMART_POINTER<LuRGBImage> Keep(const LuRGBImage& image) {
    // A positive count means some smart pointer already owns the image, so sharing it is enough.
    if (image.RefCount() > 0) return SMART_POINTER<LuRGBImage>(const_cast<LuRGBImage*>(&image));
    const uint8_t* pixels = image.GetPixels();
    // An image without pixels becomes an empty image rather than a copy.
    if (!pixels) return SMART_POINTER<LuRGBImage>(new LuRGBImage());
    // Three bytes per pixel, computed in size_t. For example, 1000 by 800 gives 2,400,000 bytes.
    const size_t bytes = static_cast<size_t>(image.Width()) * static_cast<size_t>(image.Height()) * 3;
    return SMART_POINTER<LuRGBImage>(
        new LuRGBImage(image.Width(), image.Height(), std::vector<uint8_t>(pixels, pixels + bytes)));
}

}  // namespace

// Each new handle gets a record of its own and joins the kernel-wide list.
LuSurface::LuSurface() : shared_(new PISURFACE()) {
    Enlist(this);
}

// Delegating first makes sure the copy is listed and has a record. The assignment then drops that
// fresh record for the shared one.
LuSurface::LuSurface(const LuSurface& other) : LuSurface() {
    *this = other;
}

// This handle's hide is taken back before its reference goes, so the other holders keep hideCount
// no larger than RefCount.
LuSurface::~LuSurface() {
    if (hidden_ && shared_->hideCount > 0) --shared_->hideCount;
    shared_.reset();
    Delist(this);
}

LuSurface& LuSurface::operator=(const LuSurface& other) {
    if (this == &other) return *this;
    // Keep the new record alive while the old one goes (they may be the same).
    SMART_POINTER<PISURFACE> incoming = other.shared_;
    // The hide counted on the old record is taken back before switching records.
    if (hidden_ && shared_->hideCount > 0) --shared_->hideCount;
    shared_ = incoming;
    // Dropping the extra reference makes RefCount equal the number of handles again. Hide and Show
    // compare hideCount against that number.
    incoming.reset();
    defined_ = other.defined_;
    hidden_ = other.hidden_;
    // The hidden state is carried over and counted on the new record.
    if (hidden_) ++shared_->hideCount;
    return *this;
}

// Does nothing here. Show and RestoreLostSurfaces call it with false, and RebuildLostSurfaces
// calls it with true.
void LuSurface::OnRestore(bool afterModeSwitch) {
    (void)afterModeSwitch;
}

// Read access only: unlike EngineForDrawing, it does not count a write.
ISURFACE* LuSurface::Engine() const {
    return shared_->surface;
}

// Counts the attempt before the null check, so a draw that fails for lack of a surface still
// counts.
ISURFACE* LuSurface::EngineForDrawing() {
    ++shared_->writes;
    return shared_->surface;
}

uint32_t LuSurface::WriteCount() const {
    return shared_->writes;
}

// Makes the engine surface at most once per record, and every sharing handle then uses it. With no
// engine, or a failed creation, it answers null, and a later call tries again.
ISURFACE* LuSurface::EnsureEngineSurface() {
    PISURFACE& r = *shared_;
    if (!r.surface) {
        IENGINE* engine = MIVOR::detail::Engine();
        ISURFACE* made = nullptr;
        if (!engine || !engine->CreateSurface(&made)) return nullptr;
        r.surface = made;
    }
    return r.surface;
}

// The copy gets its own record, not a shared one. An undefined source gives an undefined, empty
// handle.
LuSurface LuSurface::Clone() const {
    LuSurface copy;
    if (!defined_) return copy;
    const PISURFACE& r = *shared_;
    copy.Create(r.width, r.height);
    ISURFACE* target = copy.Engine();
    // Pixels are blitted only when both engine surfaces exist. The recorded source below still
    // lets the copy be reloaded later.
    if (target && r.surface) {
        const RECT all{0, 0, static_cast<int32_t>(r.width), static_cast<int32_t>(r.height)};
        target->BltOpaque(r.surface, 0, 0, &all);
    }
    PISURFACE& c = *copy.shared_;
    c.image = r.image;
    c.file = r.file;
    c.keyFromPixel00 = r.keyFromPixel00;
    c.dither = r.dither;
    // The key is taken again from the copy's own pixel 0,0, not copied.
    if (HasColorKey()) copy.SetColorKeyFromPixel00();
    // Only a mask recorded by file name follows the copy.
    if (!r.alphaFile.empty()) copy.LoadAlphaMask(r.alphaFile);
    return copy;
}

// The surface is marked defined and its size recorded before creation is tried. Even after a
// failure, Hide, Show and Rebuild treat it as defined and retry at this size.
bool LuSurface::Create(unsigned width, unsigned height) {
    defined_ = true;
    shared_->width = width;
    shared_->height = height;
    ISURFACE* s = EnsureEngineSurface();
    return s && s->Create(width, height);
}

// The screen decides the size, so it is read back from the engine surface afterwards. Negative
// answers are clamped to 0.
bool LuSurface::CreatePrimary(LuSurface* backBuffer) {
    defined_ = true;
    ISURFACE* s = EnsureEngineSurface();
    ISURFACE* back = backBuffer ? backBuffer->EnsureEngineSurface() : nullptr;
    // Fails when either the front surface or a requested back buffer cannot be made.
    if (!s || (backBuffer && !back)) return false;
    const bool ok = s->CreatePrimary(back);
    shared_->width = static_cast<unsigned>(std::max(0, s->Width()));
    shared_->height = static_cast<unsigned>(std::max(0, s->Height()));
    // The back buffer is marked defined and sized even when CreatePrimary failed.
    if (backBuffer) {
        backBuffer->defined_ = true;
        backBuffer->shared_->width = static_cast<unsigned>(std::max(0, back->Width()));
        backBuffer->shared_->height = static_cast<unsigned>(std::max(0, back->Height()));
    } else if (ok) {
        // Only a primary without a back buffer gets a clipper, and only when the kernel has a
        // window.
        HWND window = MIVOR::detail::State().window;
        if (window) s->AttachClipper(window);
    }
    return ok;
}

// ---------------------------------------------------------------------------------------------------
// Pixels from pictures

bool LuSurface::CopyDIBToSurface(const char* file, bool keyFromPixel00, bool dither) {
    // The source is recorded before copying, so a copy that fails, or that has no engine surface
    // yet, is redone by Reload.
    PISURFACE& r = *shared_;
    r.image.reset();
    r.file = file ? file : "";
    r.alphaFile.clear();
    r.keyFromPixel00 = keyFromPixel00;
    r.dither = dither;
    // A null file is recorded as an empty name and fails.
    return r.surface && file && r.surface->CopyDIBToSurface(file, keyFromPixel00, dither);
}

bool LuSurface::CopyDIBToSurface(const char* file, const char* alphaFile, bool dither) {
    PISURFACE& r = *shared_;
    r.image.reset();
    r.file = file ? file : "";
    // The key is switched off whenever an alpha file is used, because Reload chooses the call by
    // whether alphaFile is empty.
    r.keyFromPixel00 = false;
    r.alphaFile = alphaFile ? alphaFile : "";
    r.dither = dither;
    return r.surface && file && alphaFile && r.surface->CopyDIBToSurface(file, alphaFile, dither);
}

bool LuSurface::CopyRGBImageToSurface(const LuRGBImage& image, bool keyFromPixel00, bool dither) {
    PISURFACE& r = *shared_;
    r.image = Keep(image);
    r.file.clear();
    r.alphaFile.clear();
    r.keyFromPixel00 = keyFromPixel00;
    r.dither = dither;
    // Copies from the kept image, not from the argument.
    return r.surface && r.surface->CopyRGBImageToSurface(*r.image, keyFromPixel00, dither);
}

bool LuSurface::CopyRGBImageToSurface(const LuRGBImage& image, const char* alphaFile, bool dither) {
    PISURFACE& r = *shared_;
    r.image = Keep(image);
    r.file.clear();
    r.alphaFile = alphaFile ? alphaFile : "";
    r.keyFromPixel00 = false;
    r.dither = dither;
    return r.surface && alphaFile && r.surface->CopyRGBImageToSurface(*r.image, alphaFile, dither);
}

// The name is recorded even when no engine surface exists yet, so Reload and Clone can apply it
// later.
bool LuSurface::LoadAlphaMask(const LuString& file) {
    shared_->alphaFile = file;
    return shared_->surface && shared_->surface->LoadAlphaMask(file);
}

bool LuSurface::SetAlpha(int percent) {
    // Out-of-range values are neither recorded nor forwarded.
    if (percent < 0 || percent > 100) return false;
    shared_->alpha = percent;
    return shared_->surface && shared_->surface->SetAlpha(percent);
}

// ---------------------------------------------------------------------------------------------------
// Forwarding

bool LuSurface::Blt(const LuSurface& src, const RECT* dest, const RECT* srcRect) {
    ISURFACE* s = EngineForDrawing();
    if (!s || !src.Engine()) return false;
    RECT whole;
    // With only a destination, the source rectangle becomes that size at the origin. For example,
    // dest {10,20,110,70} gives source {0,0,100,50}.
    if (!srcRect && dest) {
        whole = RECT{0, 0, dest->right - dest->left, dest->bottom - dest->top};
        srcRect = &whole;
    }
    return s->Blt(src.Engine(), dest, srcRect);
}

// Like the other blits, this fails when either side lacks an engine surface, and the write is
// counted anyway.
bool LuSurface::BltFast(const LuSurface& src, int x, int y, const RECT* srcRect) {
    ISURFACE* s = EngineForDrawing();
    return s && src.Engine() && s->BltFast(src.Engine(), x, y, srcRect);
}

bool LuSurface::BltTransform(const LuSurface& src, const RECT* dest, const RECT* srcRect, LuTransform* transform) {
    ISURFACE* s = EngineForDrawing();
    return s && src.Engine() && s->BltTransform(src.Engine(), dest, srcRect, transform);
}

bool LuSurface::BltBatch(const LuSurface& src, const LuRegion& dest, const LuRegion& srcRects) {
    ISURFACE* s = EngineForDrawing();
    return s && src.Engine() && s->BltBatch(src.Engine(), dest, srcRects);
}

bool LuSurface::BltEffect(const LuSurface& src, const RECT* dest, const RECT* srcRect, LuLightingEffect* effect) {
    ISURFACE* s = EngineForDrawing();
    return s && src.Engine() && s->BltEffect(src.Engine(), dest, srcRect, effect);
}

void LuSurface::OptimizeAlphaBlitting(int columns, int rows, uint32_t colour) {
    if (ISURFACE* s = EngineForDrawing()) s->OptimizeAlphaBlitting(columns, rows, colour);
}

void LuSurface::DrawRect(const RECT& rect, uint32_t fill, uint32_t border) {
    if (ISURFACE* s = EngineForDrawing()) s->DrawRect(rect, fill, border);
}

void LuSurface::Polygon(const POINT* points, unsigned count, uint32_t fill, uint32_t pen) {
    // Null points are ignored, though the write is still counted.
    if (ISURFACE* s = EngineForDrawing(); s && points) s->Polygon(points, count, fill, pen);
}

void LuSurface::DrawFrame(const RECT& rect, uint32_t colour) {
    if (ISURFACE* s = EngineForDrawing()) s->DrawFrame(rect, colour);
}

// Reading pixels does not count as a write.
bool LuSurface::GetPixels(const CRect& rect, LuPixel* out) const {
    ISURFACE* s = Engine();
    return s && out && s->GetPixels(&rect, out);
}

bool LuSurface::SetPixels(const LuColorPoint* points, unsigned count) {
    ISURFACE* s = EngineForDrawing();
    return s && s->SetPixels(points, count);
}

// Flip and the waits below use Engine, so they do not count writes.
bool LuSurface::Flip() {
    ISURFACE* s = Engine();
    return s && s->Flip();
}

void LuSurface::WaitForFlipToComplete() {
    if (ISURFACE* s = Engine()) s->WaitForFlipToComplete();
}

void LuSurface::WaitForBlitToComplete() {
    if (ISURFACE* s = Engine()) s->WaitForBlitToComplete();
}

// The colour-key calls change the key without counting a write.
bool LuSurface::SetColorKeyFromPixel00() {
    ISURFACE* s = Engine();
    return s && s->SetColorKeyFromPixel00();
}

bool LuSurface::SetColorKey(uint32_t colour) {
    ISURFACE* s = Engine();
    return s && s->SetColorKey(colour);
}

bool LuSurface::RemoveColorKey() {
    ISURFACE* s = Engine();
    return s && s->RemoveColorKey();
}

// Answers 0 when there is no engine surface.
uint32_t LuSurface::RawColorKey() const {
    ISURFACE* s = Engine();
    return s ? s->RawColorKey() : 0;
}

bool LuSurface::CopyColorKey(const LuSurface& src) {
    ISURFACE* s = Engine();
    return s && src.Engine() && s->CopyColorKey(src.Engine());
}

bool LuSurface::HasColorKey() const {
    ISURFACE* s = Engine();
    return s && s->HasColorKey();
}

bool LuSurface::HasAlphaMask() const {
    ISURFACE* s = Engine();
    return s && s->HasAlphaMask();
}

// A handle without an engine surface counts as lost, so RebuildLostSurfaces picks it up.
bool LuSurface::IsLost() const {
    ISURFACE* s = Engine();
    return !s || s->IsLost();
}

bool LuSurface::GetDC(HDC& dc) {
    // The caller sees a null DC whenever the call fails. Getting a DC counts as a write, since the
    // caller may draw through it.
    dc = nullptr;
    ISURFACE* s = EngineForDrawing();
    return s && s->GetDC(dc);
}

bool LuSurface::ReleaseDC(HDC dc) {
    ISURFACE* s = Engine();
    return s && s->ReleaseDC(dc);
}

bool LuSurface::AttachClipper(HWND window) {
    ISURFACE* s = Engine();
    return s && s->AttachClipper(window);
}

bool LuSurface::OutputToFile(const LuString& file) {
    ISURFACE* s = Engine();
    return s && s->OutputToFile(file);
}

// ---------------------------------------------------------------------------------------------------
// Derived operations

int LuSurface::Width() const { return static_cast<int>(shared_->width); }
// Both read the recorded size, not the engine surface's.
int LuSurface::Height() const { return static_cast<int>(shared_->height); }

void LuSurface::Fill(uint32_t fill, uint32_t border) {
    // Covers the whole recorded size.
    DrawRect(RECT{0, 0, Width(), Height()}, fill, border);
}

bool LuSurface::GetPixel(int x, int y, LuPixel& out) const {
    ISURFACE* s = Engine();
    // Bounds are checked against the engine surface's own size. For a surface 640 wide, x = 640 is
    // rejected.
    if (!s || x < 0 || y < 0 || x >= s->Width() || y >= s->Height()) return false;
    const RECT one{x, y, x + 1, y + 1};
    return s->GetPixels(&one, &out);
}

bool LuSurface::SetPixel(int x, int y, uint32_t colour) {
    // The three low bytes of colour fill the first three fields, lowest first, and the fourth is
    // 0. For example, 0x123456 gives 0x56, 0x34, 0x12.
    const LuColorPoint p{static_cast<uint8_t>(colour), static_cast<uint8_t>(colour >> 8),
                         static_cast<uint8_t>(colour >> 16), 0, x, y};
    return SetPixels(&p, 1);
}

// ---------------------------------------------------------------------------------------------------
// Video memory

void LuSurface::Hide() {
    if (!defined_) {
        MIVOR::DebugTrace("WARNING: Hiding an undefined surface\n");
        return;
    }
    // Each handle counts once, so a repeated Hide changes nothing.
    if (!hidden_) {
        PISURFACE& r = *shared_;
        ++r.hideCount;
        // The engine surface is unloaded only once every handle sharing the record is hidden. With
        // three sharers, the third Hide makes hideCount 3, which equals RefCount.
        if (r.hideCount == r.RefCount() && r.surface) r.surface->Unload();
    }
    hidden_ = true;
}

void LuSurface::Show() {
    if (!defined_) {
        MIVOR::DebugTrace("WARNING: Showing an undefined surface\n");
        return;
    }
    if (!hidden_) return;
    hidden_ = false;
    PISURFACE& r = *shared_;
    // Taken before the decrement, so only the first handle shown again after all were hidden
    // rebuilds.
    const bool allWereHidden = r.hideCount == r.RefCount();
    if (r.hideCount > 0) --r.hideCount;
    // OnRestore runs only when the rebuild worked and the surface is not lost.
    if (allWereHidden && Rebuild() && !IsLost()) OnRestore(false);
}

bool LuSurface::Reload() {
    if (!defined_) return false;
    PISURFACE& r = *shared_;
    ISURFACE* s = r.surface;
    if (!s) return false;
    bool ok = true;
    // A drawn surface has no source to copy, so only the key and alpha are reapplied.
    if (r.file.empty() && !r.image) {
        s->ReapplyKeyAndAlpha();
    } else if (r.file.empty()) {
        ok = r.alphaFile.empty() ? s->CopyRGBImageToSurface(*r.image, r.keyFromPixel00, r.dither)
                                 : s->CopyRGBImageToSurface(*r.image, r.alphaFile.c_str(), r.dither);
    } else {
        ok = r.alphaFile.empty() ? s->CopyDIBToSurface(r.file.c_str(), r.keyFromPixel00, r.dither)
                                 : s->CopyDIBToSurface(r.file.c_str(), r.alphaFile.c_str(), r.dither);
    }
    // The result of reapplying alpha does not affect the answer.
    if (r.alpha != 0) s->SetAlpha(r.alpha);
    return ok;
}

bool LuSurface::Rebuild() {
    // System surfaces are not rebuilt here.
    if (!defined_ || MIVOR::detail::IsSystemSurface(this)) return false;
    // Without a screen there is nothing to rebuild on: the next attempt comes later.
    const LuSurface& front = MIVOR::detail::FrontBuffer();
    // An undefined front buffer does not stop the rebuild.
    if (front.Defined() && front.IsLost()) return false;
    // Create reuses any existing engine surface object and re-creates it at the recorded size.
    if (!Create(static_cast<unsigned>(Width()), static_cast<unsigned>(Height()))) return false;
    const bool ok = Reload();
    if (!shared_->file.empty()) MIVOR::DebugTrace("Recreated: %s\n", shared_->file.c_str());
    return ok;
}

// ---------------------------------------------------------------------------------------------------
// Module operations

bool LuSurface::RestoreLostSurfaces() {
    // First every lost surface is restored and reloaded, then the handlers run. Every handler
    // therefore sees the other surfaces reloaded, and the re-check skips handles a handler
    // destroyed.
    std::vector<LuSurface*> restored;
    for (LuSurface* s : Snapshot()) {
        if (!StillListed(s)) continue;
        ISURFACE* e = s->Engine();
        // Hidden handles are left to Show, which rebuilds them.
        if (!e || s->hidden_ || !e->IsLost()) continue;
        if (e->Restore()) {
            s->Reload();
            restored.push_back(s);
        }
    }
    for (LuSurface* s : restored) {
        if (StillListed(s)) s->OnRestore(false);
    }
    if (!restored.empty()) MIVOR::DebugTrace("restored some surfaces\n");
    return !restored.empty();
}

void LuSurface::RebuildLostSurfaces() {
    std::vector<LuSurface*> rebuilt;
    for (LuSurface* s : Snapshot()) {
        // An undefined, hidden or still-present surface is skipped.
        if (!StillListed(s) || !s->defined_ || s->hidden_ || !s->IsLost()) continue;
        if (MIVOR::detail::IsSystemSurface(s)) continue;
        // Only what really came back is announced; the rest stays lost for the next attempt.
        if (s->Rebuild() && !s->IsLost()) rebuilt.push_back(s);
    }
    for (LuSurface* s : rebuilt) {
        if (StillListed(s)) s->OnRestore(true);
    }
}

void LuSurface::UnloadAll() {
    for (LuSurface* s : Snapshot()) {
        // Hidden handles are included, and a shared record gets one Unload for each handle sharing
        // it.
        if (ISURFACE* e = s->Engine()) e->Unload();
    }
}

void LuSurface::ReleaseAll() {
    for (LuSurface* s : Snapshot()) {
        // The record and its size are kept. A later Rebuild goes through Create and
        // EnsureEngineSurface, which makes a new engine surface.
        PISURFACE& r = *s->shared_;
        if (r.surface) {
            r.surface->Release();
            // Clearing the pointer keeps the record's destructor from releasing the surface again.
            r.surface = nullptr;
        }
    }
}
