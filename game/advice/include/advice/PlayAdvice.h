// What the solver tells the player during a game: after a loss, how many Undo presses bring back the
// last position that can still be won (or that none can); for a hint, a pair from a winning line.
//
// Plain C++ over the board and the solver. Every answer is bounded in time, and an answer the solver
// could not decide within its budget is reported as undecided, never guessed: the game then says
// nothing, or gives the ordinary hint.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

#include "board/Board.h"
#include "board/History.h"
#include "common/LuString.h"
#include "solver/Solver.h"

namespace ADVICE {

// The board as one undo snapshot held it, under the rule of the game type (tile i is the board's tile
// i). Answers false when the snapshot does not cover the board's N tiles.
bool PositionFromSnapshot(const BOARD::UndoHistory::Snapshot& snapshot, int count, int32_t gameType,
                          SOLVER::Position& out);

// The positions of the history, oldest first, for the board's layout and game type. Empty when any
// snapshot cannot be read as a position.
std::vector<SOLVER::Position> HistoryPositions(const BOARD::UndoHistory& history, const BOARD::RovizBoard& board);

// Time the loss search may take: each position gets at most `perPosition`, the whole search at most
// `total`; `nodeLimit` caps each search besides (0: none).
struct LossBudget {
    std::chrono::milliseconds perPosition{100};
    std::chrono::milliseconds total{400};
    uint64_t nodeLimit = 0;
};

enum class LossFinding : uint8_t {
    Undecided,        // the budget ran out before the answer was certain
    UndoPresses,      // `presses` Undo presses bring back the last position that can be won
    UndoPressesAtMost,  // `presses` bring back one that can be won; a later one may be winnable too
    NeverWinnable,    // the deal as dealt could not have been won
    NothingWinnable,  // no position the history reaches back to can be won (it starts after the deal)
};

struct LossAdvice {
    LossFinding finding = LossFinding::Undecided;
    int presses = 0;
};

// Searches the history positions 0..current (current: the position on the board) for the latest one
// the judge wins. Between two positions that differ only by pairs taken off, a lost position stays
// lost, so each such stretch is searched by doubling steps back and then halving; a step that changed
// faces (a shuffle, a tool) starts a new stretch, searched the same way. The answer is exact when the
// positions it rests on were decided; when a winnable position is found but the one after it was left
// undecided, the answer is an upper bound (UndoPressesAtMost); with no winnable position found and
// some left undecided, it is Undecided. Each position is judged at most once.
using PositionJudge = std::function<SOLVER::Verdict(int index)>;
LossAdvice AdviseAfterLoss(const std::vector<SOLVER::Position>& history, int current, const PositionJudge& judge);
// The same with the solver as the judge, within the budget.
LossAdvice AdviseAfterLoss(SOLVER::Solver& solver, const std::vector<SOLVER::Position>& history, int current,
                           const LossBudget& budget = {});

// The message line's text for the finding, in the status font's capitals; empty when undecided.
LuString LossMessage(const LossAdvice& advice);

// A pair of the position the player may take now that keeps it winnable: the first pair of the
// solver's winning line. False when the position is not winnable or the solver did not decide within
// the search's limits (a hint gets some 50 ms).
bool WinningPair(SOLVER::Solver& solver, const SOLVER::Position& position, const SOLVER::SolverOptions& search,
                 int& a, int& b);

}  // namespace ADVICE
