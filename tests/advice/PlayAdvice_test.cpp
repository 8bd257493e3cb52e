// The advice after a loss and for a hint: hand-made games whose last winnable position is known, the
// search against a plain position-by-position scan on random turtle games, the answer withheld when the
// solver cannot decide, and hint pairs that keep a position winnable.
#include "advice/PlayAdvice.h"

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BoardTestSupport.h"
#include "board/GameType.h"
#include "common/Random.h"

namespace {

using namespace BOARD;
using namespace BOARD::TESTING;
using ADVICE::LossFinding;

constexpr int32_t kClassic = static_cast<int32_t>(GameType::MahjonggMedium);
constexpr int A = 3, B = 5, C = 7, D = 9;

// Four A: 1 lies on 0, 2 and 3 stand alone. Taking 2 and 3 together leaves the stacked two, which
// can never be taken: the mistake this board is made for. Four D the same way (9 on 8, 10, 11).
std::vector<Cell> TwoTraps() {
    return {{0, 0, 1, A},  {0, 0, 2, A},  {8, 0, 1, A},  {16, 0, 1, A},  {24, 0, 1, B},  {32, 0, 1, B},
            {40, 0, 1, C}, {48, 0, 1, C}, {0, 8, 1, D},  {0, 8, 2, D},  {8, 8, 1, D},  {16, 8, 1, D}};
}

// A row A B A B (its free ends never match) beside the pairs C C and D D.
std::vector<Cell> LostFromTheDeal() {
    return {{0, 0, 1, A}, {2, 0, 1, B}, {4, 0, 1, A}, {6, 0, 1, B}, {16, 0, 1, C}, {24, 0, 1, C}, {32, 0, 1, D}, {40, 0, 1, D}};
}

// One step of a game: a pair taken off, or two faces exchanged (as a tool or a shuffle changes them).
struct Step {
    bool exchange;
    int a, b;
};

struct Game {
    GameFixture f;
    // Lays out the cells, starts the history with the deal and plays the steps, an undo step each.
    Game(const std::vector<Cell>& cells, const std::vector<Step>& steps) {
        PlaceCells(f.board, cells);
        f.board.SetGameType(kClassic);
        f.game.History().ResetUndo();
        for (const Step& s : steps) {
            if (s.exchange) {
                std::swap(f.board.Tile(s.a).face, f.board.Tile(s.b).face);
            } else {
                EXPECT_TRUE(f.board.IsFree(s.a) && f.board.IsFree(s.b)) << s.a << ", " << s.b;
                f.board.Tile(s.a).removed = f.board.Tile(s.b).removed = true;
            }
            f.game.History().PushUndo();
        }
    }
    std::vector<SOLVER::Position> Positions() { return ADVICE::HistoryPositions(f.game.History(), f.board); }
    int Current() { return f.game.History().CurrentIndex(); }
};

TEST(LossAdviceTest, FindsTheLastPositionThatCanBeWon) {
    struct Case {
        const char* what;
        std::vector<Cell> cells;
        std::vector<Step> steps;
        LossFinding finding;
        int presses;
    };
    const std::vector<Case> cases = {
        {"the trap sprung after a good pair", TwoTraps(), {{false, 4, 5}, {false, 2, 3}, {false, 6, 7}, {false, 10, 11}},
         LossFinding::UndoPresses, 3},
        {"the trap sprung with the first pair", TwoTraps(), {{false, 2, 3}, {false, 4, 5}, {false, 6, 7}},
         LossFinding::UndoPresses, 3},
        {"a good game up to the second trap", TwoTraps(),
         {{false, 1, 2}, {false, 0, 3}, {false, 4, 5}, {false, 6, 7}, {false, 10, 11}}, LossFinding::UndoPresses, 1},
        // After the first trap an exchange makes the board winnable again (the upper A becomes a C):
        // the lost positions before it do not count, the search goes back only to the exchange.
        {"faces exchanged after a mistake", TwoTraps(),
         {{false, 2, 3}, {true, 1, 6}, {false, 4, 5}, {false, 10, 11}, {false, 1, 7}}, LossFinding::UndoPresses, 2},
        {"a deal no play could win", LostFromTheDeal(), {{false, 4, 5}, {false, 6, 7}}, LossFinding::NeverWinnable, 0},
        {"nothing to undo", LostFromTheDeal(), {}, LossFinding::NeverWinnable, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Game game(c.cells, c.steps);
        SOLVER::Solver solver;
        const ADVICE::LossAdvice advice = ADVICE::AdviseAfterLoss(solver, game.Positions(), game.Current());
        EXPECT_EQ(advice.finding, c.finding);
        EXPECT_EQ(advice.presses, c.presses);
        // The presses really bring back a position the solver wins, and one press less does not.
        if (advice.finding != LossFinding::UndoPresses) continue;
        UndoHistory& history = game.f.game.History();
        for (int k = 0; k < advice.presses - 1; ++k) ASSERT_TRUE(history.Undo());
        EXPECT_EQ(solver.Solve(SOLVER::PositionFromBoard(game.f.board)).verdict, SOLVER::Verdict::NotWinnable);
        ASSERT_TRUE(history.Undo());
        EXPECT_EQ(solver.Solve(SOLVER::PositionFromBoard(game.f.board)).verdict, SOLVER::Verdict::Winnable);
    }
}

// The search itself, over scripted verdicts (W won, L lost, U undecided) for each history position:
// where it stops, what an undecided position costs it, and that it asks about few positions.
TEST(LossAdviceTest, ScriptedVerdictsShowWhatTheSearchConcludes) {
    struct Case {
        const char* what;
        bool exchange;  // the history of the exchange case (two stretches: 0-1 and 2-5), else one stretch
        std::string verdicts;
        LossFinding finding;
        int presses;
    };
    const std::vector<Step> plain = {{false, 1, 2}, {false, 0, 3}, {false, 4, 5}, {false, 6, 7}, {false, 10, 11}};
    const std::vector<Step> exchanged = {{false, 2, 3}, {true, 1, 6}, {false, 4, 5}, {false, 10, 11}, {false, 1, 7}};
    const std::vector<Case> cases = {
        {"decided throughout", false, "WWLLLL", LossFinding::UndoPresses, 4},
        {"undecided just after the last won: an upper bound", false, "WWUULL", LossFinding::UndoPressesAtMost, 4},
        {"undecided after the first lost one does not matter", false, "WWLULL", LossFinding::UndoPresses, 4},
        {"the board itself undecided", false, "WWWWWU", LossFinding::UndoPressesAtMost, 1},
        {"nothing won, something undecided", false, "UUUUUL", LossFinding::Undecided, 0},
        {"every position lost", false, "LLLLLL", LossFinding::NeverWinnable, 0},
        {"won again after the exchange", true, "WLWWLL", LossFinding::UndoPresses, 2},
        {"lost since the exchange: back across it", true, "WLLLLL", LossFinding::UndoPresses, 5},
        {"the exchanged board undecided", true, "WLULLL", LossFinding::Undecided, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Game game(TwoTraps(), c.exchange ? exchanged : plain);
        const std::vector<SOLVER::Position> positions = game.Positions();
        ASSERT_EQ(positions.size(), c.verdicts.size());
        std::vector<int> asked(positions.size(), 0);
        const ADVICE::LossAdvice advice = ADVICE::AdviseAfterLoss(positions, game.Current(), [&](int k) {
            ++asked[static_cast<size_t>(k)];
            const char v = c.verdicts[static_cast<size_t>(k)];
            return v == 'W' ? SOLVER::Verdict::Winnable : v == 'L' ? SOLVER::Verdict::NotWinnable : SOLVER::Verdict::Undecided;
        });
        EXPECT_EQ(advice.finding, c.finding);
        EXPECT_EQ(advice.presses, c.presses);
        for (int n : asked) EXPECT_LE(n, 1) << "a position judged twice";
    }

    // A long stretch asks about a few positions only.
    Game game(TwoTraps(), {});
    const std::vector<SOLVER::Position> one = game.Positions();
    const std::vector<SOLVER::Position> long_(200, one.front());
    for (int boundary : {0, 37, 150, 198}) {
        int asked = 0;
        const ADVICE::LossAdvice advice = ADVICE::AdviseAfterLoss(long_, 199, [&](int k) {
            ++asked;
            return k <= boundary ? SOLVER::Verdict::Winnable : SOLVER::Verdict::NotWinnable;
        });
        EXPECT_EQ(advice.finding, LossFinding::UndoPresses);
        EXPECT_EQ(advice.presses, 199 - boundary);
        EXPECT_LE(asked, 18) << "boundary " << boundary;
    }
}

TEST(LossAdviceTest, AHistoryThatStartsAfterTheDealIsNotCalledTheDeal) {
    // The history begins with the trap already sprung (a game whose earlier steps are gone).
    Game game(TwoTraps(), {});
    game.f.board.Tile(2).removed = game.f.board.Tile(3).removed = true;
    game.f.game.History().ResetUndo();
    game.f.board.Tile(4).removed = game.f.board.Tile(5).removed = true;
    game.f.game.History().PushUndo();
    SOLVER::Solver solver;
    const ADVICE::LossAdvice advice = ADVICE::AdviseAfterLoss(solver, game.Positions(), game.Current());
    EXPECT_EQ(advice.finding, LossFinding::NothingWinnable);
    EXPECT_NE(ADVICE::LossMessage(advice), ADVICE::LossMessage({LossFinding::NeverWinnable, 0}));
}

TEST(LossAdviceTest, SaysNothingWhenTheSolverCannotDecide) {
    struct Case {
        const char* what;
        ADVICE::LossBudget budget;
    };
    ADVICE::LossBudget noTime;
    noTime.total = std::chrono::milliseconds(0);
    ADVICE::LossBudget oneNode;
    oneNode.nodeLimit = 1;
    for (const Case& c : {Case{"no time at all", noTime}, Case{"one position per search", oneNode}}) {
        SCOPED_TRACE(c.what);
        Game game(TwoTraps(), {{false, 4, 5}, {false, 2, 3}, {false, 6, 7}, {false, 10, 11}});
        SOLVER::Solver solver;
        const ADVICE::LossAdvice advice = ADVICE::AdviseAfterLoss(solver, game.Positions(), game.Current(), c.budget);
        EXPECT_EQ(advice.finding, LossFinding::Undecided);
        EXPECT_TRUE(ADVICE::LossMessage(advice).empty());
    }
}

TEST(LossAdviceTest, MessagesNameThePressesInTheStatusFontsLetters) {
    const struct {
        ADVICE::LossAdvice advice;
        const char* holds;
    } cases[] = {
        {{LossFinding::UndoPresses, 1}, "PRESS UNDO ONCE "},
        {{LossFinding::UndoPresses, 12}, "PRESS UNDO 12 TIMES "},
        {{LossFinding::UndoPressesAtMost, 7}, "AT MOST 7 UNDO PRESSES"},
        {{LossFinding::NeverWinnable, 0}, "COULD HAVE WON THIS DEAL"},
        {{LossFinding::NothingWinnable, 0}, "UNDO CANNOT BRING BACK"},
    };
    // What the status font can print; two lines of the loss plate hold some 120 of its letters.
    const std::string printable = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ?:/-% ";
    for (const auto& c : cases) {
        const LuString text = ADVICE::LossMessage(c.advice);
        EXPECT_NE(text.find(c.holds), std::string::npos) << text;
        EXPECT_EQ(text.find_first_not_of(printable), std::string::npos) << text;
        EXPECT_LE(text.size(), 120u) << text;
    }
    EXPECT_TRUE(ADVICE::LossMessage({LossFinding::UndoPresses, 0}).empty()) << "nothing to undo is no advice";
}

// Random turtle games, played until no pair is free, with a shuffle of the faces now and then: the
// search's answer equals that of judging every position from the last one back.
TEST(LossAdviceTest, AgreesWithAScanOfEveryPositionOnRandomTurtleGames) {
    std::mt19937 rng(20261213);
    // The shuffles draw from the game's own generator: seeded, every run plays the same games.
    COMMON::SeedRandom(20261213);
    SOLVER::Solver solver;
    // Both searches are bounded by positions, not time, so that a slow build (the sanitizers) or a busy
    // machine decides exactly the same games.
    constexpr uint64_t kNodes = 200000;
    SOLVER::SolverOptions patient;
    patient.budget = std::chrono::minutes(5);
    patient.nodeLimit = kNodes;
    ADVICE::LossBudget budget;
    budget.perPosition = std::chrono::minutes(5);
    budget.total = std::chrono::minutes(30);
    budget.nodeLimit = kNodes;
    int found = 0, shuffled = 0;
    for (int round = 0; round < 12; ++round) {
        GameFixture f;
        ASSERT_TRUE(f.LoadTurtle());
        f.board.SetGameType(kClassic);
        f.game.Dealer().DealNumbered(1000 + static_cast<uint32_t>(round) * 7919);
        UndoHistory& history = f.game.History();
        history.ResetUndo();
        for (;;) {
            std::array<int16_t, kMaxTiles> free;
            const int n = f.board.CollectFreeTiles(free);
            std::vector<std::pair<int, int>> pairs;
            for (int i = 0; i < n; ++i) {
                for (int j = i + 1; j < n; ++j) {
                    if (TilesMatch(f.board.Tile(free[i]).face, f.board.Tile(free[j]).face)) pairs.emplace_back(free[i], free[j]);
                }
            }
            if (pairs.empty()) break;
            if (round % 3 == 0 && rng() % 25 == 0) {
                f.game.Dealer().ShuffleFaces();
                ++shuffled;
            } else {
                const auto [a, b] = pairs[rng() % pairs.size()];
                f.board.Tile(a).removed = f.board.Tile(b).removed = true;
            }
            history.PushUndo();
        }
        SCOPED_TRACE(::testing::Message() << "round " << round << ", " << history.Count() << " positions");
        const std::vector<SOLVER::Position> positions = ADVICE::HistoryPositions(history, f.board);
        ASSERT_EQ(positions.size(), static_cast<size_t>(history.Count()));
        int latest = -1;
        bool decided = true;
        for (int k = history.CurrentIndex(); k >= 0 && latest < 0 && decided; --k) {
            const SOLVER::Verdict v = solver.Solve(positions[static_cast<size_t>(k)], patient).verdict;
            decided = v != SOLVER::Verdict::Undecided;
            if (v == SOLVER::Verdict::Winnable) latest = k;
        }
        if (!decided) continue;
        const ADVICE::LossAdvice advice = ADVICE::AdviseAfterLoss(solver, positions, history.CurrentIndex(), budget);
        if (latest == history.CurrentIndex()) continue;  // cleared: no loss to look back from
        if (latest < 0) {
            EXPECT_EQ(advice.finding, LossFinding::NeverWinnable);
        } else {
            EXPECT_EQ(advice.finding, LossFinding::UndoPresses);
            EXPECT_EQ(advice.presses, history.CurrentIndex() - latest);
            ++found;
        }
    }
    EXPECT_GT(found, 4) << "too few games gave an answer to compare (" << found << ")";
    EXPECT_GT(shuffled, 0);
}

TEST(HintAdviceTest, EveryHintPairKeepsTheBoardWinnable) {
    // The trap board: a random free pair may well be the losing 2 and 3; the hints must never be.
    GameFixture f;
    PlaceCells(f.board, TwoTraps());
    f.board.SetGameType(kClassic);
    SOLVER::Solver solver;
    SOLVER::SolverOptions hint;
    hint.budget = std::chrono::milliseconds(50);
    int hints = 0;
    while (!f.board.BoardCleared()) {
        int a = -1, b = -1;
        ASSERT_TRUE(ADVICE::WinningPair(solver, SOLVER::PositionFromBoard(f.board), hint, a, b));
        ASSERT_TRUE(f.board.IsFree(a) && f.board.IsFree(b) && TilesMatch(f.board.Tile(a).face, f.board.Tile(b).face));
        f.board.Tile(a).removed = f.board.Tile(b).removed = true;
        ++hints;
        EXPECT_EQ(solver.Solve(SOLVER::PositionFromBoard(f.board)).verdict, SOLVER::Verdict::Winnable) << "after hint " << hints;
    }
    EXPECT_EQ(hints, 6);
}

TEST(HintAdviceTest, NoPairWhenThePositionIsLostOrUndecided) {
    struct Case {
        const char* what;
        std::vector<Cell> cells;
        uint64_t nodeLimit;
    };
    const std::vector<Case> cases = {
        {"a lost position with free pairs", LostFromTheDeal(), 0},
        {"a winnable one, but no room to decide", TwoTraps(), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameFixture f;
        PlaceCells(f.board, c.cells);
        f.board.SetGameType(kClassic);
        SOLVER::Solver solver;
        SOLVER::SolverOptions search;
        search.budget = std::chrono::milliseconds(50);
        search.nodeLimit = c.nodeLimit;
        int a = -1, b = -1;
        EXPECT_FALSE(ADVICE::WinningPair(solver, SOLVER::PositionFromBoard(f.board), search, a, b));
    }
}

}  // namespace
