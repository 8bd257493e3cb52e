// Identification of the level map.
#include "levels/Version.h"

#include "sorvaly/Version.h"

namespace LATTRA {
const char* Version() { return SORVALY::kVersion; }
}  // namespace LATTRA
