// Identification of the level map.
#pragma once

namespace LATTRA {
// The level map's version text.
const char* Version();
}  // namespace LATTRA
