// LuButton: an on-screen button drawn by the kernel and driven by its mouse logic.
//
// The image holds the button's looks as frames stacked in one column:
//   plain button   0 up, 1 pressed, 2 hover (with LuButton::kHover)
//   toggle button  0 off, 1 on, 2 off + hover, 3 on + hover (a toggle needs kHover for the last two)
//   disabled look  the frame after those (2, 3 or 4), only with LuButton::kDisabledLook.
// A toggle button keeps its state in the frame it shows (IsOn).
//
// Who calls what: the game makes, initialises, registers and enables buttons; the window procedure
// (the kernel's mouse logic) keeps the held button (ButtonList.h) and calls Press, UpdateLook, Release
// and Cancel as the mouse moves and its left button goes down and up. Only a press that Release
// accepts reaches the application's OnButton.
//
// Ownership: the game owns its buttons; the application's button list only points at them (the
// destructor takes a button out of the list).
#pragma once

#include "common/LuString.h"
#include "kernel/TiledOverlay.h"

#include <cstdint>

class LuWave;

class LuButton : public LuTiledOverlay {
public:
    // Type flags.
    static constexpr unsigned long kHover = 1;         // has a hover look
    static constexpr unsigned long kDisabledLook = 2;  // has a disabled look (the last frame)
    static constexpr unsigned long kToggle = 4;        // toggle button

    // Frame numbers of the looks, by type flags.
    static constexpr unsigned kUpFrame = 0;
    static constexpr unsigned kPressedFrame = 1;
    static constexpr unsigned kHoverFrame = 2;
    static unsigned DisabledFrameFor(unsigned long flags);
    static unsigned FramesFor(unsigned long flags);

    // Group 480, enabled, sound on, no own sounds, repeat delay 0, empty name, up look.
    LuButton();
    ~LuButton() override;

    // Loads the looks from `file` (one column of FrameCount(flags) frames) and keeps the button still
    // when the world scrolls. False when the picture could not be loaded.
    bool Init(const char* file, bool keyFromPixel00, unsigned long flags);
    // The other's type flags and image (shared, not copied).
    bool Init(const LuButton& other);

    // Names the button, shows it, adds it to the application's button list (its look then follows the
    // cursor, unless another button is held) and registers it in the scene. Registering a listed
    // button again only renames it.
    void RegisterButton(const char* name);
    // Takes the button out of the list (letting go of it when it was the held button) and out of the
    // scene, and hides it.
    void UnregisterButton();
    bool IsButtonRegistered() const;

    // With a disabled look, disabling shows it and enabling shows the up look (Up); without one, a
    // toggle keeps its look and other buttons show the up look.
    void Enable(bool on);
    bool IsEnabled() const { return enabled_; }

    // The hover look when the button has one and the cursor is over it (pixel-exact), else frame 0.
    void Up();
    // Off -> on, on -> Up(); only when at least `delayMs` passed since the last toggle.
    void Toggle(unsigned delayMs = 0);
    // A toggle button showing one of its "on" looks.
    bool IsOn() const;

    // Sounds of this button (null: use the global ones); they stay the caller's.
    void SetSounds(LuWave* click, LuWave* hover);
    // The sounds of every button without its own; they stay the caller's.
    static void SetGlobalSounds(LuWave* click, LuWave* hover);
    // The sound switch: off, the button plays no sound at all.
    void EnableSound(bool on) { soundOn_ = on; }
    // A second press within this many milliseconds of the last accepted one does not count.
    void SetRepeatDelay(unsigned long ms) { repeatDelay_ = ms; }
    unsigned long RepeatDelay() const { return repeatDelay_; }

    const LuString& GetName() const { return name_; }
    unsigned long GetFlags() const { return flags_; }

    // --- The mouse logic (window procedure) -------------------------------------------------------
    // The left button went down on this (enabled) button: it becomes held and shows its pressed look.
    void Press();
    bool IsHeld() const { return held_; }
    // The look for the cursor being over the button or not (enabled buttons only). Plain buttons:
    // while held, pressed when over and up when not; not held, the hover look when over (playing the
    // hover sound when the look changed) and Up() when not. Toggles with a hover look show
    // 2 x over + on.
    void UpdateLook(bool over);
    // The left button was let go over the held, enabled button: a toggle toggles, other buttons go up.
    // True when the press counts: always for a toggle; for other buttons only when the repeat delay
    // has passed since the last press that counted. A press that counts plays the click sound. The
    // button is no longer held and shows its raised look.
    bool Release();
    // The left button was let go elsewhere (or the button went away): no longer held, look reset.
    void Cancel();

private:
    // The hover look of this button (frame 0 without one).
    unsigned HoverFrame() const;
    // Plays `own` or, without one, `global`, when the sound switch is on.
    void PlaySound(LuWave* own, LuWave* global) const;
    // No longer held, by this button or by the mouse logic.
    void LetGo();

    unsigned long flags_ = 0;
    LuString name_;
    bool enabled_ = true;
    bool held_ = false;
    bool soundOn_ = true;
    LuWave* clickSound_ = nullptr;
    LuWave* hoverSound_ = nullptr;
    uint32_t repeatTimer_ = 0;
    bool pressedBefore_ = false;
    unsigned long repeatDelay_ = 0;
    uint32_t toggleTimer_ = 0;
    bool toggledBefore_ = false;
    // A toggle's state while its disabled look hides it.
    bool onBeforeDisabled_ = false;
};
