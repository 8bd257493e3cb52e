// The solver on seeded random deals, in one process: the share of winnable turtle deals, the time per
// turtle deal (median, 99th percentile, undecided ones), the decided share on the largest shipped
// layout within 100 ms, the time to deal a winnable turtle, the memory the solver's tables reach,
// and what each technique of the search buys on the turtle.
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "MedianReporter.h"

#include "TurtleLayout.h"
#include "board/BoardGame.h"
#include "board/GameType.h"
#include "solver/Solver.h"

namespace {

using namespace BOARD;
using Ms = std::chrono::duration<double, std::milli>;

// A board of one layout that deals numbered deals, as the game does.
struct Dealt {
    QuietBoardHost host;
    RovizBoard board{host};
    BoardDealer dealer{board};

    explicit Dealt(const std::vector<ROVIZ_TILE>& tiles) {
        BoardLayout layout;
        layout.count = static_cast<int>(tiles.size());
        layout.layerStart = {layout.count, layout.count, layout.count, layout.count};
        board.SetLayout(layout);
        for (size_t i = 0; i < tiles.size(); ++i) board.Tile(static_cast<int>(i)) = tiles[i];
        board.SetGameType(static_cast<int32_t>(GameType::MahjonggEasy));
    }
    SOLVER::Position Deal(uint32_t number) {
        dealer.DealNumbered(number);
        return SOLVER::PositionFromBoard(board);
    }
};

std::vector<ROVIZ_TILE> TurtleTiles() {
    QuietBoardHost host;
    TESTING::MapParameters params;
    TESTING::SetTurtleParameters(params);
    BoardGame game(host, params);
    if (!TESTING::LoadPlaces(game.Loader(), TESTING::TurtlePlaces())) std::abort();
    return {game.Board().Tiles().begin(), game.Board().Tiles().begin() + game.Board().Count()};
}

// The tiles of a layout source file (data/layouts): a '1' marks a tile's top left cell on its layer.
std::vector<ROVIZ_TILE> LayoutTiles(const std::string& file) {
    std::ifstream in(file);
    std::vector<ROVIZ_TILE> tiles;
    std::string line;
    int z = 0, row = 0;
    while (std::getline(in, line)) {
        if (line.rfind("layer ", 0) == 0) {
            z = std::atoi(line.c_str() + 6);
            row = 0;
            continue;
        }
        if (z == 0 || line.empty() || line[0] == '#' || line.find('=') != std::string::npos) continue;
        for (size_t col = 0; col < line.size(); ++col) {
            if (line[col] != '1') continue;
            ROVIZ_TILE t;
            t.x_tilepos = static_cast<int32_t>(col);
            t.y_tilepos = row;
            t.z = z;
            tiles.push_back(t);
        }
        ++row;
    }
    std::stable_sort(tiles.begin(), tiles.end(), [](const ROVIZ_TILE& a, const ROVIZ_TILE& b) { return a.z < b.z; });
    return tiles;
}

struct Run {
    int winnable = 0, undecided = 0;
    std::vector<double> ms;
};

Run SolveDeals(SOLVER::Solver& solver, Dealt& dealt, uint32_t first, int count, const SOLVER::SolverOptions& options) {
    Run run;
    for (int k = 0; k < count; ++k) {
        const SOLVER::Position position = dealt.Deal(first + static_cast<uint32_t>(k));
        const auto start = std::chrono::steady_clock::now();
        const SOLVER::SolverAnswer answer = solver.Solve(position, options);
        run.ms.push_back(Ms(std::chrono::steady_clock::now() - start).count());
        run.winnable += answer.verdict == SOLVER::Verdict::Winnable;
        run.undecided += answer.verdict == SOLVER::Verdict::Undecided;
    }
    std::sort(run.ms.begin(), run.ms.end());
    return run;
}

// The techniques of the search that can be switched off, by their option names.
struct Switch {
    const char* name;
    bool SOLVER::SolverOptions::*flag;
};
constexpr Switch kSwitches[] = {{"safeMoves", &SOLVER::SolverOptions::safeMoves},
                                {"transpositions", &SOLVER::SolverOptions::transpositions},
                                {"ordering", &SOLVER::SolverOptions::ordering},
                                {"pruning", &SOLVER::SolverOptions::pruning},
                                {"restarts", &SOLVER::SolverOptions::restarts},
                                {"narrowing", &SOLVER::SolverOptions::narrowing},
                                {"pairings", &SOLVER::SolverOptions::pairings},
                                {"looseRule", &SOLVER::SolverOptions::looseRule},
                                {"probing", &SOLVER::SolverOptions::probing},
                                {"lookahead", &SOLVER::SolverOptions::lookahead}};

// The positions each deal took, with a limit on positions instead of time: the same figures on any
// machine under any load, which is how a change to the search is judged.
void CountPositions(Dealt& dealt, const char* name, uint32_t first, int count, uint64_t limit) {
    if (count <= 0) return;
    // SORVALY_SOLVER_DEALS=n,n,... follows only the deals named (the turtle's undecided ones, say) on
    // each layout asked for.
    std::vector<uint32_t> numbers;
    if (const char* only = std::getenv("SORVALY_SOLVER_DEALS")) {
        for (const char* at = only; *at;) {
            char* end = nullptr;
            numbers.push_back(static_cast<uint32_t>(std::strtoul(at, &end, 10)));
            at = *end ? end + 1 : end;
        }
        if (numbers.empty()) return;
        count = static_cast<int>(numbers.size());
    } else {
        for (int k = 0; k < count; ++k) numbers.push_back(first + static_cast<uint32_t>(k));
    }
    SOLVER::Solver solver;
    SOLVER::SolverOptions options;
    options.budget = std::chrono::hours(1);
    options.nodeLimit = limit;
    // SORVALY_SOLVER_OFF=name,name,... switches techniques off (safeMoves, transpositions, ordering,
    // pruning, restarts, narrowing, pairings, looseRule, probing, lookahead), to see what each does on the deals followed.
    if (const char* off = std::getenv("SORVALY_SOLVER_OFF")) {
        const std::string names = std::string(",") + off + ",";
        for (const auto& [name, flag] : kSwitches) {
            if (names.find(std::string(",") + name + ",") != std::string::npos) options.*flag = false;
        }
    }
    // SORVALY_SOLVER_RUNS=probe,steady[,lookahead] sets the run that probes first, the first steady run
    // and the first that looks ahead.
    if (const char* runs = std::getenv("SORVALY_SOLVER_RUNS")) std::sscanf(runs, "%d,%d,%d", &options.probeRun, &options.steadyRun, &options.lookaheadRun);
    int winnable = 0, lost = 0;
    std::vector<uint64_t> nodes;
    uint64_t total = 0;
    std::string open;
    for (int k = 0; k < count; ++k) {
        const SOLVER::Position position = dealt.Deal(numbers[static_cast<size_t>(k)]);
        const auto start = std::chrono::steady_clock::now();
        const SOLVER::SolverAnswer answer = solver.Solve(position, options);
        const double ms = Ms(std::chrono::steady_clock::now() - start).count();
        winnable += answer.verdict == SOLVER::Verdict::Winnable;
        lost += answer.verdict == SOLVER::Verdict::NotWinnable;
        if (answer.verdict == SOLVER::Verdict::Undecided) {
            open.push_back(' ');
            open.append(std::to_string(numbers[static_cast<size_t>(k)]));
        }
        if (std::getenv("SORVALY_SOLVER_DEALS")) {
            const char* verdicts[] = {"winnable", "lost", "undecided"};
            std::printf("deal %u: %s after %llu positions (%.1f ms)\n", numbers[static_cast<size_t>(k)],
                        verdicts[static_cast<int>(answer.verdict)], static_cast<unsigned long long>(answer.nodes), ms);
        }
        nodes.push_back(answer.nodes);
        total += answer.nodes;
    }
    std::sort(nodes.begin(), nodes.end());
    const auto at = [&](double p) { return nodes[std::min(nodes.size() - 1, static_cast<size_t>(p * static_cast<double>(nodes.size())))]; };
    std::printf("POSITIONS %s: %d deals at %llu: %d winnable, %d lost, %d undecided; median %llu, p90 %llu, p99 %llu, total %llu\n",
                name, count, static_cast<unsigned long long>(limit), winnable, lost, count - winnable - lost,
                static_cast<unsigned long long>(at(0.5)), static_cast<unsigned long long>(at(0.9)),
                static_cast<unsigned long long>(at(0.99)), static_cast<unsigned long long>(total));
    std::printf("POSITIONS %s undecided:%s\n", name, open.c_str());
}

double Percentile(const std::vector<double>& sorted, double p) {
    return sorted.empty() ? 0 : sorted[std::min(sorted.size() - 1, static_cast<size_t>(p * static_cast<double>(sorted.size())))];
}

double Mean(const std::vector<double>& v) {
    double sum = 0;
    for (double x : v) sum += x;
    return v.empty() ? 0 : sum / static_cast<double>(v.size());
}

// Deals numbered turtles from a running number until the solver calls one winnable, as a new game does.
void BM_WinnableDeal(benchmark::State& state) {
    static Dealt dealt(TurtleTiles());
    static SOLVER::Solver solver;
    static uint32_t number = 500000;
    SOLVER::SolverOptions options;
    options.budget = std::chrono::milliseconds(100);
    for (auto _ : state) {
        while (solver.Solve(dealt.Deal(++number), options).verdict != SOLVER::Verdict::Winnable) {
        }
    }
}
BENCHMARK(BM_WinnableDeal)->Repetitions(15)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // SORVALY_SOLVER_POSITIONS=limit[,turtle deals[,garden deals[,first turtle deal]]] counts positions
    // instead of timing; another first deal gives deals no choice was tuned on.
    if (const char* spec = std::getenv("SORVALY_SOLVER_POSITIONS")) {
        unsigned long long limit = 20000;
        int turtles = 1000, gardens = 200;
        unsigned first = 20000001;
        std::sscanf(spec, "%llu,%d,%d,%u", &limit, &turtles, &gardens, &first);
        Dealt turtle(TurtleTiles());
        CountPositions(turtle, "turtle", first, turtles, limit);
        Dealt large(LayoutTiles(std::string(SORVALY_LAYOUT_DIR) + "/13-garden.txt"));
        CountPositions(large, "garden", 1, gardens, limit);
        return 0;
    }
    const auto medians = RunForMedians(argc, argv);
    if (!medians) return 1;

    // `make bench` keeps to a few minutes with short budgets; SORVALY_SOLVER_BENCH_FULL=1 gives every
    // turtle deal of the timed set a whole second, and the share deals half a second.
    const bool full = std::getenv("SORVALY_SOLVER_BENCH_FULL") != nullptr;
    const auto budget = [](int ms) {
        SOLVER::SolverOptions o;
        o.budget = std::chrono::milliseconds(ms);
        return o;
    };
    Dealt turtle(TurtleTiles());
    SOLVER::Solver solver;
    const Run share = SolveDeals(solver, turtle, 1, 10000, budget(full ? 500 : 10));
    const Run timed = SolveDeals(solver, turtle, 20000001, 1000, budget(full ? 1000 : 50));

    // What each technique buys: the same deals with one technique off at a time.
    const SOLVER::SolverOptions quick = budget(100);
    std::vector<std::pair<std::string, Run>> techniques;
    const int techniqueDeals = full ? 300 : 100;
    techniques.emplace_back("All", SolveDeals(solver, turtle, 30000001, techniqueDeals, quick));
    for (const Switch& off : kSwitches) {
        SOLVER::SolverOptions o = quick;
        o.*(off.flag) = false;
        std::string name = std::string("No") + off.name;
        name[2] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[2])));
        techniques.emplace_back(name, SolveDeals(solver, turtle, 30000001, techniqueDeals, o));
    }

    const std::string garden = std::string(SORVALY_LAYOUT_DIR) + "/13-garden.txt";
    Dealt large(LayoutTiles(garden));
    const Run big = SolveDeals(solver, large, 1, full ? 200 : 50, quick);
    // Narrowed runs only act on groups of more than four tiles, which the turtle does not have.
    SOLVER::SolverOptions wide = quick;
    wide.narrowing = false;
    const Run bigWide = SolveDeals(solver, large, 1, full ? 200 : 50, wide);
    const auto decidedPct = [](const Run& run) {
        return 100.0 * static_cast<double>(run.ms.size() - static_cast<size_t>(run.undecided)) / static_cast<double>(run.ms.size());
    };

    // The winnable share counts undecided deals as not winnable: it is a lower bound, the undecided
    // share the width of the gap.
    std::printf("BENCH SolverTurtleWinnablePct %.2f %% (of %zu deals, %d undecided at %s)\n",
                100.0 * share.winnable / static_cast<double>(share.ms.size()), share.ms.size(), share.undecided,
                full ? "500 ms" : "10 ms");
    std::printf("BENCH SolverTurtleMedianMs %.3f ms\n", Percentile(timed.ms, 0.5));
    std::printf("BENCH SolverTurtleP99Ms %.3f ms\n", Percentile(timed.ms, 0.99));
    std::printf("BENCH SolverTurtleUndecided %d (of %zu at %s)\n", timed.undecided, timed.ms.size(), full ? "1 s" : "50 ms");
    std::printf("BENCH Solver288DecidedPct %.1f %% (%d tiles, 100 ms each; %.1f %% without narrowed runs, median %.3f ms against %.3f)\n",
                decidedPct(big), large.board.Count(), decidedPct(bigWide), Percentile(big.ms, 0.5), Percentile(bigWide.ms, 0.5));
    if (auto it = medians->find("BM_WinnableDeal"); it != medians->end()) {
        std::printf("BENCH WinnableDealMs %.3f ms\n", it->second);
    }
    std::printf("BENCH SolverPeakKB %.0f KB\n", static_cast<double>(solver.PeakBytes()) / 1024.0);
    for (const auto& [name, run] : techniques) {
        std::printf("BENCH SolverTurtle%sMeanMs %.3f ms (median %.3f, p99 %.3f, %d undecided of %zu at 100 ms)\n",
                    name.c_str(), Mean(run.ms), Percentile(run.ms, 0.5), Percentile(run.ms, 0.99), run.undecided, run.ms.size());
    }
    return 0;
}
