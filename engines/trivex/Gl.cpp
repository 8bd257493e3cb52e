// Loading the GL entry points of the current context.
#include "Gl.h"

#include <SDL.h>

namespace TRIVEX {

GlApi gl;

// Each required entry point is looked up by SDL under "gl" plus its name, and loading goes on past
// a miss so every pointer is set or left null. Only the first missing name is kept in `missing`.
bool GlApi::Load(const char*& missing) {
    missing = nullptr;
#define TRIVEX_GL_LOAD(UPPER, Name)                                                           \
    Name = reinterpret_cast<PFNGL##UPPER##PROC>(SDL_GL_GetProcAddress("gl" #Name));           \
    if (!Name && !missing) missing = "gl" #Name;
    TRIVEX_GL_FUNCTIONS(TRIVEX_GL_LOAD)
#undef TRIVEX_GL_LOAD
    GetGraphicsResetStatus = reinterpret_cast<GetGraphicsResetStatusFn>(SDL_GL_GetProcAddress("glGetGraphicsResetStatus"));
    // The reset query is optional: the core name is tried first, then the KHR name, and finding
    // neither does not make Load fail.
    if (!GetGraphicsResetStatus)
        GetGraphicsResetStatus = reinterpret_cast<GetGraphicsResetStatusFn>(SDL_GL_GetProcAddress("glGetGraphicsResetStatusKHR"));
    return missing == nullptr;
}

}  // namespace TRIVEX
