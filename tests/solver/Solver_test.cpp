// The solver's answers: hand-made positions that show each rule, many small random layouts and positions
// against an exhaustive search over the board's own free rule, and every winning line played on the
// real board with clicks.
#include "solver/Solver.h"

#include <algorithm>
#include <random>
#include <unordered_set>
#include <vector>

#include <gtest/gtest.h>

#include "BoardTestSupport.h"
#include "board/GameType.h"

namespace {

using namespace BOARD;
using namespace BOARD::TESTING;
using SOLVER::Verdict;

constexpr int32_t kClassic = static_cast<int32_t>(GameType::MahjonggEasy);
constexpr int32_t kEasyMatch = static_cast<int32_t>(GameType::EasyMatch);

// Every pair of free matching tiles, tried in turn, with the lost removed-tile sets remembered: no
// shortcut of the solver's, and freedom as the board itself judges it.
bool ExhaustivelyWinnable(RovizBoard& board, std::unordered_set<uint64_t>& lost, uint64_t gone) {
    if (board.BoardCleared()) return true;
    if (lost.count(gone)) return false;
    std::array<int16_t, kMaxTiles> freeTiles;
    const int f = board.CollectFreeTiles(freeTiles);
    const std::vector<int16_t> candidates(freeTiles.begin(), freeTiles.begin() + f);
    for (int i = 0; i < f; ++i) {
        for (int j = i + 1; j < f; ++j) {
            const int a = candidates[static_cast<size_t>(i)], b = candidates[static_cast<size_t>(j)];
            if (!TilesMatch(board.Tile(a).face, board.Tile(b).face)) continue;
            board.Tile(a).removed = board.Tile(b).removed = true;
            const bool won = ExhaustivelyWinnable(board, lost, gone | (uint64_t{1} << a) | (uint64_t{1} << b));
            board.Tile(a).removed = board.Tile(b).removed = false;
            if (won) return true;
        }
    }
    lost.insert(gone);
    return false;
}

bool ExhaustivelyWinnable(RovizBoard& board) {
    uint64_t gone = 0;
    for (int i = 0; i < board.Count(); ++i) gone |= board.Tile(i).removed ? uint64_t{1} << i : 0;
    std::unordered_set<uint64_t> lost;
    return ExhaustivelyWinnable(board, lost, gone);
}

// Plays the line with clicks on the real board and answers whether it cleared it; every pair must go.
::testing::AssertionResult ReplayClears(GameFixture& f, const std::vector<SOLVER::SolverMove>& line) {
    f.play.ResetClock(false);
    for (size_t k = 0; k < line.size(); ++k) {
        const SOLVER::SolverMove m = line[k];
        f.Click(m.a);
        f.Click(m.b);
        if (!f.board.Tile(m.a).removed || !f.board.Tile(m.b).removed) {
            return ::testing::AssertionFailure() << "pair " << k << " (" << m.a << ", " << m.b << ") was refused";
        }
    }
    if (!f.board.BoardCleared()) {
        return ::testing::AssertionFailure() << f.board.RemainingTiles() << " tiles left after the line";
    }
    return ::testing::AssertionSuccess();
}

struct HandCase {
    const char* what;
    std::vector<Cell> cells;
    int32_t type;
    Verdict expected;
};

TEST(SolverTest, HandMadePositionsShowEachRule) {
    const std::vector<HandCase> cases = {
        {"nothing left", {}, kClassic, Verdict::Winnable},
        {"a row A B B A: the ends, then the middle", {{0, 0, 1, 3}, {2, 0, 1, 5}, {4, 0, 1, 5}, {6, 0, 1, 3}}, kClassic, Verdict::Winnable},
        {"a row A B A B: the free ends never match", {{0, 0, 1, 3}, {2, 0, 1, 5}, {4, 0, 1, 3}, {6, 0, 1, 5}}, kClassic, Verdict::NotWinnable},
        {"the same row under easy match: every tile is uncovered", {{0, 0, 1, 3}, {2, 0, 1, 5}, {4, 0, 1, 3}, {6, 0, 1, 5}}, kEasyMatch, Verdict::Winnable},
        {"a pair stacked on itself", {{0, 0, 1, 7}, {0, 0, 2, 7}}, kClassic, Verdict::NotWinnable},
        {"a pair stacked on itself, easy match", {{0, 0, 1, 7}, {0, 0, 2, 7}}, kEasyMatch, Verdict::NotWinnable},
        {"a pair stacked half over a third tile of another pair",
         {{0, 0, 1, 7}, {2, 0, 1, 9}, {1, 0, 2, 7}, {8, 0, 1, 9}}, kClassic, Verdict::NotWinnable},
        {"two tiles of one bonus group match", {{0, 0, 1, 27}, {4, 0, 1, 30}}, kClassic, Verdict::Winnable},
        {"tiles of the two bonus groups do not", {{0, 0, 1, 27}, {4, 0, 1, 35}}, kClassic, Verdict::NotWinnable},
        {"an odd group cannot be cleared", {{0, 0, 1, 1}, {2, 0, 1, 1}, {4, 0, 1, 1}, {8, 0, 1, 2}}, kEasyMatch, Verdict::NotWinnable},
        {"three free tiles of a group of four: a choice, not a safe move",
         {{0, 0, 1, 4}, {2, 0, 1, 4}, {4, 0, 1, 6}, {6, 0, 1, 4}, {4, 0, 2, 4}, {10, 0, 1, 6}}, kClassic, Verdict::Winnable},
        {"a tile over one whose support a tool took away: stacking no longer orders them",
         {{0, 0, 1, 9}, {2, 0, 1, 7}, {4, 0, 1, 9}, {3, 0, 2, 5, true}, {4, 0, 3, 7}, {10, 0, 1, 9}, {10, 0, 2, 9}},
         kClassic, Verdict::Winnable},
        {"removed tiles are not played", {{0, 0, 1, 3, true}, {2, 0, 1, 5}, {4, 0, 1, 5}, {6, 0, 1, 3, true}}, kClassic, Verdict::Winnable},
        {"the looser game pairs a tile only as the pairings its group has left allow",
         {{5, 0, 1, 1}, {10, 0, 1, 3}, {0, 1, 1, 0}, {11, 2, 1, 1}, {3, 3, 1, 2}, {0, 4, 1, 2}, {10, 4, 1, 0}, {2, 5, 1, 2},
          {4, 5, 1, 0}, {6, 6, 1, 2}, {8, 6, 1, 28}, {11, 1, 2, 0}, {3, 2, 2, 2}, {0, 3, 2, 27}, {2, 4, 2, 30}, {10, 4, 2, 3},
          {7, 6, 2, 2}, {3, 3, 3, 29}},
         kEasyMatch, Verdict::Winnable},
    };
    for (const HandCase& c : cases) {
        SCOPED_TRACE(c.what);
        GameFixture f;
        PlaceCells(f.board, c.cells);
        f.board.SetGameType(c.type);
        SOLVER::Solver solver;
        const SOLVER::SolverAnswer answer = solver.Solve(SOLVER::PositionFromBoard(f.board));
        EXPECT_EQ(answer.verdict, c.expected);
        EXPECT_EQ(ExhaustivelyWinnable(f.board), c.expected == Verdict::Winnable) << "the case itself is wrong";
        if (answer.verdict == Verdict::Winnable) {
            EXPECT_TRUE(ReplayClears(f, answer.line));
        } else {
            EXPECT_TRUE(answer.line.empty());
        }
    }
}

// A random layout of up to `target` tiles on three heights (every upper tile rests on one below) with
// faces in small groups of 2 to 8 tiles, a bonus group among them, in drawing order.
std::vector<Cell> RandomLayout(std::mt19937& rng, int target) {
    std::vector<Cell> cells;
    const int heights[] = {1, 1, 1, 2, 2, 3};
    for (int attempt = 0; attempt < 4000 && static_cast<int>(cells.size()) < target; ++attempt) {
        const Cell c{static_cast<int>(rng() % 12), static_cast<int>(rng() % 8), heights[rng() % 6], 0};
        const auto near = [&](const Cell& o, int dz, int reach) {
            return o.z == c.z + dz && std::abs(o.gx - c.gx) <= reach && std::abs(o.gy - c.gy) <= reach;
        };
        if (std::any_of(cells.begin(), cells.end(), [&](const Cell& o) { return near(o, 0, 1); })) continue;
        if (c.z > 1 && std::none_of(cells.begin(), cells.end(), [&](const Cell& o) { return near(o, -1, 1); })) continue;
        cells.push_back(c);
    }
    if (cells.size() % 2 != 0) cells.pop_back();
    std::vector<int> faces;
    if (cells.size() >= 8) faces = {27, 28, 29, 30};
    while (faces.size() < cells.size()) {
        const int face = static_cast<int>(rng() % 6);
        faces.insert(faces.end(), {face, face});
    }
    std::shuffle(faces.begin(), faces.end(), rng);
    std::sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) {
        return std::tie(a.z, a.gy, a.gx) < std::tie(b.z, b.gy, b.gx);
    });
    for (size_t i = 0; i < cells.size(); ++i) cells[i].face = faces[i];
    return cells;
}

// Takes up to `pairs` random free matching pairs off the board, as a player might.
void PlayRandomly(RovizBoard& board, std::mt19937& rng, int pairs) {
    for (int k = 0; k < pairs; ++k) {
        std::array<int16_t, kMaxTiles> freeTiles;
        const int f = board.CollectFreeTiles(freeTiles);
        std::vector<std::pair<int, int>> moves;
        for (int i = 0; i < f; ++i) {
            for (int j = i + 1; j < f; ++j) {
                if (TilesMatch(board.Tile(freeTiles[i]).face, board.Tile(freeTiles[j]).face)) {
                    moves.emplace_back(freeTiles[i], freeTiles[j]);
                }
            }
        }
        if (moves.empty()) return;
        const auto [a, b] = moves[rng() % moves.size()];
        board.Tile(a).removed = board.Tile(b).removed = true;
    }
}

TEST(SolverTest, AgreesWithExhaustiveSearchOnSmallLayouts) {
    std::mt19937 rng(20261213);
    SOLVER::Solver solver;
    SOLVER::SolverOptions plain;
    plain.safeMoves = plain.transpositions = plain.ordering = plain.pruning = plain.looseRule = false;
    plain.budget = std::chrono::milliseconds(200);
    // The looser game on its own: the one proof of a loss left to the bare search.
    SOLVER::SolverOptions loose = plain;
    loose.looseRule = true;
    // Runs of one position and up: restarts all the time, and most runs narrowed, which on these
    // groups of up to eight tiles leave partners out.
    SOLVER::SolverOptions restless;
    restless.shortestRun = 1;
    restless.budget = std::chrono::milliseconds(200);
    // Every pairing of every group of four probed before the first run, each with a search of three
    // positions: many are struck, and many probes clear the board themselves. Two pairings of two
    // groups probed together (here and in the other configurations' later runs) strike some seventy
    // pairs of pairings and clear some twenty-five boards over the rounds.
    SOLVER::SolverOptions probed = restless;
    probed.shortestRun = 3;
    probed.probeRun = 0;
    // Every other run from the third on keeps the first run's ordering.
    SOLVER::SolverOptions steady = restless;
    steady.shortestRun = 2;
    steady.steadyRun = 2;
    int counts[2][2] = {};  // [rule][winnable]
    for (int round = 0; round < 400; ++round) {
        const std::vector<Cell> cells = RandomLayout(rng, 12 + static_cast<int>(rng() % 25));
        const int32_t type = round % 2 == 0 ? kClassic : kEasyMatch;
        GameFixture f;
        PlaceCells(f.board, cells);
        f.board.SetGameType(type);
        PlayRandomly(f.board, rng, round % 3 == 0 ? static_cast<int>(rng() % 6) : 0);
        SCOPED_TRACE(::testing::Message() << "round " << round << ", " << cells.size() << " tiles, type " << type);

        const SOLVER::Position position = SOLVER::PositionFromBoard(f.board);
        const bool expected = ExhaustivelyWinnable(f.board);
        const SOLVER::SolverAnswer answer = solver.Solve(position);
        ASSERT_NE(answer.verdict, Verdict::Undecided);
        EXPECT_EQ(answer.verdict == Verdict::Winnable, expected);
        // Without its techniques the search may run out of time, but it must never answer otherwise.
        for (const SOLVER::SolverOptions* options : {&plain, &loose}) {
            const Verdict bare = solver.Solve(position, *options).verdict;
            if (bare != Verdict::Undecided) {
                EXPECT_EQ(bare, answer.verdict) << "a technique changed the answer (looser game " << options->looseRule << ")";
            }
        }
        ++counts[round % 2][expected ? 1 : 0];
        if (answer.verdict == Verdict::Winnable) {
            ASSERT_TRUE(ReplayClears(f, answer.line));
        }
        for (const auto& [what, options] :
             {std::pair{"short runs", &restless}, std::pair{"probing", &probed}, std::pair{"steady runs", &steady}}) {
            const SOLVER::SolverAnswer restarted = solver.Solve(position, *options);
            ASSERT_NE(restarted.verdict, Verdict::Undecided) << what;
            EXPECT_EQ(restarted.verdict, answer.verdict) << what << " changed the answer";
            if (restarted.verdict != Verdict::Winnable) continue;
            GameFixture again;
            PlaceCells(again.board, cells);
            again.board.SetGameType(type);
            for (size_t i = 0; i < position.tiles.size(); ++i) again.board.Tile(static_cast<int>(i)).removed = position.tiles[i].removed;
            ASSERT_TRUE(ReplayClears(again, restarted.line)) << "the line of " << what;
        }
    }
    // The random layouts must give both answers under both rules, or the comparison shows little.
    for (const auto& rule : counts) {
        EXPECT_GT(rule[0], 20);
        EXPECT_GT(rule[1], 20);
    }
}

// Looking ahead strikes pairings for everything below a position, so a pairing struck wrongly loses
// wins far from where it happened. On layouts whose faces come in fours and twos (where the search
// looks ahead), from the second run on and with runs of a few positions, it must agree with the
// exhaustive search, and its lines must clear the board.
TEST(SolverTest, LookingAheadAgreesWithExhaustiveSearch) {
    std::mt19937 rng(20261214);
    SOLVER::Solver solver;
    SOLVER::SolverOptions ahead;
    ahead.lookaheadRun = 1;
    ahead.shortestRun = 2;
    ahead.budget = std::chrono::milliseconds(500);
    SOLVER::SolverOptions without = ahead;
    without.lookahead = false;
    int counts[2] = {}, fewer = 0;
    for (int round = 0; round < 300; ++round) {
        std::vector<Cell> cells = RandomLayout(rng, 16 + static_cast<int>(rng() % 21));
        std::vector<int> faces;
        for (int face = 0; faces.size() < cells.size(); ++face) {
            faces.insert(faces.end(), cells.size() - faces.size() >= 4 ? 4 : 2, face);
        }
        std::shuffle(faces.begin(), faces.end(), rng);
        for (size_t i = 0; i < cells.size(); ++i) cells[i].face = faces[i];
        GameFixture f;
        PlaceCells(f.board, cells);
        f.board.SetGameType(kClassic);
        SCOPED_TRACE(::testing::Message() << "round " << round << ", " << cells.size() << " tiles");

        const SOLVER::Position position = SOLVER::PositionFromBoard(f.board);
        const bool expected = ExhaustivelyWinnable(f.board);
        ++counts[expected ? 1 : 0];
        const SOLVER::SolverAnswer answer = solver.Solve(position, ahead);
        ASSERT_NE(answer.verdict, Verdict::Undecided);
        EXPECT_EQ(answer.verdict == Verdict::Winnable, expected);
        if (answer.verdict == Verdict::Winnable) {
            EXPECT_TRUE(ReplayClears(f, answer.line));
        }
        fewer += answer.nodes < solver.Solve(position, without).nodes;
    }
    EXPECT_GT(counts[0], 20);
    EXPECT_GT(counts[1], 20);
    // Looking ahead did take part: it saves positions on some boards.
    EXPECT_GT(fewer, 10);
}

// Runs of one position and up on layouts with a group of six tiles, where narrowed runs leave partners
// out and the win needs one of them: what a narrowed run failed to clear must not be remembered as
// lost, and a narrowed run that ran out of choices must not end the search.
TEST(SolverTest, NarrowedRunsProveNothingLost) {
    const std::vector<std::pair<const char*, std::vector<Cell>>> cases = {
        {"a narrowed run's dead ends would poison the table",
         {{0, 0, 1, 5}, {4, 0, 1, 4}, {6, 0, 1, 5}, {8, 0, 1, 1}, {11, 1, 1, 1}, {1, 2, 1, 3}, {4, 2, 1, 30},
          {6, 2, 1, 2}, {8, 2, 1, 27}, {11, 3, 1, 4}, {9, 4, 1, 3}, {2, 5, 1, 0}, {7, 5, 1, 1}, {1, 7, 1, 29},
          {9, 7, 1, 5}, {5, 0, 2, 5}, {8, 1, 2, 5}, {1, 2, 2, 3}, {3, 3, 2, 3}, {5, 3, 2, 3}, {8, 3, 2, 0},
          {1, 4, 2, 2}, {8, 5, 2, 3}, {3, 6, 2, 28}, {5, 4, 3, 1}, {3, 5, 3, 5}}},
        {"a narrowed run runs out of choices",
         {{1, 0, 1, 5}, {4, 0, 1, 27}, {8, 1, 1, 4}, {0, 2, 1, 4}, {3, 2, 1, 29}, {6, 3, 1, 5}, {1, 4, 1, 28},
          {8, 4, 1, 2}, {3, 5, 1, 3}, {5, 6, 1, 5}, {8, 6, 1, 1}, {2, 7, 1, 3}, {11, 7, 1, 2}, {8, 1, 2, 4},
          {6, 3, 2, 1}, {7, 5, 2, 5}, {6, 7, 2, 30}, {7, 0, 3, 4}, {9, 2, 3, 4}, {6, 4, 3, 4}}},
    };
    SOLVER::SolverOptions restless;
    restless.shortestRun = 1;
    SOLVER::SolverOptions wide = restless;
    wide.narrowing = false;
    for (const auto& [what, cells] : cases) {
        for (const SOLVER::SolverOptions* options : {&restless, &wide}) {
            SCOPED_TRACE(::testing::Message() << what << (options->narrowing ? ", narrowed runs" : ", full runs only"));
            GameFixture f;
            PlaceCells(f.board, cells);
            f.board.SetGameType(kClassic);
            ASSERT_TRUE(ExhaustivelyWinnable(f.board)) << "the case itself is wrong";
            SOLVER::Solver solver;
            const SOLVER::SolverAnswer answer = solver.Solve(SOLVER::PositionFromBoard(f.board), *options);
            ASSERT_EQ(answer.verdict, Verdict::Winnable);
            EXPECT_TRUE(ReplayClears(f, answer.line));
        }
    }
}

TEST(SolverTest, WinningLinesOfTurtleDealsClearTheBoard) {
    SOLVER::Solver solver;
    int won = 0;
    for (uint32_t number : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 1234567u, 999999999u}) {
        for (int32_t type : {kClassic, kEasyMatch}) {
            SCOPED_TRACE(::testing::Message() << "deal " << number << ", type " << type);
            GameFixture f;
            ASSERT_TRUE(f.LoadTurtle());
            f.board.SetGameType(type);
            f.game.Dealer().DealNumbered(number);
            const SOLVER::SolverAnswer answer = solver.Solve(SOLVER::PositionFromBoard(f.board));
            if (answer.verdict != Verdict::Winnable) continue;
            ++won;
            EXPECT_EQ(answer.line.size(), 72u);
            EXPECT_TRUE(ReplayClears(f, answer.line));
        }
    }
    EXPECT_GE(won, 12) << "most turtle deals can be won, and most are decided within the second";
}

TEST(SolverTest, AnExhaustedBudgetIsUndecidedWithNoLine) {
    GameFixture f;
    ASSERT_TRUE(f.LoadTurtle());
    f.board.SetGameType(kClassic);
    f.game.Dealer().DealNumbered(42);
    SOLVER::Solver solver;
    SOLVER::SolverOptions options;
    options.nodeLimit = 3;
    options.safeMoves = false;
    const SOLVER::SolverAnswer answer = solver.Solve(SOLVER::PositionFromBoard(f.board), options);
    EXPECT_EQ(answer.verdict, Verdict::Undecided);
    EXPECT_TRUE(answer.line.empty());
    // The same solver answers the next position in full: nothing of the cut search is kept as lost.
    EXPECT_NE(solver.Solve(SOLVER::PositionFromBoard(f.board)).verdict, Verdict::Undecided);
}

TEST(SolverTest, MoveAllowedChecksPresenceFreedomAndFaces) {
    GameFixture f;
    PlaceCells(f.board, {{0, 0, 1, 3}, {2, 0, 1, 5}, {4, 0, 1, 3}, {6, 0, 1, 3, true}, {2, 0, 2, 3}});
    f.board.SetGameType(kClassic);
    const SOLVER::Position position = SOLVER::PositionFromBoard(f.board);
    struct Row {
        int16_t a, b;
        bool allowed;
    };
    const Row rows[] = {{0, 4, true}, {0, 2, true}, {0, 3, false}, {1, 4, false}, {0, 0, false}, {0, 9, false}, {-1, 0, false}};
    for (const Row& r : rows) EXPECT_EQ(SOLVER::MoveAllowed(position, {r.a, r.b}), r.allowed) << r.a << ", " << r.b;
}

}  // namespace
