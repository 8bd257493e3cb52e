// The main loop: frame pacing in a window and in full screen, the still screen that is neither
// presented nor polled hard (also once a sprite is gone), the audio mixer closed while silent, timers,
// the Alt+Enter switch on the next idle turn, Stop with its 10-second guard, and the trace file.
#include "AppHarness.h"

#include "SoundTestFiles.h"
#include "common/Registry.h"
#include "kernel/AppDetail.h"
#include "kernel/Input.h"
#include "kernel/KernelDetail.h"
#include "kernel/Mivor.h"
#include "kernel/MivorApp.h"
#include "kernel/Overlay.h"
#include "kernel/Sprite.h"
#include "kernel/Surface.h"
#include "sound/Sound.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using apptest::TestApp;

const std::string kDashes(63, '-');

class MainLoopTest : public ::testing::Test {
protected:
    void Begin(bool windowed, bool virtualTime = true) {
        if (virtualTime) time_.emplace();
        apptest::PrepareSettings(windowed);
        app_ = std::make_unique<TestApp>();
        ASSERT_TRUE(apptest::Start(*app_));
        // A background and ten small overlays, as on a menu screen.
        background_.Init(800u, 600u, true);
        background_.Surface().Fill(0x00402010, 0x00402010);
        background_.SetZPos(400);
        background_.RegisterThis();
        for (int i = 0; i < 10; ++i) {
            auto o = std::make_unique<LuOverlay>();
            o->Init(60u, 20u, true);
            o->Surface().Fill(0x0000C0C0, 0x00FFFFFF);
            o->SetScreenPos(20, 40 + 50 * i);
            o->SetZPos(10);
            o->RegisterThis();
            small_.push_back(std::move(o));
        }
        app_->Forget();
    }
    void TearDown() override {
        small_.clear();
        background_.UnregisterThis();
        if (app_) apptest::Finish(*app_);
        app_.reset();
    }

    // Something moves every frame.
    void KeepBusy() {
        app_->onFrame = [this] { small_[0]->SetScreenPos(20 + static_cast<int>(MIVOR::GetCurrFrame() % 7), 40); };
    }

    std::vector<uint32_t> FrameTicks() const {
        std::vector<uint32_t> ticks;
        for (const TestApp::Call& c : app_->Calls("OnFrame")) ticks.push_back(c.tick);
        return ticks;
    }

    // The shortest time between two frame starts.
    static uint32_t ShortestGap(const std::vector<uint32_t>& ticks) {
        uint32_t shortest = UINT32_MAX;
        for (size_t i = 1; i < ticks.size(); ++i) shortest = std::min(shortest, ticks[i] - ticks[i - 1]);
        return shortest;
    }

    std::optional<apptest::VirtualTime> time_;
    std::unique_ptr<TestApp> app_;
    LuOverlay background_;
    std::vector<std::unique_ptr<LuOverlay>> small_;
};

TEST_F(MainLoopTest, WindowedFramesNeverStartLessThan20msApart) {
    Begin(true);
    KeepBusy();
    apptest::RunFor(*app_, 1000);
    const std::vector<uint32_t> ticks = FrameTicks();
    ASSERT_GE(ticks.size(), 45u);
    EXPECT_LE(ticks.size(), 51u);
    EXPECT_GE(ShortestGap(ticks), 20u);
}

TEST_F(MainLoopTest, WindowedFramesNeverStartLessThan20msApartOnTheRealClock) {
    Begin(true, false);
    KeepBusy();
    apptest::RunFor(*app_, 300);
    const std::vector<uint32_t> ticks = FrameTicks();
    ASSERT_GE(ticks.size(), 3u);
    EXPECT_GE(ShortestGap(ticks), 20u);
}

TEST_F(MainLoopTest, FullScreenFramesArePacedAtTheDisplayRefresh) {
    Begin(false);
    ASSERT_FALSE(MIVOR::Windowed());
    KeepBusy();
    SDL_DisplayMode mode;
    ASSERT_EQ(SDL_GetCurrentDisplayMode(0, &mode), 0);
    const uint32_t interval = mode.refresh_rate > 0 ? 1000u / static_cast<uint32_t>(mode.refresh_rate) : 20u;
    apptest::RunFor(*app_, 1000);
    const std::vector<uint32_t> ticks = FrameTicks();
    ASSERT_GE(ticks.size(), 1000u / interval - 5);
    EXPECT_LE(ticks.size(), 1000u / interval + 1);
    EXPECT_GE(ShortestGap(ticks), interval);
}

TEST_F(MainLoopTest, AStillScreenIsNotPresentedAndTheLoopWakesRarely) {
    Begin(true);
    apptest::RunFor(*app_, 200);
    const unsigned flips = MIVOR::GetCurrFrame();
    app_->Forget();
    apptest::RunFor(*app_, 1000);
    EXPECT_EQ(MIVOR::GetCurrFrame(), flips) << "nothing changed, nothing shown";
    // Two frames a second while still.
    EXPECT_GE(app_->Count("OnFrame"), 1);
    EXPECT_LE(app_->Count("OnFrame"), 3);

    // A change is drawn into both pages, then the screen is still again.
    // (Moved from outside the loop, it is seen at the next idle frame, half a second away at most.)
    small_[3]->SetScreenPos(300, 300);
    apptest::RunFor(*app_, 1000);
    EXPECT_EQ(MIVOR::GetCurrFrame(), flips + 2);

    // Drawing straight onto the back buffer counts as a change too.
    app_->onFrame = [] { MIVOR::DrawRectToBack(RECT{0, 0, 10, 10}, 0x000000FF, 0x000000FF, false); };
    apptest::RunFor(*app_, 600);
    app_->onFrame = nullptr;
    EXPECT_GT(MIVOR::GetCurrFrame(), flips + 2);
}

TEST_F(MainLoopTest, OnceASpriteUnderOverlaysIsGoneTheScreenIsStillAgain) {
    Begin(true);
    // Moving under the first small overlay, which is then drawn over it every frame.
    auto* sprite = new LuSprite(0, true);
    ASSERT_TRUE(sprite->Init(10u, 10u));
    sprite->Surface().Fill(0x000000FF, 0x000000FF);
    sprite->SetZPos(20);
    sprite->SetScreenPos(0, 45);
    sprite->SetXVelocity(100);
    apptest::RunFor(*app_, 500);
    ASSERT_GT(sprite->ScreenX(), 20);
    sprite->DeleteMe();
    apptest::RunFor(*app_, 200);
    const unsigned flips = MIVOR::GetCurrFrame();
    app_->Forget();
    apptest::RunFor(*app_, 1000);
    EXPECT_EQ(MIVOR::GetCurrFrame(), flips) << "nothing changed, nothing shown";
    EXPECT_LE(app_->Count("OnFrame"), 5) << "and the loop wakes rarely";
}

TEST_F(MainLoopTest, ASilentGameClosesTheAudioMixerUntilTheNextSound) {
    Begin(true);
    if (!SOUND::AudioOpen()) GTEST_SKIP() << "no audio device, not even SDL's dummy one";
    LuWave wave;
    ASSERT_NE(wave.Create(soundtest::WriteTempFile("Tile Selected.tgw", soundtest::SineWav(440, 20))), 0);
    EXPECT_TRUE(SOUND::MixerRunning());
    apptest::RunFor(*app_, 2500);
    EXPECT_FALSE(SOUND::MixerRunning()) << "two seconds without a sound";

    ASSERT_NE(wave.Play(), 0);
    EXPECT_TRUE(SOUND::MixerRunning());
    // The effect plays on the device's real clock.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    apptest::RunFor(*app_, 2500);
    EXPECT_FALSE(SOUND::MixerRunning());
}

TEST_F(MainLoopTest, AStillScreenWakesForTimersMessagesAndExposure) {
    Begin(true);
    apptest::RunFor(*app_, 300);
    auto frames = [this] { return app_->Count("OnFrame"); };

    // A timer the game asked for.
    int seen = frames();
    ASSERT_TRUE(apptest::RunUntil(*app_, [&] { return frames() > seen; }));
    const uint32_t asked = MIVOR::GetTickCount();
    MIVOR::WakeAfter(30);
    seen = frames();
    ASSERT_TRUE(apptest::RunUntil(*app_, [&] { return frames() > seen; }));
    EXPECT_EQ(app_->calls.back().tick - asked, 30u);

    // A message: the next frame comes at the normal pace.
    seen = frames();
    apptest::MoveMouse(700, 500);
    const uint32_t moved = MIVOR::GetTickCount();
    ASSERT_TRUE(apptest::RunUntil(*app_, [&] { return frames() > seen; }));
    EXPECT_LE(app_->calls.back().tick - moved, 20u);

    // Something covered the window, which asks to be shown again: the last frame goes back to it, and
    // no new frame is needed for that.
    const unsigned flips = MIVOR::GetCurrFrame();
    LuSurface& window = MIVOR::detail::ScreenSurface();
    window.DrawRect(RECT{0, 0, 800, 600}, 0x00FFFFFF, 0x00FFFFFF);
    apptest::WindowEvent(SDL_WINDOWEVENT_EXPOSED);
    apptest::RunFor(*app_, 300);
    EXPECT_EQ(MIVOR::GetCurrFrame(), flips);
    LuPixel shown{}, last{};
    ASSERT_TRUE(window.GetPixel(400, 300, shown));
    ASSERT_TRUE(MIVOR::detail::FrontBuffer().GetPixel(400, 300, last));
    EXPECT_EQ(shown.colour, last.colour);
    EXPECT_NE(shown.colour, 0xFFFFu) << "the background, not what covered it";
}

// A game whose clock runs asks each frame for a frame at its next second: the still loop then wakes once
// a second, for the clock, without the poll half way; a timer further away leaves a poll whenever it is
// more than a second away.
TEST_F(MainLoopTest, AStillScreenWithATimerWithinASecondWakesOnlyForIt) {
    struct Case {
        uint32_t periodMs;          // each frame asks for a frame at the next multiple of this
        std::set<uint32_t> gapsMs;  // the times then between two frames
    };
    const Case cases[] = {{1000, {1000}}, {700, {700}}, {1500, {500, 1000}}, {3000, {500, 1000}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.periodMs);
        Begin(true);
        apptest::RunFor(*app_, 2500);   // the audio mixer closes: its own wake-up is over
        app_->onFrame = [&c] { MIVOR::WakeAfter(c.periodMs - MIVOR::GetTickCount() % c.periodMs); };
        apptest::RunFor(*app_, 3000);
        app_->Forget();
        apptest::RunFor(*app_, 6000);
        app_->onFrame = nullptr;
        const std::vector<uint32_t> ticks = FrameTicks();
        ASSERT_GE(ticks.size(), 4u);
        std::set<uint32_t> gaps;
        for (size_t i = 1; i < ticks.size(); ++i) gaps.insert(ticks[i] - ticks[i - 1]);
        EXPECT_EQ(gaps, c.gapsMs);
        small_.clear();
        background_.UnregisterThis();
        apptest::Finish(*app_);
        app_.reset();
    }
}

TEST_F(MainLoopTest, AltEnterIsSwallowedAndSwitchesModesOnTheNextIdleTurn) {
    Begin(true);
    std::vector<bool> windowedAtKey;
    app_->onKey = [&](unsigned) { windowedAtKey.push_back(MIVOR::Windowed()); };

    apptest::Key(SDLK_RETURN, true, KMOD_LALT);
    apptest::Key(SDLK_RETURN, false, KMOD_LALT);
    app_->PostKey('z');
    apptest::RunUntil(*app_, [&] { return app_->Count("OnRestore") > 0; });
    EXPECT_EQ(app_->Story(), (std::vector<std::string>{"OnKey 122", "OnRestore 1"}))
        << "the key after Alt+Enter comes first, the switch waits for the queue to empty";
    EXPECT_EQ(windowedAtKey, std::vector<bool>{true});
    EXPECT_FALSE(MIVOR::Windowed());
    bool stored = true;
    EXPECT_TRUE(LuConstReg("Mivor").Get("Windowed", stored));
    EXPECT_FALSE(stored);

    // Switched back; the scene is still drawn afterwards.
    app_->Forget();
    apptest::Key(SDLK_RETURN, true, KMOD_RALT);
    apptest::RunUntil(*app_, [&] { return app_->Count("OnRestore") > 0; });
    EXPECT_TRUE(MIVOR::Windowed());
    apptest::RunFor(*app_, 100);
    EXPECT_GT(app_->Count("OnFrame"), 0);

    // Switched off: nothing happens.
    app_->Forget();
    MIVOR::EnableAltEnter(false);
    apptest::Key(SDLK_RETURN, true, KMOD_LALT);
    apptest::RunFor(*app_, 200);
    EXPECT_TRUE(MIVOR::Windowed());
    EXPECT_TRUE(app_->Story().empty());
    MIVOR::EnableAltEnter(true);
}

// The window manager's maximise (its title-bar button) gives a bigger window, never full screen.
TEST_F(MainLoopTest, AMaximisedWindowStaysAWindow) {
    Begin(true);
    apptest::WindowEvent(SDL_WINDOWEVENT_MAXIMIZED);
    apptest::RunFor(*app_, 300);
    EXPECT_TRUE(MIVOR::Windowed());
    EXPECT_EQ(app_->Count("OnRestore"), 0);
    EXPECT_GT(app_->Count("OnFrame"), 0) << "the loop goes on";
}

TEST_F(MainLoopTest, ASwitchRequestedDuringASwitchIsIgnored) {
    Begin(true);
    bool nested = false;
    app_->onRestore = [&](bool) { nested = MIVOR::SetWindowedMode(true); };
    ASSERT_TRUE(MIVOR::SetWindowedMode(false));
    EXPECT_TRUE(nested);
    EXPECT_FALSE(MIVOR::Windowed());
    EXPECT_EQ(app_->Count("OnRestore"), 1);
    app_->onRestore = nullptr;
}

TEST_F(MainLoopTest, StopEndsTheLoopAndNothingReachesTheGameAfterwards) {
    Begin(true);
    const size_t before = apptest::TraceText().size();
    MIVOR::Stop();
    apptest::LeftClick(100, 100);
    EXPECT_EQ(app_->Execute(), 0);
    EXPECT_TRUE(app_->Story().empty());
    EXPECT_EQ(app_->Count("OnFrame"), 0);
    EXPECT_NE(apptest::TraceText().find("exited normally\n       0-" + kDashes + "\n", before), std::string::npos);
}

TEST_F(MainLoopTest, ALoopStillRunning10SecondsAfterStopEndsTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Begin(true);
    const size_t before = apptest::TraceText().size();
    EXPECT_EXIT(
        {
            MIVOR::Stop();
            // The quit message gets lost: the loop runs on.
            SDL_FlushEvent(SDL_QUIT);
            app_->Execute();
        },
        ::testing::ExitedWithCode(1), "");
    EXPECT_NE(apptest::TraceText().find("forced exit after 10 seconds\n       0-" + kDashes + "\n", before),
              std::string::npos);
}

// Each entry is a line of its own, ended whether the message ends itself or not, and a game name
// spelled with backslashes appears with the slashes of the other paths.
TEST_F(MainLoopTest, TraceEntriesCarryTheMillisecondsSinceThePreviousOneOneLineEach) {
    Begin(true);
    MIVOR::Log("alpha");
    MIVOR::Log("beta");
    time_->Advance(1234);
    MIVOR::DebugTrace("gamma %d\n", 7);
    MIVOR::DebugTrace("Loading %s", "loadgame\\dialog.png");
    const std::string trace = apptest::TraceText();
    const std::string tail = "       0-alpha\n       0-beta\n    1234-gamma 7\n       0-Loading loadgame/dialog.png\n";
    ASSERT_GE(trace.size(), tail.size());
    EXPECT_EQ(trace.substr(trace.size() - tail.size()), tail);

    MIVOR::EnableSafeLogging(false);
    MIVOR::Log("delta");
    EXPECT_EQ(apptest::TraceText(), trace);
    MIVOR::EnableSafeLogging(true);
}

}  // namespace
