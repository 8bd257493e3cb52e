// LuSlider: a carousel of item sprites sliding behind a frame.
#include "kernel/Mivor.h"
#include "kernel/Sprite.h"
#include "kernel/Widgets.h"

// A slider starts out with no items.
LuSlider::LuSlider(int group) : LuOverlay(group) {}

LuSlider::~LuSlider() = default;

// Turns a layout rectangle given relative to the slider into screen coordinates: a frame at left
// 10 on a slider at x 100 comes out at left 110.
CRect LuSlider::Relative(const RECT& r) const {
    CRect moved(r);
    moved.Move(ScreenX(), ScreenY());
    return moved;
}

CRect LuSlider::ScreenFrame() const { return Relative(layout_.frame); }

// Builds one sprite per item. The first sprite loads the strip from `items` with `count` frames
// unless `share` is given; every other sprite shares the image of `share` or of the first sprite.
// A failed load, or a strip with fewer than `count` frames, leaves no items and `count_` at 0.
bool LuSlider::MakeItems(const char* items, const LuSprite* share, int count) {
    items_.clear();
    count_ = 0;
    if (count <= 0) return false;
    bool ok = true;
    for (int i = 0; i < count; ++i) {
        // Nearer than the slider's picture (a lower group in the same depth), keeping what they cover.
        auto sprite = std::make_unique<LuSprite>(GetGroup() - 1, true);
        sprite->SetZPos(GetZPos());
        if (i == 0 && !share) {
            ok = sprite->Init(items, false, 1, count, count);
        } else {
            ok = sprite->Init(share ? static_cast<const LuTiledOverlay&>(*share) : *items_.front(), false);
        }
        if (!ok) break;
        // Sprite i shows frame i, so item i is always image i of the strip.
        sprite->SetCurrentImage(static_cast<unsigned>(i));
        // New items follow the slider's current state: hidden while the slider is hidden or
        // disabled.
        if (!IsShown() || !enabled_) sprite->Hide();
        items_.push_back(std::move(sprite));
    }
    if (!ok || static_cast<int>(items_.front()->FrameCount()) < count) {
        items_.clear();
        return false;
    }
    count_ = count;
    return true;
}

bool LuSlider::Init(const char* background, const char* items, int count, const LAYOUT& layout, unsigned long moveMs) {
    if (!LuOverlay::Init(background, false, false)) return false;
    layout_ = layout;
    moveMs_ = moveMs;
    // Both indices start equal, so Changed answers false until a click or SetIndex.
    index_ = lastIndex_ = 0;
    if (!MakeItems(items, nullptr, count)) return false;
    PlaceItems();
    return true;
}

bool LuSlider::Init(const LuSlider& other, const char* background, int index) {
    if (other.items_.empty() || !LuOverlay::Init(background, false, false)) return false;
    layout_ = other.layout_;
    moveMs_ = other.moveMs_;
    if (!MakeItems(nullptr, other.items_.front().get(), other.count_)) return false;
    // An out-of-range index falls back to 0.
    index_ = lastIndex_ = (index >= 0 && index < count_) ? index : 0;
    PlaceItems();
    return true;
}

// Lays the items out left to right inside the frame, starting with the current one, one frame
// width apart and clipped to the frame. With 4 items and index 2, items 2, 3, 0, 1 sit at left,
// left+w, left+2w and left+3w. Clearing the trajectory stops any slide in progress.
void LuSlider::PlaceItems() {
    if (count_ == 0) return;
    const CRect frame = ScreenFrame();
    const int width = static_cast<int>(items_.front()->FrameWidth());
    for (int k = 0; k < count_; ++k) {
        LuSprite& sprite = *items_[static_cast<size_t>((index_ + k) % count_)];
        sprite.SetTrajectory(nullptr);
        sprite.SetClipRegion(LuRegion(frame));
        sprite.SetScreenPos(frame.left + k * width, frame.top);
    }
}

bool LuSlider::IsMoving() const {
    for (const auto& sprite : items_) {
        const LuTrajectory* path = sprite->GetTrajectory();
        if (path && path->IsMoving()) return true;
    }
    return false;
}

void LuSlider::OnLeftClick(const CPoint& p) {
    // Clicks during a slide are ignored, so the index and the resting places stay in step.
    if (!enabled_ || !IsShown() || count_ == 0 || IsMoving()) return;
    int direction = 0;
    // The "previous" area slides the items right (+1) and "next" slides them left (-1).
    if (Relative(layout_.previous).PtInRect(p)) {
        direction = 1;
    } else if (Relative(layout_.next).PtInRect(p)) {
        direction = -1;
    } else {
        return;
    }
    // Start from the resting places; sliding right, the item before the current one first goes to the
    // left of the frame.
    PlaceItems();
    const int width = static_cast<int>(items_.front()->FrameWidth());
    if (direction > 0) {
        // Only a right slide needs an item coming in from the left: the one before the current
        // item, wrapping around (index 0 of 4 brings item 3).
        LuSprite& wrapping = *items_[static_cast<size_t>((index_ + count_ - 1) % count_)];
        wrapping.SetScreenPos(ScreenFrame().left - width, ScreenFrame().top);
    }
    for (auto& sprite : items_) sprite->MoveTo(sprite->WorldX() + direction * width, sprite->WorldY(), static_cast<unsigned>(moveMs_));
    // The index moves against the slide direction: from index 0 of 4, right gives (0-1+4)%4 = 3,
    // left gives 1.
    index_ = (index_ - direction + count_) % count_;
}

// Leaves lastIndex_ alone, so the next Changed reports the change.
void LuSlider::SetIndex(int index) {
    if (index < 0 || index >= count_) return;
    index_ = index;
    PlaceItems();
}

// Reports a change once: a second call with no new move answers false.
bool LuSlider::Changed() {
    const bool changed = index_ != lastIndex_;
    lastIndex_ = index_;
    return changed;
}

void LuSlider::Enable(bool on) {
    enabled_ = on;
    for (auto& sprite : items_) {
        if (on && IsShown()) {
            sprite->Show();
        } else {
            sprite->Hide();
        }
    }
}

// Items appear only while the slider is enabled.
void LuSlider::Show() {
    LuOverlay::Show();
    if (enabled_) {
        for (auto& sprite : items_) sprite->Show();
    }
}

void LuSlider::Hide() {
    LuOverlay::Hide();
    for (auto& sprite : items_) sprite->Hide();
}

// Re-placing the items after a move also stops any slide.
void LuSlider::SetScreenPos(int x, int y) {
    LuOverlay::SetScreenPos(x, y);
    PlaceItems();
}

// Items take the slider's depth; they stay in front because their group is one lower.
void LuSlider::SetZPos(int z) {
    LuOverlay::SetZPos(z);
    for (auto& sprite : items_) sprite->SetZPos(GetZPos());
}
