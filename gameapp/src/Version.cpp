// Identification of the game-application framework.
#include "gameapp/Version.h"

namespace GAMEAPP {
const char* Version() { return "1.2"; }
}  // namespace GAMEAPP
