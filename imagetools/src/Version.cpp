// Identification of the image-tools library.
#include "imagetools/Version.h"

#include "sorvaly/Version.h"

namespace PIXMILL {
const char* Version() { return SORVALY::kVersion; }
}  // namespace PIXMILL
