// The window surface against a presented page.
#include "WindowPixels.h"

#include <vector>

namespace testfiles {

::testing::AssertionResult WindowSurfaceShows(SDL_Surface* window, int w, int h, const void* pixels, int pitch,
                                              uint32_t format) {
    if (!window || window->w != w || window->h != h || window->format->BytesPerPixel != 4) {
        return ::testing::AssertionFailure() << "no " << w << " x " << h << " window surface of 4-byte pixels";
    }
    std::vector<uint32_t> expected(static_cast<size_t>(w) * static_cast<size_t>(h));
    if (SDL_ConvertPixels(w, h, format, pixels, pitch, window->format->format, expected.data(), w * 4) != 0) {
        return ::testing::AssertionFailure() << SDL_GetError();
    }
    const uint32_t rgb = window->format->Rmask | window->format->Gmask | window->format->Bmask;
    int wrong = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(window->pixels) + y * window->pitch);
        for (int x = 0; x < w; ++x) {
            if (((row[x] ^ expected[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)]) & rgb) == 0) continue;
            if (wrong++ == 0) firstX = x, firstY = y;
        }
    }
    if (wrong == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << wrong << " window pixels differ, the first at " << firstX << "," << firstY;
}

}  // namespace testfiles
