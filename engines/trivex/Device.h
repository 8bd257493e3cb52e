// Process-wide state of the 3D engine: the GL context and the window it draws into, the shader
// programs, the batch of textured quads waiting to be drawn, the primary and back-buffer surfaces and
// the list of live surfaces. Surfaces outlive engine objects (the kernel re-creates the engine when it
// switches between windowed and full screen and then calls Create on the old surfaces), so they reach
// this state directly rather than through an engine.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <vector>

#include "Gl.h"
#include "WindowPresenter.h"
#include "common/LuString.h"
#include "engine/PluginEntry.h"
#include "enginekit/EngineFiles.h"

struct SDL_Window;

namespace TRIVEX {

class Trivex;

// One textured quad: destination and source rectangles in pixels.
struct Quad {
    float dx0, dy0, dx1, dy1;
    float sx0, sy0, sx1, sy1;
};

// How a batch of quads meets its target: copying colour, blending by the source's alpha, or copying
// the pixels that are not see-through.
enum class BatchMode { Copy, Blend, Discard };

// Which pixels of its sources a shader program leaves out: none, the see-through ones (alpha below a
// half), or the faint ones (alpha 0 or 1) that blending would move the destination by at most a level.
enum class LeaveOut { Nothing, SeeThrough, Faint };

struct Device {
    // The engine whose Initialize made the context.
    const void* owner = nullptr;
    // Initialize succeeded: surfaces can have textures.
    bool initialized = false;
    bool windowed = true;
    bool gles = false;
    // The window drawn into: the kernel's, or a hidden one of the engine's own when it was given none.
    SDL_Window* window = nullptr;
    SDL_Window* ownWindow = nullptr;
    bool startedVideo = false;
    void* context = nullptr;
    // Every GL object belongs to one context; a surface's objects are gone once this has moved on.
    uint64_t generation = 0;
    // The context was lost (or a loss is simulated): the next Flip unloads every surface and the next
    // Restore makes a new context.
    bool lossPending = false;
    bool needsNewContext = false;
    LuString renderer;
    LuString version;
    int screenWidth = 0;
    int screenHeight = 0;

    // The shader programs for batches of 1, 2, 4 and 8 textures, by the pixels they leave out
    // (indexed by LeaveOut).
    struct Program {
        GLuint id = 0;
        GLint destSize = -1;
    };
    static constexpr int kPrograms = 4;
    static constexpr int kLeaveOuts = 3;
    Program programs[kLeaveOuts][kPrograms];
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;

    // Quads waiting to be drawn into `batchTarget` from up to kBatchTextures textures.
    static constexpr int kBatchTextures = 8;
    Trivex* batchTarget = nullptr;
    BatchMode batchMode = BatchMode::Copy;
    GLuint batchTextures[kBatchTextures] = {};
    int batchTextureCount = 0;
    std::vector<float> batchVertices;
    // Draw calls made so far (for the benchmarks and the tests).
    uint64_t drawCalls = 0;
    // Small blits may be done on the CPU copies (the tests turn it off to compare with the GPU's pixels).
    bool cpuBlits = true;

    Trivex* primary = nullptr;
    Trivex* backBuffer = nullptr;
    // Where the back buffer changed since it was last shown (screen pixels), and whether the window
    // must be drawn again whatever changed (new window, resized, exposed).
    ENGINEKIT::Damage unpresented;
    bool repaint = true;
    WindowPresenter windowPresenter;
    uint64_t presents = 0;
    // Window pixels drawn by the last present (the whole window unless only a part was drawn).
    uint64_t lastPresentPixels = 0;
    // A present from the CPU copies: the rectangles that differ and the window pixels put, kept from
    // one present to the next (at rest the game wakes once a second, and an allocation then costs the
    // allocator's walk of its cold free lists).
    std::vector<LuRect> presentRects;
    std::vector<uint32_t> presentPixels;
    int presentedWidth = 0;
    int presentedHeight = 0;
    std::vector<Trivex*> surfaces;
};

Device& TheDevice();

// Makes the GL context for `window` (or a hidden window of the engine's own when null): OpenGL 3.3
// core, else OpenGL ES 3.0. False with the reason in `error`.
bool OpenContext(SDL_Window* window, LuString& error);
// Lets the context and everything made in it go (surfaces must have unloaded already).
void CloseContext();
// After a loss: a new context for the same window, with the programs made again.
bool ReopenContext(LuString& error);
// Makes the context current (another one may have been made current by a test or a second window).
bool MakeCurrent();

// How a quad's source meets the destination: Off copies colour only, On blends by the source's alpha,
// Keyed is for a source whose pixels are see-through or opaque (blending leaves out the see-through
// ones), Either is for a source opaque everywhere (copying and blending give the same pixels).
enum class Blending { Off, On, Keyed, Either };
// Queues a quad of `texture` (of texW x texH) into `target`'s framebuffer, keeping the destination's
// alpha bytes. Draws what was queued before when the target or the blending changes or the batch is
// full.
void QueueQuad(Trivex* target, GLuint texture, int texW, int texH, const Quad& q, Blending blending);
// Draws every queued quad.
void FlushBatch();
// Draws the back buffer into the window, letterboxed, and swaps; false when GL reports an error.
bool PresentBackBuffer();
// Whether the context reports a reset (or a loss was simulated).
bool ContextLost();

using ENGINEKIT::GraphicsFilename;
// Where Trace sends its lines (the host's receiver); null for nowhere.
void SetTraceReceiver(EngineTraceFn receiver);
// Trace output of the engine, handed to the host's receiver and also written to standard error when
// SORVALY_ENGINE_TRACE is set.
void Trace(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A refused file or a failed GL call: always reported (standard error) and traced.
void ReportError(const LuString& text);

}  // namespace TRIVEX
