// The game itself, headless on SDL's offscreen driver with the software engine and the generated data.
// Figures (medians of the repeated runs; the machine is shared, so compare within one run):
//   StartToDialogMs      application object made -> start dialog shown
//   PlayToIntroMs        "Play Now!" -> the intro painted (Init done, first frame shown)
//   GameIdleCpuPercent   CPU time of the whole process per wall time with a board showing and nothing
//                        happening, in % of one core (20 s; the first argument changes the length)
//   GameRssMiB           resident memory with a board showing
//   FullRedrawMs         one full redraw of the main game screen (both pages)
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/Roviz.h"
#include "common/Registry.h"
#include "kernel/AppDetail.h"
#include "kernel/Dialog.h"
#include "kernel/KernelDetail.h"
#include "kernel/Mivor.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

std::string ExecutableFolder() {
    char exe[4096];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    std::string path = n > 0 ? std::string(exe, static_cast<size_t>(n)) : std::string("./x");
    return path.erase(path.find_last_of('/') + 1);
}

void PrepareEnvironment() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (!std::getenv("SORVALY_USER_DIR")) {
        static char folder[] = "/tmp/sorvaly-game-bench.XXXXXX";
        if (mkdtemp(folder)) setenv("SORVALY_USER_DIR", folder, 1);
    }
    COMMON::ReloadSettings();
    LuReg mivor("Mivor");
    mivor.Put("Windowed", true);
    mivor.PutDword("Engine", 0);
    MIVOR::detail::SetPluginFolder(ExecutableFolder() + "../bin");
}

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double ResidentMiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    }
    return -1;
}

void RunLoop(LuMivorApp& app, double seconds) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    MIVOR::detail::SetLoopObserver([end] {
        if (Clock::now() >= end) MIVOR::detail::LeaveMainLoop();
    });
    app.Execute();
    MIVOR::detail::SetLoopObserver({});
}

}  // namespace

int main(int argc, char** argv) {
    double idleSeconds = 20.0;
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] != '-') idleSeconds = std::atof(argv[i]);
    }
    PrepareEnvironment();

    constexpr int kStarts = 5;
    std::vector<double> toDialog, toIntro;
    Clock::time_point made, dialogShown, playPressed;
    MIVOR::detail::SetDialogDriver([&](LuDirectXDialog& dialog) {
        dialogShown = Clock::now();
        playPressed = Clock::now();
        dialog.EndDialog(1);
    });
    for (int run = 0; run < kStarts; ++run) {
        made = Clock::now();
        Roviz game;
        if (!game.Init()) {
            std::fprintf(stderr, "the game did not start\n");
            return 1;
        }
        MIVOR::SpriteFlip();
        const Clock::time_point painted = Clock::now();
        toDialog.push_back(Ms(made, dialogShown));
        toIntro.push_back(Ms(playPressed, painted));
        const bool last = run == kStarts - 1;
        if (!last) {
            game.Uninit();
            MIVOR::detail::ResetSceneState();
            continue;
        }

        // A board showing: MAHJONGG_EASY dealt, the pointer resting on the background.
        game.SetGameType(static_cast<int32_t>(BOARD::GameType::MahjonggEasy));
        game.ChangeState(kStateMahjonggEasy);
        RunLoop(game, 1.0);
        std::vector<double> redraws;
        for (int i = 0; i < 30; ++i) {
            const auto start = Clock::now();
            game.Main().FullRedraw();
            redraws.push_back(Ms(start, Clock::now()));
        }
        RunLoop(game, 1.0);
        const double cpu = CpuSeconds();
        const auto start = Clock::now();
        RunLoop(game, idleSeconds);
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        const double idle = 100.0 * (CpuSeconds() - cpu) / wall;
        const double rss = ResidentMiB();
        game.Uninit();

        std::printf("BENCH StartToDialogMs %.1f ms\n", Median(toDialog));
        std::printf("BENCH PlayToIntroMs %.1f ms\n", Median(toIntro));
        std::printf("BENCH StartToDialogMsFirst %.1f ms\n", toDialog.front());
        std::printf("BENCH PlayToIntroMsFirst %.1f ms\n", toIntro.front());
        std::printf("BENCH GameIdleCpuPercent %.2f %%\n", idle);
        std::printf("BENCH GameRssMiB %.1f MiB\n", rss);
        std::printf("BENCH FullRedrawMs %.2f ms\n", Median(redraws));
    }
    MIVOR::detail::SetDialogDriver({});
    return 0;
}
