// What the window shows under the real main loop: after every kind of change (overlays moving or
// hidden, drawing that reaches one page only, a sprite passing, the window covered and exposed, a
// switch to full screen and back) the window holds the front page, pixel for pixel.
#include "AppHarness.h"
#include "WindowPixels.h"

#include "kernel/KernelDetail.h"
#include "kernel/Mivor.h"
#include "kernel/MivorApp.h"
#include "kernel/Overlay.h"
#include "kernel/Sprite.h"
#include "kernel/Surface.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

using apptest::TestApp;

// The size of the page every comparison reads; the background overlay made in SetUp covers exactly
// this area, so every pixel compared belongs to some overlay.
constexpr int kW = 800;
constexpr int kH = 600;

class PresentationTest : public ::testing::Test {
protected:
    // Starts the application, then registers a background covering the whole screen at depth 400
    // and four small overlays at depths 10 to 13, 50 pixels apart vertically, each with its own
    // colour. The loop then runs so the scene has been drawn before the first check.
    void SetUp() override {
        apptest::PrepareSettings(true);
        app_ = std::make_unique<TestApp>();
        ASSERT_TRUE(apptest::Start(*app_));
        background_.Init(800u, 600u, true);
        background_.Surface().Fill(0x00402010, 0x00402010);
        background_.SetZPos(400);
        background_.RegisterThis();
        for (int i = 0; i < 4; ++i) {
            auto o = std::make_unique<LuOverlay>();
            o->Init(60u, 20u, true);
            // Each overlay gets a different first fill colour, so an overlay drawn at the wrong
            // place or depth changes the page.
            o->Surface().Fill(0x0000C0C0 + 0x30 * static_cast<uint32_t>(i), 0x00FFFFFF);
            o->SetScreenPos(20, 40 + 50 * i);
            o->SetZPos(10 + i);
            o->RegisterThis();
            small_.push_back(std::move(o));
        }
        apptest::RunFor(*app_, 300);
    }
    void TearDown() override {
        // Undoes SetUp in reverse: the overlays leave the scene while the application still runs,
        // and only then is the application finished and released.
        for (auto& o : small_) o->UnregisterThis();
        small_.clear();
        background_.UnregisterThis();
        if (app_) apptest::Finish(*app_);
        app_.reset();
    }

    static SDL_Surface* WindowSurface() {
        return SDL_GetWindowSurface(static_cast<SDL_Window*>(MIVOR::GetHwnd()));
    }

    // The front page's raw RGB565 pixels.
    static std::vector<uint16_t> Pixels(const LuSurface& s) {
        // Reads the whole kW by kH page and keeps only the low 16 bits of each pixel's colour, so
        // two pages compare as plain arrays.
        std::vector<LuPixel> read(size_t{kW} * kH);
        EXPECT_TRUE(s.GetPixels(CRect(0, 0, kW, kH), read.data()));
        std::vector<uint16_t> raw;
        raw.reserve(read.size());
        for (const LuPixel& p : read) raw.push_back(static_cast<uint16_t>(p.colour));
        return raw;
    }

    // The window surface equals the front page as SDL converts it, and the screen surface holds it.
    static ::testing::AssertionResult WindowShowsTheFrontPage() {
        const std::vector<uint16_t> front = Pixels(MIVOR::detail::FrontBuffer());
        if (Pixels(MIVOR::detail::ScreenSurface()) != front) return ::testing::AssertionFailure() << "the screen surface differs";
        // The front pixels are described to the comparison as RGB565, kW to a row at two bytes
        // each, which is a pitch of kW * 2 = 1600 bytes.
        return testfiles::WindowSurfaceShows(WindowSurface(), kW, kH, front.data(), kW * 2, SDL_PIXELFORMAT_RGB565);
    }

    // Declared first, so it is constructed before the application and destroyed after it.
    apptest::VirtualTime time_;
    std::unique_ptr<TestApp> app_;
    LuOverlay background_;
    std::vector<std::unique_ptr<LuOverlay>> small_;
};

TEST_F(PresentationTest, TheWindowShowsTheFrontPageAfterEveryKindOfChange) {
    ASSERT_TRUE(WindowShowsTheFrontPage()) << "the first frames";
    // Created by one step and handed back by a later one with DeleteMe, so the order of the steps
    // below matters.
    LuSprite* sprite = nullptr;
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"an overlay moves", [&] { small_[0]->SetScreenPos(300, 300); }},
        {"another moves onto it", [&] { small_[1]->SetScreenPos(330, 310); }},
        {"an overlay is hidden", [&] { small_[2]->Hide(); }},
        {"one frame draws on its page only", [&] {
             // A one-shot hook: it draws a rectangle on the back page during one frame and then
             // unsets itself, so only one page receives the drawing.
             app_->onFrame = [&] {
                 MIVOR::DrawRectToBack(RECT{500, 100, 560, 140}, 0x000000FF, 0x00FFFFFF, false);
                 app_->onFrame = nullptr;
             };
         }},
        {"the hidden overlay is back", [&] { small_[2]->Show(); }},
        {"a sprite crosses the screen", [&] {
             // Allocated with new and not freed here; the later step ends it with DeleteMe.
             sprite = new LuSprite(0, true);
             ASSERT_TRUE(sprite->Init(10u, 10u));
             sprite->Surface().Fill(0x0000FF00, 0x0000FF00);
             sprite->SetZPos(5);
             sprite->SetScreenPos(100, 45);
             sprite->SetXVelocity(400);
         }},
        {"the sprite is deleted", [&] { sprite->DeleteMe(); }},
        {"the window was covered, then exposed", [&] {
             // Blacking out the window surface stands for the window being covered; after the
             // EXPOSED event the window must show the front page again.
             SDL_Surface* s = WindowSurface();
             ASSERT_NE(s, nullptr);
             ASSERT_EQ(SDL_FillRect(s, nullptr, 0), 0);
             apptest::WindowEvent(SDL_WINDOWEVENT_EXPOSED);
         }},
        {"full screen and back", [&] {
             ASSERT_TRUE(MIVOR::SetWindowedMode(false));
             apptest::RunFor(*app_, 200);
             ASSERT_TRUE(MIVOR::SetWindowedMode(true));
         }},
        {"an overlay moves in the new window", [&] { small_[3]->SetScreenPos(600, 500); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // An ASSERT inside a lambda only returns from the lambda, so its fatal failure is caught
        // here to end the test instead of checking a half-done step.
        ASSERT_NO_FATAL_FAILURE(step.change());
        apptest::RunFor(*app_, 300);
        EXPECT_TRUE(WindowShowsTheFrontPage());
    }
}

}  // namespace
