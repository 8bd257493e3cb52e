// The OpenGL entry points the 3D engine uses: the common ground of OpenGL 3.3 core and OpenGL ES 3.0,
// loaded through SDL from whichever of the two the context is. The names are those of the GL functions
// with the "gl" prefix dropped (GL::gl.Viewport(...)).
#pragma once

#define GL_GLES_PROTOTYPES 0
#include <GLES3/gl3.h>

// Reset notification (OpenGL 4.5, KHR_robustness): not in the ES 3.0 headers.
#ifndef GL_NO_ERROR
#define GL_NO_ERROR 0
#endif
#ifndef GL_GUILTY_CONTEXT_RESET
#define GL_GUILTY_CONTEXT_RESET 0x8253
#endif

namespace TRIVEX {

#define TRIVEX_GL_FUNCTIONS(X)                                                                       \
    X(GETSTRING, GetString) X(GETINTEGERV, GetIntegerv) X(GETERROR, GetError)                        \
    X(GENTEXTURES, GenTextures) X(DELETETEXTURES, DeleteTextures) X(BINDTEXTURE, BindTexture)        \
    X(TEXIMAGE2D, TexImage2D) X(TEXSUBIMAGE2D, TexSubImage2D) X(TEXPARAMETERI, TexParameteri)        \
    X(ACTIVETEXTURE, ActiveTexture) X(GENFRAMEBUFFERS, GenFramebuffers)                              \
    X(DELETEFRAMEBUFFERS, DeleteFramebuffers) X(BINDFRAMEBUFFER, BindFramebuffer)                    \
    X(FRAMEBUFFERTEXTURE2D, FramebufferTexture2D) X(CHECKFRAMEBUFFERSTATUS, CheckFramebufferStatus)  \
    X(READPIXELS, ReadPixels) X(PIXELSTOREI, PixelStorei) X(VIEWPORT, Viewport)                      \
    X(CLEARCOLOR, ClearColor) X(CLEAR, Clear) X(ENABLE, Enable) X(DISABLE, Disable)                  \
    X(BLENDFUNCSEPARATE, BlendFuncSeparate) X(SCISSOR, Scissor) X(COLORMASK, ColorMask)              \
    X(CREATESHADER, CreateShader) X(SHADERSOURCE, ShaderSource) X(COMPILESHADER, CompileShader)      \
    X(GETSHADERIV, GetShaderiv) X(GETSHADERINFOLOG, GetShaderInfoLog) X(DELETESHADER, DeleteShader)  \
    X(CREATEPROGRAM, CreateProgram) X(ATTACHSHADER, AttachShader) X(LINKPROGRAM, LinkProgram)        \
    X(GETPROGRAMIV, GetProgramiv) X(GETPROGRAMINFOLOG, GetProgramInfoLog)                            \
    X(DELETEPROGRAM, DeleteProgram) X(USEPROGRAM, UseProgram)                                        \
    X(GETUNIFORMLOCATION, GetUniformLocation) X(UNIFORM1I, Uniform1i) X(UNIFORM1IV, Uniform1iv)      \
    X(UNIFORM2F, Uniform2f) X(BINDATTRIBLOCATION, BindAttribLocation)                                \
    X(GENVERTEXARRAYS, GenVertexArrays) X(DELETEVERTEXARRAYS, DeleteVertexArrays)                    \
    X(BINDVERTEXARRAY, BindVertexArray) X(GENBUFFERS, GenBuffers) X(DELETEBUFFERS, DeleteBuffers)    \
    X(BINDBUFFER, BindBuffer) X(BUFFERDATA, BufferData) X(VERTEXATTRIBPOINTER, VertexAttribPointer)  \
    X(ENABLEVERTEXATTRIBARRAY, EnableVertexAttribArray) X(DRAWARRAYS, DrawArrays) X(FINISH, Finish)                \
    X(BLITFRAMEBUFFER, BlitFramebuffer)

struct GlApi {
#define TRIVEX_GL_MEMBER(UPPER, Name) PFNGL##UPPER##PROC Name = nullptr;
    TRIVEX_GL_FUNCTIONS(TRIVEX_GL_MEMBER)
#undef TRIVEX_GL_MEMBER
    // Optional: where the context reports resets (null when it cannot).
    using GetGraphicsResetStatusFn = GLenum (*)();
    GetGraphicsResetStatusFn GetGraphicsResetStatus = nullptr;

    // Loads every entry point of the current context; false (with the first missing name in `missing`)
    // when one is absent.
    bool Load(const char*& missing);
};

extern GlApi gl;

}  // namespace TRIVEX
