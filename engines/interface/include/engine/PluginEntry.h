// The entry point every engine plug-in exports for the kernel's dlopen.
#pragma once

#include "engine/IEngine.h"

// The symbol name the kernel looks up in RELEASE_Duvex.so and RELEASE_Trivex.so.
inline constexpr const char* kCreateEngineSymbol = "CreateEngine";

extern "C" {
// Makes the plug-in's engine object, owned by the caller (destroyed with IENGINE::Release); null when
// the plug-in cannot make one (RELEASE_Duvex: while another of its engines exists in the process).
using CreateEngineFn = IENGINE* (*)();
}
