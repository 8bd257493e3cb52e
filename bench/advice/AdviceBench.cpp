// The solver's advice with the budgets the game gives it, on seeded random turtle games played at
// random until no pair is left: how long the search after a loss takes (median and worst), how often
// it gives an exact count, an upper bound or nothing; and how long a winning hint pair takes.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "MedianReporter.h"

#include "TurtleLayout.h"
#include "advice/PlayAdvice.h"
#include "board/BoardGame.h"
#include "board/GameType.h"

namespace {

using namespace BOARD;
using Ms = std::chrono::duration<double, std::milli>;

// A turtle game over a quiet host, dealt with a numbered deal under the classic rule.
struct TurtleGame {
    QuietBoardHost host;
    TESTING::MapParameters params = [] {
        TESTING::MapParameters turtle;
        TESTING::SetTurtleParameters(turtle);
        return turtle;
    }();
    BoardGame game{host, params};

    explicit TurtleGame(uint32_t number) {
        if (!TESTING::LoadPlaces(game.Loader(), TESTING::TurtlePlaces())) std::abort();
        game.Board().SetGameType(static_cast<int32_t>(GameType::MahjonggMedium));
        game.Dealer().DealNumbered(number);
        game.History().ResetUndo();
    }
    // Takes a random free pair, with an undo step; false when none is left.
    bool PlayRandomPair(std::mt19937& rng) {
        RovizBoard& board = game.Board();
        std::array<int16_t, kMaxTiles> free;
        const int n = board.CollectFreeTiles(free);
        std::vector<std::pair<int, int>> pairs;
        for (int i = 0; i < n; ++i) {
            for (int j = i + 1; j < n; ++j) {
                if (TilesMatch(board.Tile(free[i]).face, board.Tile(free[j]).face)) pairs.emplace_back(free[i], free[j]);
            }
        }
        if (pairs.empty()) return false;
        const auto [a, b] = pairs[rng() % pairs.size()];
        board.Tile(a).removed = board.Tile(b).removed = true;
        game.History().PushUndo();
        return true;
    }
};

double Percentile(const std::vector<double>& sorted, double p) {
    return sorted.empty() ? 0 : sorted[std::min(sorted.size() - 1, static_cast<size_t>(p * static_cast<double>(sorted.size())))];
}

// A hint on a turtle a third of the way through a random game, with the game's 50 ms.
void BM_HintPair(benchmark::State& state) {
    std::mt19937 rng(11);
    SOLVER::Solver solver;
    SOLVER::SolverOptions hint;
    hint.budget = std::chrono::milliseconds(50);
    uint32_t number = 700000;
    for (auto _ : state) {
        state.PauseTiming();
        TurtleGame t(++number);
        for (int k = 0; k < 24 && t.PlayRandomPair(rng); ++k) {
        }
        const SOLVER::Position position = SOLVER::PositionFromBoard(t.game.Board());
        state.ResumeTiming();
        int a = 0, b = 0;
        benchmark::DoNotOptimize(ADVICE::WinningPair(solver, position, hint, a, b));
    }
}
BENCHMARK(BM_HintPair)->Iterations(40)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    const auto medians = RunForMedians(argc, argv);
    if (!medians) return 1;
    if (auto it = medians->find("BM_HintPair"); it != medians->end()) std::printf("BENCH HintPairMs %.3f ms\n", it->second);

    // 100 seeded games lost at random play (a cleared board is not a loss and is left out), each
    // advised with the game's budget (100 ms a position, 400 ms in all).
    std::mt19937 rng(20261213);
    SOLVER::Solver solver;
    std::vector<double> ms;
    int exact = 0, bound = 0, never = 0, nothing = 0;
    for (uint32_t number = 900000; ms.size() < 100; ++number) {
        TurtleGame t(number);
        while (t.PlayRandomPair(rng)) {
        }
        if (t.game.Board().BoardCleared()) continue;
        const std::vector<SOLVER::Position> positions = ADVICE::HistoryPositions(t.game.History(), t.game.Board());
        const auto start = std::chrono::steady_clock::now();
        const ADVICE::LossAdvice advice = ADVICE::AdviseAfterLoss(solver, positions, t.game.History().CurrentIndex());
        ms.push_back(Ms(std::chrono::steady_clock::now() - start).count());
        exact += advice.finding == ADVICE::LossFinding::UndoPresses;
        bound += advice.finding == ADVICE::LossFinding::UndoPressesAtMost;
        never += advice.finding == ADVICE::LossFinding::NeverWinnable;
        nothing += advice.finding == ADVICE::LossFinding::Undecided;
    }
    std::sort(ms.begin(), ms.end());
    const double n = static_cast<double>(ms.size());
    std::printf("BENCH LossAdviceMedianMs %.3f ms (of %zu lost random turtle games)\n", Percentile(ms, 0.5), ms.size());
    std::printf("BENCH LossAdviceMaxMs %.3f ms\n", ms.back());
    std::printf("BENCH LossAdviceExactPct %.1f %%\n", 100.0 * exact / n);
    std::printf("BENCH LossAdviceBoundPct %.1f %%\n", 100.0 * bound / n);
    std::printf("BENCH LossAdviceNeverWinnablePct %.1f %%\n", 100.0 * never / n);
    std::printf("BENCH LossAdviceSilentPct %.1f %%\n", 100.0 * nothing / n);
    return 0;
}
