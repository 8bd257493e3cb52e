// The real main loop on a still screen (an 800 x 600 background and ten on-screen buttons), headless
// on SDL's offscreen driver with the software engine, for 20 seconds of wall time after a second to
// settle. Figures, after the harness's own output:
//   IdleCpuPercent            CPU time of the whole process (getrusage) per wall time, in % of one core
//   IdleCpuPercentMainThread  the same for the main thread alone (the sound library's mixer thread is
//                             the rest)
//   IdlePresentsPerSecond     frames actually shown
//   IdleFramesPerSecond       OnFrame calls
// The run's length in seconds may be given as the first argument.
#include "AppBench.h"
#include "common/Registry.h"
#include "kernel/AppDetail.h"
#include "kernel/Button.h"
#include "kernel/KernelDetail.h"
#include "kernel/Mivor.h"
#include "kernel/MivorApp.h"
#include "kernel/Overlay.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

double g_seconds = 20.0;
double g_cpuPercent = -1;
double g_mainThreadPercent = -1;
double g_presents = -1;
double g_frames = -1;

using appbench::CpuSeconds;
using appbench::ExecutableFolder;
using appbench::PrepareEnvironment;
using appbench::RunLoop;

// A 24-bit BMP of one colour per 20-pixel band (the button's up, pressed and hover looks).
std::string ButtonPicture() {
    const int w = 60, h = 60;
    const std::string path = std::string(std::getenv("SORVALY_USER_DIR")) + "/idle-button.bmp";
    std::vector<unsigned char> b = {'B', 'M'};
    auto put32 = [&b](uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    auto put16 = [&b](uint32_t v) {
        b.push_back(static_cast<unsigned char>(v));
        b.push_back(static_cast<unsigned char>(v >> 8));
    };
    const uint32_t row = w * 3;
    put32(54 + row * h), put32(0), put32(54), put32(40), put32(w), put32(h), put16(1), put16(24);
    put32(0), put32(row * h), put32(2835), put32(2835), put32(0), put32(0);
    for (int y = h - 1; y >= 0; --y) {
        const unsigned char shade = static_cast<unsigned char>(80 + 60 * (y / 20));
        for (int x = 0; x < w; ++x) b.insert(b.end(), {shade, static_cast<unsigned char>(40 + x), 30});
    }
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    return path;
}

class IdleApp : public LuMivorApp {
public:
    IdleApp() : LuMivorApp("Sorvaly Idle Bench") {}
    void OnFrame() override {
        ++frames;
        LuMivorApp::OnFrame();
    }
    long frames = 0;
};

void BM_IdleMainLoop(benchmark::State& state) {
    LuReg mivor("Mivor");
    mivor.Put("Windowed", true);
    mivor.PutDword("Engine", 0);
    MIVOR::detail::SetPluginFolder(ExecutableFolder() + "../bin");
    MIVOR::SetDispMode(MIVOR::DISPLAY_800_600_16);

    IdleApp app;
    if (!app.Init()) {
        state.SkipWithError("the application did not start");
        return;
    }
    LuOverlay background;
    background.Init(800u, 600u, true);
    background.Surface().Fill(0x00603018, 0x00603018);
    background.SetZPos(400);
    background.RegisterThis();
    const std::string picture = ButtonPicture();
    std::vector<std::unique_ptr<LuButton>> buttons;
    for (int i = 0; i < 10; ++i) {
        auto button = std::make_unique<LuButton>();
        if (!button->Init(picture.c_str(), false, LuButton::kHover)) {
            state.SkipWithError("the button picture did not load");
            return;
        }
        button->SetScreenPos(20, 30 + 55 * i);
        button->RegisterButton(("Button " + std::to_string(i)).c_str());
        buttons.push_back(std::move(button));
    }
    RunLoop(app, 1.0);

    for (auto _ : state) {
        const unsigned flips = MIVOR::GetCurrFrame();
        const long frames = app.frames;
        const double process = CpuSeconds(RUSAGE_SELF);
        const double thread = CpuSeconds(RUSAGE_THREAD);
        const auto start = std::chrono::steady_clock::now();
        RunLoop(app, g_seconds);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        g_cpuPercent = 100.0 * (CpuSeconds(RUSAGE_SELF) - process) / wall;
        g_mainThreadPercent = 100.0 * (CpuSeconds(RUSAGE_THREAD) - thread) / wall;
        g_presents = static_cast<double>(MIVOR::GetCurrFrame() - flips) / wall;
        g_frames = static_cast<double>(app.frames - frames) / wall;
    }
    state.counters["cpu_percent"] = g_cpuPercent;
    state.counters["main_thread_percent"] = g_mainThreadPercent;
    state.counters["presents_per_s"] = g_presents;
    state.counters["frames_per_s"] = g_frames;

    buttons.clear();
    background.UnregisterThis();
    app.Uninit();
}

}  // namespace

BENCHMARK(BM_IdleMainLoop)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

int main(int argc, char** argv) {
    PrepareEnvironment();
    if (argc > 1 && argv[1][0] != '-') {
        g_seconds = std::atof(argv[1]);
        for (int i = 1; i + 1 < argc; ++i) argv[i] = argv[i + 1];
        --argc;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("BENCH IdleCpuPercent %.3f %%\n", g_cpuPercent);
    std::printf("BENCH IdleCpuPercentMainThread %.3f %%\n", g_mainThreadPercent);
    std::printf("BENCH IdlePresentsPerSecond %.2f 1/s\n", g_presents);
    std::printf("BENCH IdleFramesPerSecond %.2f 1/s\n", g_frames);
    return g_cpuPercent < 0 ? 1 : 0;
}
