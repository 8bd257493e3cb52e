// Benchmarks of RELEASE_Duvex, loaded with dlopen as the kernel loads it:
//   FullBoardFrame  one frame of a full board on a 16-bit 800 x 600 back buffer: the 670 x 600
//                   background, 144 shadows with alpha masks, 144 keyed 48 x 60 tiles and 120 layer
//                   shades at alpha 90;
//   AlphaBltMpix    BltFast throughput of a surface whose every pixel is partly transparent;
//   PresentFrame    showing a full frame in the window (blit onto the primary, upload, present), without
//                   waiting for the display's refresh (SDL_RENDER_VSYNC=0).
// After the harness's own output, one line per figure: "BENCH <name> <median> <unit>".
#include "engine/PluginEntry.h"
#include "imagetools/ImageFiles.h"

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

std::string PluginPath() {
    if (const char* dir = std::getenv("SORVALY_BIN_DIR")) return std::string(dir) + "/RELEASE_Duvex.so";
    char exe[4096];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    std::string path = n > 0 ? std::string(exe, static_cast<size_t>(n)) : std::string("./x");
    path.erase(path.find_last_of('/') + 1);
    return path + "../bin/RELEASE_Duvex.so";  // build/bench -> build/bin
}

ISURFACE* NewSurface(int w, int h) {
    ISURFACE* s = nullptr;
    if (!g_engine->CreateSurface(&s) || !s->Create(static_cast<unsigned>(w), static_cast<unsigned>(h))) std::abort();
    return s;
}

// A picture with colour everywhere, so that no pixel happens to equal a key.
void Paint(ISURFACE* s, int w, int h, int seed) {
    std::vector<uint8_t> rgb;
    rgb.reserve(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            rgb.push_back(static_cast<uint8_t>(40 + (x * 7 + seed) % 200));
            rgb.push_back(static_cast<uint8_t>(40 + (y * 5 + seed) % 200));
            rgb.push_back(static_cast<uint8_t>(40 + (x + y + seed) % 200));
        }
    }
    if (!s->CopyRGBImageToSurface(LuRGBImage(w, h, rgb), false, true)) std::abort();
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

void BM_FullBoardFrame(benchmark::State& state) {
    if (!g_engine->Initialize(800, 600, 16, true, nullptr)) std::abort();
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
        benchmark::ClobberMemory();
    }
    std::remove(mask.c_str());
    for (ISURFACE* s : {back, background, tiles, shadow, shade}) s->Release();
}
BENCHMARK(BM_FullBoardFrame)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_AlphaBlt(benchmark::State& state) {
    if (!g_engine->Initialize(800, 600, 16, true, nullptr)) std::abort();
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

void BM_PresentFrame(benchmark::State& state) {
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, 800, 600, SDL_WINDOW_HIDDEN);
    if (!window || !g_engine->Initialize(800, 600, 16, true, window)) {
        state.SkipWithError("no window to present to");
        if (window) SDL_DestroyWindow(window);
        return;
    }
    ISURFACE* screen = nullptr;
    if (!g_engine->CreateSurface(&screen) || !screen->CreatePrimary(nullptr)) std::abort();
    ISURFACE* front = NewSurface(800, 600);
    Paint(front, 800, 600, 9);
    const RECT all{0, 0, 800, 600};
    for (auto _ : state) screen->Blt(front, &all, &all);
    front->Release();
    screen->Release();
    g_engine->Initialize(800, 600, 16, true, nullptr);  // lets the window's renderer go
    SDL_DestroyWindow(window);
}
BENCHMARK(BM_PresentFrame)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// Keeps the median of every benchmark, in milliseconds.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median" && !r.error_occurred) {
                medianMs[r.run_name.function_name] =
                    r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit) * 1e3;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> medianMs;
};

}  // namespace

int main(int argc, char** argv) {
    // Headless machines present to SDL's offscreen driver.
    if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    // The cost of presenting, not the wait for the next refresh (SDL simulates vsync where it has none).
    setenv("SDL_RENDER_VSYNC", "0", 0);
    benchmark::Initialize(&argc, argv);
    void* library = dlopen(PluginPath().c_str(), RTLD_NOW | RTLD_LOCAL);
    auto create = library ? reinterpret_cast<CreateEngineFn>(dlsym(library, kCreateEngineSymbol)) : nullptr;
    if (!create || !(g_engine = create())) {
        std::fprintf(stderr, "cannot load %s: %s\n", PluginPath().c_str(), library ? "no engine" : dlerror());
        return 1;
    }
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    g_engine->Release();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);

    auto figure = [&](const char* function, const char* name, auto convert, const char* unit) {
        auto it = reporter.medianMs.find(function);
        if (it != reporter.medianMs.end()) std::printf("BENCH %s %.3f %s\n", name, convert(it->second), unit);
    };
    auto same = [](double ms) { return ms; };
    figure("BM_FullBoardFrame", "FullBoardFrame", same, "ms");
    figure("BM_AlphaBlt", "AlphaBltMpix", [](double ms) { return 64.0 * 64.0 / (ms * 1e-3) / 1e6; }, "Mpix/s");
    figure("BM_PresentFrame", "PresentFrame", same, "ms");
    return 0;
}
