// The entry points every engine plug-in exports for the kernel's dlopen.
#pragma once

#include "engine/IEngine.h"

// The symbol name the kernel looks up in RELEASE_Duvex.so and RELEASE_Trivex.so.
inline constexpr const char* kCreateEngineSymbol = "CreateEngine";
// The symbol through which the host hands the plug-in its trace output (optional for the host: without
// it the plug-in's trace lines go nowhere).
inline constexpr const char* kSetEngineTraceSymbol = "SetEngineTrace";

extern "C" {
// Makes the plug-in's engine object, owned by the caller (destroyed with IENGINE::Release); null when
// the plug-in cannot make one (RELEASE_Duvex: while another of its engines exists in the process).
using CreateEngineFn = IENGINE* (*)();
// Receives one trace line of an engine (no trailing newline). Called on the main thread only.
using EngineTraceFn = void (*)(const char* line);
// Sets the receiver of the plug-in's trace lines for every engine it makes; null stops the tracing.
using SetEngineTraceFn = void (*)(EngineTraceFn trace);
}
