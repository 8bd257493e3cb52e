// The loss search over the undo history and the winning hint pair.
#include "advice/PlayAdvice.h"

#include <algorithm>
#include <map>

namespace ADVICE {
namespace {

using Clock = std::chrono::steady_clock;

// Whether `later` follows from `earlier` by taking tiles off only: every tile still there was there
// before, in the same place and with the same face. Then a position the solver cannot win is followed
// only by positions it cannot win either.
bool TakenOffOnly(const SOLVER::Position& earlier, const SOLVER::Position& later) {
    if (earlier.rule != later.rule || earlier.tiles.size() != later.tiles.size()) return false;
    for (size_t i = 0; i < later.tiles.size(); ++i) {
        const SOLVER::SolverTile& was = earlier.tiles[i];
        const SOLVER::SolverTile& is = later.tiles[i];
        if (was.x != is.x || was.y != is.y || was.z != is.z) return false;
        if (is.removed) continue;
        if (was.removed || was.face != is.face) return false;
    }
    return true;
}

bool FullDeal(const SOLVER::Position& position) {
    return std::none_of(position.tiles.begin(), position.tiles.end(),
                        [](const SOLVER::SolverTile& t) { return t.removed; });
}

}  // namespace

bool PositionFromSnapshot(const BOARD::UndoHistory::Snapshot& snapshot, int count, int32_t gameType,
                          SOLVER::Position& out) {
    if (count < 0 || static_cast<size_t>(count) > snapshot.size()) return false;
    out.rule = SOLVER::RuleForGameType(gameType);
    out.tiles.clear();
    out.tiles.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const ROVIZ_TILE& t = snapshot[static_cast<size_t>(i)];
        out.tiles.push_back({t.x_tilepos, t.y_tilepos, t.z, t.face, t.removed});
    }
    return true;
}

std::vector<SOLVER::Position> HistoryPositions(const BOARD::UndoHistory& history, const BOARD::RovizBoard& board) {
    std::vector<SOLVER::Position> positions(static_cast<size_t>(history.Count()));
    for (int k = 0; k < history.Count(); ++k) {
        if (!PositionFromSnapshot(history.SnapshotAt(k), board.Count(), board.GameType(),
                                  positions[static_cast<size_t>(k)])) {
            return {};
        }
    }
    return positions;
}

LossAdvice AdviseAfterLoss(const std::vector<SOLVER::Position>& history, int current, const PositionJudge& judge) {
    if (current < 0 || current >= static_cast<int>(history.size())) return {};
    using SOLVER::Verdict;
    std::map<int, Verdict> known;
    auto verdict = [&](int k) {
        const auto found = known.find(k);
        return found != known.end() ? found->second : known[k] = judge(k);
    };

    // Stretches of taking-off-only steps, the latest first. A stretch is left for the one before it
    // only once its first position is proven lost, so the position after a stretch is always lost.
    for (int end = current; end >= 0;) {
        int start = end;
        while (start > 0 && TakenOffOnly(history[static_cast<size_t>(start - 1)], history[static_cast<size_t>(start)])) {
            --start;
        }
        // Back in doubling steps until a position is won or the stretch's start is reached; a position
        // left undecided is stepped over.
        int lost = end + 1, won = -1;
        for (int probe = end + 1, step = 1; won < 0 && probe > start; step *= 2) {
            probe = std::max(probe - step, start);
            const Verdict v = verdict(probe);
            if (v == Verdict::Winnable) won = probe;
            if (v == Verdict::NotWinnable) lost = probe;
        }
        if (won < 0) {
            if (lost != start) return {};
            end = start - 1;
            continue;
        }
        // Won at `won`, lost from `lost` on: halve the gap until they are neighbours. A position left
        // undecided is most often a lost one too hard to prove in time, so the search goes on below
        // it; if everything below it is won, the presses back to `won` are an upper bound only.
        int ceiling = lost;
        while (ceiling - won > 1) {
            const int mid = won + (ceiling - won) / 2;
            const Verdict v = verdict(mid);
            if (v == Verdict::Winnable) {
                won = mid;
            } else {
                ceiling = mid;
                if (v == Verdict::NotWinnable) lost = mid;
            }
        }
        if (lost - won > 1) return {LossFinding::UndoPressesAtMost, current - won};
        return {LossFinding::UndoPresses, current - won};
    }
    return {FullDeal(history.front()) ? LossFinding::NeverWinnable : LossFinding::NothingWinnable, 0};
}

LossAdvice AdviseAfterLoss(SOLVER::Solver& solver, const std::vector<SOLVER::Position>& history, int current,
                           const LossBudget& budget) {
    const Clock::time_point deadline = Clock::now() + budget.total;
    return AdviseAfterLoss(history, current, [&](int k) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return SOLVER::Verdict::Undecided;
        SOLVER::SolverOptions options;
        options.budget = std::min(budget.perPosition, left);
        options.nodeLimit = budget.nodeLimit;
        return solver.Solve(history[static_cast<size_t>(k)], options).verdict;
    });
}

LuString LossMessage(const LossAdvice& advice) {
    // The status font has capitals, digits and a few signs only.
    switch (advice.finding) {
        case LossFinding::UndoPresses:
            if (advice.presses <= 0) return {};
            if (advice.presses == 1) return "NO MOVES LEFT: PRESS UNDO ONCE TO GET BACK TO A BOARD YOU CAN STILL WIN";
            return LuString::format("NO MOVES LEFT: PRESS UNDO %d TIMES TO GET BACK TO A BOARD YOU CAN STILL WIN",
                                    advice.presses);
        case LossFinding::UndoPressesAtMost:
            if (advice.presses <= 0) return {};
            return LuString::format("NO MOVES LEFT: AT MOST %d UNDO PRESSES BRING BACK A BOARD YOU CAN STILL WIN",
                                    advice.presses);
        case LossFinding::NeverWinnable: return "NO MOVES LEFT: NO PLAY COULD HAVE WON THIS DEAL";
        case LossFinding::NothingWinnable: return "NO MOVES LEFT: UNDO CANNOT BRING BACK A BOARD YOU CAN STILL WIN";
        case LossFinding::Undecided: break;
    }
    return {};
}

bool WinningPair(SOLVER::Solver& solver, const SOLVER::Position& position, const SOLVER::SolverOptions& search,
                 int& a, int& b) {
    const SOLVER::SolverAnswer answer = solver.Solve(position, search);
    if (answer.verdict != SOLVER::Verdict::Winnable || answer.line.empty()) return false;
    const SOLVER::SolverMove first = answer.line.front();
    if (!SOLVER::MoveAllowed(position, first)) return false;
    a = first.a;
    b = first.b;
    return true;
}

}  // namespace ADVICE
