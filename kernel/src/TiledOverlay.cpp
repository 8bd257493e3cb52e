// LuTiledOverlay: the frame grid, the shown frame, and timed frame animation.
#include "kernel/TiledOverlay.h"

#include "kernel/Mivor.h"

#include <algorithm>

// The animation timer starts at construction.
LuTiledOverlay::LuTiledOverlay(int group) : LuOverlay(group), timer_(MIVOR::GetTickCount()) {}

void LuTiledOverlay::SetupGrid(int columns, int rows, int frames) {
    // Non-positive columns or rows leave the grid as it was.
    if (columns <= 0 || rows <= 0) return;
    columns_ = static_cast<unsigned>(columns);
    rows_ = static_cast<unsigned>(rows);
    // Frames beyond the grid would show pixels outside the image: the grid bounds the count.
    const unsigned cells = columns_ * rows_;
    // For a 4 by 3 grid, frames = 15 gives 12, and frames = 0 also gives 12.
    frameCount_ = (frames <= 0 || static_cast<unsigned>(frames) > cells) ? cells : static_cast<unsigned>(frames);
    // Integer division: an image 100 wide with 3 columns gives frames 33 wide, and the last pixel
    // column goes unused.
    frameWidth_ = static_cast<unsigned>(std::max(0, ImageWidth())) / columns_;
    frameHeight_ = static_cast<unsigned>(std::max(0, ImageHeight())) / rows_;
    // The animation range is reset to the whole grid, which drops any set chosen before.
    SetAnimationRange(0, frameCount_ - 1);
    // Force the first frame to be laid out even when it is the current one.
    currentFrame_ = frameCount_;
    SetCurrentImage(0);
}

bool LuTiledOverlay::Init(const char* file, bool keyFromPixel00, int columns, int rows, int frames) {
    const bool ok = LuOverlay::Init(file, keyFromPixel00, false);
    SetupGrid(columns, rows, frames);
    return ok;
}

bool LuTiledOverlay::Init(const char* file, const char* alphaFile, int columns, int rows, int frames) {
    const bool ok = LuOverlay::Init(file, alphaFile, false);
    SetupGrid(columns, rows, frames);
    return ok;
}

bool LuTiledOverlay::Init(const LuTiledOverlay& other) {
    const bool ok = LuOverlay::Init(static_cast<const LuOverlay&>(other));
    SetupGrid(static_cast<int>(other.columns_), static_cast<int>(other.rows_), static_cast<int>(other.frameCount_));
    return ok;
}

bool LuTiledOverlay::Init(const LuOverlay& other, int columns, int rows, int frames) {
    const bool ok = LuOverlay::Init(other);
    SetupGrid(columns, rows, frames);
    return ok;
}

bool LuTiledOverlay::Allocate(int columns, int frameWidth, int rows, int frameHeight) {
    if (columns <= 0 || rows <= 0 || frameWidth <= 0 || frameHeight <= 0) return false;
    // The surface is made exactly grid-sized.
    const bool ok = LuOverlay::Init(static_cast<unsigned>(columns * frameWidth), static_cast<unsigned>(rows * frameHeight), true);
    SetupGrid(columns, rows, columns * rows);
    return ok;
}

bool LuTiledOverlay::SetCurrentImage(unsigned n) {
    if (n >= frameCount_) return false;
    const bool changed = n != currentFrame_;
    currentFrame_ = n;
    // Frame n sits at column n % columns and row n / columns. With 4 columns of 32 by 32 frames, n
    // = 6 gives x = 64 and y = 32.
    const int x = static_cast<int>((n % columns_) * frameWidth_);
    const int y = static_cast<int>((n / columns_) * frameHeight_);
    SetSubImage(CRect(x, y, x + static_cast<int>(frameWidth_), y + static_cast<int>(frameHeight_)));
    SetSize(static_cast<int>(frameWidth_), static_cast<int>(frameHeight_));
    // Redraws even when n is unchanged. The return value tells whether the frame changed.
    ForceRedraw();
    return changed;
}

void LuTiledOverlay::IncrementImage() {
    if (setLength_ == 0) return;
    // Wraps within the set length, computed from currentFrame_ itself.
    SetCurrentImage((currentFrame_ + 1) % setLength_);
}

void LuTiledOverlay::DecrementImage() {
    if (setLength_ == 0) return;
    SetCurrentImage((currentFrame_ + setLength_ - 1) % setLength_);
}

void LuTiledOverlay::SetAnimationSet(const unsigned* frames, unsigned count) {
    // A null array is treated as an empty set.
    if (!frames) count = 0;
    setLength_ = std::min(count, kMaxAnimationSet);
    set_.assign(frames, frames + setLength_);
    position_ = 0;
}

void LuTiledOverlay::SetAnimationRange(unsigned first, unsigned last) {
    if (last < first) return;
    // Only the first frame and length are kept, and set_ is emptied.
    setLength_ = std::min(last - first + 1, kMaxAnimationSet);
    set_.clear();
    set_.shrink_to_fit();
    setFirst_ = first;
    position_ = 0;
}

void LuTiledOverlay::StartAnimation(bool once, bool reverse) {
    playOnce_ = once;
    reverse_ = reverse;
    animating_ = true;
    // A reverse run starts at the last position.
    position_ = (reverse && setLength_ > 0) ? setLength_ - 1 : 0;
}

void LuTiledOverlay::Optimize() {
    Surface().OptimizeAlphaBlitting(static_cast<int>(columns_), static_cast<int>(rows_), 0xFF00FF);
}

bool LuTiledOverlay::NeedsRedraw() {
    // An animating overlay asks to be redrawn every pass.
    return animating_ || LuOverlay::NeedsRedraw();
}

void LuTiledOverlay::StepAnimation() {
    if (!animating_ || setLength_ == 0) return;
    const uint32_t now = MIVOR::GetTickCount();
    // Unsigned subtraction handles tick wrap-around. A timer of 0xFFFFFFF0 and now of 0x10 give
    // 0x20.
    if (now - timer_ < delay_) return;
    timer_ = now;
    SetCurrentImage(SetFrame(position_ % setLength_));
    if (reverse_) {
        position_ = (setLength_ + position_ - 1) % setLength_;
        // Stops once position 0 has been shown, because the position then wraps to the last one.
        if (playOnce_ && position_ == setLength_ - 1) {
            animating_ = false;
            OnAnimationComplete();
        }
    } else {
        position_ = (position_ + 1) % setLength_;
        // Stops once the last position has been shown. With length 3, that shows 0, 1, 2 and
        // stops.
        if (playOnce_ && position_ == 0) {
            animating_ = false;
            OnAnimationComplete();
        }
    }
}

void LuTiledOverlay::DrawToBack() {
    // Stepping before drawing lets the new frame appear in this same pass.
    StepAnimation();
    LuOverlay::DrawToBack();
}
