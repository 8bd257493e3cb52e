// Identification of the game-application framework.
#pragma once

namespace GAMEAPP {
// The framework's version text.
const char* Version();
}  // namespace GAMEAPP
