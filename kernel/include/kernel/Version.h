// Identification of the kernel.
#pragma once

namespace MIVOR {
// The kernel's version text.
const char* Version();
}  // namespace MIVOR
