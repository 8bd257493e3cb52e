// SDL keys as Windows virtual-key numbers, the numbering the kernel's key coding is built on.
#pragma once

#include <SDL.h>

namespace MIVOR::platform {

// The virtual key of a key press (letters and digits by the character the layout gives them, like
// Windows); 0 for a key the kernel has no number for.
unsigned VirtualKeyOf(const SDL_Keysym& key);

}  // namespace MIVOR::platform
