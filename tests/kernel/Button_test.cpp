// Buttons: the frame of every look for each combination of type flags, the steps the mouse logic
// drives (press, look updates, release, cancel), the repeat delay, toggling, the own and global
// sounds, and the application's button list.
#include "KernelSession.h"
#include "kernel/Button.h"
#include "kernel/ButtonList.h"
#include "kernel/KernelDetail.h"
#include "kernel/Mivor.h"

#include "sound/Sound.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kerneltest {
namespace {

// One colour per frame, frames 20 x 10 stacked in one column.
constexpr uint32_t kFrameColour[] = {Rgb(248, 0, 0), Rgb(0, 252, 0), Rgb(0, 0, 248), Rgb(248, 252, 248), Rgb(248, 252, 0)};

std::string ButtonPicture(unsigned frames) {
    return WriteBmp24("button" + std::to_string(frames) + ".bmp", 20, 10 * static_cast<int>(frames),
                      [](int, int y) { return kFrameColour[y / 10]; });
}

constexpr CPoint kAt(100, 50);
constexpr CPoint kOver(105, 55);
constexpr CPoint kAway(300, 300);

class ButtonTest : public KernelSession {
protected:
    void SetUp() override {
        KernelSession::SetUp();
        MIVOR::detail::SetSoundHook([this](LuWave& w) { played.push_back(&w); });
        MIVOR::detail::SetCursorPos(kAway);
    }
    void TearDown() override {
        MIVOR::detail::ResetButtons();
        MIVOR::detail::SetSoundHook({});
        LuButton::SetGlobalSounds(nullptr, nullptr);
        KernelSession::TearDown();
    }
    void Make(LuButton& b, unsigned long flags) {
        ASSERT_TRUE(b.Init(ButtonPicture(LuButton::FramesFor(flags)).c_str(), false, flags));
        b.SetScreenPos(kAt);
    }
    // The frame the button shows, checked against what it draws.
    unsigned Shown(LuButton& b) {
        b.DrawToBack();
        const unsigned frame = b.GetCurrentImage();
        EXPECT_EQ(Back(kAt.x + 3, kAt.y + 3), Raw565(kFrameColour[frame])) << "frame " << frame;
        return frame;
    }
    void Hover(LuButton& b, bool over) {
        MIVOR::detail::SetCursorPos(over ? kOver : kAway);
        b.UpdateLook(over);
    }

    std::vector<LuWave*> played;
    LuWave ownClick, ownHover, globalClick, globalHover;
};

TEST_F(ButtonTest, LooksByTypeFlags) {
    constexpr unsigned long H = LuButton::kHover, D = LuButton::kDisabledLook, T = LuButton::kToggle;
    struct Case {
        unsigned long flags;
        unsigned frames;
        unsigned hover;      // not held, cursor over
        unsigned pressed;    // left button down on it, cursor over
        unsigned on;         // toggled on, cursor away
        unsigned onHover;    // toggled on, cursor over
        unsigned disabled;   // after Enable(false), from the up look
        unsigned enabled;    // after Enable(true) with the cursor over it (a toggle without a
                             // disabled look keeps its look)
    };
    const Case cases[] = {
        {0, 2, 0, 1, 0, 0, 0, 0},         {H, 3, 2, 1, 0, 2, 0, 2},         {D, 3, 0, 1, 0, 0, 2, 0},
        {H | D, 4, 2, 1, 0, 2, 3, 2},     {T, 4, 0, 0, 1, 1, 0, 0},         {T | H, 4, 2, 2, 1, 3, 0, 0},
        {T | D, 5, 0, 0, 1, 1, 4, 0},     {T | H | D, 5, 2, 2, 1, 3, 4, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("flags " + std::to_string(c.flags));
        LuButton b;
        Make(b, c.flags);
        EXPECT_EQ(LuButton::FramesFor(c.flags), c.frames);
        EXPECT_EQ(b.FrameCount(), c.frames);
        EXPECT_EQ(Shown(b), 0u) << "a new button is up";

        Hover(b, true);
        EXPECT_EQ(Shown(b), c.hover);
        b.Press();
        EXPECT_EQ(Shown(b), c.pressed);
        EXPECT_TRUE(b.Release());
        Hover(b, false);
        if (c.flags & T) {
            EXPECT_TRUE(b.IsOn());
            EXPECT_EQ(Shown(b), c.on);
            Hover(b, true);
            EXPECT_EQ(Shown(b), c.onHover);
            b.Toggle(0);
            Hover(b, false);
            EXPECT_FALSE(b.IsOn());
        }
        EXPECT_EQ(Shown(b), 0u);
        b.Enable(false);
        EXPECT_EQ(Shown(b), c.disabled);
        Hover(b, true);
        EXPECT_EQ(Shown(b), c.disabled) << "a disabled button ignores the mouse";
        b.Enable(true);
        EXPECT_EQ(Shown(b), c.enabled);
    }
}

TEST_F(ButtonTest, ADisabledLookDoesNotLoseAToggleState) {
    LuButton b;
    Make(b, LuButton::kToggle | LuButton::kHover | LuButton::kDisabledLook);
    b.Toggle(0);
    ASSERT_TRUE(b.IsOn());
    b.Enable(false);
    EXPECT_EQ(b.GetCurrentImage(), 4u);
    b.Enable(false);
    b.Enable(true);
    EXPECT_TRUE(b.IsOn());
    b.Enable(true);
    EXPECT_TRUE(b.IsOn()) << "enabling an enabled toggle keeps its state";
}

TEST_F(ButtonTest, APressWithinTheRepeatDelayDoesNotCount) {
    LuButton b;
    Make(b, LuButton::kHover);
    b.SetRepeatDelay(300);
    LuButton::SetGlobalSounds(&globalClick, nullptr);
    const auto click = [&] {
        b.Press();
        return b.Release();
    };
    EXPECT_TRUE(click()) << "the first press always counts";
    Advance(100);
    EXPECT_FALSE(click());
    EXPECT_EQ(b.GetCurrentImage(), 0u) << "raised all the same";
    EXPECT_FALSE(b.IsHeld());
    Advance(199);
    EXPECT_FALSE(click()) << "299 ms after the press that counted";
    Advance(1);
    EXPECT_TRUE(click());
    EXPECT_EQ(played, (std::vector<LuWave*>{&globalClick, &globalClick})) << "only presses that count click";

    LuButton toggle;
    Make(toggle, LuButton::kToggle | LuButton::kHover);
    toggle.SetRepeatDelay(300);
    toggle.Press();
    EXPECT_TRUE(toggle.Release());
    toggle.Press();
    EXPECT_TRUE(toggle.Release()) << "toggles have no repeat delay";
    EXPECT_FALSE(toggle.IsOn());
}

TEST_F(ButtonTest, TogglingWaitsForItsDelay) {
    LuButton b;
    Make(b, LuButton::kToggle | LuButton::kHover);
    b.Toggle(500);
    EXPECT_TRUE(b.IsOn());
    Advance(499);
    b.Toggle(500);
    EXPECT_TRUE(b.IsOn());
    Advance(1);
    b.Toggle(500);
    EXPECT_FALSE(b.IsOn());
}

TEST_F(ButtonTest, ReleasedAwayFromTheButtonNothingFires) {
    LuButton b;
    Make(b, LuButton::kHover);
    b.RegisterButton("ok");
    MIVOR::detail::SetCursorPos(kOver);
    ASSERT_EQ(MIVOR::detail::ButtonUnderCursor(), &b);
    b.Press();
    EXPECT_EQ(MIVOR::detail::HeldButton(), &b);
    EXPECT_EQ(Shown(b), 1u);
    Hover(b, false);
    EXPECT_EQ(Shown(b), 0u) << "held but away: up";
    Hover(b, true);
    EXPECT_EQ(Shown(b), 1u) << "back over it: pressed again";
    Hover(b, false);
    b.Cancel();
    EXPECT_EQ(Shown(b), 0u);
    EXPECT_FALSE(b.IsHeld());
    EXPECT_EQ(MIVOR::detail::HeldButton(), nullptr);
    EXPECT_TRUE(played.empty());
}

TEST_F(ButtonTest, SoundsPreferTheButtonsOwn) {
    struct Case {
        const char* name;
        bool ownSounds;
        bool globalSounds;
        bool soundOn;
        bool ownExpected;  // when something plays: the own sound, else the global one
        bool hoverPlays;
        bool clickPlays;
    };
    const Case cases[] = {
        {"global only", false, true, true, false, true, true},
        {"own and global", true, true, true, true, true, true},
        {"own only: no global hover, no hover sound at all", true, false, true, true, false, true},
        {"none", false, false, true, false, false, false},
        {"sound switched off", true, true, false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        played.clear();
        LuButton::SetGlobalSounds(c.globalSounds ? &globalClick : nullptr, c.globalSounds ? &globalHover : nullptr);
        LuButton b;
        Make(b, LuButton::kHover);
        if (c.ownSounds) b.SetSounds(&ownClick, &ownHover);
        b.EnableSound(c.soundOn);

        Hover(b, true);
        Hover(b, true);
        std::vector<LuWave*> expected;
        if (c.hoverPlays) expected.push_back(c.ownExpected ? &ownHover : &globalHover);
        EXPECT_EQ(played, expected) << "one hover sound, when the look changed";

        b.Press();
        b.Release();
        if (c.clickPlays) expected.push_back(c.ownExpected ? &ownClick : &globalClick);
        EXPECT_EQ(played, expected);
    }

    // Without a hover look nothing changes, so nothing sounds.
    played.clear();
    LuButton::SetGlobalSounds(&globalClick, &globalHover);
    LuButton plain;
    Make(plain, 0);
    Hover(plain, true);
    EXPECT_TRUE(played.empty());
}

TEST_F(ButtonTest, TheButtonListFollowsRegistration) {
    LuButton first, second;
    Make(first, LuButton::kHover);
    Make(second, LuButton::kHover);
    LuButton::SetGlobalSounds(&globalClick, &globalHover);

    MIVOR::detail::SetCursorPos(kOver);
    first.RegisterButton("first");
    EXPECT_EQ(first.GetName(), "first");
    EXPECT_TRUE(first.IsRegistered());
    EXPECT_EQ(first.GetCurrentImage(), 2u) << "registered under the cursor: hover look";
    EXPECT_TRUE(played.empty()) << "without a hover sound";

    first.Press();
    second.RegisterButton("second");
    EXPECT_EQ(second.GetCurrentImage(), 0u) << "another button is held: the look stays";
    EXPECT_EQ(MIVOR::detail::Buttons().Count(), 2);
    EXPECT_EQ(MIVOR::detail::ButtonUnderCursor(), &first) << "the first registered wins";
    first.Enable(false);
    EXPECT_EQ(MIVOR::detail::ButtonUnderCursor(), &second) << "disabled buttons are passed over";

    first.UnregisterButton();
    EXPECT_EQ(MIVOR::detail::HeldButton(), nullptr) << "unregistering lets go of it";
    EXPECT_FALSE(first.IsRegistered());
    EXPECT_FALSE(first.IsShown());
    EXPECT_EQ(MIVOR::detail::Buttons().Count(), 1);
    {
        LuButton temporary;
        Make(temporary, 0);
        temporary.RegisterButton("temporary");
        temporary.Press();
        EXPECT_EQ(MIVOR::detail::Buttons().Count(), 2);
    }
    EXPECT_EQ(MIVOR::detail::Buttons().Count(), 1) << "a destroyed button leaves the list";
    EXPECT_EQ(MIVOR::detail::HeldButton(), nullptr);

    // Plain mouse movement updates every enabled button's look.
    MIVOR::detail::SetCursorPos(kAway);
    MIVOR::detail::UpdateButtonLooks();
    EXPECT_EQ(second.GetCurrentImage(), 0u);
    MIVOR::detail::SetCursorPos(kOver);
    MIVOR::detail::UpdateButtonLooks();
    EXPECT_EQ(second.GetCurrentImage(), 2u);
    EXPECT_EQ(played, std::vector<LuWave*>{&globalHover});
}

TEST_F(ButtonTest, ButtonsStayPutWhenTheWorldScrolls) {
    LuButton b;
    Make(b, 0);
    b.RegisterButton("still");
    MIVOR::Scroll(-40, -30);
    EXPECT_EQ(b.ScreenX(), kAt.x);
    EXPECT_EQ(b.ScreenY(), kAt.y);
}

}  // namespace
}  // namespace kerneltest
