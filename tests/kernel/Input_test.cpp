// Window messages and input, fed as SDL events through the real main loop: the key coding, clicks and
// their shared clock, drags, on-screen buttons, ignored and flushed input, the pointer position and
// the bars around a scaled screen, the key state, posted buttons and web links.
#include "AppHarness.h"
#include "KernelSession.h"

#include "kernel/Button.h"
#include "kernel/ButtonList.h"
#include "kernel/Input.h"
#include "kernel/KernelDetail.h"
#include "kernel/Mivor.h"
#include "kernel/MivorApp.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using apptest::TestApp;

class InputTest : public ::testing::Test {
protected:
    // Start must succeed for any test to run; Forget then clears what start-up recorded, so Story,
    // Calls and Count see only the test's own input.
    void SetUp() override {
        apptest::PrepareSettings(true);
        app_ = std::make_unique<TestApp>();
        ASSERT_TRUE(apptest::Start(*app_));
        app_->Forget();
    }
    void TearDown() override {
        // The button is released before the app is finished; the null check covers a SetUp that
        // stopped before the app was made.
        button_.reset();
        if (app_) apptest::Finish(*app_);
        app_.reset();
    }

    // Lets the main loop handle the events queued so far, so the checks after it read what the app
    // recorded.
    void Run() { apptest::Drain(*app_); }

    // The key codes of the recorded OnKey calls, in the order they arrived.
    std::vector<unsigned> Keys() const {
        std::vector<unsigned> keys;
        for (const TestApp::Call& c : app_->Calls("OnKey")) keys.push_back(c.key);
        return keys;
    }

    // A 40 x 20 button with up, pressed and hover looks at 100, 100.
    LuButton& MakeButton(const char* name) {
        // The 60-row picture holds the three looks as 20-row bands stacked top to bottom, each
        // band in its own colour.
        const std::string file = kerneltest::WriteBmp24("input-button.bmp", 40, 60, [](int, int y) {
            return y < 20 ? 0x000000F8u : y < 40 ? 0x0000F800u : 0x00F80000u;
        });
        button_ = std::make_unique<LuButton>();
        EXPECT_TRUE(button_->Init(file.c_str(), false, LuButton::kHover));
        button_->SetScreenPos(100, 100);
        // The registered name is what OnButton reports, as in "OnButton Play", and what the press
        // trace prints.
        button_->RegisterButton(name);
        return *button_;
    }

    // Declared before app_, so the clock exists before the app starts and is destroyed after it;
    // Advance moves it by exact milliseconds, which the click and repeat checks rely on.
    apptest::VirtualTime time_;
    std::unique_ptr<TestApp> app_;
    std::unique_ptr<LuButton> button_;
};

// Navigation keys arrive as their code shifted left by 16, so Delete's 46 becomes 3014656; Return,
// Escape, Tab, Backspace, Ctrl+Z and typed text arrive as the character itself.
TEST_F(InputTest, KeysArriveAsNavigationKeysShiftedBy16OrAsCharacters) {
    using apptest::Key;
    struct Case {
        const char* name;
        std::function<void(TestApp&)> input;
        std::vector<unsigned> keys;
    };
    // Comma expressions run the Key calls in order; typed UTF-8 is split into code points, so the
    // two bytes after "x" give 0xE9, while the four-byte sequence lies above 0xFFFF and is dropped
    // with the "!" kept.
    const Case cases[] = {
        {"posted virtual key", [](TestApp& a) { a.PostKey(0x26u << 16); }, {0x260000}},
        {"posted character", [](TestApp& a) { a.PostKey('a'); }, {'a'}},
        {"Delete", [](TestApp&) { Key(SDLK_DELETE, true), Key(SDLK_DELETE, false); }, {46u << 16}},
        {"arrows, Home, End, PageUp, PageDown, Insert",
         [](TestApp&) {
             for (SDL_Keycode k : {SDLK_LEFT, SDLK_UP, SDLK_RIGHT, SDLK_DOWN, SDLK_HOME, SDLK_END, SDLK_PAGEUP,
                                   SDLK_PAGEDOWN, SDLK_INSERT}) {
                 Key(k, true);
             }
         },
         {37u << 16, 38u << 16, 39u << 16, 40u << 16, 36u << 16, 35u << 16, 33u << 16, 34u << 16, 45u << 16}},
        {"Return, Escape, Tab, Backspace as characters",
         [](TestApp&) {
             for (SDL_Keycode k : {SDLK_RETURN, SDLK_ESCAPE, SDLK_TAB, SDLK_BACKSPACE}) Key(k, true);
         },
         {13, 27, 9, 8}},
        {"typed text", [](TestApp&) { apptest::TypeText("x\xC3\xA9"); }, {'x', 0xE9}},
        {"characters beyond 0xFFFF are left out", [](TestApp&) { apptest::TypeText("\xF0\x9F\x80\x84!"); }, {'!'}},
        {"letters and function keys come as text only", [](TestApp&) { Key(SDLK_q, true), Key(SDLK_F5, true); }, {}},
        {"Ctrl and Ctrl+Z", [](TestApp&) { Key(SDLK_LCTRL, true), Key(SDLK_z, true, KMOD_LCTRL); }, {17u << 16, 26}},
        {"Alt combinations are system keys", [](TestApp&) { Key(SDLK_x, true, KMOD_LALT), Key(SDLK_DELETE, true, KMOD_LALT); }, {}},
    };
    // Forget before each case keeps earlier cases' keys out of Keys(); every OnKey call must also
    // carry a set flag.
    for (const Case& c : cases) {
        app_->Forget();
        c.input(*app_);
        Run();
        EXPECT_EQ(Keys(), c.keys) << c.name;
        for (const TestApp::Call& k : app_->Calls("OnKey")) EXPECT_TRUE(k.flag) << c.name;
    }
}

// A second click less than 100 ms after the first is dropped whichever button each used; one
// exactly 100 ms later counts.
TEST_F(InputTest, ClicksOfEitherButtonShareOne100msClock) {
    struct Case {
        bool firstLeft;
        uint32_t delay;
        bool secondLeft;
        bool secondCounts;
    };
    const Case cases[] = {
        {false, 50, true, false},
        {false, 99, true, false},
        {false, 100, true, true},
        {true, 60, true, false},
        {true, 100, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.firstLeft ? "left" : "right") << " then, after " << c.delay
                                          << " ms, " << (c.secondLeft ? "left" : "right"));
        // A second of virtual time puts each case's first click clear of the previous case's
        // clicks, so only the delay under test matters.
        time_.Advance(1000);
        app_->Forget();
        c.firstLeft ? apptest::LeftClick(200, 200) : apptest::RightClick(200, 200);
        Run();
        time_.Advance(c.delay);
        c.secondLeft ? apptest::LeftClick(210, 220) : apptest::RightClick(210, 220);
        Run();
        const std::vector<std::string> story = app_->Story();
        ASSERT_GE(story.size(), 1u);
        EXPECT_EQ(story[0], c.firstLeft ? "OnLeftClick 200,200" : "OnRightClick 200,200");
        const std::string second = c.secondLeft ? "OnLeftClick 210,220" : "OnRightClick 210,220";
        std::vector<std::string> expected{story[0]};
        if (c.secondCounts) expected.push_back(second);
        EXPECT_EQ(story, expected);
    }
}

// A left drag starts once the pointer is more than 2 pixels off the press point on either axis:
// (102,98) is 2 off, (100,97) is 3. A right drag needs more than 5: (305,295) is 5 off, (306,300)
// is 6.
TEST_F(InputTest, DragsStartBeyondTwoPixelsLeftAndFivePixelsRight) {
    apptest::MouseButton(SDL_BUTTON_LEFT, true, 100, 100);
    apptest::MoveMouse(102, 98);
    Run();
    EXPECT_EQ(app_->Count("OnLeftDrag"), 0);
    apptest::MoveMouse(100, 97);
    apptest::MoveMouse(103, 100);
    apptest::MouseButton(SDL_BUTTON_LEFT, false, 103, 100);
    Run();
    // Each move past the threshold reports a drag at the press point, and the release after a drag
    // still gives a click at the release point.
    EXPECT_EQ(app_->Story(), (std::vector<std::string>{"OnLeftDrag 100,100", "OnLeftDrag 100,100", "OnLeftClick 103,100"}));

    app_->Forget();
    // 200 ms keeps the right press outside the 100 ms click clock started by the left click above.
    time_.Advance(200);
    apptest::MouseButton(SDL_BUTTON_RIGHT, true, 300, 300);
    apptest::MoveMouse(305, 295);
    Run();
    EXPECT_EQ(app_->Count("OnRightDrag"), 0);
    apptest::MoveMouse(306, 300);
    Run();
    EXPECT_EQ(app_->Story(), std::vector<std::string>{"OnRightDrag 300,300"});

    // OnMouse sees every message with the buttons held.
    const TestApp::Call last = app_->Calls("OnMouse").back();
    EXPECT_EQ(last.point, CPoint(306, 300));
    EXPECT_EQ(last.key, 2u);
}

TEST_F(InputTest, AButtonFiresOnlyWhenPressedAndReleasedOverIt) {
    LuButton& play = MakeButton("Play");
    // Hover look on plain movement.
    apptest::MoveMouse(110, 110);
    Run();
    // Plain movement over the button, with nothing pressed, shows its hover frame.
    EXPECT_EQ(play.GetCurrentImage(), LuButton::kHoverFrame);

    apptest::LeftClick(110, 110);
    Run();
    // A press and release over an enabled button report OnButton instead of OnLeftClick, and the
    // press is written to the trace.
    EXPECT_EQ(app_->Story(), std::vector<std::string>{"OnButton Play"}) << "a button press is no click";
    EXPECT_NE(apptest::TraceText().find("BUTTON PRESS: Play\n"), std::string::npos);

    // Pressed, then let go elsewhere: nothing fires and the button is up again.
    app_->Forget();
    time_.Advance(500);
    apptest::MouseButton(SDL_BUTTON_LEFT, true, 110, 110);
    Run();
    EXPECT_EQ(play.GetCurrentImage(), LuButton::kPressedFrame);
    apptest::MoveMouse(300, 300);
    apptest::MouseButton(SDL_BUTTON_LEFT, false, 300, 300);
    Run();
    EXPECT_TRUE(app_->Story().empty());
    // Letting go away from the button cancels the press: no OnButton, the up frame again, and no
    // button held.
    EXPECT_EQ(play.GetCurrentImage(), LuButton::kUpFrame);
    EXPECT_EQ(MIVOR::detail::HeldButton(), nullptr);

    // A disabled button is not pressed: the release is a plain click.
    play.Enable(false);
    // No time passes after the cancelled press, yet this click still reaches OnLeftClick.
    apptest::LeftClick(110, 110);
    Run();
    EXPECT_EQ(app_->Story(), std::vector<std::string>{"OnLeftClick 110,110"});
}

TEST_F(InputTest, AButtonPressedTwiceWithinItsRepeatDelayFiresOnce) {
    LuButton& next = MakeButton("Next");
    next.SetRepeatDelay(300);
    for (uint32_t gap : {100u, 150u, 300u}) {
        apptest::LeftClick(105, 105);
        Run();
        time_.Advance(gap);
    }
    apptest::LeftClick(105, 105);
    Run();
    // Presses at 0, 100, 250 and 550 ms: the second and third come within 300 ms of the first.
    EXPECT_EQ(app_->Story(), (std::vector<std::string>{"OnButton Next", "OnButton Next"}));
    // The two presses that fired are the first and the fourth, 100 + 150 + 300 = 550 ms apart.
    EXPECT_EQ(app_->Calls("OnButton")[1].tick - app_->Calls("OnButton")[0].tick, 550u);
}

// While input is ignored, keys, typed text, posted keys, moves and clicks of either button reach
// neither the app nor the button.
TEST_F(InputTest, IgnoredInputReachesNothing) {
    MakeButton("Menu");
    MIVOR::IgnoreUserInput(true);
    apptest::Key(SDLK_DELETE, true);
    apptest::Key(SDLK_LEFT, true);
    apptest::Key(SDLK_PAGEDOWN, true);
    apptest::TypeText("q");
    app_->PostKey(46u << 16);
    apptest::MoveMouse(400, 400);
    apptest::LeftClick(110, 110);
    apptest::RightClick(400, 400);
    Run();
    EXPECT_TRUE(app_->Story().empty());
    EXPECT_EQ(app_->Count("OnMouse"), 0);
    EXPECT_EQ(button_->GetCurrentImage(), LuButton::kUpFrame) << "the button did not react either";

    MIVOR::IgnoreUserInput(false);
    time_.Advance(200);
    apptest::LeftClick(400, 400);
    apptest::Key(SDLK_DELETE, true);
    Run();
    // 3014656 is 46 << 16, the Delete key coded as a navigation key.
    EXPECT_EQ(app_->Story(), (std::vector<std::string>{"OnLeftClick 400,400", "OnKey 3014656"}));
}

// FlushInputQueue drops the posted key, the key press and the mouse press queued before it, but
// the posted button still reaches OnButton.
TEST_F(InputTest, FlushingDropsWaitingKeysAndMouseMessagesButNotOthers) {
    MakeButton("Menu");
    app_->PostKey('a');
    apptest::Key(SDLK_LEFT, true);
    apptest::MouseButton(SDL_BUTTON_LEFT, true, 110, 110);
    app_->PostButton(button_.get());
    MIVOR::FlushInputQueue();
    Run();
    EXPECT_EQ(app_->Story(), std::vector<std::string>{"OnButton Menu"});

    // The press that was dropped holds nothing: the next release is not taken for its end.
    app_->Forget();
    apptest::MouseButton(SDL_BUTTON_LEFT, false, 110, 110);
    Run();
    EXPECT_TRUE(app_->Story().empty());
}

// The button is unregistered after being posted but before the loop runs, and that posting is
// dropped, so registration counts at delivery.
TEST_F(InputTest, PostedButtonsReachOnButtonOnlyWhileRegistered) {
    LuButton& quit = MakeButton("Quit");
    app_->PostButton(&quit);
    Run();
    EXPECT_EQ(app_->Story(), std::vector<std::string>{"OnButton Quit"});
    app_->Forget();
    app_->PostButton(&quit);
    quit.UnregisterButton();
    Run();
    EXPECT_TRUE(app_->Story().empty());
}

// The 800 by 600 screen spans 0..799 and 0..599; outside it GetCursorPos returns false and leaves
// the point at its -7 values.
TEST_F(InputTest, ThePointerIsOnlyOnTheScreenInsideIt) {
    struct Case {
        int x, y;
        bool inside;
    };
    const Case cases[] = {{0, 0, true}, {799, 599, true}, {800, 300, false}, {300, 600, false}, {-1, 10, false}};
    for (const Case& c : cases) {
        apptest::MoveMouse(c.x, c.y);
        Run();
        POINT p{-7, -7};
        EXPECT_EQ(MIVOR::GetCursorPos(&p), c.inside) << c.x << "," << c.y;
        EXPECT_EQ(p.x, c.inside ? c.x : -7);
        EXPECT_EQ(p.y, c.inside ? c.y : -7);
    }
    apptest::MoveMouse(50, 60);
    // Once the pointer has left the window, its last inside position no longer counts.
    apptest::WindowEvent(SDL_WINDOWEVENT_LEAVE);
    Run();
    POINT p;
    EXPECT_FALSE(MIVOR::GetCursorPos(&p)) << "the pointer left the window";

    // Setting the position puts the pointer back on the screen, even after it left the window.
    MIVOR::SetCursorPos(POINT{321, 123});
    ASSERT_TRUE(MIVOR::GetCursorPos(&p));
    EXPECT_EQ(CPoint(p), CPoint(321, 123));
    EXPECT_EQ(MIVOR::GetCursorPos(), CPoint(321, 123)) << "overlays hit-test the same position";
}

// Positions left of 0 or from 800 on lie in the bars beside the scaled screen; clicks there, and a
// press ended there, reach neither click handler.
TEST_F(InputTest, ClicksInTheBarsAroundTheScreenAreIgnored) {
    app_->Forget();
    apptest::LeftClick(-3, 100);
    apptest::RightClick(820, 100);
    // Pressed on the screen, let go in a bar: no click either.
    time_.Advance(200);
    apptest::MouseButton(SDL_BUTTON_LEFT, true, 5, 100);
    apptest::MouseButton(SDL_BUTTON_LEFT, false, -5, 100);
    Run();
    EXPECT_TRUE(app_->Story().empty());
    // Every OnMouse call is at (5,100), so the events in the bars did not reach OnMouse at all.
    for (const TestApp::Call& c : app_->Calls("OnMouse")) EXPECT_EQ(c.point, CPoint(5, 100));

    time_.Advance(200);
    apptest::LeftClick(5, 100);
    Run();
    EXPECT_EQ(app_->Story(), std::vector<std::string>{"OnLeftClick 5,100"});
}

TEST_F(InputTest, IsKeyDownFollowsTheKeysWhileTheWindowHasTheFocus) {
    apptest::WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    apptest::Key(SDLK_LEFT, true);
    apptest::Key(SDLK_a, true);
    Run();
    EXPECT_TRUE(app_->IsKeyDown(37u << 16));
    EXPECT_TRUE(app_->IsKeyDown('a'));
    EXPECT_TRUE(app_->IsKeyDown('A'));
    EXPECT_FALSE(app_->IsKeyDown(39u << 16));
    EXPECT_TRUE(MIVOR::detail::IsKeyDown(37u << 16)) << "the widgets see the same key state";

    apptest::Key(SDLK_a, false);
    Run();
    EXPECT_FALSE(app_->IsKeyDown('a'));

    // Losing the focus clears the held keys; a key pressed without the focus is still recorded but
    // reads as up until IgnoreFocus is set.
    apptest::WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    Run();
    EXPECT_FALSE(app_->IsKeyDown(37u << 16));
    apptest::Key(SDLK_DOWN, true);
    Run();
    EXPECT_FALSE(app_->IsKeyDown(40u << 16)) << "without the focus";
    app_->IgnoreFocus(true);
    EXPECT_TRUE(app_->IsKeyDown(40u << 16));
    app_->IgnoreFocus(false);
    // OnKey still gets Down, 2621440 = 40 << 16, while the window lacks the focus.
    EXPECT_EQ(app_->Story(), (std::vector<std::string>{"OnActivate 1", "OnKey 2424832", "OnActivate 0", "OnKey 2621440"}));
}

TEST_F(InputTest, GotoURLStartsTheBrowserWithTheAddress) {
    // An empty address starts nothing and returns false.
    EXPECT_FALSE(app_->GotoURL("", true));

    // A stand-in for xdg-open that writes down what it was given.
    const std::string dir = kerneltest::Scratch("fake-bin");
    mkdir(dir.c_str(), 0700);
    const std::string seen = kerneltest::Scratch("url-seen.txt");
    {
        std::ofstream script(dir + "/xdg-open");
        // The script writes its first argument to a .part file and renames it, so the polling
        // below never reads a half-written address.
        script << "#!/bin/sh\nprintf '%s' \"$1\" > " << seen << ".part && mv " << seen << ".part " << seen << "\n";
    }
    chmod((dir + "/xdg-open").c_str(), 0700);
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    // The script's directory goes first on PATH for this one call, and the old PATH is put back
    // right after it.
    setenv("PATH", (dir + ":" + path).c_str(), 1);
    const bool started = app_->GotoURL("https://example.org/help?a=1&b=2", true);
    setenv("PATH", path.c_str(), 1);
    EXPECT_TRUE(started);

    std::string url;
    // The command runs apart from the test, so the file is polled for up to 500 × 10 ms; printf
    // writes no newline, and getline reads the whole address.
    for (int i = 0; i < 500 && url.empty(); ++i) {
        std::ifstream in(seen);
        std::getline(in, url);
        if (url.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(url, "https://example.org/help?a=1&b=2");
}

}  // namespace
