// Benchmarks of both engine plug-ins, loaded with dlopen as the kernel loads them; the GL engine's
// figures carry "GL" (it runs on whatever GL the machine has: Mesa's software rasteriser headless):
//   FullBoardFrame(GL)  one frame of a full board on an 800 x 600 back buffer (16 bits for the software
//                       engine, RGBA8 for GL): the 670 x 600 background, 144 shadows with alpha masks,
//                       144 keyed 48 x 60 tiles and 120 layer shades at alpha 90; the GL figure waits
//                       until the GL has drawn it all. FullBoardFrameRatio is GL over software;
//   AlphaBltMpix        BltFast throughput of a surface whose every pixel is partly transparent
//                       (software engine);
//   PresentFrame(GL)    showing a frame that differs from the last one everywhere in the window
//                       (software: blit onto the primary, upload, present; GL: blit into the back
//                       buffer, flip, wait), without waiting for the display's refresh;
//   PresentClock(GL)    a frame of a game at rest, when its clock ticks: the background under two lines
//                       of text put back, 70 keyed glyphs drawn on it, the flip (and, for GL, the wait),
//                       in an 800 x 600 window; the rest of the frame is unchanged.
// After the harness's own output, one line per figure: "BENCH <name> <median> <unit>".
#include "MedianReporter.h"
#include "TrivexHooks.h"
#include "engine/PluginEntry.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

IENGINE* g_engine = nullptr;

std::string PluginPath(const char* file) {
    if (const char* dir = std::getenv("SORVALY_BIN_DIR")) return std::string(dir) + "/" + file;
    char exe[4096];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    std::string path = n > 0 ? std::string(exe, static_cast<size_t>(n)) : std::string("./x");
    path.erase(path.find_last_of('/') + 1);
    return path + "../bin/" + file;  // build/bench -> build/bin
}

struct Plugin {
    const char* file;
    CreateEngineFn create = nullptr;
    const TrivexHooks* hooks = nullptr;  // the GL engine's
    bool Load() {
        void* library = dlopen(PluginPath(file).c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            std::fprintf(stderr, "cannot load %s: %s\n", PluginPath(file).c_str(), dlerror());
            return false;
        }
        create = reinterpret_cast<CreateEngineFn>(dlsym(library, kCreateEngineSymbol));
        if (auto fn = reinterpret_cast<TrivexTestHooksFn>(dlsym(library, kTrivexTestHooksSymbol))) hooks = fn();
        return create != nullptr;
    }
};
Plugin g_software{"RELEASE_Duvex.so"};
Plugin g_gl{"RELEASE_Trivex.so"};

// The engine of one plug-in for one benchmark (the software plug-in makes one at a time).
class UseEngine {
public:
    explicit UseEngine(const Plugin& plugin) : hooks_(plugin.hooks) { g_engine = plugin.create ? plugin.create() : nullptr; }
    ~UseEngine() {
        if (g_engine) g_engine->Release();
        g_engine = nullptr;
    }
    UseEngine(const UseEngine&) = delete;
    UseEngine& operator=(const UseEngine&) = delete;
    bool Initialize(int bitsPerPixel, SDL_Window* window = nullptr) {
        return g_engine && g_engine->Initialize(800, 600, bitsPerPixel, true, window);
    }
    // Waits for the GL to finish what it was asked (nothing to wait for in software).
    void Finish() const {
        if (hooks_ && hooks_->finish) hooks_->finish();
    }

private:
    const TrivexHooks* hooks_;
};

ISURFACE* NewSurface(int w, int h) {
    ISURFACE* s = nullptr;
    if (!g_engine->CreateSurface(&s) || !s->Create(static_cast<unsigned>(w), static_cast<unsigned>(h))) std::abort();
    return s;
}

// A picture with colour everywhere, so that no pixel happens to equal a key (set pixel by pixel: the
// GL engine takes no in-memory images).
void Paint(ISURFACE* s, int w, int h, int seed) {
    std::vector<LuColorPoint> points;
    points.reserve(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            points.push_back({static_cast<uint8_t>(40 + (x * 7 + seed) % 200), static_cast<uint8_t>(40 + (y * 5 + seed) % 200),
                              static_cast<uint8_t>(40 + (x + y + seed) % 200), 0, x, y});
        }
    }
    if (!s->SetPixels(points.data(), static_cast<unsigned>(points.size()))) std::abort();
}

// An 8-bit mask file whose opacities come from `opacity(x, y)`.
std::string MaskFile(const std::string& name, int w, int h, int (*opacity)(int, int)) {
    const std::string path = std::string(P_tmpdir) + "/sorvaly-bench-" + std::to_string(getpid()) + "-" + name;
    const size_t row = (static_cast<size_t>(w) + 3) & ~size_t{3};
    std::vector<uint8_t> b{'B', 'M'};
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto put16 = [&](uint32_t v) {
        b.push_back(static_cast<uint8_t>(v));
        b.push_back(static_cast<uint8_t>(v >> 8));
    };
    put32(static_cast<uint32_t>(54 + 1024 + row * static_cast<size_t>(h)));
    put32(0);
    put32(54 + 1024);
    put32(40);
    put32(static_cast<uint32_t>(w));
    put32(static_cast<uint32_t>(h));
    put16(1);
    put16(8);
    put32(0);
    put32(static_cast<uint32_t>(row * static_cast<size_t>(h)));
    put32(0);
    put32(0);
    put32(256);
    put32(0);
    for (int i = 0; i < 256; ++i) put32(static_cast<uint32_t>(i * 0x010101));
    for (int y = h - 1; y >= 0; --y) {
        for (size_t x = 0; x < row; ++x) b.push_back(x < static_cast<size_t>(w) ? static_cast<uint8_t>(opacity(static_cast<int>(x), y)) : 0);
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(b.data(), 1, b.size(), f) != b.size()) std::abort();
    std::fclose(f);
    return path;
}

// Shadows: soft everywhere, a little darker inside.
int ShadowOpacity(int x, int y) { return 60 + (x + y) % 40; }

void FullBoardFrame(benchmark::State& state, const Plugin& plugin, int bitsPerPixel) {
    UseEngine engine(plugin);
    if (!engine.Initialize(bitsPerPixel)) {
        state.SkipWithError("the engine does not start");
        return;
    }
    ISURFACE* back = NewSurface(800, 600);
    ISURFACE* background = NewSurface(670, 600);
    Paint(background, 670, 600, 3);
    constexpr int kFaces = 36;
    ISURFACE* tiles = NewSurface(48 * kFaces, 60);
    Paint(tiles, 48 * kFaces, 60, 11);
    tiles->SetColorKey(0x00FF00FF);
    ISURFACE* shadow = NewSurface(48, 60);
    Paint(shadow, 48, 60, 17);
    const std::string mask = MaskFile("shadow.bmp", 48, 60, ShadowOpacity);
    if (!shadow->LoadAlphaMask(mask)) std::abort();
    ISURFACE* shade = NewSurface(48, 60);
    Paint(shade, 48, 60, 23);
    shade->SetColorKey(0x00FF00FF);
    if (!shade->SetAlpha(90)) std::abort();

    // 144 tiles on five layers of a 670-pixel board beginning at x = 130.
    struct Tile {
        int x, y, face;
    };
    std::vector<Tile> board;
    const int perLayer[5] = {64, 40, 24, 12, 4};
    for (int layer = 0, n = 0; layer < 5; ++layer) {
        const int columns = layer == 0 ? 12 : layer == 1 ? 10 : layer == 2 ? 8 : layer == 3 ? 4 : 2;
        for (int i = 0; i < perLayer[layer]; ++i, ++n) {
            board.push_back({130 + 20 + layer * 40 - layer * 5 + (i % columns) * 44,
                             20 + layer * 30 - layer * 5 + (i / columns) * 56, n % kFaces});
        }
    }
    const RECT backgroundTo{130, 0, 800, 600}, backgroundFrom{0, 0, 670, 600};
    for (auto _ : state) {
        back->Blt(background, &backgroundTo, &backgroundFrom);
        int shades = 0;
        for (const Tile& t : board) {
            back->BltFast(shadow, t.x + 5, t.y + 5, nullptr);
            const RECT face{48 * t.face, 0, 48 * t.face + 48, 60};
            back->BltFast(tiles, t.x, t.y, &face);
            if (shades < 120) {
                back->BltFast(shade, t.x, t.y, nullptr);
                ++shades;
            }
        }
        engine.Finish();
        benchmark::ClobberMemory();
    }
    std::remove(mask.c_str());
    for (ISURFACE* s : {back, background, tiles, shadow, shade}) s->Release();
}

void BM_FullBoardFrame(benchmark::State& state) { FullBoardFrame(state, g_software, 16); }
void BM_FullBoardFrameGL(benchmark::State& state) { FullBoardFrame(state, g_gl, 32); }
BENCHMARK(BM_FullBoardFrame)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_FullBoardFrameGL)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_AlphaBlt(benchmark::State& state) {
    UseEngine engine(g_software);
    if (!engine.Initialize(16)) std::abort();
    ISURFACE* back = NewSurface(800, 600);
    ISURFACE* sprite = NewSurface(64, 64);
    Paint(sprite, 64, 64, 5);
    const std::string mask = MaskFile("sprite.bmp", 64, 64, ShadowOpacity);
    if (!sprite->LoadAlphaMask(mask)) std::abort();
    int x = 0;
    for (auto _ : state) {
        back->BltFast(sprite, x, 100, nullptr);
        x = (x + 64) % 700;
    }
    state.SetItemsProcessed(state.iterations() * 64 * 64);
    std::remove(mask.c_str());
    sprite->Release();
    back->Release();
}
BENCHMARK(BM_AlphaBlt)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// Two full frames that differ everywhere, shown in turn: every present has a whole new frame to show.
void BM_PresentFrame(benchmark::State& state) {
    UseEngine engine(g_software);
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, 800, 600, SDL_WINDOW_HIDDEN);
    if (!window || !engine.Initialize(16, window)) {
        state.SkipWithError("no window to present to");
        if (window) SDL_DestroyWindow(window);
        return;
    }
    ISURFACE* screen = nullptr;
    if (!g_engine->CreateSurface(&screen) || !screen->CreatePrimary(nullptr)) std::abort();
    ISURFACE* fronts[2] = {NewSurface(800, 600), NewSurface(800, 600)};
    Paint(fronts[0], 800, 600, 9);
    Paint(fronts[1], 800, 600, 110);
    const RECT all{0, 0, 800, 600};
    int shown = 0;
    for (auto _ : state) {
        shown ^= 1;
        screen->Blt(fronts[shown], &all, &all);
    }
    for (ISURFACE* s : fronts) s->Release();
    screen->Release();
    engine.Initialize(16);  // lets the window's renderer go
    SDL_DestroyWindow(window);
}
BENCHMARK(BM_PresentFrame)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_PresentFrameGL(benchmark::State& state) {
    UseEngine engine(g_gl);
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, 800, 600, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    if (!window || !engine.Initialize(32, window)) {
        state.SkipWithError("no GL window to present to");
        if (window) SDL_DestroyWindow(window);
        return;
    }
    ISURFACE *primary = nullptr, *back = nullptr;
    if (!g_engine->CreateSurface(&primary) || !g_engine->CreateSurface(&back) || !primary->CreatePrimary(back)) std::abort();
    ISURFACE* fronts[2] = {NewSurface(800, 600), NewSurface(800, 600)};
    Paint(fronts[0], 800, 600, 9);
    Paint(fronts[1], 800, 600, 110);
    int shown = 0;
    for (auto _ : state) {
        shown ^= 1;
        back->BltFast(fronts[shown], 0, 0, nullptr);
        primary->Flip();
        engine.Finish();
    }
    for (ISURFACE* s : {fronts[0], fronts[1], back, primary}) s->Release();
    engine.Initialize(32);  // lets the window go
    SDL_DestroyWindow(window);
}
BENCHMARK(BM_PresentFrameGL)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// Two lines of text at the bottom of the screen, drawn again as a clock ticks: the background under
// them put back, then a glyph at a time from a keyed sheet, then the flip.
void PresentClock(benchmark::State& state, const Plugin& plugin, int bitsPerPixel, Uint32 windowFlags) {
    UseEngine engine(plugin);
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, 800, 600, SDL_WINDOW_HIDDEN | windowFlags);
    if (!window || !engine.Initialize(bitsPerPixel, window)) {
        state.SkipWithError("no window to present to");
        if (window) SDL_DestroyWindow(window);
        return;
    }
    ISURFACE *primary = nullptr, *back = nullptr;
    if (!g_engine->CreateSurface(&primary) || !g_engine->CreateSurface(&back) || !primary->CreatePrimary(back)) std::abort();
    ISURFACE* background = NewSurface(800, 600);
    ISURFACE* glyphs = NewSurface(400, 23);
    Paint(background, 800, 600, 9);
    Paint(glyphs, 400, 23, 50);
    glyphs->DrawRect(RECT{0, 0, 1, 1}, 0, 0);
    if (!glyphs->SetColorKeyFromPixel00()) std::abort();
    back->BltFast(background, 0, 0, nullptr);
    primary->Flip();
    engine.Finish();
    const RECT lines[] = {{158, 577, 358, 600}, {630, 577, 790, 600}};
    int tick = 0;
    for (auto _ : state) {
        ++tick;
        for (const RECT& line : lines) {
            back->BltFast(background, line.left, line.top, &line);
            for (int x = line.left; x + 10 <= line.right; x += 6) {
                const int g = (x / 6 + tick) % 40;
                const RECT glyph{g * 10, 0, g * 10 + 10, 23};
                back->BltFast(glyphs, x, line.top, &glyph);
            }
        }
        primary->Flip();
        engine.Finish();
    }
    for (ISURFACE* s : {glyphs, background, back, primary}) s->Release();
    engine.Initialize(bitsPerPixel);  // lets the window go
    SDL_DestroyWindow(window);
}

void BM_PresentClock(benchmark::State& state) { PresentClock(state, g_software, 16, 0); }
BENCHMARK(BM_PresentClock)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_PresentClockGL(benchmark::State& state) { PresentClock(state, g_gl, 32, SDL_WINDOW_OPENGL); }
BENCHMARK(BM_PresentClockGL)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    // Headless machines present to SDL's offscreen driver.
    if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    // The cost of presenting, not the wait for the next refresh (SDL simulates vsync where it has none).
    setenv("SDL_RENDER_VSYNC", "0", 0);
    if (!g_software.Load() || !g_gl.Load()) return 1;
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    const auto medians = RunForMedians(argc, argv);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (!medians) return 1;

    // Medians in the benchmarks' own units (milliseconds, microseconds for AlphaBlt).
    auto median = [&](const char* function) {
        auto it = medians->find(function);
        return it == medians->end() ? -1.0 : it->second;
    };
    auto figure = [](const char* name, double value, const char* unit) {
        if (value >= 0) std::printf("BENCH %s %.3f %s\n", name, value, unit);
    };
    const double software = median("BM_FullBoardFrame"), gl = median("BM_FullBoardFrameGL");
    figure("FullBoardFrame", software, "ms");
    figure("FullBoardFrameGL", gl, "ms");
    if (software > 0 && gl >= 0) figure("FullBoardFrameRatio", gl / software, "x");
    const double alpha = median("BM_AlphaBlt");
    if (alpha > 0) figure("AlphaBltMpix", 64.0 * 64.0 / (alpha * 1e-6) / 1e6, "Mpix/s");
    figure("PresentFrame", median("BM_PresentFrame"), "ms");
    figure("PresentFrameGL", median("BM_PresentFrameGL"), "ms");
    const double clock = median("BM_PresentClock"), clockGL = median("BM_PresentClockGL");
    figure("PresentClock", clock, "us");
    figure("PresentClockGL", clockGL, "us");
    if (clock > 0 && clockGL >= 0) figure("PresentClockRatio", clockGL / clock, "x");
    return 0;
}
