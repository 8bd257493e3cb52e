// The exact solver: given the tiles of a board, their faces and which are gone, decides within a time
// budget whether the rest can be cleared under the classic rule or the easy-match rule, and if so how.
//
// It knows nothing of screens or files. A position is a copy of the board's places and faces (tile i of
// the position is tile i of the board), so a winning line names the board's own tile indices and can
// be played on the board as it is.
//
// Contract: Solve answers Winnable only with a complete line (every pair in it is free and matching in
// turn, and the board is empty after the last), NotWinnable only after an exhaustive search, and
// Undecided when the budget ran out first. One Solver may answer many positions in a row (it keeps what
// it worked out about the last layout's places between calls); it is not safe to share between threads.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "board/Board.h"

namespace SOLVER {

// Which tiles may be taken.
enum class Rule : uint8_t {
    Classic,    // nothing lies on the tile, and its left or right side is open
    EasyMatch,  // nothing lies on the tile
};

// The rule a board of the given game type is judged by: EASY_MATCH its own, every other game the
// classic rule (the extra moves of tools, zaps, spares and flips are not part of the search).
Rule RuleForGameType(int32_t gameType);

// One tile of a position: grid column and row in half-tile units, height, face (BOARD's face numbers;
// faces match as BOARD::TilesMatch says), and whether it is gone.
struct SolverTile {
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;
    int32_t face = 0;
    bool removed = false;
};

struct Position {
    std::vector<SolverTile> tiles;
    Rule rule = Rule::Classic;
};

// The board's tiles 0..N-1 as a position under the rule of the board's game type.
Position PositionFromBoard(const BOARD::RovizBoard& board);

enum class Verdict : uint8_t { Winnable, NotWinnable, Undecided };

// A pair taken off together: tile indices of the position.
struct SolverMove {
    int16_t a = 0;
    int16_t b = 0;
};

// What the search may use; every technique can be switched off to measure what it buys. The answers
// do not depend on them, only the time taken.
struct SolverOptions {
    std::chrono::milliseconds budget{1000};
    uint64_t nodeLimit = 0;  // 0: no limit besides the budget
    bool safeMoves = true;      // take a face group whose remaining tiles are all free without branching
    bool transpositions = true; // remember removed-tile sets already proven lost
    bool ordering = true;       // try the pairs that uncover the most first
    bool pruning = true;        // drop positions where a face group can no longer be paired
    bool restarts = true;       // start again with a shaken ordering after runs of growing length
    bool narrowing = true;      // most shaken runs pair tiles of large groups with free partners only
    bool pairings = true;       // weigh each face group's possible pairings against the others' before choosing
    bool looseRule = true;      // drop positions that could not be cleared even if partners were not used up
    bool probing = true;        // once the first runs have not decided, strike pairings a short search proves lost
    bool lookahead = true;      // at every position, strike pairings under which the looser game leaves tiles over
    // The run (counted from 0) that probes first, and again whenever the count of runs doubles: by the
    // eighth, after about twelve of the shortest, most deals are decided, and one still open is worth
    // what probing costs.
    int probeRun = 7;
    // From this run on, every other run keeps the first run's ordering, to finish a proof of loss
    // (boards of groups of up to four tiles; by the seventeenth run a deal still open is most often lost).
    int steadyRun = 16;
    // The run from which positions look ahead (on boards whose faces all come in fours and twos; each
    // third run from there does without, twenty times as long). A position that looks ahead costs about
    // twenty that do not, and it cuts the positions of a hard deal a hundredfold; the first three runs,
    // about two hundred positions, decide most deals without it.
    int lookaheadRun = 3;
    size_t tableBytesLimit = size_t{64} << 20;  // cap on the transposition table
    uint64_t shortestRun = 0;  // positions in the shortest run between restarts; 0: the solver's own by board size
};

struct SolverAnswer {
    Verdict verdict = Verdict::Undecided;
    std::vector<SolverMove> line;  // the winning line when Winnable, else empty
    uint64_t nodes = 0;            // positions the search entered
};

class Solver {
public:
    Solver();
    ~Solver();
    Solver(const Solver&) = delete;
    Solver& operator=(const Solver&) = delete;

    SolverAnswer Solve(const Position& position, const SolverOptions& options = {});

    // The most memory the solver's tables have held at once since it was made, in bytes.
    size_t PeakBytes() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Whether the move may be made in the position under its rule: both tiles present, free and matching.
bool MoveAllowed(const Position& position, SolverMove move);

}  // namespace SOLVER
