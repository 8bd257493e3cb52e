// Identification of the kernel.
#include "kernel/Version.h"

#include "sorvaly/Version.h"

namespace MIVOR {
const char* Version() { return SORVALY::kVersion; }
}  // namespace MIVOR
