// The plug-in's process-wide state: the GL context, the quad batch, presentation and the messages.
#include "Device.h"

#include "Trivex.h"
#include "enginekit/TraceSink.h"
#include "common/Files.h"
#include "common/WinApp.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace TRIVEX {

namespace {

// Errors go to the host's receiver as well as to standard error: a GL failure is worth a trace line.
ENGINEKIT::TraceSink traceSink("RELEASE_Trivex", ENGINEKIT::TraceSink::Errors::AlsoToHost);

const char* const kVertexShader = R"(
in vec2 aPos;
in vec2 aUv;
in float aUnit;
uniform vec2 uDestSize;
out vec2 vUv;
flat out int vUnit;
void main() {
    vUv = aUv;
    vUnit = int(aUnit + 0.5);
    gl_Position = vec4(aPos / uDestSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Sampler arrays may only be indexed by constants in the shading languages both kinds of context
// take, hence a chain of branches. A software rasteriser runs every branch of the chain for every
// pixel, so a batch drawing from few textures uses a program with a chain only that long. A keyed
// source's pixels are either see-through or opaque: they can be left out instead of blended, which
// spares a software rasteriser reading the destination. A blended pixel of alpha 1 is left out too
// (as the CPU blits leave it, see kFaintestAlpha).
LuString FragmentShader(int units, LeaveOut leaveOut) {
    LuString body = LuString::format("uniform sampler2D uTex[%d];\n", units);
    body += "in vec2 vUv;\nflat in int vUnit;\nout vec4 oColour;\nvoid main() {\n    vec4 c;\n";
    for (int i = 0; i + 1 < units; ++i) body += LuString::format("    if (vUnit == %d) c = texture(uTex[%d], vUv); else\n", i, i);
    body += LuString::format("    c = texture(uTex[%d], vUv);\n", units - 1);
    if (leaveOut == LeaveOut::SeeThrough) body += "    if (c.a < 0.5) discard;\n";
    if (leaveOut == LeaveOut::Faint) body += "    if (c.a < 1.5 / 255.0) discard;\n";
    body += "    oColour = c;\n}\n";
    return body;
}

constexpr int kFloatsPerVertex = 5;
constexpr size_t kMaxBatchQuads = 4096;

GLuint CompileShader(GLenum type, const char* body, LuString& error) {
    const Device& dev = TheDevice();
    const char* header = dev.gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
    const char* parts[] = {header, body};
    const GLuint shader = gl.CreateShader(type);
    gl.ShaderSource(shader, 2, parts, nullptr);
    gl.CompileShader(shader);
    GLint ok = 0;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        gl.GetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = LuString("a shader does not compile: ") + log;
        gl.DeleteShader(shader);
        return 0;
    }
    return shader;
}

bool MakeProgram(Device::Program& program, int units, LeaveOut leaveOut, LuString& error) {
    const GLuint vs = CompileShader(GL_VERTEX_SHADER, kVertexShader, error);
    if (!vs) return false;
    const LuString fragment = FragmentShader(units, leaveOut);
    const GLuint fs = CompileShader(GL_FRAGMENT_SHADER, fragment.c_str(), error);
    if (!fs) {
        gl.DeleteShader(vs);
        return false;
    }
    const GLuint id = gl.CreateProgram();
    program.id = id;
    gl.AttachShader(id, vs);
    gl.AttachShader(id, fs);
    gl.BindAttribLocation(id, 0, "aPos");
    gl.BindAttribLocation(id, 1, "aUv");
    gl.BindAttribLocation(id, 2, "aUnit");
    gl.LinkProgram(id);
    gl.DeleteShader(vs);
    gl.DeleteShader(fs);
    GLint ok = 0;
    gl.GetProgramiv(id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        gl.GetProgramInfoLog(id, sizeof log, nullptr, log);
        error = LuString("the shader program does not link: ") + log;
        return false;
    }
    gl.UseProgram(id);
    GLint unitNumbers[Device::kBatchTextures];
    for (int i = 0; i < units; ++i) unitNumbers[i] = i;
    gl.Uniform1iv(gl.GetUniformLocation(id, "uTex"), units, unitNumbers);
    program.destSize = gl.GetUniformLocation(id, "uDestSize");
    return true;
}

bool MakePrograms(LuString& error) {
    Device& dev = TheDevice();
    for (int leaveOut = 0; leaveOut < Device::kLeaveOuts; ++leaveOut) {
        for (int i = 0; i < Device::kPrograms; ++i) {
            if (!MakeProgram(dev.programs[leaveOut][i], 1 << i, static_cast<LeaveOut>(leaveOut), error)) return false;
        }
    }
    gl.GenVertexArrays(1, &dev.vertexArray);
    gl.BindVertexArray(dev.vertexArray);
    gl.GenBuffers(1, &dev.vertexBuffer);
    gl.BindBuffer(GL_ARRAY_BUFFER, dev.vertexBuffer);
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
    gl.VertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
    for (GLuint i = 0; i < 3; ++i) gl.EnableVertexAttribArray(i);
    return gl.GetError() == GL_NO_ERROR;
}

// Whether an RGBA8 texture can be rendered into: the format every surface needs.
bool RenderTargetsWork() {
    GLuint texture = 0, framebuffer = 0;
    gl.GenTextures(1, &texture);
    gl.BindTexture(GL_TEXTURE_2D, texture);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    gl.GenFramebuffers(1, &framebuffer);
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    const bool complete = gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.DeleteFramebuffers(1, &framebuffer);
    gl.DeleteTextures(1, &texture);
    return complete && gl.GetError() == GL_NO_ERROR;
}

struct ContextKind {
    bool gles;
    int major;
    int minor;
    bool robust;
};

// Tries one kind of context on the device's window; on success it is current and set up.
bool TryContext(const ContextKind& kind, LuString& error) {
    Device& dev = TheDevice();
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, kind.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kind.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kind.minor);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    if (kind.robust) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_ROBUST_ACCESS_FLAG);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_RESET_NOTIFICATION, SDL_GL_CONTEXT_RESET_LOSE_CONTEXT);
    }
    SDL_GLContext context = SDL_GL_CreateContext(dev.window);
    if (!context) {
        error = LuString::format("no %s %d.%d context: %s", kind.gles ? "OpenGL ES" : "OpenGL", kind.major, kind.minor,
                                 SDL_GetError());
        return false;
    }
    auto fail = [&](const LuString& why) {
        error = why;
        SDL_GL_MakeCurrent(dev.window, nullptr);
        SDL_GL_DeleteContext(context);
        dev.context = nullptr;
        return false;
    };
    if (SDL_GL_MakeCurrent(dev.window, context) != 0) return fail(LuString("cannot use the GL context: ") + SDL_GetError());
    dev.context = context;
    dev.gles = kind.gles;
    const char* missing = nullptr;
    if (!gl.Load(missing)) return fail(LuString("the GL library lacks ") + missing);
    GLint major = 0, minor = 0;
    gl.GetIntegerv(GL_MAJOR_VERSION, &major);
    gl.GetIntegerv(GL_MINOR_VERSION, &minor);
    if (major * 10 + minor < kind.major * 10 + kind.minor)
        return fail(LuString::format("the context offers version %d.%d only", major, minor));
    if (!RenderTargetsWork()) return fail("RGBA8 textures cannot be rendered into");
    if (!MakePrograms(error)) return fail(error);
    const char* renderer = reinterpret_cast<const char*>(gl.GetString(GL_RENDERER));
    const char* version = reinterpret_cast<const char*>(gl.GetString(GL_VERSION));
    dev.renderer = renderer ? renderer : "unknown renderer";
    dev.version = version ? version : "unknown version";
    ++dev.generation;
    dev.windowPresenter.Probe(dev.ownWindow ? nullptr : dev.window);
    return true;
}

bool MakeContext(LuString& error) {
    static const ContextKind kinds[] = {
        {false, 3, 3, true}, {false, 3, 3, false}, {true, 3, 0, true}, {true, 3, 0, false}};
    LuString reasons;
    for (const ContextKind& kind : kinds) {
        LuString why;
        if (TryContext(kind, why)) return true;
        if (!reasons.empty()) reasons += "; ";
        reasons += why;
    }
    error = reasons;
    return false;
}

int WatchEvents(void*, SDL_Event* event) {
    Device& dev = TheDevice();
    if (event->type != SDL_WINDOWEVENT || !dev.window || event->window.windowID != SDL_GetWindowID(dev.window)) return 0;
    switch (event->window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            dev.repaint = true;
            break;
        default:
            break;
    }
    return 0;
}

}  // namespace

Device& TheDevice() {
    static Device device;
    return device;
}

bool OpenContext(SDL_Window* window, LuString& error) {
    Device& dev = TheDevice();
    CloseContext();
    if (!window) {
        // As the kernel does before it loads GL for its windows: Mesa's software rasteriser draws in
        // the calling thread, so that its helper threads do not wake at every small blit.
        setenv("LP_NUM_THREADS", "0", 0);
        if (!SDL_WasInit(SDL_INIT_VIDEO)) {
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
                error = LuString("cannot start SDL video: ") + SDL_GetError();
                return false;
            }
            dev.startedVideo = true;
        }
        dev.ownWindow = SDL_CreateWindow("Sorvaly", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!dev.ownWindow) {
            error = LuString("cannot make a GL window: ") + SDL_GetError();
            return false;
        }
        window = dev.ownWindow;
    }
    dev.window = window;
    if (!MakeContext(error)) {
        CloseContext();
        return false;
    }
    SDL_AddEventWatch(WatchEvents, nullptr);
    dev.repaint = true;
    return true;
}

bool ReopenContext(LuString& error) {
    Device& dev = TheDevice();
    dev.windowPresenter.Forget();
    if (dev.context) {
        SDL_GL_MakeCurrent(dev.window, nullptr);
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(dev.context));
        dev.context = nullptr;
    }
    for (auto& set : dev.programs) {
        for (Device::Program& p : set) p = {};
    }
    dev.vertexArray = dev.vertexBuffer = 0;
    dev.batchTarget = nullptr;
    dev.batchTextureCount = 0;
    dev.batchVertices.clear();
    if (!MakeContext(error)) return false;
    dev.repaint = true;
    return true;
}

void CloseContext() {
    Device& dev = TheDevice();
    dev.windowPresenter.Forget();
    if (dev.context) {
        SDL_DelEventWatch(WatchEvents, nullptr);
        MakeCurrent();
        FlushBatch();
        for (Trivex* s : dev.surfaces) s->Unload();
        for (auto& set : dev.programs) {
            for (Device::Program& p : set) {
                if (p.id) gl.DeleteProgram(p.id);
            }
        }
        if (dev.vertexBuffer) gl.DeleteBuffers(1, &dev.vertexBuffer);
        if (dev.vertexArray) gl.DeleteVertexArrays(1, &dev.vertexArray);
        SDL_GL_MakeCurrent(dev.window, nullptr);
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(dev.context));
        ++dev.generation;
    }
    dev.context = nullptr;
    for (auto& set : dev.programs) {
        for (Device::Program& p : set) p = {};
    }
    dev.vertexArray = dev.vertexBuffer = 0;
    dev.batchTarget = nullptr;
    dev.batchTextureCount = 0;
    dev.batchVertices.clear();
    dev.window = nullptr;
    if (dev.ownWindow) SDL_DestroyWindow(dev.ownWindow);
    dev.ownWindow = nullptr;
    if (dev.startedVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    dev.startedVideo = false;
    dev.lossPending = dev.needsNewContext = false;
}

bool MakeCurrent() {
    Device& dev = TheDevice();
    if (!dev.context) return false;
    if (SDL_GL_GetCurrentContext() == dev.context) return true;
    return SDL_GL_MakeCurrent(dev.window, static_cast<SDL_GLContext>(dev.context)) == 0;
}

void QueueQuad(Trivex* target, GLuint texture, int texW, int texH, const Quad& q, Blending blending) {
    Device& dev = TheDevice();
    // Opaque and keyed sources join the batch already queued where it draws them alike; otherwise they
    // start one that does not blend (less work for a software rasteriser, which blends pixel by pixel).
    const bool queued = dev.batchTarget == target && !dev.batchVertices.empty();
    BatchMode mode = BatchMode::Blend;
    switch (blending) {
        case Blending::Off: mode = BatchMode::Copy; break;
        case Blending::On: mode = BatchMode::Blend; break;
        case Blending::Keyed: mode = queued && dev.batchMode == BatchMode::Blend ? BatchMode::Blend : BatchMode::Discard; break;
        case Blending::Either: mode = queued ? dev.batchMode : BatchMode::Copy; break;
    }
    if (dev.batchTarget != target || dev.batchMode != mode) FlushBatch();
    int unit = -1;
    for (int i = 0; i < dev.batchTextureCount; ++i) {
        if (dev.batchTextures[i] == texture) unit = i;
    }
    if (unit < 0) {
        if (dev.batchTextureCount == Device::kBatchTextures) FlushBatch();
        unit = dev.batchTextureCount++;
        dev.batchTextures[unit] = texture;
    }
    dev.batchTarget = target;
    dev.batchMode = mode;
    const float w = static_cast<float>(texW), h = static_cast<float>(texH), u = static_cast<float>(unit);
    const float corners[6][4] = {{q.dx0, q.dy0, q.sx0, q.sy0}, {q.dx1, q.dy0, q.sx1, q.sy0},
                                 {q.dx0, q.dy1, q.sx0, q.sy1}, {q.dx1, q.dy0, q.sx1, q.sy0},
                                 {q.dx1, q.dy1, q.sx1, q.sy1}, {q.dx0, q.dy1, q.sx0, q.sy1}};
    for (const auto& c : corners) {
        dev.batchVertices.insert(dev.batchVertices.end(), {c[0], c[1], c[2] / w, c[3] / h, u});
    }
    if (dev.batchVertices.size() >= kMaxBatchQuads * 6 * kFloatsPerVertex) FlushBatch();
}

namespace {

// Draws `vertices` into the bound framebuffer of w x h with the batch's textures.
void DrawVertices(int w, int h, const GLuint* textures, int textureCount, const std::vector<float>& vertices, BatchMode mode,
                  bool keepAlpha) {
    Device& dev = TheDevice();
    gl.Viewport(0, 0, w, h);
    gl.Disable(GL_SCISSOR_TEST);
    // The shortest chain that reaches every texture of the batch.
    int kind = 0;
    while ((1 << kind) < textureCount) ++kind;
    const LeaveOut leaveOut = mode == BatchMode::Discard ? LeaveOut::SeeThrough
                              : mode == BatchMode::Blend  ? LeaveOut::Faint
                                                          : LeaveOut::Nothing;
    const Device::Program& program = dev.programs[static_cast<int>(leaveOut)][kind];
    gl.UseProgram(program.id);
    gl.Uniform2f(program.destSize, static_cast<float>(w), static_cast<float>(h));
    for (int i = 0; i < textureCount; ++i) {
        gl.ActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(i));
        gl.BindTexture(GL_TEXTURE_2D, textures[i]);
    }
    gl.ActiveTexture(GL_TEXTURE0);
    if (mode == BatchMode::Blend) {
        gl.Enable(GL_BLEND);
        // The destination keeps its own alpha bytes (its key and mask).
        gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    } else {
        gl.Disable(GL_BLEND);
    }
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, keepAlpha ? GL_FALSE : GL_TRUE);
    gl.BindVertexArray(dev.vertexArray);
    gl.BindBuffer(GL_ARRAY_BUFFER, dev.vertexBuffer);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(), GL_STREAM_DRAW);
    gl.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size() / kFloatsPerVertex));
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    ++dev.drawCalls;
}

}  // namespace

void FlushBatch() {
    Device& dev = TheDevice();
    Trivex* target = dev.batchTarget;
    if (!target || dev.batchVertices.empty() || !MakeCurrent() || !target->BindFramebuffer()) {
        dev.batchTarget = nullptr;
        dev.batchTextureCount = 0;
        dev.batchVertices.clear();
        return;
    }
    DrawVertices(target->Width(), target->Height(), dev.batchTextures, dev.batchTextureCount, dev.batchVertices,
                 dev.batchMode, true);
    dev.batchTarget = nullptr;
    dev.batchTextureCount = 0;
    dev.batchVertices.clear();
}

namespace {

// Copies `r` of the bound read framebuffer to the same place of the bound draw framebuffer.
void CopyArea(const LuRect& r) {
    gl.BlitFramebuffer(r.left, r.top, r.right, r.bottom, r.left, r.top, r.right, r.bottom, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

// Joins rectangles whose union costs at most `slack` pixels more than the two of them (and that
// `mayJoin` allows), until no two such are left: a few puts of a little more than changed cost the X
// server less than many small ones.
template <class MayJoin>
void JoinClose(std::vector<LuRect>& rects, int64_t slack, MayJoin&& mayJoin) {
    const auto area = [](const LuRect& r) { return static_cast<int64_t>(r.Width()) * r.Height(); };
    for (bool joined = true; joined;) {
        joined = false;
        for (size_t i = 0; i < rects.size() && !joined; ++i) {
            for (size_t j = i + 1; j < rects.size() && !joined; ++j) {
                const LuRect u = rects[i].Union(rects[j]);
                if (area(u) > area(rects[i]) + area(rects[j]) + slack || !mayJoin(u)) continue;
                rects[i] = u;
                rects.erase(rects.begin() + static_cast<ptrdiff_t>(j));
                joined = true;
            }
        }
    }
}

// Shows a change the back buffer holds on its CPU copy without a GL call, where the window can take
// pixels straight (a software rasteriser puts its own there the same way): of each changed rectangle,
// the part whose pixels differ from the primary's (what the window shows) goes into the primary's CPU
// copy and, at the whole-number scale, into the window. A clock tick redraws its line of text but
// changes a digit or two: only those are sent to the X server. False, with nothing done, where the
// GPU drew part of the change or the window cannot be shown that way.
bool PresentFromCpu(Trivex* back, Trivex* front, CSize size, CSize logical) {
    Device& dev = TheDevice();
    const Letterbox box = FitLogicalScreen(size, logical);
    const int k = box.whole;
    if (k <= 0 || !dev.windowPresenter.CanPutPixels(size) || front->IsLost()) return false;
    const LuRect screen(0, 0, logical.cx, logical.cy);
    for (const LuRect& r : dev.unpresented.Rects()) {
        if (!back->HoldsOnCpu(r.Intersection(screen))) return false;
    }
    // Pixels outside the changed rectangles, and those of them that differ from nothing, are the same
    // on both sides: a joined rectangle may take them along where the back buffer's CPU copy holds them.
    std::vector<LuRect>& differing = dev.presentRects;
    differing.clear();
    for (const LuRect& changed : dev.unpresented.Rects()) {
        const LuRect r = front->DifferenceOnCpu(*back, changed.Intersection(screen));
        if (!r.IsRectEmpty()) differing.push_back(r);
    }
    constexpr int64_t kJoinSlack = 256;
    JoinClose(differing, kJoinSlack, [&](const LuRect& r) { return back->HoldsOnCpu(r); });
    uint64_t drawn = 0;
    std::vector<uint32_t>& xrgb = dev.presentPixels;
    for (const LuRect& r : differing) {
        if (!front->TakeFromCpu(*back, r)) continue;
        const LuRect out(box.area.left + r.left * k, box.area.top + r.top * k, box.area.left + r.right * k,
                         box.area.top + r.bottom * k);
        xrgb.resize(static_cast<size_t>(out.Width()) * static_cast<size_t>(out.Height()));
        back->ScaledColours(r, k, xrgb.data());
        dev.windowPresenter.PutPixels(out, xrgb);
        drawn += xrgb.size();
    }
    dev.unpresented.Clear();
    // Redrawn but unchanged (the same time drawn again): the window already shows it.
    if (drawn == 0) return true;
    dev.windowPresenter.SendPutPixels();
    ++dev.presents;
    dev.lastPresentPixels = drawn;
    return true;
}

}  // namespace

bool PresentBackBuffer() {
    Device& dev = TheDevice();
    Trivex* back = dev.backBuffer;
    Trivex* front = dev.primary;
    if (!back || !front || !dev.window || !MakeCurrent()) return false;
    FlushBatch();
    const CSize logical(back->Width(), back->Height());
    const LuRect screen(0, 0, logical.cx, logical.cy);
    int windowW = 0, windowH = 0;
    SDL_GL_GetDrawableSize(dev.window, &windowW, &windowH);
    const CSize size(windowW, windowH);
    const LuRect window(0, 0, windowW, windowH);
    // The window must show everything again when it lost what it showed.
    const bool whole = dev.repaint || windowW != dev.presentedWidth || windowH != dev.presentedHeight;
    if (!whole && PresentFromCpu(back, front, size, logical)) return true;
    ENGINEKIT::Damage changed;
    if (whole) {
        changed.Add(screen);
    } else {
        changed.Add(dev.unpresented);
    }
    // The primary keeps the frame the window shows, to read back and to show again after an expose.
    // Framebuffer blits rather than drawn quads: a copy of the same size is a plain copy of memory to a
    // software rasteriser, where a quad would be shaded pixel by pixel.
    if (!front->BindFramebuffer()) return false;
    const GLuint frontFramebuffer = front->Framebuffer();
    if (!back->BindFramebuffer()) return false;
    gl.Disable(GL_SCISSOR_TEST);
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, frontFramebuffer);
    for (const LuRect& r : changed.Rects()) {
        CopyArea(r);
        front->DrawnOnByGpu(r);
    }
    dev.unpresented.Clear();
    dev.repaint = false;
    if (windowW <= 0 || windowH <= 0) return true;

    // Where the picture lands (as the mouse is mapped back) and which window pixels the change reaches.
    const Letterbox box = FitLogicalScreen(size, logical);
    ENGINEKIT::Damage shown;
    if (whole) {
        shown.Add(window);
    } else {
        for (const LuRect& r : changed.Rects()) shown.Add(ENGINEKIT::OutputAreaOf(r, box, logical));
    }
    ENGINEKIT::Damage toDraw;
    const bool partial = !whole && dev.windowPresenter.AreasToDraw(size, shown, toDraw);
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, frontFramebuffer);
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // The window's rows run bottom-up: the picture's top row goes to the top. A part is drawn by the
    // same scaled copy as the whole, cut to the part by the scissor, so its pixels are those a whole
    // present would give.
    const LuRect& a = box.area;
    const auto drawPicture = [&] {
        gl.BlitFramebuffer(0, 0, logical.cx, logical.cy, a.left, windowH - a.top, a.right, windowH - a.bottom,
                           GL_COLOR_BUFFER_BIT, box.whole > 0 ? GL_NEAREST : GL_LINEAR);
    };
    uint64_t drawn = 0;
    if (partial && box.whole > 0) {
        // At a whole-number scale each output pixel copies one logical pixel: a part is copied on its
        // own, the logical pixels it reaches to their output squares. A software rasteriser then copies
        // that part only, where the scissor would still have it walk the whole window's quad.
        const int k = box.whole;
        for (const LuRect& r : toDraw.Rects()) {
            const LuRect c = r.Intersection(a);
            if (c.IsRectEmpty()) continue;
            const LuRect from((c.left - a.left) / k, (c.top - a.top) / k, (c.right - a.left + k - 1) / k,
                              (c.bottom - a.top + k - 1) / k);
            const LuRect to(a.left + from.left * k, a.top + from.top * k, a.left + from.right * k, a.top + from.bottom * k);
            gl.BlitFramebuffer(from.left, from.top, from.right, from.bottom, to.left, windowH - to.top, to.right,
                               windowH - to.bottom, GL_COLOR_BUFFER_BIT, GL_NEAREST);
            drawn += static_cast<uint64_t>(to.Width()) * static_cast<uint64_t>(to.Height());
        }
    } else if (partial) {
        gl.Enable(GL_SCISSOR_TEST);
        for (const LuRect& r : toDraw.Rects()) {
            const LuRect c = r.Intersection(a);
            if (c.IsRectEmpty()) continue;
            gl.Scissor(c.left, windowH - c.bottom, c.Width(), c.Height());
            drawPicture();
            drawn += static_cast<uint64_t>(c.Width()) * static_cast<uint64_t>(c.Height());
        }
        gl.Disable(GL_SCISSOR_TEST);
    } else {
        if (a != window) {
            gl.ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
            gl.Clear(GL_COLOR_BUFFER_BIT);
        }
        drawPicture();
        drawn = static_cast<uint64_t>(windowW) * static_cast<uint64_t>(windowH);
    }
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    dev.windowPresenter.Show(size, shown, whole, !dev.windowed);
    ++dev.presents;
    dev.lastPresentPixels = drawn;
    dev.presentedWidth = windowW;
    dev.presentedHeight = windowH;
    return gl.GetError() == GL_NO_ERROR;
}

bool ContextLost() {
    Device& dev = TheDevice();
    if (dev.lossPending) return true;
    return dev.context && gl.GetGraphicsResetStatus && gl.GetGraphicsResetStatus() != GL_NO_ERROR;
}

void SetTraceReceiver(EngineTraceFn receiver) { traceSink.SetReceiver(receiver); }

void Trace(const char* format, ...) {
    va_list args;
    va_start(args, format);
    traceSink.Trace(format, args);
    va_end(args);
}

void ReportError(const LuString& text) { traceSink.Error(text); }

}  // namespace TRIVEX
