// The software engine's plug-in for the tests, loaded from SORVALY_BIN_DIR with dlopen as the kernel
// loads it. The library stays loaded for the whole test program.
#pragma once

#include "engine/PluginEntry.h"

namespace testsupport {

// The plug-in's CreateEngine; null (after a test failure naming the file and dlerror) when it cannot
// be loaded.
CreateEngineFn DuvexEntry();

}  // namespace testsupport
