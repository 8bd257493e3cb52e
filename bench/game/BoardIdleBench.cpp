// The game at rest with a board showing, on each engine: the software engine and the GL engine (on
// whatever GL the machine has: Mesa's software rasteriser here), with the generated data, music off, the
// clock ticking every second. The game runs as a player's does, in a window on an X server: a virtual one
// (Xvfb) the benchmark starts for each engine, where the GL engine presents through GLX; when Xvfb cannot
// be started, or with SORVALY_BENCH_OFFSCREEN=1, on SDL's offscreen driver instead (GL on an EGL pbuffer),
// which the output says. Each turn starts a fresh game of each engine at once, each in a process of its
// own: both deal MAHJONGG_EASY, rest three seconds (the sound library closes its mixer two seconds after
// the last sound) and are then measured over the same seconds, so that the machine's other work weighs
// on both alike. Figures, medians over the turns:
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
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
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

// The X server the game of this process draws on (0 on SDL's offscreen driver).
pid_t g_server = 0;

// One turn: a fresh game on `engine` (0 software, 1 GL) with a board showing, measured for `seconds`.
// `rested` is called once the game has settled and before it is measured (the two engines' games wait
// there for each other). False when the game or the asked engine did not start.
bool Turn(int engine, double seconds, Rest& out, const std::function<bool()>& rested) {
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
    if (!rested()) {
        game.Uninit();
        return false;
    }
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
    return true;
}

// One engine's game in a process of its own, on the X server `server` (none: SDL's offscreen driver),
// with a user folder of its own (the two games must not write one settings file). It tells `ready` when
// its game has settled, waits for a byte on `go`, and writes its Rest to `results`.
struct Side {
    pid_t pid = -1;
    int ready = -1;
    int go = -1;
    int results = -1;
};

Side StartSide(int engine, double seconds, const XServer& server) {
    int ready[2], go[2], results[2];
    if (pipe(ready) != 0) return {};
    if (pipe(go) != 0) {
        close(ready[0]);
        close(ready[1]);
        return {};
    }
    if (pipe(results) != 0) {
        for (int fd : {ready[0], ready[1], go[0], go[1]}) close(fd);
        return {};
    }
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        close(ready[0]);
        close(go[1]);
        close(results[0]);
        char folder[] = "/tmp/sorvaly-bench.XXXXXX";
        if (!mkdtemp(folder)) _exit(1);
        setenv("SORVALY_USER_DIR", folder, 1);
        if (server.pid > 0) {
            setenv("DISPLAY", server.display.c_str(), 1);
            setenv("SDL_VIDEODRIVER", "x11", 1);
            g_server = server.pid;
        } else {
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        }
        COMMON::ReloadSettings();
        LuReg("Mivor").Put("Windowed", true);
        // Music off as a player turns it off, before the game starts: its tune is not rendered into
        // the music cache then, which would take seconds of a core in the first turn.
        LuReg().PutDword("EnableMusic", 0);
        MIVOR::detail::SetPluginFolder(appbench::ExecutableFolder() + "../bin");
        MIVOR::detail::SetDialogDriver([](LuDirectXDialog& dialog) { dialog.EndDialog(1); });
        const auto rested = [&] {
            char c = 0;
            return write(ready[1], "r", 1) == 1 && read(go[0], &c, 1) == 1;
        };
        Rest r;
        const bool measured = Turn(engine, seconds, r, rested);
        const bool sent = measured && write(results[1], &r, sizeof r) == static_cast<ssize_t>(sizeof r);
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        std::fflush(nullptr);
        _exit(sent ? 0 : 1);
    }
    close(ready[1]);
    close(go[0]);
    close(results[1]);
    if (pid < 0) {
        for (int fd : {ready[0], go[1], results[0]}) close(fd);
        return {};
    }
    return {pid, ready[0], go[1], results[0]};
}

// Ends a side: its pipes closed (a game still waiting for the word then stops), its process waited for.
void EndSide(Side& side) {
    for (int* fd : {&side.ready, &side.go, &side.results}) {
        if (*fd >= 0) close(*fd);
        *fd = -1;
    }
    if (side.pid > 0) waitpid(side.pid, nullptr, 0);
    side.pid = -1;
}

// One turn of each engine asked for, at the same time, each game in its own process on its own X
// server: both are measured over the same seconds, so that what the machine does meanwhile weighs on
// both alike (taken one after the other, a turn's cost varied twofold with the machine's load, more
// than the engines differ). False when a game did not start.
bool TurnSideBySide(const bool measured[2], double seconds, const XServer servers[2], Rest out[2]) {
    Side sides[2];
    bool ok = true;
    for (int engine = 0; engine < 2 && ok; ++engine) {
        if (!measured[engine]) continue;
        sides[engine] = StartSide(engine, seconds, servers[engine]);
        ok = sides[engine].pid > 0;
    }
    // Measured once both have settled.
    char c = 0;
    for (int engine = 0; engine < 2 && ok; ++engine) {
        if (measured[engine]) ok = read(sides[engine].ready, &c, 1) == 1;
    }
    for (int engine = 0; engine < 2 && ok; ++engine) {
        if (measured[engine]) ok = write(sides[engine].go, "g", 1) == 1;
    }
    for (int engine = 0; engine < 2 && ok; ++engine) {
        if (!measured[engine]) continue;
        ok = read(sides[engine].results, &out[engine], sizeof out[engine]) == static_cast<ssize_t>(sizeof out[engine]);
    }
    for (Side& side : sides) EndSide(side);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    // The numbers given, in order; flags meant for the other benchmarks ("--benchmark_color=false", which
    // scripts/run-bench.sh gives every one) are not among them.
    std::vector<double> numbers;
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] != '-') numbers.push_back(std::atof(argv[i]));
    }
    const double seconds = numbers.size() > 0 && numbers[0] > 0 ? numbers[0] : 15.0;
    const int turns = numbers.size() > 1 ? std::max(1, static_cast<int>(numbers[1])) : 3;
    bool measured[2] = {true, true};
    if (const char* only = std::getenv("SORVALY_BENCH_ENGINE")) {
        measured[0] = std::strcmp(only, "gl") != 0;
        measured[1] = std::strcmp(only, "software") != 0;
    }
    // A virtual X server for each engine's game.
    XServer servers[2];
    const char* offscreen = std::getenv("SORVALY_BENCH_OFFSCREEN");
    const bool onX = !offscreen || std::strcmp(offscreen, "1") != 0;
    for (int engine = 0; engine < 2 && onX; ++engine) {
        if (measured[engine]) servers[engine] = StartXServer("1280x1024x24");
    }
    const auto stopServers = [&] {
        for (const XServer& server : servers) StopXServer(server);
    };
    const bool haveServers = (!measured[0] || servers[0].pid > 0) && (!measured[1] || servers[1].pid > 0);
    if (!haveServers) {
        stopServers();
        servers[0] = servers[1] = {};
    }
    std::fprintf(stderr, "%s\n", haveServers ? "measured in a window on a virtual X server (Xvfb) of each engine's own"
                                             : "measured on SDL's offscreen driver (no X server)");
    appbench::PrepareEnvironment();

    std::vector<Rest> runs[2];
    for (int turn = 0; turn < turns; ++turn) {
        Rest r[2];
        if (!TurnSideBySide(measured, seconds, servers, r)) {
            std::fprintf(stderr, "a turn did not run\n");
            stopServers();
            return 1;
        }
        for (int engine = 0; engine < 2; ++engine) {
            if (!measured[engine]) continue;
            char server[64] = "";
            if (haveServers) std::snprintf(server, sizeof server, " (X server %.3f %%)", r[engine].serverCpuPercent);
            std::fprintf(stderr, "turn %d %s: %.3f %% CPU (user %.3f, system %.3f)%s, %.2f wakeups/s, %.2f presents/s\n",
                         turn, engine ? "GL" : "software", r[engine].cpuPercent, r[engine].userPercent,
                         r[engine].systemPercent, server, r[engine].wakeupsPerSecond, r[engine].presentsPerSecond);
            runs[engine].push_back(r[engine]);
        }
    }
    stopServers();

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
        if (haveServers) std::printf("BENCH BoardIdleServerCpuPercent%s %.3f %%\n", suffix, serverCpu[engine]);
        std::printf("BENCH BoardIdleWakeupsPerSecond%s %.2f 1/s\n", suffix, wakeups[engine]);
        std::printf("BENCH BoardIdlePresentsPerSecond%s %.2f 1/s\n", suffix, Median(p));
    }
    if (!measured[0] || !measured[1]) return 0;
    // The turns are taken in pairs, one of each engine: in how many the GL engine cost less.
    int cheaper = 0;
    for (int turn = 0; turn < turns; ++turn) cheaper += runs[1][turn].cpuPercent < runs[0][turn].cpuPercent;
    std::fprintf(stderr, "the GL engine cost less CPU in %d of %d turns\n", cheaper, turns);
    std::printf("BENCH BoardIdleCpuRatio %.2f x\n", ratio(cpu[1], cpu[0]));
    if (haveServers) {
        std::printf("BENCH BoardIdleServerCpuRatio %.2f x\n", ratio(serverCpu[1], serverCpu[0]));
        std::printf("BENCH BoardIdleCpuWithServerRatio %.2f x\n", ratio(withServer[1], withServer[0]));
    }
    std::printf("BENCH BoardIdleWakeupsRatio %.2f x\n", ratio(wakeups[1], wakeups[0]));
    return 0;
}
