// What only the GL engine does: failing to start cleanly, presenting its back buffer letterboxed into
// the window, presenting only what changed, batching blits, and coming back after a lost context.
#include "Conformance.h"

#include <SDL.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace enginetest {
namespace {

// A function-local static is built on its first call, so Collect can append whenever the engine
// first traces. The lines are kept across tests in the process, which is why SetUp clears them.
std::vector<std::string>& TraceLines() {
    static std::vector<std::string> lines;
    return lines;
}

// The callback handed to the engine's trace hook. Each line is copied into a std::string, so the
// engine's buffer need not outlive the call.
void Collect(const char* line) { TraceLines().push_back(line); }

// True when any collected line contains `text` as a substring, so a test can match a fragment of a
// longer message. With nothing collected it is false.
bool Traced(const std::string& text) {
    for (const std::string& l : TraceLines()) {
        if (l.find(text) != std::string::npos) return true;
    }
    return false;
}

// Each test installs the trace collector and makes a fresh engine from the plugin's factory. It
// then owns every surface and window it makes through Surface and Window, and TearDown undoes them
// in a fixed order.
class TrivexTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        auto setTrace = reinterpret_cast<SetEngineTraceFn>(PluginSymbol(TrivexTraits().file, kSetEngineTraceSymbol));
        ASSERT_NE(setTrace, nullptr);
        // The collector is installed before the list is cleared and the engine created, so lines
        // from earlier tests are dropped while anything traced while creating this engine is kept.
        setTrace(Collect);
        TraceLines().clear();
        create_ = reinterpret_cast<CreateEngineFn>(PluginSymbol(TrivexTraits().file, kCreateEngineSymbol));
        ASSERT_NE(create_, nullptr);
        engine_ = create_();
        ASSERT_NE(engine_, nullptr);
    }
    void TearDown() override {
        // Surfaces are released before the engine that made them, and windows are destroyed only
        // after the engine has been released.
        for (ISURFACE* s : surfaces_) s->Release();
        if (engine_) engine_->Release();
        for (SDL_Window* w : windows_) SDL_DestroyWindow(w);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // GL windows are the default; passing 0 as flags gives a window without GL. A window that
    // fails is reported but not recorded, and nullptr comes back.
    SDL_Window* Window(int w, int h, Uint32 flags = SDL_WINDOW_OPENGL) {
        SDL_Window* window = SDL_CreateWindow("test", 0, 0, w, h, flags);
        EXPECT_NE(window, nullptr) << SDL_GetError();
        if (window) windows_.push_back(window);
        return window;
    }
    ISURFACE* Surface() {
        ISURFACE* s = nullptr;
        EXPECT_TRUE(engine_->CreateSurface(&s));
        // Only surfaces that were really made are recorded for TearDown.
        if (s) surfaces_.push_back(s);
        return s;
    }
    // The primary with its back buffer, as the kernel makes them.
    void MakeScreen(ISURFACE*& primary, ISURFACE*& back) {
        primary = Surface();
        back = Surface();
        ASSERT_TRUE(primary->CreatePrimary(back));
    }
    // The window's pixels, rows top-down, as 0x00RRGGBB.
    std::vector<uint32_t> WindowPixels(int& w, int& h) {
        const TrivexHooks& hooks = TrivexHooksOf();
        std::vector<uint32_t> out;
        // The first call passes no buffer and a size of 0 and only asks for the window's size in w
        // and h. The second fills the RGBA bytes. A missing hook or a failed read gives an empty
        // vector.
        if (!hooks.readWindow || !hooks.readWindow(&w, &h, nullptr, 0)) return out;
        std::vector<uint8_t> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        if (!hooks.readWindow(&w, &h, rgba.data(), rgba.size())) return out;
        // The buffer's first row is the window's bottom one, so rows are walked from last to first
        // to give top-down order.
        for (int y = h - 1; y >= 0; --y) {
            for (int x = 0; x < w; ++x) {
                const uint8_t* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
                // Packs R, G and B into 0x00RRGGBB and drops the fourth byte. For example, bytes
                // 0x12, 0x34, 0x56, 0xFF give 0x123456.
                out.push_back(static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2]);
            }
        }
        return out;
    }

    static uint32_t At(ISURFACE* s, int x, int y) { return PixelAt(s, x, y).colour; }

    CreateEngineFn create_ = nullptr;
    IENGINE* engine_ = nullptr;
    std::vector<ISURFACE*> surfaces_;
    std::vector<SDL_Window*> windows_;
};

// Each case must leave Initialize false with its own trace line, and the same engine object must
// then start in a GL window.
TEST_F(TrivexTest, InitializeFailsCleanlyWithoutAUsableContext) {
    struct Case {
        const char* name;
        bool switchedOff;  // SORVALY_NO_GL=1
        bool glWindow;
        const char* traced;
    };
    for (const Case& c : {Case{"SORVALY_NO_GL=1", true, true, "OpenGL engine switched off (SORVALY_NO_GL=1)"},
                          Case{"a window made without GL", false, false, "OpenGL engine cannot start"}}) {
        SCOPED_TRACE(c.name);
        TraceLines().clear();
        // The variable is set only around this Initialize and cleared straight after, so the
        // second Initialize in the loop and later tests run with GL on.
        if (c.switchedOff) setenv("SORVALY_NO_GL", "1", 1);
        SDL_Window* window = Window(80, 60, c.glWindow ? SDL_WINDOW_OPENGL : 0);
        EXPECT_FALSE(engine_->Initialize(80, 60, 32, true, window));
        unsetenv("SORVALY_NO_GL");
        EXPECT_TRUE(Traced(c.traced));
        // A surface made while the engine has no context cannot be given pixels. The same surface
        // object can be given them once the engine has started.
        ISURFACE* s = Surface();
        EXPECT_FALSE(s->Create(4, 4)) << "no surface has pixels without a context";
        // The same engine starts once it can.
        ASSERT_TRUE(engine_->Initialize(80, 60, 32, true, Window(80, 60)));
        EXPECT_TRUE(s->Create(4, 4));
        EXPECT_NE(engine_->VersionString().find(" on "), std::string::npos) << engine_->VersionString();
    }
}

TEST_F(TrivexTest, BeforeTheStartTheVersionSaysWhetherGLCanRun) {
    // Asked before Initialize (the start dialog does), the engine tries a context of its own.
    const LuString probed = engine_->VersionString();
    // rfind at position 0 returning 0 is a starts-with test on the prefix.
    EXPECT_EQ(probed.rfind("OpenGL 3D engine: ", 0), 0u) << probed;
    EXPECT_NE(probed.find(" on "), std::string::npos) << probed;
    setenv("SORVALY_NO_GL", "1", 1);
    // The exact switched-off text comes back although an earlier call already gave a renderer
    // name, so the variable is looked at on each call.
    EXPECT_EQ(engine_->VersionString(), LuString("OpenGL 3D engine switched off (SORVALY_NO_GL=1)"));
    unsetenv("SORVALY_NO_GL");
    // The probe leaves nothing behind: the engine starts as usual and names the same renderer.
    ASSERT_TRUE(engine_->Initialize(80, 60, 32, true, Window(80, 60)));
    EXPECT_EQ(engine_->VersionString(), probed);
}

TEST_F(TrivexTest, TheScreenIsLetterboxedAndPixelExactAtWholeScales) {
    // An 8 x 6 screen of distinct colours shown in windows of several sizes.
    struct Case {
        int windowW, windowH;
        // The picture's rectangle in window pixels: left, top, width, height.
        int x, y, w, h;  // where the picture lands
        // True when each screen pixel must appear as a block of whole window pixels. False when
        // only a non-black picture is required.
        bool exact;
    };
    // The picture takes the smaller of the two window-to-screen ratios and is centred. For 20x6,
    // the ratios are 2.5 and 1, so it is 8 wide at x = (20 - 8) / 2 = 6. For 16x20, the ratios are
    // 2 and 3.33, so it is 16x12 at y = (20 - 12) / 2 = 4. For 10x9, the ratio is 1.25 and the
    // height 7.5 is rounded to 8.
    const Case cases[] = {
        {8, 6, 0, 0, 8, 6, true},       // one to one
        {24, 18, 0, 0, 24, 18, true},   // three times
        {20, 6, 6, 0, 8, 6, true},      // bars left and right
        {16, 20, 0, 4, 16, 12, true},   // bars above and below, twice
        {10, 9, 0, 0, 10, 8, false},    // 1.25 times: filtered, the height rounded as the mouse is mapped
    };
    // Red steps with x and green with y, so each of the 8 x 6 pixels differs. Blue is always 0x80,
    // so no pixel is black. For example, (1, 2) gives 40, 85, 128, which is 0x285580.
    auto colourOf = [](int x, int y) { return static_cast<uint32_t>(x * 30 + 10) << 16 | static_cast<uint32_t>(y * 40 + 5) << 8 | 0x80; };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.windowW) + "x" + std::to_string(c.windowH));
        // Each case starts the same engine again with a new window and a new screen; the previous
        // case's surfaces were released at the end of its loop.
        ASSERT_TRUE(engine_->Initialize(8, 6, 32, true, Window(c.windowW, c.windowH)));
        ISURFACE *primary = nullptr, *back = nullptr;
        MakeScreen(primary, back);
        std::vector<LuColorPoint> points;
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x < 8; ++x) {
                const uint32_t v = colourOf(x, y);
                // Red, green and blue taken from v, then 0, then the pixel's x and y.
                points.push_back({static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v), 0, x, y});
            }
        }
        ASSERT_TRUE(back->SetPixels(points.data(), static_cast<unsigned>(points.size())));
        ASSERT_TRUE(primary->Flip());
        int w = 0, h = 0;
        const std::vector<uint32_t> shown = WindowPixels(w, h);
        ASSERT_EQ(w, c.windowW);
        ASSERT_EQ(h, c.windowH);
        ASSERT_EQ(shown.size(), static_cast<size_t>(w * h));
        int wrong = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const uint32_t got = shown[static_cast<size_t>(y * w + x)];
                const bool inside = x >= c.x && x < c.x + c.w && y >= c.y && y < c.y + c.h;
                if (!inside) {
                    wrong += got != 0;  // the bars are black
                } else if (c.exact) {
                    // Maps a window pixel back to its screen pixel by integer division. For 16x20,
                    // window (5, 9) gives x = 5 * 8 / 16 = 2 and y = (9 - 4) * 6 / 12 = 2, so
                    // colourOf(2, 2) is expected.
                    wrong += got != colourOf((x - c.x) * 8 / c.w, (y - c.y) * 6 / c.h);
                } else {
                    // Filtered pixels blend neighbours, so only drawing at all is checked. Black
                    // cannot be a picture colour, because blue is always 0x80.
                    wrong += got == 0;
                }
            }
        }
        EXPECT_EQ(wrong, 0);
        // Released before the next case re-initializes the engine, so no surface spans two
        // Initialize calls.
        for (ISURFACE* s : surfaces_) s->Release();
        surfaces_.clear();
    }
}

TEST_F(TrivexTest, OnlyAChangedOrExposedFrameIsPresented) {
    SDL_Window* window = Window(80, 60);
    ASSERT_TRUE(engine_->Initialize(80, 60, 32, true, window));
    ISURFACE *primary = nullptr, *back = nullptr;
    MakeScreen(primary, back);
    const TrivexHooks& hooks = TrivexHooksOf();
    ASSERT_NE(hooks.presents, nullptr);
    ASSERT_TRUE(primary->Flip());
    // The first flip's count is taken as the baseline, whether or not that flip presented.
    const uint64_t first = hooks.presents();
    ASSERT_TRUE(primary->Flip());
    EXPECT_EQ(hooks.presents(), first) << "nothing changed";
    back->DrawRect(RECT{0, 0, 1, 1}, 0xFF, 0xFF);
    ASSERT_TRUE(primary->Flip());
    EXPECT_EQ(hooks.presents(), first + 1) << "a pixel changed";
    ISURFACE* tile = Surface();
    ASSERT_TRUE(tile->Create(4, 4));
    tile->DrawRect(RECT{0, 0, 4, 4}, 0x00FF00, 0x00FF00);
    ASSERT_TRUE(back->BltFast(tile, 2, 2, nullptr));
    ASSERT_TRUE(primary->Flip());
    EXPECT_EQ(hooks.presents(), first + 2) << "a blit";
    ASSERT_TRUE(back->BltFast(tile, 2, 2, nullptr));
    ASSERT_TRUE(primary->Flip());
    // Blitting the same tile again leaves the pixels unchanged, so no present follows. What counts
    // is a change in pixels, not that a blit happened.
    EXPECT_EQ(hooks.presents(), first + 2) << "a blit that changed no pixel (a clock redrawing the same time)";
    SDL_Event expose{};
    expose.type = SDL_WINDOWEVENT;
    expose.window.windowID = SDL_GetWindowID(window);
    expose.window.event = SDL_WINDOWEVENT_EXPOSED;
    // A synthetic expose event in SDL's queue. The next Flip must present although the back buffer
    // is unchanged.
    SDL_PushEvent(&expose);
    ASSERT_TRUE(primary->Flip());
    EXPECT_EQ(hooks.presents(), first + 3) << "the window lost what it showed";
    ASSERT_TRUE(primary->Flip());
    // One expose gives exactly one extra present.
    EXPECT_EQ(hooks.presents(), first + 3);
}

TEST_F(TrivexTest, APresentOfWhatChangedShowsWhatAWholePresentShows) {
    // An 80 x 60 screen in windows of several scales. After a series of small changes, each presented
    // on its own, the window must hold what a whole present of the same frame gives, and each of those
    // presents must have drawn about the changed area only.
    struct Case {
        const char* what;
        int windowW, windowH;
        // A scale of 0 means the picture is filtered, so a present's size is checked only against
        // a bound.
        int scale;  // 0: filtered
        bool switchedOff;
    };
    const Case cases[] = {
        {"one to one", 80, 60, 1, false},
        {"twice", 160, 120, 2, false},
        {"1.5 times, filtered, bars left and right", 130, 90, 0, false},
        {"SORVALY_GL_PARTIAL=0", 80, 60, 1, true},
    };
    const TrivexHooks& hooks = TrivexHooksOf();
    ASSERT_NE(hooks.lastPresentPixels, nullptr);
    ASSERT_NE(hooks.partialPresents, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // As with SORVALY_NO_GL, the variable is set only around Initialize. partialPresents
        // reports the way chosen when the engine started.
        if (c.switchedOff) setenv("SORVALY_GL_PARTIAL", "0", 1);
        SDL_Window* window = Window(c.windowW, c.windowH);
        const bool started = engine_->Initialize(80, 60, 32, true, window);
        unsetenv("SORVALY_GL_PARTIAL");
        ASSERT_TRUE(started);
        const std::string way = hooks.partialPresents();
        if (c.switchedOff) {
            EXPECT_EQ(way, "whole windows only");
        } else {
            EXPECT_NE(way, "whole windows only") << "the offscreen driver's pbuffer keeps what is drawn";
        }
        ISURFACE *primary = nullptr, *back = nullptr;
        MakeScreen(primary, back);
        std::vector<LuColorPoint> points;
        for (int y = 0; y < 60; ++y) {
            for (int x = 0; x < 80; ++x) {
                // Red follows x, green follows y, and blue is x ^ y, so neighbouring pixels
                // differ.
                points.push_back({static_cast<uint8_t>(x * 3), static_cast<uint8_t>(y * 4), static_cast<uint8_t>(x ^ y), 0, x, y});
            }
        }
        ASSERT_TRUE(back->SetPixels(points.data(), static_cast<unsigned>(points.size())));
        ASSERT_TRUE(primary->Flip());
        const uint64_t windowPixels = static_cast<uint64_t>(c.windowW) * static_cast<uint64_t>(c.windowH);
        EXPECT_EQ(hooks.lastPresentPixels(), windowPixels) << "the first present draws the whole window";

        ISURFACE* tile = Surface();
        ASSERT_TRUE(tile->Create(6, 6));
        tile->DrawRect(RECT{0, 0, 6, 6}, 0x0000FF, 0xFF0000);
        ASSERT_TRUE(tile->SetAlpha(40));
        // White at the first pixel and green at the last. Their bounding box is the whole screen,
        // so a present that stays under a tenth of the window must have drawn them as separate
        // areas.
        const LuColorPoint corners[] = {{255, 255, 255, 0, 0, 0}, {0, 255, 0, 0, 79, 59}};
        struct Step {
            const char* what;
            std::function<void()> change;
            int pixels;  // screen pixels changed
        };
        // The changed-pixel counts come from the rectangles. The first rectangle is 4 x 3 = 12.
        // The tile at x 76 is cut to 4 x 6 = 24 by the edge at 80. The far pair is 1 x 20 + 2 x 2
        // = 24.
        const Step steps[] = {
            {"a rectangle", [&] { back->DrawRect(RECT{10, 10, 14, 13}, 0x00FFFF, 0x00FFFF); }, 12},
            {"a blended tile cut by the edge", [&] { back->BltFast(tile, 76, 2, nullptr); }, 24},
            {"the first and last pixels", [&] { back->SetPixels(corners, 2); }, -1},
            {"two far apart",
             [&] {
                 back->DrawRect(RECT{30, 20, 31, 40}, 0xFF00FF, 0xFF00FF);
                 back->DrawRect(RECT{60, 50, 62, 52}, 0x0000FF, 0x0000FF);
             },
             24},
        };
        for (const Step& step : steps) {
            SCOPED_TRACE(step.what);
            step.change();
            ASSERT_TRUE(primary->Flip());
            const uint64_t drawn = hooks.lastPresentPixels();
            if (c.switchedOff) {
                EXPECT_EQ(drawn, windowPixels);
            } else if (c.scale > 0 && step.pixels > 0) {
                // At a whole scale each screen pixel covers scale² window pixels. For example, the
                // 12-pixel rectangle at scale 2 draws 48.
                EXPECT_EQ(drawn, static_cast<uint64_t>(step.pixels * c.scale * c.scale));
            } else {
                EXPECT_LT(drawn, windowPixels / 10);
            }
        }
        int w = 0, h = 0;
        const std::vector<uint32_t> shown = WindowPixels(w, h);
        // Taken after the partial presents only, to be compared with a whole present of the same
        // frame.
        ASSERT_EQ(shown.size(), windowPixels);

        // The window loses what it showed: the whole frame is drawn again.
        SDL_Event expose{};
        expose.type = SDL_WINDOWEVENT;
        expose.window.windowID = SDL_GetWindowID(window);
        expose.window.event = SDL_WINDOWEVENT_EXPOSED;
        SDL_PushEvent(&expose);
        // Unlike the previous test, the queue is pumped before the Flip here.
        SDL_PumpEvents();
        ASSERT_TRUE(primary->Flip());
        EXPECT_EQ(hooks.lastPresentPixels(), windowPixels);
        const std::vector<uint32_t> whole = WindowPixels(w, h);
        ASSERT_EQ(whole.size(), windowPixels);
        int differ = 0;
        // Zero differing pixels means the partial presents left the window exactly as a whole
        // present does.
        for (size_t i = 0; i < whole.size(); ++i) differ += shown[i] != whole[i];
        EXPECT_EQ(differ, 0);
        // Screen pixel (11, 11) lies inside the first rectangle. At 130x90 the ratio is 1.5,
        // giving a 120 x 90 picture with 5-pixel bars. So x = 5 + 33 / 2 = 21 and y = 16.
        const int x = c.scale > 0 ? 11 * c.scale : 5 + 11 * 3 / 2, y = c.scale > 0 ? 11 * c.scale : 11 * 3 / 2;
        // DrawRect took 0x00FFFF; read back in 0x00RRGGBB this is 0xFFFF00, as with red 0x0000FF
        // reading back as 0xFF0000 in a later test.
        EXPECT_EQ(shown[static_cast<size_t>(y * c.windowW + x)], 0xFFFF00u) << "the first change reached the window";
        for (ISURFACE* s : surfaces_) s->Release();
        surfaces_.clear();
    }
}

TEST_F(TrivexTest, AFullBoardOfBlitsIsAFewDrawCalls) {
    // The engine starts with no window here.
    ASSERT_TRUE(engine_->Initialize(800, 600, 32, true, nullptr));
    ISURFACE *primary = nullptr, *back = nullptr;
    MakeScreen(primary, back);
    ISURFACE* faces = Surface();
    ISURFACE* shadows = Surface();
    ASSERT_TRUE(faces->Create(432, 300));
    ASSERT_TRUE(shadows->Create(432, 66));
    ASSERT_TRUE(shadows->SetAlpha(50));
    const TrivexHooks& hooks = TrivexHooksOf();
    ASSERT_NE(hooks.drawCalls, nullptr);
    // The frame starts with the background, as the game's do: the blits over it are the GPU's.
    back->DrawRect(RECT{0, 0, 800, 600}, 0x204020, 0x204020);
    const uint64_t before = hooks.drawCalls();
    // 144 pairs make 288 blits: 16 columns 44 apart and 9 rows 48 apart. Shadows cycle 8 cells of
    // 54 (8 x 54 = 432) and faces cycle 9 cells of 48 (9 x 48 = 432), so every source rectangle
    // lies inside its sheet.
    for (int i = 0; i < 144; ++i) {
        const RECT shadow{(i % 8) * 54, 0, (i % 8) * 54 + 54, 66};
        const RECT face{(i % 9) * 48, 0, (i % 9) * 48 + 48, 50};
        ASSERT_TRUE(back->BltFast(shadows, (i % 16) * 44, (i / 16) * 48, &shadow));
        ASSERT_TRUE(back->BltFast(faces, (i % 16) * 44 + 3, (i / 16) * 48 + 6, &face));
    }
    EXPECT_LE(hooks.drawCalls() - before, 2u) << "288 blits from two sheets";
}

TEST_F(TrivexTest, SmallBlitsOnTheCpuGiveThePixelsTheGpuDraws) {
    ASSERT_TRUE(engine_->Initialize(80, 60, 32, true, nullptr));
    const TrivexHooks& hooks = TrivexHooksOf();
    ASSERT_NE(hooks.blitSmallOnCpu, nullptr);
    constexpr int kSide = 64;
    // Between them the source and the destination hold every value of every channel.
    const auto paint = [](ISURFACE* s, bool flipped) {
        std::vector<LuColorPoint> points;
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                const int u = flipped ? kSide - 1 - x : x;
                points.push_back({static_cast<uint8_t>(u * 4 + y % 4), static_cast<uint8_t>(y * 4 + u % 4),
                                  static_cast<uint8_t>(u * y), 0, x, y});
            }
        }
        return s->SetPixels(points.data(), static_cast<unsigned>(points.size()));
    };
    const auto colours = [](ISURFACE* s) {
        std::vector<LuPixel> out(kSide * kSide);
        EXPECT_TRUE(s->GetPixels(nullptr, out.data()));
        std::vector<uint32_t> c;
        for (const LuPixel& p : out) c.push_back(p.colour);
        return c;
    };
    struct Case {
        const char* what;
        int alphaPercent;  // -1: no SetAlpha
        bool keyed;
        bool opaque;
    };
    std::vector<Case> cases = {{"an opaque source", -1, false, false},
                               {"a keyed source", -1, true, false},
                               {"a keyed source with alpha", 30, true, false},
                               {"BltOpaque of a source with alpha", 60, false, true}};
    // Every alpha percent from 0 to 100 is a case of its own.
    for (int percent = 0; percent <= 100; ++percent) cases.push_back({"a source with alpha", percent, false, false});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + ", alpha percent " + std::to_string(c.alphaPercent));
        ISURFACE* src = Surface();
        ISURFACE* drawn = Surface();
        ISURFACE* computed = Surface();
        for (ISURFACE* s : {src, drawn, computed}) ASSERT_TRUE(s->Create(kSide, kSide));
        ASSERT_TRUE(paint(src, false));
        ASSERT_TRUE(paint(drawn, true));
        // drawn and computed start identical, so the GPU and CPU results can be compared pixel by
        // pixel.
        ASSERT_TRUE(paint(computed, true));
        if (c.keyed) {
            ASSERT_TRUE(src->SetColorKeyFromPixel00());
        }
        if (c.alphaPercent >= 0) {
            ASSERT_TRUE(src->SetAlpha(c.alphaPercent));
        }
        const auto blit = [&](ISURFACE* to) { return c.opaque ? to->BltOpaque(src, 0, 0, nullptr) : to->BltFast(src, 0, 0, nullptr); };
        // The GPU path draws the reference into drawn. The CPU path then fills computed, and an
        // unchanged draw-call count shows the GPU took no part.
        hooks.blitSmallOnCpu(false);
        ASSERT_TRUE(blit(drawn));
        hooks.blitSmallOnCpu(true);
        const uint64_t calls = hooks.drawCalls();
        ASSERT_TRUE(blit(computed));
        ASSERT_EQ(hooks.drawCalls(), calls) << "the blit was drawn by the GPU after all";
        EXPECT_EQ(colours(computed), colours(drawn));
    }
}

TEST_F(TrivexTest, AQueuedBlitDrawsItsSourceEvenWhenTheSourceIsReleasedAtOnce) {
    // A source released while its quad waits in the batch, and a new surface made at once (GL reuses
    // the texture's name): the blit must still show the old source.
    ASSERT_TRUE(engine_->Initialize(80, 60, 32, true, nullptr));
    ISURFACE* target = Surface();
    ASSERT_TRUE(target->Create(8, 8));
    for (int round = 0; round < 3; ++round) {
        ISURFACE* source = nullptr;
        ASSERT_TRUE(engine_->CreateSurface(&source));
        ASSERT_TRUE(source->Create(4, 4));
        // DrawRect's 0x0000FF reads back as 0xFF0000.
        source->DrawRect(RECT{0, 0, 4, 4}, 0x0000FF, 0x0000FF);  // red
        ASSERT_TRUE(target->BltFast(source, 2, 2, nullptr));
        // The source is released straight after its blit is queued and is not recorded in
        // surfaces_.
        source->Release();
        ISURFACE* other = Surface();
        ASSERT_TRUE(other->Create(4, 4));
        other->DrawRect(RECT{0, 0, 4, 4}, 0x00FF00, 0x00FF00);  // green
        // The target is read only after the release and after the green surface is made, so the
        // red quad is drawn no earlier than that.
        EXPECT_EQ(At(target, 3, 3), 0xFF0000u) << "round " << round;
    }
}

TEST_F(TrivexTest, ALostContextIsMadeAgainAndTheSurfacesComeBack) {
    ASSERT_TRUE(engine_->Initialize(80, 60, 32, true, Window(80, 60)));
    ISURFACE *primary = nullptr, *back = nullptr;
    MakeScreen(primary, back);
    ISURFACE* tile = Surface();
    ASSERT_TRUE(tile->Create(4, 4));
    tile->DrawRect(RECT{0, 0, 4, 4}, 0x0000FF, 0x0000FF);
    ASSERT_TRUE(tile->SetColorKey(0x00FF00));
    const TrivexHooks& hooks = TrivexHooksOf();
    ASSERT_NE(hooks.simulateContextLoss, nullptr);
    // The engine's context is marked lost; the next Flip is where the engine finds out.
    hooks.simulateContextLoss();
    EXPECT_TRUE(primary->Flip()) << "a flip that finds the context lost succeeds";
    for (ISURFACE* s : {primary, back, tile}) EXPECT_TRUE(s->IsLost());
    EXPECT_TRUE(Traced("OpenGL context lost"));
    // Drawing while lost still returns true.
    EXPECT_TRUE(back->BltFast(tile, 0, 0, nullptr)) << "drawing while lost does nothing";
    // The kernel's restore protocol: Restore, then refill.
    for (ISURFACE* s : {primary, back, tile}) {
        // Restore is called on each lost surface in turn, and each must no longer be lost straight
        // after.
        ASSERT_TRUE(s->Restore());
        EXPECT_FALSE(s->IsLost());
    }
    EXPECT_TRUE(Traced("OpenGL context made again"));
    // The tile is refilled after Restore: red everywhere, then green at (0, 0) to match its key
    // 0x00FF00, then the key is reapplied.
    tile->DrawRect(RECT{0, 0, 4, 4}, 0x0000FF, 0x0000FF);
    const LuColorPoint keyColour{0, 255, 0, 0, 0, 0};
    ASSERT_TRUE(tile->SetPixels(&keyColour, 1));
    tile->ReapplyKeyAndAlpha();
    // A black background, so a see-through key shows as 0.
    back->DrawRect(RECT{0, 0, 80, 60}, 0, 0);
    ASSERT_TRUE(back->BltFast(tile, 1, 1, nullptr));
    ASSERT_TRUE(primary->Flip());
    int w = 0, h = 0;
    const std::vector<uint32_t> shown = WindowPixels(w, h);
    ASSERT_EQ(shown.size(), 80u * 60u);
    // Window pixel (1, 1) is the tile's (0, 0) after the blit at (1, 1), and pixel (2, 2) is the
    // tile's (1, 1).
    EXPECT_EQ(shown[80 + 1], 0u) << "the key (pixel 0,0 of the tile) stays see-through";
    EXPECT_EQ(shown[2 * 80 + 2], 0xFF0000u) << "the rest of the tile drawn in the new context";
}

}  // namespace
}  // namespace enginetest
