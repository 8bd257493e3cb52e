// The game at rest with a board showing, on each engine in turn: the software engine and the GL engine
// (on whatever GL the machine has: Mesa's software rasteriser headless), headless on SDL's offscreen
// driver with the generated data, music off, the clock ticking every second. The engines take turns,
// a fresh game each turn, so that both meet the same load on a shared machine; each turn deals
// MAHJONGG_EASY, rests three seconds (the sound library closes its mixer two seconds after the last
// sound) and is then measured. Figures, medians over the turns:
//   BoardIdleCpuPercent[GL]        CPU time of the whole process (every thread, the GL driver's
//                                  included) per wall time, in % of one core
//   BoardIdleWakeupsPerSecond[GL]  times a thread of the process went to sleep and woke again (voluntary
//                                  context switches of all threads) per second
//   BoardIdlePresentsPerSecond[GL] frames shown per second
//   BoardIdleCpuRatio, BoardIdleWakeupsRatio  GL over software
// Arguments: the seconds measured per turn (15) and the turns per engine (3).
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "AppBench.h"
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
    double wakeupsPerSecond = 0;
    double presentsPerSecond = 0;
};

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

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
    appbench::RunLoop(game, 3.0);
    const double cpu = appbench::CpuSeconds(RUSAGE_SELF);
    const long wakeups = appbench::ContextSwitches(RUSAGE_SELF);
    const unsigned presents = MIVOR::GetCurrFrame();
    const auto start = Clock::now();
    appbench::RunLoop(game, seconds);
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    out.cpuPercent = 100.0 * (appbench::CpuSeconds(RUSAGE_SELF) - cpu) / wall;
    out.wakeupsPerSecond = static_cast<double>(appbench::ContextSwitches(RUSAGE_SELF) - wakeups) / wall;
    out.presentsPerSecond = static_cast<double>(MIVOR::GetCurrFrame() - presents) / wall;
    game.Uninit();
    MIVOR::detail::ResetSceneState();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 15.0;
    const int turns = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    appbench::PrepareEnvironment();
    COMMON::ReloadSettings();
    LuReg("Mivor").Put("Windowed", true);
    MIVOR::detail::SetPluginFolder(appbench::ExecutableFolder() + "../bin");
    MIVOR::detail::SetDialogDriver([](LuDirectXDialog& dialog) { dialog.EndDialog(1); });

    std::vector<Rest> runs[2];
    for (int turn = 0; turn < turns; ++turn) {
        // Which engine goes first changes every turn, so that neither always follows the other.
        for (int i = 0; i < 2; ++i) {
            const int engine = (turn + i) % 2;
            Rest r;
            if (!Turn(engine, seconds, r)) return 1;
            std::fprintf(stderr, "turn %d %s: %.3f %% CPU, %.2f wakeups/s, %.2f presents/s\n", turn,
                         engine ? "GL" : "software", r.cpuPercent, r.wakeupsPerSecond, r.presentsPerSecond);
            runs[engine].push_back(r);
        }
    }
    MIVOR::detail::SetDialogDriver({});

    double cpu[2], wakeups[2];
    for (int engine = 0; engine < 2; ++engine) {
        std::vector<double> c, w, p;
        for (const Rest& r : runs[engine]) {
            c.push_back(r.cpuPercent);
            w.push_back(r.wakeupsPerSecond);
            p.push_back(r.presentsPerSecond);
        }
        cpu[engine] = Median(c);
        wakeups[engine] = Median(w);
        const char* suffix = engine ? "GL" : "";
        std::printf("BENCH BoardIdleCpuPercent%s %.3f %%\n", suffix, cpu[engine]);
        std::printf("BENCH BoardIdleWakeupsPerSecond%s %.2f 1/s\n", suffix, wakeups[engine]);
        std::printf("BENCH BoardIdlePresentsPerSecond%s %.2f 1/s\n", suffix, Median(p));
    }
    std::printf("BENCH BoardIdleCpuRatio %.2f x\n", cpu[0] > 0 ? cpu[1] / cpu[0] : -1.0);
    std::printf("BENCH BoardIdleWakeupsRatio %.2f x\n", wakeups[0] > 0 ? wakeups[1] / wakeups[0] : -1.0);
    return 0;
}
