// The application's button list, the held button, and the services the widgets take from the
// application (sound output, the warning beep, the keyboard state).
#include "kernel/ButtonList.h"

#include "kernel/Button.h"

#include "sound/Sound.h"

#include <cstdio>

namespace MIVOR::detail {

namespace {

// Interface state of the mouse logic: which buttons take part and which one is held.
struct ButtonState {
    LIST<LuButton*> buttons;
    LuButton* held = nullptr;
    std::function<void(LuWave&)> sound;
    std::function<void()> beep;
    std::function<bool(unsigned)> keyState;
};

ButtonState& Buttons_() {
    // Never destroyed: buttons of static lifetime may still leave the list during exit.
    static ButtonState* state = new ButtonState();
    return *state;
}

}  // namespace

const LIST<LuButton*>& Buttons() { return Buttons_().buttons; }

// Called by LuButton only.
void AddButton(LuButton* button) {
    if (Buttons_().buttons.Find(button) < 0) Buttons_().buttons.Append(button);
}

void RemoveButton(LuButton* button) {
    ButtonState& s = Buttons_();
    s.buttons.Remove(button);
    if (s.held == button) s.held = nullptr;
}

LuButton* HeldButton() { return Buttons_().held; }
void SetHeldButton(LuButton* button) { Buttons_().held = button; }

LuButton* ButtonUnderCursor() {
    for (LuButton* b : Buttons_().buttons) {
        if (b->IsEnabled() && b->IntersectsCursor(true)) return b;
    }
    return nullptr;
}

void UpdateButtonLooks() {
    // A look update may play a sound but never changes the list; walk a copy all the same, a sound
    // hook is the caller's code.
    const LIST<LuButton*> buttons = Buttons_().buttons;
    for (LuButton* b : buttons) {
        if (Buttons_().buttons.Find(b) < 0) continue;
        if (b->IsEnabled()) b->UpdateLook(b->IntersectsCursor(true));
    }
}

void ResetButtons() {
    ButtonState& s = Buttons_();
    s.buttons.Clear();
    s.held = nullptr;
}

void SetSoundHook(std::function<void(LuWave&)> hook) { Buttons_().sound = std::move(hook); }

void PlayWidgetSound(LuWave& wave) {
    if (Buttons_().sound) {
        Buttons_().sound(wave);
    } else {
        wave.Play(0, 0, 0);
    }
}

void SetBeepHook(std::function<void()> hook) { Buttons_().beep = std::move(hook); }

void MessageBeep() {
    if (Buttons_().beep) {
        Buttons_().beep();
    } else {
        std::fputc('\a', stderr);
        std::fflush(stderr);
    }
}

void SetKeyStateHook(std::function<bool(unsigned)> hook) { Buttons_().keyState = std::move(hook); }

bool IsKeyDown(unsigned key) { return Buttons_().keyState && Buttons_().keyState(key); }

}  // namespace MIVOR::detail
