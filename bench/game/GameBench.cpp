// The game itself, headless on SDL's offscreen driver with the software engine and the generated data.
// Figures (medians of the repeated runs; the machine is shared, so compare within one run; the figures
// at rest are medians of three rounds, each pair compared taking turns within a round, in the other
// order every other round):
//   StartToDialogMs      application object made -> start dialog shown
//   PlayToIntroMs        "Play Now!" -> the intro painted (Init done, first frame shown)
//   GameIdleCpuPercent   CPU time of the whole process per wall time with a board showing and nothing
//                        happening, in % of one core, music off (20 s; the first argument changes the
//                        length); the clock still ticks every second
//   GameIdleCpuPercentWithMusic  the same while a game tune plays, streamed from the music cache (the
//                        audio threads included; the tune is rendered into the cache first); sound goes to
//                        SDL's disk driver in real time, writing to /dev/null (see PrepareSettings)
//   GameIdleCpuPercentWithMusicLive  the same tune played through the synthesiser (no cache); both start
//                        the tune again before they are measured, so that both play the same stretch;
//                        the game's first tune, the sparsest at its start (SORVALY_BENCH_TUNE=1..7 picks another)
//   GameIdleCpuPercentSelected   the same as GameIdleCpuPercent with one tile selected
//   GameIdleCpuSelectedToIdle, GameIdleCpuMusicToLive  the ratios of those medians
//   GameWakeupsPerSecond[WithMusic|WithMusicLive|Selected]  context switches per second of the whole process (all
//                        threads, voluntary and involuntary) over the same runs: how often it wakes
//   GameRssMiB           resident memory with a board showing
//   GameAnonMiB          the anonymous part of it (heap, stacks, private mappings)
//   FullRedrawMs         one full redraw of the main game screen (both pages)
// Under callgrind (scripts/run-bench.sh runs it so where valgrind is installed) it only counts, in
// instructions (InstructionCount.h), the full redraws and the windows at rest with a tile selected and none:
//   FullRedrawInstructions                      one full redraw
//   GameIdleInstructionsPerTick[Selected]       the game thread's instructions per clock tick at rest
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "AppBench.h"
#include "InstructionCount.h"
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
    // Sound goes to devices that take it in real time, a buffer's time for each buffer, as a sound card
    // does, and more than one at a time, as the sound servers do (SDL's dummy driver allows one device
    // only): SDL's disk driver writing to nowhere, the tune from the cache on a device of its own.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    unsetenv("SDL_DISKAUDIODELAY");
    SOUND::cache::SetDevice("/dev/null");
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

// The game tune the synthesiser plays with the fewest notes at once at its start, where the figures with
// music are taken: the one the cache saves least on.
constexpr int kSparsestTune = 1;

// A figure's line; SORVALY_BENCH_SUFFIX names the set-up where the figures of more than one are kept
// side by side (scripts/run-bench.sh also runs the game on a virtual X server).
void Bench(const char* name, int decimals, double value, const char* unit) {
    const char* suffix = std::getenv("SORVALY_BENCH_SUFFIX");
    std::printf("BENCH %s%s %.*f %s\n", name, suffix ? suffix : "", decimals, value, unit);
}

// The order of the two set-ups compared in a round (false first, then true), the other way round every
// other round, so that neither is always measured right after the other.
std::array<bool, 2> TurnsOf(int round) { return round % 2 == 0 ? std::array{false, true} : std::array{true, false}; }

// The median of one figure of the rounds at rest.
double MedianOf(const std::vector<Rest>& rests, double Rest::*figure) {
    std::vector<double> v;
    for (const Rest& r : rests) v.push_back(r.*figure);
    return Median(std::move(v));
}

void ClickTile(Roviz& game, int index) {
    const ROVIZ_TILE& tile = game.Board().Tile(index);
    game.Play().ClickTile(tile.x + BOARD::kSideEdge + BOARD::kFaceWidth / 2, tile.y + BOARD::kFaceHeight / 2);
}

// Clicks the first free tile of the deal: its index, or -1 when none could be selected.
int SelectFreeTile(Roviz& game) {
    BOARD::RovizBoard& board = game.Board();
    for (int i = 0; i < board.Count(); ++i) {
        const ROVIZ_TILE& tile = board.Tile(i);
        if (tile.removed || tile.hidden || !board.IsFree(i)) continue;
        ClickTile(game, i);
        return board.Tile(i).selected ? i : -1;
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    double idleSeconds = 20.0;
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] != '-') idleSeconds = std::atof(argv[i]);
    }
    PrepareSettings();
    const char* tuneSetting = std::getenv("SORVALY_BENCH_TUNE");
    const int tune = std::clamp(tuneSetting ? std::atoi(tuneSetting) : kSparsestTune, 1, 7);
    std::fprintf(stderr, "the game's tune: playing%d\n", tune);
    // No tune is rendered into the cache while the starts are timed.
    SOUND::cache::Enable(false);

    const bool counting = appbench::CountingInstructions();
    const int starts = counting ? 1 : 5;
    constexpr int kRounds = 3;   // of each comparison at rest
    std::vector<double> toDialog, toIntro;
    Clock::time_point made, dialogShown, playPressed;
    MIVOR::detail::SetDialogDriver([&](LuDirectXDialog& dialog) {
        dialogShown = Clock::now();
        playPressed = Clock::now();
        dialog.EndDialog(1);
    });
    for (int run = 0; run < starts; ++run) {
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
        const bool last = run == starts - 1;
        if (!last) {
            game.Uninit();
            MIVOR::detail::ResetSceneState();
            continue;
        }

        // A board showing: MAHJONGG_EASY dealt, the pointer resting on the background.
        game.SetGameType(static_cast<int32_t>(BOARD::GameType::MahjonggEasy));
        game.ChangeState(kStateMahjonggEasy);
        // A game picks one of its tunes at random, and they differ threefold in what the synthesiser costs:
        // one stated tune, so that runs compare (SORVALY_BENCH_TUNE, 1 to 7).
        if (!counting) game.PlayGameMusic(tune - 1);
        appbench::RunLoop(game, 1.0);
        std::vector<double> redraws;
        constexpr int kRedraws = 30;
        appbench::StartCount();
        for (int i = 0; i < kRedraws; ++i) {
            const auto start = Clock::now();
            game.Main().FullRedraw();
            redraws.push_back(Ms(start, Clock::now()));
        }
        appbench::DumpCount("FullRedrawInstructions", kRedraws);
        // Measured after three seconds of rest: the sound library closes its mixer two seconds after
        // the last sound, so that the steady state is what is measured. Under callgrind the mixer's
        // thread, slowed down fiftyfold, plays a click's sound on into the third second: eight there.
        auto rest = [&](const char* counted) {
            appbench::RunLoop(game, counting ? 8.0 : 3.0);
            const double cpu = appbench::CpuSeconds(RUSAGE_SELF);
            const long switches = appbench::ContextSwitches(RUSAGE_SELF, true);
            const uint32_t seconds = game.Play().Clock().Seconds();
            const auto start = Clock::now();
            appbench::StartCount();
            appbench::RunLoop(game, idleSeconds);
            if (counted) appbench::DumpCount(counted, game.Play().Clock().Seconds() - seconds);
            const double wall = std::chrono::duration<double>(Clock::now() - start).count();
            return Rest{100.0 * (appbench::CpuSeconds(RUSAGE_SELF) - cpu) / wall,
                        static_cast<double>(appbench::ContextSwitches(RUSAGE_SELF, true) - switches) / wall};
        };
        // The same stretch of the tune each time (it starts again before each measurement), the
        // synthesiser and the cache file in turns, so that neither meets only the busy or the quiet
        // passages or the quiet or busy minutes of the machine.
        // (Not counted in instructions: the synthesiser under callgrind would take an hour.)
        std::vector<Rest> withMusic, withMusicLive;
        SOUND::cache::Enable(true);
        LuMidi::Disable();
        if (!counting) LuMidi::Enable();   // through the synthesiser until its rendering is ready
        for (int i = 0; !counting && i < 120 && !SOUND::cache::Streaming(); ++i) appbench::RunLoop(game, 0.5);
        if (!counting && !SOUND::cache::Streaming()) {
            std::fprintf(stderr, "the tune was not rendered into the music cache\n");
            return 1;
        }
        for (int round = 0; round < (counting ? 0 : kRounds); ++round) {
            for (const bool cached : TurnsOf(round)) {
                SOUND::cache::Enable(cached);
                LuMidi::Disable();
                LuMidi::Enable();
                if (SOUND::cache::Streaming() != cached) {
                    std::fprintf(stderr, "the tune did not play %s\n", cached ? "from its cache file" : "live");
                    return 1;
                }
                const Rest r = rest(nullptr);
                (cached ? withMusic : withMusicLive).push_back(r);
                std::fprintf(stderr, "round %d, music %s: %.3f %% of a core, %.2f wake-ups a second\n", round + 1,
                             cached ? "from the cache" : "live", r.cpuPercent, r.wakeupsPerSecond);
            }
        }
        LuMidi::Disable();
        // A selected tile and none in turns as well.
        std::vector<Rest> idle, selected;
        double rss = 0, anon = 0;
        for (int round = 0; round < kRounds; ++round) {
            for (const bool withSelection : TurnsOf(round)) {
                if (!withSelection) {
                    idle.push_back(rest("GameIdleInstructionsPerTick"));
                    if (rss == 0) {
                        rss = StatusMiB("VmRSS:");
                        anon = StatusMiB("RssAnon:");
                    }
                    continue;
                }
                const int tile = SelectFreeTile(game);
                if (tile < 0) {
                    std::fprintf(stderr, "no tile could be selected\n");
                    return 1;
                }
                selected.push_back(rest("GameIdleInstructionsPerTickSelected"));
                ClickTile(game, tile);   // and let go again
                if (game.Board().Tile(tile).selected) {
                    std::fprintf(stderr, "the selected tile could not be let go\n");
                    return 1;
                }
            }
        }
        game.Uninit();
        if (counting) break;

        Bench("StartToDialogMs", 1, Median(toDialog), "ms");
        Bench("PlayToIntroMs", 1, Median(toIntro), "ms");
        Bench("StartToDialogMsFirst", 1, toDialog.front(), "ms");
        Bench("PlayToIntroMsFirst", 1, toIntro.front(), "ms");
        const double idleCpu = MedianOf(idle, &Rest::cpuPercent), selectedCpu = MedianOf(selected, &Rest::cpuPercent);
        const double musicCpu = MedianOf(withMusic, &Rest::cpuPercent), liveCpu = MedianOf(withMusicLive, &Rest::cpuPercent);
        Bench("GameIdleCpuPercent", 3, idleCpu, "%");
        Bench("GameIdleCpuPercentSelected", 3, selectedCpu, "%");
        Bench("GameIdleCpuPercentWithMusic", 3, musicCpu, "%");
        Bench("GameIdleCpuPercentWithMusicLive", 3, liveCpu, "%");
        Bench("GameIdleCpuSelectedToIdle", 2, selectedCpu / idleCpu, "x");
        Bench("GameIdleCpuMusicToLive", 3, musicCpu / liveCpu, "x");
        Bench("GameWakeupsPerSecond", 2, MedianOf(idle, &Rest::wakeupsPerSecond), "1/s");
        Bench("GameWakeupsPerSecondSelected", 2, MedianOf(selected, &Rest::wakeupsPerSecond), "1/s");
        Bench("GameWakeupsPerSecondWithMusic", 2, MedianOf(withMusic, &Rest::wakeupsPerSecond), "1/s");
        Bench("GameWakeupsPerSecondWithMusicLive", 2, MedianOf(withMusicLive, &Rest::wakeupsPerSecond), "1/s");
        Bench("GameRssMiB", 1, rss, "MiB");
        Bench("GameAnonMiB", 1, anon, "MiB");
        Bench("FullRedrawMs", 2, Median(redraws), "ms");
    }
    MIVOR::detail::SetDialogDriver({});
    return 0;
}
