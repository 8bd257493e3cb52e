// Identification of the image-tools library.
#include "imagetools/Version.h"

namespace PIXMILL {
const char* Version() { return "1.2"; }
}  // namespace PIXMILL
