// The game itself, headless on SDL's offscreen driver with the software engine and the generated data.
// Figures (medians of the repeated runs; the machine is shared, so compare within one run):
//   StartToDialogMs      application object made -> start dialog shown
//   PlayToIntroMs        "Play Now!" -> the intro painted (Init done, first frame shown)
//   GameIdleCpuPercent   CPU time of the whole process per wall time with a board showing and nothing
//                        happening, in % of one core, music off (20 s; the first argument changes the
//                        length); the clock still ticks every second
//   GameIdleCpuPercentWithMusic  the same while a game tune plays, streamed from the music cache (the
//                        mixer's thread included; the tune is rendered into the cache first)
//   GameIdleCpuPercentWithMusicLive  the same tune played through the synthesiser (no cache)
//   GameIdleCpuPercentSelected   the same as GameIdleCpuPercent with one tile selected
//   GameWakeupsPerSecond[WithMusic|WithMusicLive|Selected]  context switches per second of the whole process (all
//                        threads, voluntary and involuntary) over the same runs: how often it wakes
//   GameRssMiB           resident memory with a board showing
//   GameAnonMiB          the anonymous part of it (heap, stacks, private mappings)
//   FullRedrawMs         one full redraw of the main game screen (both pages)
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "AppBench.h"
#include "app/Roviz.h"
#include "common/Registry.h"
#include "kernel/AppDetail.h"
#include "kernel/Dialog.h"
#include "kernel/KernelDetail.h"
#include "kernel/Mivor.h"
#include "sound/MusicCache.h"
#include "sound/Sound.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

void PrepareSettings() {
    appbench::PrepareEnvironment();
    COMMON::ReloadSettings();
    // The music cache in the run's own folder: the tune is rendered during the run, as on a first start.
    setenv("XDG_CACHE_HOME", (std::string(std::getenv("SORVALY_USER_DIR")) + "/cache").c_str(), 1);
    LuReg mivor("Mivor");
    mivor.Put("Windowed", true);
    mivor.PutDword("Engine", 0);
    MIVOR::detail::SetPluginFolder(appbench::ExecutableFolder() + "../bin");
}

// A "kB" line of /proc/self/status (VmRSS:, RssAnon:), in MiB.
double StatusMiB(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key, 0) == 0) return std::atof(line.c_str() + key.size()) / 1024.0;
    }
    return -1;
}

struct Rest {
    double cpuPercent;
    double wakeupsPerSecond;
};

// Clicks the first free tile of the deal; false when none could be selected.
bool SelectFreeTile(Roviz& game) {
    BOARD::RovizBoard& board = game.Board();
    for (int i = 0; i < board.Count(); ++i) {
        const ROVIZ_TILE& tile = board.Tile(i);
        if (tile.removed || tile.hidden || !board.IsFree(i)) continue;
        game.Play().ClickTile(tile.x + BOARD::kSideEdge + BOARD::kFaceWidth / 2, tile.y + BOARD::kFaceHeight / 2);
        return board.Tile(i).selected;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    double idleSeconds = 20.0;
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] != '-') idleSeconds = std::atof(argv[i]);
    }
    PrepareSettings();
    // The first figures with music are those of the synthesiser; the cache is switched on for the next.
    SOUND::cache::Enable(false);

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
        appbench::RunLoop(game, 1.0);
        std::vector<double> redraws;
        for (int i = 0; i < 30; ++i) {
            const auto start = Clock::now();
            game.Main().FullRedraw();
            redraws.push_back(Ms(start, Clock::now()));
        }
        // Measured after three seconds of rest: the sound library closes its mixer two seconds after
        // the last sound, so that the steady state is what is measured.
        auto rest = [&] {
            appbench::RunLoop(game, 3.0);
            const double cpu = appbench::CpuSeconds(RUSAGE_SELF);
            const long switches = appbench::ContextSwitches(RUSAGE_SELF, true);
            const auto start = Clock::now();
            appbench::RunLoop(game, idleSeconds);
            const double wall = std::chrono::duration<double>(Clock::now() - start).count();
            return Rest{100.0 * (appbench::CpuSeconds(RUSAGE_SELF) - cpu) / wall,
                        static_cast<double>(appbench::ContextSwitches(RUSAGE_SELF, true) - switches) / wall};
        };
        const Rest withMusicLive = rest();
        SOUND::cache::Enable(true);
        LuMidi::Disable();
        LuMidi::Enable();   // the tune starts again, through the synthesiser until its rendering is ready
        for (int i = 0; i < 120 && !SOUND::cache::Streaming(); ++i) appbench::RunLoop(game, 0.5);
        if (!SOUND::cache::Streaming()) {
            std::fprintf(stderr, "the tune was not rendered into the music cache\n");
            return 1;
        }
        const Rest withMusic = rest();
        LuMidi::Disable();
        const Rest idle = rest();
        const double rss = StatusMiB("VmRSS:");
        const double anon = StatusMiB("RssAnon:");
        if (!SelectFreeTile(game)) {
            std::fprintf(stderr, "no tile could be selected\n");
            return 1;
        }
        const Rest selected = rest();
        game.Uninit();

        std::printf("BENCH StartToDialogMs %.1f ms\n", Median(toDialog));
        std::printf("BENCH PlayToIntroMs %.1f ms\n", Median(toIntro));
        std::printf("BENCH StartToDialogMsFirst %.1f ms\n", toDialog.front());
        std::printf("BENCH PlayToIntroMsFirst %.1f ms\n", toIntro.front());
        std::printf("BENCH GameIdleCpuPercent %.2f %%\n", idle.cpuPercent);
        std::printf("BENCH GameIdleCpuPercentSelected %.2f %%\n", selected.cpuPercent);
        std::printf("BENCH GameIdleCpuPercentWithMusic %.2f %%\n", withMusic.cpuPercent);
        std::printf("BENCH GameIdleCpuPercentWithMusicLive %.2f %%\n", withMusicLive.cpuPercent);
        std::printf("BENCH GameWakeupsPerSecond %.2f 1/s\n", idle.wakeupsPerSecond);
        std::printf("BENCH GameWakeupsPerSecondSelected %.2f 1/s\n", selected.wakeupsPerSecond);
        std::printf("BENCH GameWakeupsPerSecondWithMusic %.2f 1/s\n", withMusic.wakeupsPerSecond);
        std::printf("BENCH GameWakeupsPerSecondWithMusicLive %.2f 1/s\n", withMusicLive.wakeupsPerSecond);
        std::printf("BENCH GameRssMiB %.1f MiB\n", rss);
        std::printf("BENCH GameAnonMiB %.1f MiB\n", anon);
        std::printf("BENCH FullRedrawMs %.2f ms\n", Median(redraws));
    }
    MIVOR::detail::SetDialogDriver({});
    return 0;
}
