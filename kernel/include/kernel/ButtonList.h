// The application's on-screen buttons as the kernel's mouse logic sees them, and the few services the
// widgets take from the application: sound output, the warning beep and the keyboard state.
// Not for the game: the window procedure and the kernel application call these; tests replace the
// services to observe them.
#pragma once

#include "common/Lists.h"

#include <functional>

class LuButton;
class LuWave;

namespace MIVOR::detail {

// Registered buttons in registration order (RegisterButton appends, UnregisterButton and the button's
// destructor remove).
const LIST<LuButton*>& Buttons();

// The button the left mouse button went down on (null when none). Unregistering or destroying it
// clears it.
LuButton* HeldButton();
void SetHeldButton(LuButton* button);

// The first registered, enabled button under the cursor (pixel-exact), or null.
LuButton* ButtonUnderCursor();
// Plain mouse movement: every enabled registered button takes its look from the cursor.
void UpdateButtonLooks();

// Forgets every listed button and the held one (the buttons themselves are untouched).
void ResetButtons();

// How widgets play a sound (default: LuWave::Play). An empty function restores the default.
void SetSoundHook(std::function<void(LuWave& wave)> hook);
void PlayWidgetSound(LuWave& wave);

// The warning beep of the edit control (default: the terminal bell on standard error).
void SetBeepHook(std::function<void()> hook);
void MessageBeep();

// Whether a key (key coding of the input layer: characters as their code, virtual keys << 16) is
// held down; the application installs its keyboard state. Without a hook every key is up.
void SetKeyStateHook(std::function<bool(unsigned key)> hook);
bool IsKeyDown(unsigned key);

}  // namespace MIVOR::detail
