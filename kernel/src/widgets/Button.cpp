// LuButton: looks, enabling, toggling, sounds, and the steps the kernel's mouse logic drives.
#include "kernel/Button.h"

#include "WidgetsInternal.h"
#include "kernel/ButtonList.h"
#include "kernel/Mivor.h"

namespace {

// The sounds of every button without its own (the caller's objects).
LuWave* gGlobalClick = nullptr;
LuWave* gGlobalHover = nullptr;

}  // namespace

unsigned LuButton::DisabledFrameFor(unsigned long flags) {
    if (flags & kToggle) return 4;
    return (flags & kHover) ? 3 : 2;
}

unsigned LuButton::FramesFor(unsigned long flags) {
    return DisabledFrameFor(flags) + ((flags & kDisabledLook) ? 1 : 0);
}

LuButton::LuButton() : LuTiledOverlay(480) {}

LuButton::~LuButton() { MIVOR::detail::RemoveButton(this); }

bool LuButton::Init(const char* file, bool keyFromPixel00, unsigned long flags) {
    flags_ = flags;
    const int frames = static_cast<int>(FramesFor(flags));
    const bool ok = LuTiledOverlay::Init(file, keyFromPixel00, 1, frames, frames);
    EnableScrolling(false);
    return ok;
}

bool LuButton::Init(const LuButton& other) {
    flags_ = other.flags_;
    const bool ok = LuTiledOverlay::Init(static_cast<const LuTiledOverlay&>(other));
    EnableScrolling(false);
    return ok;
}

void LuButton::RegisterButton(const char* name) {
    name_ = name ? name : "";
    Show();
    MIVOR::detail::AddButton(this);
    LuButton* held = MIVOR::detail::HeldButton();
    if (enabled_ && (!held || held == this)) {
        // Only the look: a button appearing under the cursor makes no hover sound.
        const bool over = IntersectsCursor(true);
        if (flags_ & kToggle) {
            if (flags_ & kHover) SetCurrentImage((over ? 2u : 0u) + (IsOn() ? 1u : 0u));
        } else {
            SetCurrentImage(over ? HoverFrame() : kUpFrame);
        }
    }
    RegisterThis();
}

void LuButton::UnregisterButton() {
    if (held_ || MIVOR::detail::HeldButton() == this) Cancel();
    MIVOR::detail::RemoveButton(this);
    UnregisterThis();
    Hide();
}

bool LuButton::IsButtonRegistered() const { return MIVOR::detail::Buttons().Find(const_cast<LuButton*>(this)) >= 0; }

void LuButton::Enable(bool on) {
    const bool was = enabled_;
    enabled_ = on;
    if (flags_ & kDisabledLook) {
        if (!on) {
            // The disabled look hides a toggle's state; keep it for when the button comes back.
            if (was) onBeforeDisabled_ = IsOn();
            SetCurrentImage(DisabledFrameFor(flags_));
        } else if (!was && (flags_ & kToggle) && onBeforeDisabled_) {
            SetCurrentImage(kPressedFrame + (((flags_ & kHover) && IntersectsCursor(true)) ? 2 : 0));
        } else if (!was || !(flags_ & kToggle)) {
            Up();
        }
    } else if (!(flags_ & kToggle)) {
        Up();
    }
}

unsigned LuButton::HoverFrame() const { return (flags_ & kHover) ? kHoverFrame : kUpFrame; }

void LuButton::Up() { SetCurrentImage(((flags_ & kHover) && IntersectsCursor(true)) ? kHoverFrame : kUpFrame); }

bool LuButton::IsOn() const {
    const unsigned frame = GetCurrentImage();
    return (flags_ & kToggle) && (frame == 1 || frame == 3);
}

void LuButton::Toggle(unsigned delayMs) {
    const uint32_t now = MIVOR::GetTickCount();
    if (toggledBefore_ && now - toggleTimer_ < delayMs) return;
    toggledBefore_ = true;
    toggleTimer_ = now;
    if (IsOn()) {
        Up();
    } else {
        SetCurrentImage(1 + (((flags_ & kHover) && IntersectsCursor(true)) ? 2 : 0));
    }
}

void LuButton::SetSounds(LuWave* click, LuWave* hover) {
    clickSound_ = click;
    hoverSound_ = hover;
}

void LuButton::SetGlobalSounds(LuWave* click, LuWave* hover) {
    gGlobalClick = click;
    gGlobalHover = hover;
}

void LuButton::PlaySound(LuWave* own, LuWave* global) const {
    if (!soundOn_) return;
    LuWave* wave = own ? own : global;
    if (wave) MIVOR::detail::PlayWidgetSound(*wave);
}

void LuButton::Press() {
    held_ = true;
    MIVOR::detail::SetHeldButton(this);
    if (flags_ & kToggle) {
        if (flags_ & kHover) SetCurrentImage(kHoverFrame + (IsOn() ? 1u : 0u));
    } else {
        SetCurrentImage(kPressedFrame);
    }
}

void LuButton::UpdateLook(bool over) {
    if (!enabled_) return;
    if (flags_ & kToggle) {
        if (flags_ & kHover) SetCurrentImage((over ? 2u : 0u) + (IsOn() ? 1u : 0u));
        return;
    }
    if (held_) {
        SetCurrentImage(over ? kPressedFrame : kUpFrame);
    } else if (!over) {
        SetCurrentImage(kUpFrame);
    } else if (SetCurrentImage(HoverFrame()) && gGlobalHover) {
        // The global hover sound is the switch for every hover sound, the button's own included.
        PlaySound(hoverSound_, gGlobalHover);
    }
}

void LuButton::LetGo() {
    held_ = false;
    if (MIVOR::detail::HeldButton() == this) MIVOR::detail::SetHeldButton(nullptr);
}

bool LuButton::Release() {
    LetGo();
    if (flags_ & kToggle) {
        Toggle(0);
    } else {
        Up();
    }
    bool counts = true;
    if (!(flags_ & kToggle)) {
        const uint32_t now = MIVOR::GetTickCount();
        counts = !pressedBefore_ || now - repeatTimer_ >= repeatDelay_;
        if (counts) {
            pressedBefore_ = true;
            repeatTimer_ = now;
        }
    }
    if (counts) PlaySound(clickSound_, gGlobalClick);
    return counts;
}

void LuButton::Cancel() {
    LetGo();
    // A disabled button keeps the look Enable gave it.
    if (!enabled_) return;
    if (flags_ & kToggle) {
        if (flags_ & kHover) SetCurrentImage((IntersectsCursor(true) ? 2u : 0u) + (IsOn() ? 1u : 0u));
    } else {
        Up();
    }
}
