// What a window really shows: its SDL window surface compared with the page the engine presented, after
// SDL's own conversion from the page's pixel format to the window's.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>

namespace testfiles {

// Every pixel of `window` (w x h of 4-byte pixels) has the colour bits of `pixels` (w x h in SDL pixel
// format `format`, `pitch` bytes a row) as SDL_ConvertPixels makes them; the alpha or padding byte is
// not compared. A failure counts the pixels that differ and names the first.
::testing::AssertionResult WindowSurfaceShows(SDL_Surface* window, int w, int h, const void* pixels, int pitch,
                                              uint32_t format);

}  // namespace testfiles
