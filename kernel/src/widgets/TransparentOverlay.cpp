// LuTransparentOverlay (saved background, transparent-colour remapping) and LuProgressBar.
#include "kernel/Mivor.h"
#include "kernel/Widgets.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Picks one 8-bit channel: shift 0 gives the low byte, 8 the middle byte, 16 the third byte.
int Channel(uint32_t colour, int shift) { return static_cast<int>((colour >> shift) & 0xFF); }

}  // namespace

LuTransparentOverlay::LuTransparentOverlay() : LuOverlay(480) {}

// Saves the back buffer under the overlay before the surface is filled with the key colour, which
// makes the whole overlay transparent at first.
bool LuTransparentOverlay::Init(int width, int height) {
    if (width <= 0 || height <= 0) return false;
    if (!LuOverlay::Init(static_cast<unsigned>(width), static_cast<unsigned>(height), true)) return false;
    if (!background_.Create(static_cast<unsigned>(width), static_cast<unsigned>(height))) return false;
    CopyBackground();
    Surface().SetColorKey(transparent_);
    EraseInternalSurface();
    return true;
}

void LuTransparentOverlay::SetTransparentColor(uint32_t colour) {
    // Only the low 24 bits are used as the colour key.
    transparent_ = colour & 0xFFFFFF;
    if (IsInitialized()) Surface().SetColorKey(transparent_);
    ForceRedraw();
}

// A colour within 7 of the key in all three channels would be keyed out, so its green is moved 8
// away. Key 0xFF00FF and colour 0xFE02FC give green 2 → 10, so 0xFE0AFC. Greens of 0xF9 and above
// go down instead, to stay within a byte.
uint32_t LuTransparentOverlay::GetColor(uint32_t colour) const {
    const bool close = std::abs(Channel(colour, 0) - Channel(transparent_, 0)) < 8 &&
                       std::abs(Channel(colour, 8) - Channel(transparent_, 8)) < 8 &&
                       std::abs(Channel(colour, 16) - Channel(transparent_, 16)) < 8;
    if (!close) return colour;
    const int green = Channel(colour, 8);
    const int moved = green < 0xF9 ? green + 8 : green - 8;
    const uint32_t remapped = (colour & ~uint32_t{0xFF00}) | static_cast<uint32_t>(moved) << 8;
    // Shared by every instance: the warning is traced once per process.
    static bool warned = false;
    if (!warned) {
        warned = true;
        MIVOR::DebugTrace("WARNING: Remapping transparent color %X to %X\n", colour, remapped);
    }
    return remapped;
}

void LuTransparentOverlay::EraseInternalSurface() {
    if (!IsInitialized()) return;
    Surface().Fill(transparent_, transparent_);
    ForceRedraw();
}

// Copies the part of the back buffer under the overlay that lies on screen into background_, at
// the same offset. An overlay starting at x -20 copies screen column 0 to background column 20.
void LuTransparentOverlay::CopyBackground() {
    if (!background_.Defined()) return;
    const CRect screen = ScreenRect();
    const CRect visible = screen.Intersection(MIVOR::ScreenRect());
    if (visible.IsRectEmpty()) return;
    background_.BltFast(MIVOR::BackBuffer(), visible.left - screen.left, visible.top - screen.top, &visible);
}

void LuTransparentOverlay::SetScreenPos(int x, int y) {
    LuOverlay::SetScreenPos(x, y);
    CopyBackground();
}

// Puts the saved background back first, so transparent pixels show what was there when it was
// saved, and then draws the overlay over it.
void LuTransparentOverlay::DrawToBack() {
    if (background_.Defined()) {
        const CRect screen = ScreenRect();
        const CRect visible = screen.Intersection(MIVOR::ScreenRect());
        if (!visible.IsRectEmpty()) {
            CRect source = visible;
            source.Move(-screen.left, -screen.top);
            MIVOR::BackBuffer().BltFast(background_, visible.left, visible.top, &source);
        }
    }
    LuOverlay::DrawToBack();
}

// ---------------------------------------------------------------------------------------------------
// LuProgressBar

bool LuProgressBar::Init(int width, int height) {
    upToDate_ = false;
    return LuTransparentOverlay::Init(width, height);
}

void LuProgressBar::SetParams(unsigned segments, uint32_t filled, uint32_t empty) {
    segments_ = segments;
    filled_ = filled;
    empty_ = empty;
    // The empty colour becomes the key, so empty segments show the saved background.
    SetTransparentColor(empty);
    upToDate_ = false;
}

void LuProgressBar::SetPercentage(unsigned percent) {
    percent_ = std::min(percent, 100u);
    upToDate_ = false;
    ForceRedraw();
}

// Restored surfaces lose their pixels, so the bar is painted again on the next draw.
void LuProgressBar::OnImageRestored(bool afterModeSwitch) {
    upToDate_ = false;
    LuTransparentOverlay::OnImageRestored(afterModeSwitch);
}

// Each segment gets Width()/segments pixels, the last 3 of which stay a gap. Width 100, 10
// segments and 45% give a step of 10, 4 filled segments and 7-pixel bars. A step of 3 or less
// gives empty bars, which are skipped.
void LuProgressBar::Paint() {
    EraseInternalSurface();
    upToDate_ = true;
    if (segments_ == 0) return;
    const int step = Width() / static_cast<int>(segments_);
    const unsigned filledSegments = percent_ * segments_ / 100;
    // A filled segment in a colour the key would swallow would not show.
    const uint32_t filled = GetColor(filled_);
    for (unsigned i = 0; i < segments_; ++i) {
        const int left = static_cast<int>(i) * step;
        const CRect r(left, 0, left + step - 3, Height());
        if (r.IsRectEmpty()) continue;
        const uint32_t colour = i < filledSegments ? filled : empty_;
        Surface().DrawRect(r, colour, colour);
    }
}

void LuProgressBar::DrawToBack() {
    // Paints only after a change, keeping the drawing of an unchanged bar cheap.
    if (!upToDate_ && IsInitialized()) Paint();
    LuTransparentOverlay::DrawToBack();
}
