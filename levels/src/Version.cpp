// Identification of the level map.
#include "levels/Version.h"

namespace LATTRA {
const char* Version() { return "1.2"; }
}  // namespace LATTRA
