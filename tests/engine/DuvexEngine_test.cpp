// The engine's own slots, surface life (creation, loss, restore, display-format changes) and
// presentation into a real (headless) SDL window.
#include "EngineFixture.h"

#include <SDL.h>

namespace enginetest {
namespace {

// The entry point hands out a factory that allows one live engine at a time: a second call fails
// while the first engine lives, and releasing it lets a later call succeed again.
TEST(DuvexPlugin, MakesOneEngineAtATime) {
    CreateEngineFn create = DuvexEntry();
    ASSERT_NE(create, nullptr);
    IENGINE* first = create();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(create(), nullptr) << "a second engine while the first lives";
    first->Release();
    IENGINE* again = create();
    ASSERT_NE(again, nullptr);
    again->Release();
}

// The version string must name SDL 2. It must name the current video driver exactly when SDL
// reports one, and never print "none". The loop checks this with video both off and on.
TEST_F(DuvexTest, AnswersTheKernelsQuestions) {
    EXPECT_TRUE(engine_->NeedsWindowedBlit());
    EXPECT_FALSE(engine_->SupportsFullScreenGDIClipping());
    EXPECT_FALSE(engine_->FlippingSwapsBuffers()) << "windowed";
    EXPECT_FALSE(engine_->SupportsMusic()) << "no audio device was opened";
    // The video driver is named once SDL has chosen one, and never as "none".
    const bool videoWasRunning = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    for (const bool video : {false, true}) {
        if (video && !videoWasRunning) {
            ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        }
        // When video was already running, the "off" state cannot be produced here, so that pass is
        // skipped.
        if (!video && videoWasRunning) continue;
        const LuString version = engine_->VersionString();
        EXPECT_NE(version.find("SDL 2."), std::string::npos) << version;
        EXPECT_EQ(version.find("none"), std::string::npos) << version;
        const char* driver = SDL_GetCurrentVideoDriver();
        // The phrase "video driver" must appear if and only if SDL reports a current driver.
        EXPECT_EQ(version.find("video driver") != std::string::npos, driver != nullptr) << version;
        if (driver) {
            EXPECT_NE(version.find(driver), std::string::npos) << version;
        }
    }
    if (!videoWasRunning) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Each refused case covers an unsupported depth (8, 15 or 0), a zero width or a negative height.
// After each refusal, creating a surface also fails because no display exists. Depths 16, 24 and
// 32 are accepted.
TEST_F(DuvexTest, InitializeRefusesWhatItCannotDraw) {
    struct Case {
        int w, h, bpp;
    };
    for (const Case& c : {Case{800, 600, 8}, Case{800, 600, 15}, Case{800, 600, 0}, Case{0, 600, 16},
                          Case{800, -1, 16}}) {
        EXPECT_FALSE(engine_->Initialize(c.w, c.h, c.bpp, true, nullptr)) << c.w << "x" << c.h << "x" << c.bpp;
        ISURFACE* s = MakeEmpty();
        EXPECT_FALSE(s->Create(2, 2)) << "no surfaces without a display";
    }
    for (int bpp : {16, 24, 32}) EXPECT_TRUE(engine_->Initialize(800, 600, bpp, true, nullptr)) << bpp;
}

// An empty surface reports itself lost, with width 0 and height -1, until Create succeeds. Create
// refuses a zero width.
TEST_F(DuvexTest, SurfaceIsLostUntilCreatedAndAfterUnload) {
    ISURFACE* s = MakeEmpty();
    EXPECT_TRUE(s->IsLost());
    EXPECT_EQ(s->Width(), 0);
    EXPECT_EQ(s->Height(), -1);
    LuPixel p;
    const RECT one{0, 0, 1, 1};
    EXPECT_FALSE(s->GetPixels(&one, &p));
    EXPECT_FALSE(s->Create(0, 5));

    ASSERT_TRUE(s->Create(3, 2));
    EXPECT_FALSE(s->IsLost());
    EXPECT_EQ(s->Width(), 3);
    EXPECT_EQ(s->Height(), 2);
    EXPECT_EQ(Raw(s), std::vector<uint32_t>(6, 0)) << "a new surface is black";
    Fill(s, Rgb(255, 255, 255));
    // The key is taken from pixel (0,0), which is white after the fill.
    ASSERT_TRUE(s->SetColorKeyFromPixel00());

    // Unload keeps the size and the key, but pixel access, the drawing context and key changes all
    // fail until Restore.
    s->Unload();
    EXPECT_TRUE(s->IsLost());
    EXPECT_EQ(s->Width(), 3) << "the size survives";
    EXPECT_TRUE(s->HasColorKey()) << "the key survives";
    EXPECT_FALSE(s->GetPixels(&one, &p));
    HDC dc = nullptr;
    EXPECT_FALSE(s->GetDC(dc));
    EXPECT_FALSE(s->SetColorKey(Rgb(1, 2, 3)));
    EXPECT_FALSE(s->RemoveColorKey());

    ASSERT_TRUE(s->Restore());
    EXPECT_FALSE(s->IsLost());
    EXPECT_EQ(Raw(s).size(), 6u);
    // Restore gives back black pixels, so re-keying from pixel (0,0) yields raw key 0 rather than
    // the white key set before the unload.
    s->ReapplyKeyAndAlpha();
    EXPECT_EQ(s->RawColorKey(), 0u) << "re-keyed from the restored (black) pixel (0,0)";
}

TEST_F(DuvexTest, BlitsFromOrOntoLostSurfacesSucceedWithoutDrawing) {
    // Rgb(8,16,24) in RGB565 keeps each channel's top bits: 8>>3=1, 16>>2=4, 24>>3=3.
    const uint32_t before = Pack565(8 >> 3, 16 >> 2, 24 >> 3);
    enum Lost { Source, Destination };
    // Each pass unloads one side. All three blit kinds still report success, and the unloaded side
    // stays lost.
    for (Lost lost : {Source, Destination}) {
        ISURFACE* dst = Make(4, 4);
        ISURFACE* src = Make(4, 4);
        Fill(dst, Rgb(8, 16, 24));
        Fill(src, Rgb(255, 255, 255));
        ISURFACE* gone = lost == Source ? src : dst;
        gone->Unload();
        const RECT r{0, 0, 4, 4};
        EXPECT_TRUE(dst->Blt(src, &r, &r));
        EXPECT_TRUE(dst->BltFast(src, 0, 0, &r));
        EXPECT_TRUE(dst->BltOpaque(src, 0, 0, &r));
        EXPECT_TRUE(gone->IsLost());
        // The destination's pixels are checked only when it is the source that was unloaded.
        if (lost == Source) {
            EXPECT_EQ(Raw(dst), std::vector<uint32_t>(16, before)) << "destination unchanged";
        }
    }
}

// At 16 bits the key packs as RGB565. Switching the mode to 32 bits loses every surface, and after
// Restore the same colour packs as 0x123456.
TEST_F(DuvexTest, ChangingTheDepthLosesEverySurface) {
    ISURFACE* s = Make(2, 2);
    ASSERT_TRUE(s->SetColorKey(Rgb(0x12, 0x34, 0x56)));
    EXPECT_EQ(s->RawColorKey(), Pack565(0x12 >> 3, 0x34 >> 2, 0x56 >> 3));

    ASSERT_TRUE(engine_->SetDisplayMode(800, 600, 32));
    EXPECT_TRUE(s->IsLost());
    ASSERT_TRUE(s->Restore());
    ASSERT_TRUE(s->SetColorKey(Rgb(0x12, 0x34, 0x56)));
    EXPECT_EQ(s->RawColorKey(), 0x123456u) << "32-bit pixels are XRGB";
    // Setting a key also paints pixel (0,0) with it, so reading that pixel back gives the packed
    // key.
    EXPECT_EQ(At(s, 0, 0).colour, 0x123456u);
}

// The kernel's part: the SDL window the platform layer would make.
class DuvexWindowTest : public DuvexTest {
protected:
    // The video subsystem and a hidden 800x600 window must exist before the base SetUp runs.
    // TearDown undoes these in reverse order.
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window_ = SDL_CreateWindow("engine test", 0, 0, 800, 600, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        DuvexTest::SetUp();
    }
    void TearDown() override {
        // The engine is torn down before its window is destroyed and video is shut down.
        DuvexTest::TearDown();
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // A test picture: the colour of pixel (x, y) of the logical screen.
    static uint32_t Picture(int x, int y) { return Rgb((x * 255) / 799, (y * 255) / 599, 128); }
    // Only a sparse grid is painted, every 53 pixels across and 37 down. The bytes of each Picture
    // colour are taken from low to high for the three channel fields.
    void Paint(ISURFACE* s) {
        std::vector<LuColorPoint> points;
        for (int y = 0; y < 600; y += 37) {
            for (int x = 0; x < 800; x += 53) {
                const uint32_t c = Picture(x, y);
                points.push_back(LuColorPoint{uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16), 0, x, y});
            }
        }
        ASSERT_TRUE(s->SetPixels(points.data(), static_cast<unsigned>(points.size())));
    }
    // What the window shows, read back from its renderer (logical and window size are equal here).
    std::vector<uint32_t> WindowPixels() {
        SDL_Renderer* renderer = SDL_GetRenderer(window_);
        std::vector<uint32_t> pixels(800 * 600);
        EXPECT_NE(renderer, nullptr);
        if (renderer) {
            // RGB888 gives one 0x00RRGGBB word per pixel, with a row pitch of 800*4 bytes.
            EXPECT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB888, pixels.data(), 800 * 4), 0)
                << SDL_GetError();
        }
        return pixels;
    }

    SDL_Window* window_ = nullptr;
};

// In a windowed 16-bit mode the primary has no back buffer. Blitting a full-size surface onto it
// both fills the primary and shows the picture in the window.
TEST_F(DuvexWindowTest, WindowedPresentationBlitsOntoALonePrimary) {
    ASSERT_TRUE(engine_->Initialize(800, 600, 16, true, window_));
    ISURFACE* screen = MakeEmpty();
    ASSERT_TRUE(screen->CreatePrimary(nullptr));
    EXPECT_TRUE(screen->AttachClipper(window_));
    ISURFACE* front = Make(800, 600);
    Paint(front);
    const RECT all{0, 0, 800, 600};
    ASSERT_TRUE(screen->Blt(front, &all, &all));

    EXPECT_EQ(Raw(screen), Raw(front)) << "the primary holds what was presented";
    const std::vector<uint32_t> shown = WindowPixels();
    for (int y = 0; y < 600; y += 37) {
        for (int x = 0; x < 800; x += 53) {
            const uint32_t c = Picture(x, y);
            // RGB565 widened back to 8 bits per channel.
            const uint32_t expected = ((c & 0xF8) << 16) | ((c >> 8 & 0xFC) << 8) | (c >> 16 & 0xF8);
            EXPECT_EQ(shown[static_cast<size_t>(y) * 800 + static_cast<size_t>(x)] & 0xF8FCF8, expected) << x << "," << y;
        }
    }
    // Without a back buffer Flip fails. A clipper can be detached once; a second detach fails
    // because none is left.
    EXPECT_FALSE(screen->Flip()) << "a lone primary has nothing to flip";
    EXPECT_TRUE(screen->AttachClipper(nullptr));
    EXPECT_FALSE(screen->AttachClipper(nullptr)) << "no clipper left";
}

// In full-screen 32-bit mode, CreatePrimary sizes the back buffer to the display. Flip copies the
// back buffer onto the primary and shows it.
TEST_F(DuvexWindowTest, FullScreenFlipShowsTheBackBuffer) {
    ASSERT_TRUE(engine_->Initialize(800, 600, 32, false, window_));
    ISURFACE* primary = MakeEmpty();
    ISURFACE* back = MakeEmpty();
    ASSERT_TRUE(primary->CreatePrimary(back));
    EXPECT_EQ(back->Width(), 800);
    EXPECT_EQ(back->Height(), 600);
    EXPECT_FALSE(engine_->FlippingSwapsBuffers()) << "the back buffer keeps its content across flips";

    Paint(back);
    ASSERT_TRUE(primary->Flip());
    EXPECT_EQ(Raw(primary), Raw(back));
    const std::vector<uint32_t> shown = WindowPixels();
    // The expected value swaps c's low and high bytes into 0xRRGGBB order. Point (53,37) is one of
    // the painted grid points.
    EXPECT_EQ(shown[static_cast<size_t>(37) * 800 + 53] & 0xFFFFFF, 0xFFFFFF & ((Picture(53, 37) & 0xFF) << 16 |
                                                                           (Picture(53, 37) & 0xFF00) |
                                                                           (Picture(53, 37) >> 16 & 0xFF)));
    EXPECT_TRUE(engine_->RestoreDisplayMode());
    EXPECT_TRUE(engine_->SetDisplayMode(800, 600, 32));

    primary->Unload();
    // Flipping a lost primary reports success without doing anything.
    EXPECT_TRUE(primary->Flip()) << "a lost primary flips as a no-op";
}

}  // namespace
}  // namespace enginetest
