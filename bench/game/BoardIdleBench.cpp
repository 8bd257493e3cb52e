// The game at rest with a board showing, on each engine in turn: the software engine and the GL engine
// (on whatever GL the machine has: Mesa's software rasteriser here), with the generated data, music
// off, the clock ticking every second. The game runs as a player's does, in a window on an X server:
// a virtual one (Xvfb) the benchmark starts for itself, where the GL engine presents through GLX; when
// Xvfb cannot be started, or with SORVALY_BENCH_OFFSCREEN=1, on SDL's offscreen driver instead (GL on
// an EGL pbuffer), which the output says. The engines take turns, a fresh game each turn, so that both
// meet the same load on a shared machine; each turn deals MAHJONGG_EASY, rests three seconds (the sound
// library closes its mixer two seconds after the last sound) and is then measured. Figures, medians
// over the turns:
//   BoardIdleCpuPercent[GL]        CPU time of the game's process (every thread, the GL driver's
//                                  included) per wall time, in % of one core
//   BoardIdleUserCpuPercent[GL]    the part of it spent in the process's own code and libraries
//   BoardIdleSystemCpuPercent[GL]  the part spent in the kernel on its behalf (system calls, page faults);
//                                  the system counts the whole exactly but splits it by which side its
//                                  timer tick (4 ms here) found the process on, so the split is coarse:
//                                  the sums over all turns say more than the medians (the "turns:" line)
//   BoardIdleServerCpuPercent[GL]  the same of the X server, which puts what the game shows on screen
//                                  (on X only), counted to the nanosecond from its threads' run time
//   BoardIdleWakeupsPerSecond[GL]  times a thread of the process went to sleep and woke again (voluntary
//                                  context switches of all threads) per second
//   BoardIdlePresentsPerSecond[GL] frames shown per second
//   BoardIdleCpuRatio, BoardIdleWakeupsRatio  GL over software
//   BoardIdleServerCpuRatio, BoardIdleCpuWithServerRatio  the same of the X server, and of the game and
//                                  the X server together (what showing the board costs the machine)
// Arguments: the seconds measured per turn (15) and the turns per engine (3). SORVALY_BENCH_ENGINE=software
// or gl measures that engine alone (to profile one, with perf say); there are no ratios then.
// Under callgrind (scripts/run-bench.sh runs it so where valgrind is installed) each turn at rest is also
// counted in instructions (InstructionCount.h):
//   BoardIdleInstructionsPerTick[GL]  the game thread's per clock tick (it draws and presents)
#include <dirent.h>
#include <dlfcn.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "AppBench.h"
#include "InstructionCount.h"
#include "TrivexHooks.h"
// The same virtual X server as the GL engine's window tests.
#include "../../tests/engine/VirtualXServer.h"
#include "app/Roviz.h"
#include "common/Registry.h"
#include "kernel/AppDetail.h"
#include "kernel/Dialog.h"
#include "kernel/KernelDetail.h"
#include "kernel/Mivor.h"
#include "kernel/MivorApp.h"
#include "sound/Sound.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Rest {
    double cpuPercent = 0;
    double userPercent = 0;
    double systemPercent = 0;
    double serverCpuPercent = 0;
    double wakeupsPerSecond = 0;
    double presentsPerSecond = 0;
};

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

using virtualx::StartXServer;
using virtualx::StopXServer;
using virtualx::XServer;

// The time every thread of another process has run, seconds (0 when it cannot be read): the first field
// of each thread's schedstat, in nanoseconds, where /proc/<pid>/stat counts whole clock ticks, too coarse
// for a server that works a fraction of a millisecond a second.
double ProcessCpuSeconds(pid_t pid) {
    if (pid <= 0) return 0;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* folder = opendir(tasks.c_str());
    if (!folder) return 0;
    unsigned long long nanoseconds = 0;
    while (const dirent* entry = readdir(folder)) {
        if (entry->d_name[0] == '.') continue;
        std::ifstream schedstat(tasks + "/" + entry->d_name + "/schedstat");
        unsigned long long ran = 0;
        if (schedstat >> ran) nanoseconds += ran;
    }
    closedir(folder);
    return static_cast<double>(nanoseconds) / 1e9;
}

// What the GL engine tells its tests: the way it presents part of the window, and how much of it the
// last present drew (null before the plug-in is loaded).
const TrivexHooks* GlHooks() {
    void* plugin = dlopen((appbench::ExecutableFolder() + "../bin/RELEASE_Trivex.so").c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (!plugin) return nullptr;
    const auto hooks = reinterpret_cast<TrivexTestHooksFn>(dlsym(plugin, kTrivexTestHooksSymbol));
    dlclose(plugin);
    return hooks ? hooks() : nullptr;
}

pid_t g_server = 0;

// One turn: a fresh game on `engine` (0 software, 1 GL) with a board showing, measured for `seconds`.
// False when the game or the asked engine did not start.
bool Turn(int engine, double seconds, Rest& out) {
    LuReg("Mivor").PutDword("Engine", static_cast<uint32_t>(engine));
    MIVOR::detail::ForgetEngineChoice();
    Roviz game;
    if (!game.Init()) {
        std::fprintf(stderr, "the game did not start\n");
        return false;
    }
    if ((engine == 1) != (MIVOR::EngineVersionString().rfind("OpenGL", 0) == 0)) {
        std::fprintf(stderr, "the engine asked for is not the one running: %s\n", MIVOR::EngineVersionString().c_str());
        game.Uninit();
        return false;
    }
    LuMidi::Disable();
    game.SetGameType(static_cast<int32_t>(BOARD::GameType::MahjonggEasy));
    game.ChangeState(kStateMahjonggEasy);
    // Under callgrind the mixer's thread, slowed fiftyfold, plays the deal's sound on past three seconds.
    appbench::RunLoop(game, appbench::CountingInstructions() ? 8.0 : 3.0);
    const appbench::CpuTimes cpu = appbench::CpuSplit(RUSAGE_SELF);
    const double serverCpu = ProcessCpuSeconds(g_server);
    const long wakeups = appbench::ContextSwitches(RUSAGE_SELF);
    const unsigned presents = MIVOR::GetCurrFrame();
    const uint32_t ticks = game.Play().Clock().Seconds();
    const auto start = Clock::now();
    appbench::StartCount();
    appbench::RunLoop(game, seconds);
    appbench::DumpCount(engine ? "BoardIdleInstructionsPerTickGL" : "BoardIdleInstructionsPerTick",
                        game.Play().Clock().Seconds() - ticks);
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    const appbench::CpuTimes cpuAfter = appbench::CpuSplit(RUSAGE_SELF);
    out.userPercent = 100.0 * (cpuAfter.user - cpu.user) / wall;
    out.systemPercent = 100.0 * (cpuAfter.system - cpu.system) / wall;
    out.cpuPercent = out.userPercent + out.systemPercent;
    out.serverCpuPercent = 100.0 * (ProcessCpuSeconds(g_server) - serverCpu) / wall;
    out.wakeupsPerSecond = static_cast<double>(appbench::ContextSwitches(RUSAGE_SELF) - wakeups) / wall;
    out.presentsPerSecond = static_cast<double>(MIVOR::GetCurrFrame() - presents) / wall;
    if (const TrivexHooks* hooks = engine == 1 ? GlHooks() : nullptr) {
        std::fprintf(stderr, "GL engine: presents in part: %s; the last present drew %llu window pixels\n",
                     hooks->partialPresents(), static_cast<unsigned long long>(hooks->lastPresentPixels()));
    }
    game.Uninit();
    MIVOR::detail::ResetSceneState();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 15.0;
    const int turns = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    XServer server;
    const char* offscreen = std::getenv("SORVALY_BENCH_OFFSCREEN");
    if (!offscreen || std::strcmp(offscreen, "1") != 0) server = StartXServer("1280x1024x24");
    if (server.pid > 0) {
        setenv("DISPLAY", server.display.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        g_server = server.pid;
        std::fprintf(stderr, "measured in a window on a virtual X server (Xvfb %s)\n", server.display.c_str());
    } else {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        std::fprintf(stderr, "measured on SDL's offscreen driver (no X server)\n");
    }
    appbench::PrepareEnvironment();
    COMMON::ReloadSettings();
    LuReg("Mivor").Put("Windowed", true);
    MIVOR::detail::SetPluginFolder(appbench::ExecutableFolder() + "../bin");
    MIVOR::detail::SetDialogDriver([](LuDirectXDialog& dialog) { dialog.EndDialog(1); });

    bool measured[2] = {true, true};
    if (const char* only = std::getenv("SORVALY_BENCH_ENGINE")) {
        measured[0] = std::strcmp(only, "gl") != 0;
        measured[1] = std::strcmp(only, "software") != 0;
    }
    std::vector<Rest> runs[2];
    for (int turn = 0; turn < turns; ++turn) {
        // Which engine goes first changes every turn, so that neither always follows the other.
        for (int i = 0; i < 2; ++i) {
            const int engine = (turn + i) % 2;
            if (!measured[engine]) continue;
            Rest r;
            if (!Turn(engine, seconds, r)) {
                StopXServer(server);
                return 1;
            }
            char server[64] = "";
            if (g_server > 0) std::snprintf(server, sizeof server, " (X server %.3f %%)", r.serverCpuPercent);
            std::fprintf(stderr, "turn %d %s: %.3f %% CPU (user %.3f, system %.3f)%s, %.2f wakeups/s, %.2f presents/s\n",
                         turn, engine ? "GL" : "software", r.cpuPercent, r.userPercent, r.systemPercent, server,
                         r.wakeupsPerSecond, r.presentsPerSecond);
            runs[engine].push_back(r);
        }
    }
    MIVOR::detail::SetDialogDriver({});
    StopXServer(server);

    const auto ratio = [](double gl, double software) { return software > 0 ? gl / software : -1.0; };
    double cpu[2] = {}, serverCpu[2] = {}, withServer[2] = {}, wakeups[2] = {};
    for (int engine = 0; engine < 2; ++engine) {
        if (!measured[engine]) continue;
        std::vector<double> c, u, s, x, cx, w, p;
        double user = 0, system = 0;
        for (const Rest& r : runs[engine]) {
            c.push_back(r.cpuPercent);
            u.push_back(r.userPercent);
            s.push_back(r.systemPercent);
            x.push_back(r.serverCpuPercent);
            cx.push_back(r.cpuPercent + r.serverCpuPercent);
            w.push_back(r.wakeupsPerSecond);
            p.push_back(r.presentsPerSecond);
            user += r.userPercent;
            system += r.systemPercent;
        }
        cpu[engine] = Median(c);
        serverCpu[engine] = Median(x);
        withServer[engine] = Median(cx);
        wakeups[engine] = Median(w);
        const char* suffix = engine ? "GL" : "";
        std::fprintf(stderr, "%s, all turns: user %.3f, system %.3f %% CPU (%.0f %% of it in the system)\n",
                     engine ? "GL" : "software", user / turns, system / turns,
                     user + system > 0 ? 100.0 * system / (user + system) : 0.0);
        std::printf("BENCH BoardIdleCpuPercent%s %.3f %%\n", suffix, cpu[engine]);
        std::printf("BENCH BoardIdleUserCpuPercent%s %.3f %%\n", suffix, Median(u));
        std::printf("BENCH BoardIdleSystemCpuPercent%s %.3f %%\n", suffix, Median(s));
        if (g_server > 0) std::printf("BENCH BoardIdleServerCpuPercent%s %.3f %%\n", suffix, serverCpu[engine]);
        std::printf("BENCH BoardIdleWakeupsPerSecond%s %.2f 1/s\n", suffix, wakeups[engine]);
        std::printf("BENCH BoardIdlePresentsPerSecond%s %.2f 1/s\n", suffix, Median(p));
    }
    if (!measured[0] || !measured[1]) return 0;
    // The turns are taken in pairs, one of each engine: in how many the GL engine cost less.
    int cheaper = 0;
    for (int turn = 0; turn < turns; ++turn) cheaper += runs[1][turn].cpuPercent < runs[0][turn].cpuPercent;
    std::fprintf(stderr, "the GL engine cost less CPU in %d of %d turns\n", cheaper, turns);
    std::printf("BENCH BoardIdleCpuRatio %.2f x\n", ratio(cpu[1], cpu[0]));
    if (g_server > 0) {
        std::printf("BENCH BoardIdleServerCpuRatio %.2f x\n", ratio(serverCpu[1], serverCpu[0]));
        std::printf("BENCH BoardIdleCpuWithServerRatio %.2f x\n", ratio(withServer[1], withServer[0]));
    }
    std::printf("BENCH BoardIdleWakeupsRatio %.2f x\n", ratio(wakeups[1], wakeups[0]));
    return 0;
}
