// The real main loop on a still screen (an 800 x 600 background and ten on-screen buttons), headless
// on SDL's offscreen driver with the software engine, for 20 seconds of wall time after a second to
// settle; then the same again with a dial hand at rest on the screen (a decorative overlay that paints
// its own picture, which must cost nothing while it does not move). Figures, after the harness's own
// output, first for the still screen:
//   IdleCpuPercent            CPU time of the whole process (getrusage) per wall time, in % of one core
//   IdleCpuPercentMainThread  the same for the main thread alone (the sound library's mixer thread is
//                             the rest)
//   IdlePresentsPerSecond     frames actually shown
//   IdleFramesPerSecond       OnFrame calls
//   IdleWakeupsPerSecond      times the main thread went to sleep and woke again (its voluntary context
//                             switches)
// then the same five as IdleDialHand... for the screen with the dial hand, then both again with the GL
// engine (IdleGL..., IdleGLDialHand...), and the resident memory after each engine's run
// (IdleResidentMB, IdleGLResidentMB: the GL figure includes what the GL driver brought in).
// The run's length in seconds (each of the two) may be given as the first argument.
#include "AppBench.h"
#include "common/Registry.h"
#include "kernel/AppDetail.h"
#include "kernel/Button.h"
#include "kernel/Decorations.h"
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

// What one stretch of the main loop cost, per second of wall time.
struct IdleFigures {
    double cpuPercent = -1;
    double mainThreadPercent = -1;
    double presents = -1;
    double frames = -1;
    double wakeups = -1;
};
IdleFigures g_still;
IdleFigures g_dialHand;
IdleFigures g_glStill;
IdleFigures g_glDialHand;
double g_residentMB = -1;
double g_glResidentMB = -1;

// The process's resident memory, megabytes.
double ResidentMB() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            double kb = 0;
            status >> kb;
            return kb / 1024.0;
        }
    }
    return -1;
}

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

IdleFigures Measure(IdleApp& app) {
    const unsigned flips = MIVOR::GetCurrFrame();
    const long frames = app.frames;
    const long wakeups = appbench::ContextSwitches(RUSAGE_THREAD);
    const double process = CpuSeconds(RUSAGE_SELF);
    const double thread = CpuSeconds(RUSAGE_THREAD);
    const auto start = std::chrono::steady_clock::now();
    RunLoop(app, g_seconds);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    IdleFigures f;
    f.cpuPercent = 100.0 * (CpuSeconds(RUSAGE_SELF) - process) / wall;
    f.mainThreadPercent = 100.0 * (CpuSeconds(RUSAGE_THREAD) - thread) / wall;
    f.presents = static_cast<double>(MIVOR::GetCurrFrame() - flips) / wall;
    f.frames = static_cast<double>(app.frames - frames) / wall;
    f.wakeups = static_cast<double>(appbench::ContextSwitches(RUSAGE_THREAD) - wakeups) / wall;
    return f;
}

void Print(const char* prefix, const IdleFigures& f) {
    std::printf("BENCH %sCpuPercent %.3f %%\n", prefix, f.cpuPercent);
    std::printf("BENCH %sCpuPercentMainThread %.3f %%\n", prefix, f.mainThreadPercent);
    std::printf("BENCH %sPresentsPerSecond %.2f 1/s\n", prefix, f.presents);
    std::printf("BENCH %sFramesPerSecond %.2f 1/s\n", prefix, f.frames);
    std::printf("BENCH %sWakeupsPerSecond %.2f 1/s\n", prefix, f.wakeups);
}

// state.range(0): the engine setting (0 software, 1 GL).
void BM_IdleMainLoop(benchmark::State& state) {
    const bool gl = state.range(0) == 1;
    IdleFigures& still = gl ? g_glStill : g_still;
    IdleFigures& dialHand = gl ? g_glDialHand : g_dialHand;
    LuReg mivor("Mivor");
    mivor.Put("Windowed", true);
    mivor.PutDword("Engine", static_cast<uint32_t>(state.range(0)));
    MIVOR::detail::ForgetEngineChoice();
    MIVOR::detail::SetPluginFolder(ExecutableFolder() + "../bin");
    MIVOR::SetDispMode(MIVOR::DISPLAY_800_600_16);

    IdleApp app;
    if (!app.Init()) {
        state.SkipWithError("the application did not start");
        return;
    }
    if (gl && MIVOR::EngineVersionString().rfind("OpenGL", 0) != 0) {
        state.SkipWithError("the GL engine did not start");
        app.Uninit();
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
        still = Measure(app);
        // A dial hand at rest over the same screen: painted once, shown on both pages, then still.
        LuDialHand hand;
        if (!hand.Init(121, 121) || !hand.SetThickness(3) || !hand.SetLength(50)) {
            state.SkipWithError("the dial hand could not be made");
            return;
        }
        hand.SetColor(0x00FFFFFF, 0x00404040);
        hand.SetRotation(40);
        hand.SetScreenPos(400, 300);
        hand.SetZPos(10);
        hand.RegisterThis();
        RunLoop(app, 1.0);
        dialHand = Measure(app);
        hand.UnregisterThis();
    }
    (gl ? g_glResidentMB : g_residentMB) = ResidentMB();
    state.counters["cpu_percent"] = still.cpuPercent;
    state.counters["wakeups_per_s"] = still.wakeups;
    state.counters["dial_hand_cpu_percent"] = dialHand.cpuPercent;
    state.counters["dial_hand_wakeups_per_s"] = dialHand.wakeups;

    buttons.clear();
    background.UnregisterThis();
    app.Uninit();
}

}  // namespace

BENCHMARK(BM_IdleMainLoop)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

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
    Print("Idle", g_still);
    Print("IdleDialHand", g_dialHand);
    if (g_residentMB >= 0) std::printf("BENCH IdleResidentMB %.1f MB\n", g_residentMB);
    Print("IdleGL", g_glStill);
    Print("IdleGLDialHand", g_glDialHand);
    if (g_glResidentMB >= 0) std::printf("BENCH IdleGLResidentMB %.1f MB\n", g_glResidentMB);
    return g_still.cpuPercent < 0 || g_dialHand.cpuPercent < 0 || g_glStill.cpuPercent < 0 ? 1 : 0;
}
