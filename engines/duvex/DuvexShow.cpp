// What changed where, so that showing a frame costs what changed in it. Each surface of the screen's
// size records where it may differ from the shown primary (drawing on it adds there; the primary
// changing adds there on every other one); the primary records what the window has not been shown yet.
// Showing a page compares only where it may differ, copies only the rows' spans that do, and presents
// only those. The comparison keeps the record tight: two pages that take turns on the screen would
// otherwise each inherit the other's changes forever.
#include "Duvex.h"

#include "Device.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace DUVEX {

bool Duvex::IsShownScreen() const {
    return IsScreen() && TheDevice().primary == this;
}

bool Duvex::ScreenSized() const {
    const Device& dev = TheDevice();
    return device_ && device_->w == dev.screenWidth && device_->h == dev.screenHeight && !IsShownScreen();
}

void Duvex::ListIfScreenSized() {
    std::vector<Duvex*>& list = TheDevice().screenSized;
    const auto at = std::find(list.begin(), list.end(), this);
    const bool listed = at != list.end();
    if (ScreenSized() && !listed) list.push_back(this);
    if (!ScreenSized() && listed) list.erase(at);
}

void Duvex::ScreenSizeChanged() {
    ListIfScreenSized();
    ForgetWhatTheScreenShows();
}

void Duvex::ForgetWhatTheScreenShows() {
    unshown_.Clear();
    unpresented_.Clear();
    if (Lost()) return;
    unshown_.Add(Bounds());
    if (IsShownScreen()) unpresented_.Add(Bounds());
}

void Duvex::Touch(const LuRect& r) {
    if (Lost()) return;
    const LuRect written = r.Intersection(Bounds());
    if (written.IsRectEmpty()) return;
    if (IsShownScreen()) {
        Damage changed;
        changed.Add(written);
        ScreenChanged(changed, nullptr);
    } else if (ScreenSized()) {
        unshown_.Add(written);
    }
}

void Duvex::ScreenChanged(const Damage& changed, const Duvex* source) {
    unpresented_.Add(changed);
    for (Duvex* s : TheDevice().screenSized) {
        if (s != source) s->unshown_.Add(changed);
    }
}

bool Duvex::ShowsWholePage(const Duvex* src, const LuRect& d, const LuRect& s, bool keyed) const {
    if (keyed || src == this || !IsShownScreen() || !src->ScreenSized()) return false;
    const LuRect all = Bounds();
    return d == all && s == all && src->Bounds() == all && src->bytesPerPixel_ == bytesPerPixel_;
}

void Duvex::ShowPage(Duvex* page) {
    Damage changed;
    for (const LuRect& r : page->unshown_.Rects()) CopyDifferences(page, r, changed);
    page->unshown_.Clear();
    if (changed.Empty()) return;
    DropCache();
    ScreenChanged(changed, page);
}

void Duvex::CopyDifferences(const Duvex* page, const LuRect& area, Damage& changed) {
    const LuRect r = area.Intersection(Bounds());
    if (r.IsRectEmpty()) return;
    const size_t bytes = static_cast<size_t>(bytesPerPixel_);
    const size_t rowBytes = static_cast<size_t>(r.Width()) * bytes;
    LuRect band;
    for (int y = r.top; y < r.bottom; ++y) {
        uint8_t* to = PixelAddress(r.left, y);
        const uint8_t* from = page->PixelAddress(r.left, y);
        if (std::memcmp(to, from, rowBytes) == 0) {
            changed.Add(band);
            band = LuRect();
            continue;
        }
        // The row's differing span, widened to whole pixels.
        size_t first = 0;
        while (to[first] == from[first]) ++first;
        size_t last = rowBytes;
        while (to[last - 1] == from[last - 1]) --last;
        first -= first % bytes;
        last += (bytes - last % bytes) % bytes;
        std::memcpy(to + first, from + first, last - first);
        const LuRect span(r.left + static_cast<int>(first / bytes), y, r.left + static_cast<int>(last / bytes), y + 1);
        band = band.Union(span);
    }
    changed.Add(band);
}

void Duvex::PresentIfScreen() {
    if (presentHold_ == 0 && IsShownScreen() && device_) PresentChanges();
}

bool Duvex::PresentChanges() {
    const bool ok = TheDevice().presenter.Present(device_, unpresented_);
    unpresented_.Clear();
    return ok;
}

bool Duvex::Flip() {
    if (Lost()) {
        SDL_Delay(30);
        return true;
    }
    Device& dev = TheDevice();
    if (kind_ != Kind::FlipPrimary || dev.primary != this) return false;
    Duvex* back = dev.backBuffer;
    if (!back || back->Lost()) return true;
    if (back->device_->w != device_->w || back->device_->h != device_->h) return false;
    // The back buffer keeps its content: a flip copies what changed on it to the screen.
    ShowPage(back);
    return PresentChanges();
}

}  // namespace DUVEX
