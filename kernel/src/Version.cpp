// Identification of the kernel.
#include "kernel/Version.h"

namespace MIVOR {
const char* Version() { return "1.2"; }
}  // namespace MIVOR
