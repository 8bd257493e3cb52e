// The GL engine in a window on an X server, as players run it: what the window really shows, read back
// from the X server, after frames changed by the GPU, by small blits on the CPU, and by both, at a
// scale of one and of two. The program starts its own virtual X server (Xvfb); without one it skips.
#include "Conformance.h"
#include "VirtualXServer.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace enginetest {
namespace {

virtualx::XServer g_server;

class TrivexWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        g_server = virtualx::StartXServer("640x480x24");
        if (g_server.display.empty()) return;
        setenv("DISPLAY", g_server.display.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        serverUp_ = true;
    }
    static void TearDownTestSuite() {
        virtualx::StopXServer(g_server);
        g_server = {};
    }
    void SetUp() override {
        if (!serverUp_) GTEST_SKIP() << "no Xvfb to start";
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        auto create = reinterpret_cast<CreateEngineFn>(PluginSymbol(TrivexTraits().file, kCreateEngineSymbol));
        ASSERT_NE(create, nullptr);
        engine_ = create();
    }
    void TearDown() override {
        for (ISURFACE* s : surfaces_) s->Release();
        if (engine_) engine_->Release();
        if (window_) SDL_DestroyWindow(window_);
        if (serverUp_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    ISURFACE* Surface() {
        ISURFACE* s = nullptr;
        EXPECT_TRUE(engine_->CreateSurface(&s));
        if (s) surfaces_.push_back(s);
        return s;
    }
    // What the window shows, as 0x00RRGGBB rows top-down, read from the X server once it has drawn
    // everything asked of it.
    std::vector<uint32_t> Shown(int w, int h) {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        std::vector<uint32_t> out;
        if (!SDL_GetWindowWMInfo(window_, &info) || info.subsystem != SDL_SYSWM_X11) return out;
        Display* display = info.info.x11.display;
        XSync(display, False);
        XImage* image = XGetImage(display, info.info.x11.window, 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h),
                                  AllPlanes, ZPixmap);
        if (!image) return out;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) out.push_back(static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF);
        }
        XDestroyImage(image);
        return out;
    }
    // The back buffer's pixels (GetPixels gives 0x00RRGGBB) as the window shows them at `scale`.
    static std::vector<uint32_t> Expected(ISURFACE* back, int w, int h, int scale) {
        std::vector<LuPixel> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
        EXPECT_TRUE(back->GetPixels(nullptr, pixels.data()));
        std::vector<uint32_t> out;
        for (int y = 0; y < h * scale; ++y) {
            for (int x = 0; x < w * scale; ++x) {
                out.push_back(pixels[static_cast<size_t>(y / scale) * static_cast<size_t>(w) + static_cast<size_t>(x / scale)].colour);
            }
        }
        return out;
    }

    static bool serverUp_;
    IENGINE* engine_ = nullptr;
    SDL_Window* window_ = nullptr;
    std::vector<ISURFACE*> surfaces_;
};

bool TrivexWindowTest::serverUp_ = false;

TEST_F(TrivexWindowTest, TheWindowShowsEveryFrameWhicheverWayItWasDrawn) {
    constexpr int w = 80, h = 60;
    for (const int scale : {1, 2}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        window_ = SDL_CreateWindow("test", 0, 0, w * scale, h * scale, SDL_WINDOW_OPENGL);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        ASSERT_TRUE(engine_->Initialize(w, h, 32, true, window_));
        ISURFACE* primary = Surface();
        ISURFACE* back = Surface();
        ASSERT_TRUE(primary->CreatePrimary(back));
        // A glyph: a keyed sheet with a pattern, as the game's fonts are.
        ISURFACE* glyph = Surface();
        ASSERT_TRUE(glyph->Create(9, 7));
        std::vector<LuColorPoint> points;
        for (int y = 0; y < 7; ++y) {
            for (int x = 0; x < 9; ++x) points.push_back({static_cast<uint8_t>(x * 28), static_cast<uint8_t>(y * 36), 200, 0, x, y});
        }
        ASSERT_TRUE(glyph->SetPixels(points.data(), static_cast<unsigned>(points.size())));
        ASSERT_TRUE(glyph->SetColorKeyFromPixel00());
        // A line one pixel high.
        ISURFACE* line = Surface();
        ASSERT_TRUE(line->Create(9, 1));
        line->DrawRect(RECT{0, 0, 9, 1}, 0x2080F0, 0x2080F0);

        struct Step {
            const char* what;
            std::function<void()> draw;
            // Reading the back buffer to compare brings all its pixels to the CPU: a step that must
            // leave some on the GPU is looked at with the next.
            bool look = true;
        };
        const Step steps[] = {
            {"a background drawn by the GPU", [&] { back->DrawRect(RECT{0, 0, w, h}, 0x305070, 0x102030); }},
            {"a line of glyphs", [&] {
                 for (int x = 3; x + 9 <= 40; x += 6) back->BltFast(glyph, x, h - 9, nullptr);
             }},
            {"a rectangle far from them", [&] { back->DrawRect(RECT{60, 4, 76, 20}, 0x00C0C0, 0xFFFFFF); }},
            // Shown by one copy of the rectangle round both, glyphs and all.
            {"two rectangles either side of the glyphs", [&] {
                 back->DrawRect(RECT{0, 40, 12, 60}, 0x00FF00, 0x00FF00);
                 back->DrawRect(RECT{28, 40, 40, 60}, 0xFF00FF, 0xFF00FF);
             }},
            {"glyphs at both ends", [&] {
                 back->BltFast(glyph, 0, 0, nullptr);
                 back->BltFast(glyph, w - 9, h - 7, nullptr);
             }},
            {"the same glyphs again (nothing changes)", [&] { back->BltFast(glyph, 0, 0, nullptr); }},
            {"a rectangle over the glyphs", [&] { back->DrawRect(RECT{2, h - 10, 30, h - 2}, 0x4040FF, 0x4040FF); }},
            {"glyphs over that rectangle", [&] { back->BltFast(glyph, 10, h - 9, nullptr); }},
            {"a rectangle in the middle of a row", [&] { back->DrawRect(RECT{36, 36, 60, 44}, 0x0000FF, 0x0000FF); }, false},
            // Close enough to be sent as one rectangle, were it not for the GPU's pixels between them.
            {"two short lines either side of it", [&] {
                 back->BltFast(line, 0, 40, nullptr);
                 back->BltFast(line, 70, 40, nullptr);
             }},
        };
        for (const Step& step : steps) {
            SCOPED_TRACE(step.what);
            step.draw();
            ASSERT_TRUE(primary->Flip());
            if (step.look) {
                EXPECT_EQ(Shown(w * scale, h * scale), Expected(back, w, h, scale));
            }
        }
        for (ISURFACE* s : surfaces_) s->Release();
        surfaces_.clear();
        engine_->Initialize(w, h, 32, true, nullptr);  // lets the window go
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
}

}  // namespace
}  // namespace enginetest
