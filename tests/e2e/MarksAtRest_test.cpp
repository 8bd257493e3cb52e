// Marks on tiles while the player thinks: a selected tile and hint marks repaint their tile only when
// their picture changes, the selection's sweep settles, and the game then sleeps between the clock's
// seconds with the mark still showing; what reaches the window then is the clock's digits alone.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "GameSession.h"
#include "app/MainScreen.h"
#include "kernel/KernelDetail.h"
#include "kernel/MivorApp.h"

namespace e2e {
namespace {

constexpr int kEasyChoice = 3;

class MarksAtRest : public GameSession {
protected:
    struct Span {
        unsigned presents = 0;        // pictures shown
        std::set<unsigned> frames;    // the mark's frames seen
    };

    // Runs `ms` of kernel time, watching what the mark shows and how often the screen changes.
    Span Watch(LuTiledOverlay& mark, uint32_t ms) {
        Span span;
        const unsigned flips = MIVOR::GetCurrFrame();
        const uint32_t start = MIVOR::GetTickCount();
        RunUntil(
            [&] {
                span.frames.insert(mark.GetCurrentImage());
                return MIVOR::GetTickCount() - start >= ms;
            },
            ms);
        span.presents = MIVOR::GetCurrFrame() - flips;
        return span;
    }

    // The screen as shown over a tile's face, as one number.
    static uint64_t FaceOnScreen(const ROVIZ_TILE& tile) {
        const CRect face = FaceRect(tile);
        std::vector<LuPixel> pixels(static_cast<size_t>(face.Width() * face.Height()));
        EXPECT_TRUE(MIVOR::detail::FrontBuffer().GetPixels(face, pixels.data()));
        uint64_t hash = 1469598103934665603ull;
        for (const LuPixel& p : pixels) hash = (hash ^ p.colour) * 1099511628211ull;
        return hash;
    }

    static CRect FaceRect(const ROVIZ_TILE& tile) {
        return CRect(tile.x + BOARD::kSideEdge, tile.y, tile.x + BOARD::kSideEdge + BOARD::kFaceWidth,
                     tile.y + BOARD::kFaceHeight);
    }

    int FirstFreeTile() {
        for (int i = 0; i < Board().Count(); ++i) {
            if (!Board().Tile(i).removed && Board().IsFree(i)) return i;
        }
        return -1;
    }
};

TEST_F(MarksAtRest, TheSelectionSweepsThenRestsWithoutRepaints) {
    ChooseGame(kEasyChoice);
    Run(1500);
    const int tile = FirstFreeTile();
    ASSERT_GE(tile, 0);
    const uint64_t unselected = FaceOnScreen(Board().Tile(tile));
    LuTiledOverlay& selector = Game().Resources().Selector();

    ClickTile(tile);
    ASSERT_TRUE(Board().Tile(tile).selected);
    const Span sweep = Watch(selector, 1200);
    EXPECT_GE(sweep.frames.size(), 25u) << "the light sweeps across the tile";
    EXPECT_GE(sweep.presents, 25u);

    const Span rest = Watch(selector, 5000);
    EXPECT_EQ(rest.frames, std::set<unsigned>{0});
    // The clock's display changes once a second; the selection adds nothing.
    EXPECT_LE(rest.presents, 12u);
    EXPECT_TRUE(Board().Tile(tile).selected);
    EXPECT_NE(FaceOnScreen(Board().Tile(tile)), unselected) << "the resting mark still shows";

    // Selected again later, the sweep plays again; unselected, the face is as it was.
    ClickTile(tile);
    ASSERT_FALSE(Board().Tile(tile).selected);
    Run(300);
    EXPECT_EQ(FaceOnScreen(Board().Tile(tile)), unselected);
    ClickTile(tile);
    EXPECT_GE(Watch(selector, 600).frames.size(), 20u);
}

// The window is painted over with a colour the game does not show; seconds later the paint is gone only
// where the screen changed: the clock's digits, not the resting mark nor the rest of the board.
TEST_F(MarksAtRest, AtRestOnlyTheChangedRectangleReachesTheWindow) {
    ChooseGame(kEasyChoice);
    Run(1500);
    const int tile = FirstFreeTile();
    ASSERT_GE(tile, 0);
    ClickTile(tile);
    ASSERT_TRUE(Board().Tile(tile).selected);
    Run(1500);  // the sweep is over

    // The software engine presents into SDL's window surface, which the test paints over; the GL engine
    // draws the window itself (its partial presents: TrivexTest.APresentOfWhatChangedShowsWhatAWholePresentShows).
    if (MIVOR::RunningEngine() != 0) GTEST_SKIP() << "the GL engine does not present through SDL's window surface";
    SDL_Surface* window = SDL_GetWindowSurface(static_cast<SDL_Window*>(MIVOR::GetHwnd()));
    ASSERT_NE(window, nullptr) << SDL_GetError();
    ASSERT_EQ(window->format->BytesPerPixel, 4);
    const uint32_t paint = SDL_MapRGB(window->format, 255, 0, 255);
    ASSERT_EQ(SDL_FillRect(window, nullptr, paint), 0);
    Run(3200);

    CRect shown;
    int pixels = 0;
    for (int y = 0; y < window->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(window->pixels) + y * window->pitch);
        for (int x = 0; x < window->w; ++x) {
            if (row[x] == paint) continue;
            ++pixels;
            shown = shown.IsRectEmpty() ? CRect(x, y, x + 1, y + 1) : shown.Union(CRect(x, y, x + 1, y + 1));
        }
    }
    EXPECT_GT(pixels, 0) << "the clock's new seconds are shown";
    EXPECT_LE(shown.Width() * shown.Height(), window->w * window->h / 100)
        << "shown again: " << shown.left << "," << shown.top << " - " << shown.right << "," << shown.bottom;
    EXPECT_FALSE(shown.Intersects(FaceRect(Board().Tile(tile)))) << "the resting mark is not shown again";
}

TEST_F(MarksAtRest, HintMarksPulseAtTheirOwnPaceOnly) {
    ChooseGame(kEasyChoice);
    Run(1500);
    Type('h');
    int hinted = 0;
    for (int i = 0; i < Board().Count(); ++i) hinted += Board().Tile(i).hinted ? 1 : 0;
    ASSERT_EQ(hinted, 2);
    const Span pulse = Watch(Game().Resources().HintBorder(), 2000);
    EXPECT_EQ(pulse.frames, (std::set<unsigned>{0, 1, 2}));
    // Ten changes a second, each shown on both pages, and the clock: well under one picture per frame.
    EXPECT_GE(pulse.presents, 20u);
    EXPECT_LE(pulse.presents, 50u);
}

}  // namespace
}  // namespace e2e
