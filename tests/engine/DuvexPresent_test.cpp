// Presentation of changes only: after pages drawn in turn are shown (windowed blits of a whole page,
// full-screen flips), the screen and the window hold exactly the shown page; a window that lost its
// pixels (exposure, resize, a new window surface) is shown whole again.
#include "EngineFixture.h"
#include "WindowPixels.h"

#include "imagetools/DrawingContext.h"
#include "imagetools/ImageFiles.h"
#include "imagetools/Transforms.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace enginetest {
namespace {

constexpr int kW = 800;
constexpr int kH = 600;

// The engine's raw pixels (one uint32_t each) packed in the display format of `depth`.
std::vector<uint8_t> Pack(const std::vector<uint32_t>& raw, int depth) {
    const size_t bytes = depth == 16 ? 2 : 4;
    std::vector<uint8_t> out(raw.size() * bytes);
    for (size_t i = 0; i < raw.size(); ++i) std::memcpy(&out[i * bytes], &raw[i], bytes);
    return out;
}

uint32_t FormatOfDepth(int depth) { return depth == 16 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB888; }

class PresentTest : public DuvexTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window_ = SDL_CreateWindow("present test", 0, 0, kW, kH, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        DuvexTest::SetUp();
    }
    void TearDown() override {
        DuvexTest::TearDown();
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    int Depth() const { return GetParam(); }

    // Windowed presentation as the kernel sets it up: the window, and two pages shown in turn.
    void StartWindowed() {
        ASSERT_TRUE(engine_->Initialize(kW, kH, Depth(), true, window_));
        screen_ = MakeEmpty();
        ASSERT_TRUE(screen_->CreatePrimary(nullptr));
        pages_[0] = Make(kW, kH);
        pages_[1] = Make(kW, kH);
    }
    // The kernel's windowed flip: the page drawn last is copied whole onto the window.
    void Show(ISURFACE* page) { ASSERT_TRUE(screen_->BltFast(page, 0, 0, nullptr)); }

    // A different colour on every few pixels, so that a pixel copied from the wrong place shows.
    static uint32_t Picture(int x, int y) { return Rgb((x * 7 + y) & 0xFF, (y * 5) & 0xFF, (x ^ y) & 0xFF); }
    LuRGBImage PictureImage() const {
        std::vector<uint8_t> rgb;
        rgb.reserve(size_t{kW} * kH * 3);
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                const uint32_t c = Picture(x, y);
                rgb.push_back(uint8_t(c)), rgb.push_back(uint8_t(c >> 8)), rgb.push_back(uint8_t(c >> 16));
            }
        }
        return LuRGBImage(kW, kH, std::move(rgb));
    }

    // The window's own surface, while it holds the screen one to one.
    SDL_Surface* WindowSurface() {
        SDL_Surface* s = SDL_GetWindowSurface(window_);
        EXPECT_NE(s, nullptr) << SDL_GetError();
        return s;
    }

    // Every pixel of the window equals `page` as SDL converts the display format to the window's.
    ::testing::AssertionResult WindowShows(ISURFACE* page) {
        const std::vector<uint8_t> packed = Pack(Raw(page), Depth());
        const int pitch = kW * (Depth() == 16 ? 2 : 4);
        return testfiles::WindowSurfaceShows(WindowSurface(), kW, kH, packed.data(), pitch, FormatOfDepth(Depth()));
    }

    // Covers part of the window with black, as another window would.
    void Cover(const SDL_Rect& r) {
        SDL_Surface* s = WindowSurface();
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(SDL_FillRect(s, &r, 0), 0);
    }
    void WindowEvent(uint8_t event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        e.window.windowID = SDL_GetWindowID(window_);
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    SDL_Window* window_ = nullptr;
    ISURFACE* screen_ = nullptr;
    ISURFACE* pages_[2] = {};
};

// Each step draws on the page about to be shown only (or on the window itself), so the two pages grow
// apart: every show must also take back what the other page had and this one has not.
TEST_P(PresentTest, AfterEveryShowTheWindowHoldsExactlyTheShownPage) {
    ASSERT_NO_FATAL_FAILURE(StartWindowed());
    const LuRGBImage picture = PictureImage();
    ISURFACE* sprite = Make(64, 48);
    for (int y = 0; y < 48; y += 4) {
        const RECT band{0, y, 64, y + 2};
        sprite->DrawRect(band, Rgb(40 * (y / 4), 200, 90), Rgb(250, 30, 30));
    }
    ASSERT_TRUE(sprite->SetColorKey(Rgb(255, 0, 255)));
    ISURFACE* ghost = Make(50, 50);
    Fill(ghost, Rgb(255, 255, 255));
    ASSERT_TRUE(ghost->SetAlpha(50));

    struct Step {
        const char* what;
        std::function<void(ISURFACE* page)> draw;
    };
    const Step steps[] = {
        {"a picture over the whole page", [&](ISURFACE* p) { ASSERT_TRUE(p->CopyRGBImageToSurface(picture, false, false)); }},
        {"the same picture on the other page", [&](ISURFACE* p) { ASSERT_TRUE(p->CopyRGBImageToSurface(picture, false, false)); }},
        {"a filled rectangle", [&](ISURFACE* p) { p->DrawRect(RECT{100, 100, 180, 130}, Rgb(10, 20, 30), Rgb(200, 0, 0)); }},
        {"a keyed sprite", [&](ISURFACE* p) { ASSERT_TRUE(p->BltFast(sprite, 300, 200, nullptr)); }},
        {"a sprite half off the page", [&](ISURFACE* p) { ASSERT_TRUE(p->BltFast(sprite, 770, 570, nullptr)); }},
        {"a stretched blit", [&](ISURFACE* p) {
             const RECT d{500, 50, 628, 146};
             ASSERT_TRUE(p->Blt(sprite, &d, nullptr));
         }},
        {"an opaque blit", [&](ISURFACE* p) { ASSERT_TRUE(p->BltOpaque(sprite, 10, 500, nullptr)); }},
        {"a half-transparent blit", [&](ISURFACE* p) { ASSERT_TRUE(p->BltFast(ghost, 400, 100, nullptr)); }},
        {"scattered pixels", [&](ISURFACE* p) {
             const LuColorPoint points[] = {{255, 255, 0, 0, 3, 4}, {0, 255, 255, 0, 799, 599}, {9, 9, 9, 0, 420, 333}};
             ASSERT_TRUE(p->SetPixels(points, 3));
         }},
        {"a polygon", [&](ISURFACE* p) {
             const POINT corners[] = {{600, 300}, {700, 350}, {640, 420}};
             p->Polygon(corners, 3, Rgb(0, 0, 255), Rgb(255, 255, 0));
         }},
        {"a frame", [&](ISURFACE* p) { p->DrawFrame(RECT{20, 20, 220, 60}, Rgb(0, 255, 0)); }},
        {"a rotated blit", [&](ISURFACE* p) {
             const RECT d{200, 400, 264, 448};
             const RECT s{0, 0, 64, 48};
             LuRotation turn(LuRect(d), 30);
             turn.CenterAxis();
             ASSERT_TRUE(p->BltTransform(sprite, &d, &s, &turn));
         }},
        {"a copy within the page", [&](ISURFACE* p) {
             const RECT d{110, 110, 330, 260};
             const RECT s{100, 100, 320, 250};
             ASSERT_TRUE(p->Blt(p, &d, &s));
         }},
        {"drawing through a device context", [&](ISURFACE* p) {
             HDC dc = nullptr;
             ASSERT_TRUE(p->GetDC(dc));
             for (int x = 0; x < 100; ++x) dc->SetPixel(650 + x, 500 + x / 2, Rgb(255, 128, 0));
             ASSERT_TRUE(p->ReleaseDC(dc));
         }},
        {"nothing", [](ISURFACE*) {}},
        {"drawing on the window itself", [&](ISURFACE*) {
             screen_->DrawRect(RECT{0, 0, 400, 300}, Rgb(255, 0, 255), Rgb(255, 0, 255));
         }},
        {"nothing again", [](ISURFACE*) {}},
    };
    int back = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        ISURFACE* page = pages_[back];
        ASSERT_NO_FATAL_FAILURE(step.draw(page));
        ASSERT_NO_FATAL_FAILURE(Show(page));
        EXPECT_EQ(Raw(screen_), Raw(page)) << "the screen holds the page";
        EXPECT_TRUE(WindowShows(page));
        back ^= 1;
    }
}

TEST_P(PresentTest, OnlyChangesAreCopiedUntilTheWindowLosesWhatItShowed) {
    ASSERT_NO_FATAL_FAILURE(StartWindowed());
    const LuRGBImage picture = PictureImage();
    for (ISURFACE* p : pages_) ASSERT_TRUE(p->CopyRGBImageToSurface(picture, false, false));
    ASSERT_NO_FATAL_FAILURE(Show(pages_[0]));
    ASSERT_TRUE(WindowShows(pages_[0]));

    // Something covers part of the window; a small change elsewhere is shown, the covered part is not
    // copied again (the flip costs what changed).
    const SDL_Rect covered{600, 400, 100, 100};
    ASSERT_NO_FATAL_FAILURE(Cover(covered));
    pages_[1]->DrawRect(RECT{10, 10, 30, 30}, Rgb(255, 255, 255), Rgb(255, 255, 255));
    ASSERT_NO_FATAL_FAILURE(Show(pages_[1]));
    EXPECT_FALSE(WindowShows(pages_[1]));
    const uint32_t changed = static_cast<const uint32_t*>(WindowSurface()->pixels)[10 * (WindowSurface()->pitch / 4) + 10];
    EXPECT_EQ(changed & 0xF0F0F0, 0xF0F0F0u) << "the change (white) is shown";

    // The window system says the window must be shown again: the next show is whole, even with
    // nothing new on the page.
    ASSERT_NO_FATAL_FAILURE(WindowEvent(SDL_WINDOWEVENT_EXPOSED));
    ASSERT_NO_FATAL_FAILURE(Show(pages_[1]));
    EXPECT_TRUE(WindowShows(pages_[1]));

    // Scaled to a larger window and back: the window surface is new, and is filled whole.
    SDL_SetWindowSize(window_, 1000, 750);
    pages_[0]->DrawRect(RECT{50, 50, 60, 60}, Rgb(0, 0, 0), Rgb(0, 0, 0));
    ASSERT_NO_FATAL_FAILURE(Show(pages_[0]));
    SDL_SetWindowSize(window_, kW, kH);
    pages_[1]->DrawRect(RECT{50, 50, 60, 60}, Rgb(0, 0, 0), Rgb(0, 0, 0));
    ASSERT_NO_FATAL_FAILURE(Show(pages_[1]));
    EXPECT_TRUE(WindowShows(pages_[1]));

    // Lost and restored, the screen starts from nothing: everything is copied and shown again.
    screen_->Unload();
    ASSERT_TRUE(screen_->Restore());
    ASSERT_NO_FATAL_FAILURE(Show(pages_[1]));
    EXPECT_EQ(Raw(screen_), Raw(pages_[1]));
    EXPECT_TRUE(WindowShows(pages_[1]));
}

// Full screen: one back buffer flipped onto the primary, shown scaled through the renderer. Blocks of
// one colour are sampled in the middle, where scaling keeps their colour.
TEST_P(PresentTest, FullScreenFlipsShowEachChangeAndKeepTheRest) {
    ASSERT_TRUE(engine_->Initialize(kW, kH, Depth(), false, window_));
    ISURFACE* primary = MakeEmpty();
    ISURFACE* back = MakeEmpty();
    ASSERT_TRUE(primary->CreatePrimary(back));
    const uint32_t ground = Rgb(40, 80, 120);
    Fill(back, ground);
    ASSERT_TRUE(primary->Flip());

    struct Block {
        LuRect rect;
        uint32_t colour;
    };
    std::vector<Block> blocks = {{LuRect(0, 0, kW, kH), ground}};
    auto sample = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(Raw(primary), Raw(back));
        SDL_Surface* s = SDL_GetWindowSurface(window_);
        ASSERT_NE(s, nullptr);
        const float scale = std::min(s->w / float(kW), s->h / float(kH));
        const float ox = (s->w - kW * scale) / 2, oy = (s->h - kH * scale) / 2;
        for (size_t i = 0; i < blocks.size(); ++i) {
            // The block's middle unless a later block covers it; the ground is sampled at a corner.
            const CPoint at = i == 0 ? CPoint(5, 595) : blocks[i].rect.CenterPoint();
            const int wx = static_cast<int>(ox + (at.x + 0.5f) * scale);
            const int wy = static_cast<int>(oy + (at.y + 0.5f) * scale);
            uint32_t shown = 0;
            std::memcpy(&shown, static_cast<const uint8_t*>(s->pixels) + wy * s->pitch + wx * 4, 4);
            uint32_t raw = At(back, at.x, at.y).colour, expected = 0;
            ASSERT_EQ(SDL_ConvertPixels(1, 1, FormatOfDepth(Depth()), &raw, 4, s->format->format, &expected, 4), 0);
            const uint32_t rgb = s->format->Rmask | s->format->Gmask | s->format->Bmask;
            EXPECT_EQ(shown & rgb, expected & rgb) << "block " << i << " at " << at.x << "," << at.y;
        }
    };
    sample("the first flip");
    const Block added[] = {{LuRect(100, 100, 160, 160), Rgb(250, 0, 0)},
                           {LuRect(600, 400, 700, 480), Rgb(0, 250, 0)},
                           {LuRect(300, 250, 340, 290), Rgb(0, 0, 250)}};
    for (const Block& b : added) {
        back->DrawRect(b.rect, b.colour, b.colour);
        blocks.push_back(b);
        ASSERT_TRUE(primary->Flip());
        sample("a block added");
    }
    back->DrawRect(added[0].rect, ground, ground);
    ASSERT_TRUE(primary->Flip());
    sample("the first block erased");
    ASSERT_TRUE(primary->Flip());
    sample("a flip with nothing new");
}

INSTANTIATE_TEST_SUITE_P(Depths, PresentTest, ::testing::Values(16, 32),
                         [](const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param) + "bit"; });

}  // namespace
}  // namespace enginetest
