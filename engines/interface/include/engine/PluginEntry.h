// The entry point every engine plug-in exports for the kernel's dlopen.
#pragma once

class IENGINE;

// The symbol name the kernel looks up in RELEASE_Duvex.so and RELEASE_Trivex.so.
inline constexpr const char* kCreateEngineSymbol = "CreateEngine";

extern "C" {
// Makes the plug-in's one engine object; null when the plug-in cannot make one.
using CreateEngineFn = IENGINE* (*)();
}
