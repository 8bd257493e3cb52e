// Identification of the image-tools library.
#pragma once

namespace PIXMILL {
// The library's version text, e.g. "1.2".
const char* Version();
}  // namespace PIXMILL
