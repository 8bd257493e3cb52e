// The solver's advice through the real game: a lost game that offers Undo says on the message line how
// many Undo presses bring back a board that can still be won, and after them the game goes on from a
// board the solver wins; Hint on a board with a trap shows a pair that keeps it winnable, at the
// ordinary hint's price.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>

#include "GameSession.h"
#include "solver/Solver.h"
#include "variations/GameScreen.h"
#include "variations/MediumGame.h"

namespace e2e {
namespace {

constexpr int kMediumChoice = 2;
constexpr int kEasyChoice = 3;
constexpr int A = 3, X = 12;

class LossAdvice : public GameSession {
protected:
    // What is checked here is the answers, not their speed: on a busy machine a search of a few tiles
    // can lose its 50 or 100 ms to the scheduler, and the game then rightly falls back on its plain
    // hint or says nothing.
    void SetUp() override {
        GameSession::SetUp();
        ADVICE::LossBudget patient;
        patient.perPosition = std::chrono::milliseconds(5000);
        patient.total = std::chrono::milliseconds(20000);
        Game().SetLossBudget(patient);
        Game().SetHintSearch(SOLVER::SolverOptions{std::chrono::milliseconds(5000)});
    }

    SOLVER::Verdict Judge() {
        SOLVER::SolverOptions options;
        options.budget = std::chrono::milliseconds(5000);
        return solver_.Solve(SOLVER::PositionFromBoard(Board()), options).verdict;
    }

    // A board with one trap: a stack of three whose lower two are A, the top an X, and three loose
    // tiles A, A and X far from it and from each other. Taking the loose A together first leaves the
    // stacked A on A, which no move can take: the X pair must go first. Answers {top, middle, bottom,
    // loose A, loose A, loose X}.
    std::vector<int> LeaveTrap() {
        const std::vector<int> stack = StackOfThree();
        const std::vector<int> loose = FarApart(3, stack);
        if (stack.size() != 3 || loose.size() != 3) return {};
        Leave({{stack[0], X}, {stack[1], A}, {stack[2], A}, {loose[0], A}, {loose[1], A}, {loose[2], X}});
        return {stack[0], stack[1], stack[2], loose[0], loose[1], loose[2]};
    }

    GameScreen& Screen() { return dynamic_cast<GameScreen&>(*Game().CurrentScreen()); }
    // "<wins>/<losses>" of the game's kind, as its statistics file holds them.
    std::string Counted() {
        const BOARD::GAME_KIND kind = Game().GameKind();
        const SECTION section = LuInifile(Game().Statistics().FilePath(kind)).GetSection(BOARD::KindSectionName(kind));
        return section.GetString("Wins", "0") + "/" + section.GetString("Lost", "0");
    }
    LuString Message() { return Game().Messages().Shown() ? Game().Messages().Text() : LuString(); }

    SOLVER::Solver solver_;
};

TEST_F(LossAdvice, ALostGameNamesTheUndoPressesAndTheyBringBackAWinnableBoard) {
    ASSERT_TRUE(Game().Statistics().ClearAllStatistics());
    ChooseGame(kMediumChoice);
    ASSERT_EQ(Game().CurrentState(), kStateMahjonggMedium);
    MainScreen& main = Game().Main();
    for (int i = 0; i < MediumGame::kAllowance; ++i) Press(main.Button(MainScreen::kShuffle));
    const std::vector<int> t = LeaveTrap();
    ASSERT_EQ(t.size(), 6u);
    ASSERT_EQ(Judge(), SOLVER::Verdict::Winnable);

    // The trap: the loose A together, then the X pair; the stacked A are left, one on the other.
    ClickPair(t[3], t[4]);
    EXPECT_FALSE(Game().Play().GameOver());
    EXPECT_EQ(Message(), "") << "a board with a pair free is not lost";
    ClickPair(t[0], t[5]);
    ASSERT_TRUE(Game().Play().GameOver()) << "no shuffle left: the game is lost";
    ASSERT_FALSE(Board().BoardCleared());
    EXPECT_TRUE(Screen().LossNoticeShown());
    EXPECT_EQ(Message(), "NO MOVES LEFT: PRESS UNDO 2 TIMES TO GET BACK TO A BOARD YOU CAN STILL WIN");
    EXPECT_EQ(Counted(), "0/1");
    Run(1500);  // the pair's sprites have flown off
    Screenshot("loss-advice");

    // The presses: the first resumes the game and takes the notice away, the second brings back the
    // board before the mistake.
    LuButton& undo = main.Button(MainScreen::kUndo);
    ASSERT_TRUE(undo.IsEnabled()) << "the history must outlive the loss";
    Press(undo);
    EXPECT_FALSE(Game().Play().GameOver());
    EXPECT_FALSE(Screen().LossNoticeShown());
    EXPECT_EQ(Counted(), "0/1") << "a game left now stays lost";
    EXPECT_EQ(Judge(), SOLVER::Verdict::NotWinnable);
    Press(undo);
    EXPECT_EQ(Judge(), SOLVER::Verdict::Winnable);

    // And the game can be won from there.
    ClickPair(t[0], t[5]);
    ClickPair(t[1], t[3]);
    ClickPair(t[2], t[4]);
    EXPECT_TRUE(Board().BoardCleared());
    EXPECT_TRUE(Game().Play().GameOver());
    EXPECT_EQ(Message(), "");
    EXPECT_EQ(Counted(), "1/0") << "one game, won";
}

TEST_F(LossAdvice, APlayedGameLostOnceTheShufflesAreSpentNamesPressesThatWork) {
    // A seeded winnable deal played along the solver's line for its first 25 pairs, then the three
    // shuffles spent, then pairs that lose the board until none is left. Its search may look at many
    // boards: a minute in all.
    ADVICE::LossBudget patient;
    patient.perPosition = std::chrono::milliseconds(5000);
    patient.total = std::chrono::milliseconds(60000);
    Game().SetLossBudget(patient);
    ChooseGame(kMediumChoice);
    MainScreen& main = Game().Main();
    SOLVER::SolverOptions options;
    options.budget = std::chrono::milliseconds(5000);
    const SOLVER::SolverAnswer line = solver_.Solve(SOLVER::PositionFromBoard(Board()), options);
    ASSERT_EQ(line.verdict, SOLVER::Verdict::Winnable) << "winnable deals are on";
    for (size_t k = 0; k < 25 && k < line.line.size(); ++k) ClickPair(line.line[k].a, line.line[k].b);
    for (int i = 0; i < MediumGame::kAllowance; ++i) Press(main.Button(MainScreen::kShuffle));
    // Then the first free pair in tile order that loses the board, while there is one, else the first.
    for (int moves = 0; moves < Board().Count() / 2; ++moves) {
        std::array<int16_t, BOARD::kMaxTiles> free{};
        const int n = Board().CollectFreeTiles(free);
        int a = -1, b = -1;
        bool losing = false;
        for (int i = 0; i < n && !losing; ++i) {
            for (int j = i + 1; j < n && !losing; ++j) {
                if (!BOARD::TilesMatch(Board().Tile(free[i]).face, Board().Tile(free[j]).face)) continue;
                if (a < 0) {
                    a = free[i];
                    b = free[j];
                }
                SOLVER::Position after = SOLVER::PositionFromBoard(Board());
                after.tiles[static_cast<size_t>(free[i])].removed = after.tiles[static_cast<size_t>(free[j])].removed = true;
                losing = solver_.Solve(after, options).verdict == SOLVER::Verdict::NotWinnable;
                if (losing) {
                    a = free[i];
                    b = free[j];
                }
            }
        }
        if (a < 0) break;
        ClickPair(a, b);
        ASSERT_TRUE(Board().Tile(a).removed && Board().Tile(b).removed);
    }
    ASSERT_TRUE(Game().Play().GameOver());
    ASSERT_FALSE(Board().BoardCleared());

    // Either the exact count ("PRESS UNDO n TIMES") or, when a board on the way was left undecided,
    // an upper bound ("AT MOST n UNDO PRESSES"); the trace tells which.
    const LuString text = Message();
    const bool exact = TraceCount("Loss advice: at most") == 0;
    EXPECT_TRUE(exact) << "boards this small are decided in time";
    const std::string before = exact ? "PRESS UNDO " : "AT MOST ";
    const size_t at = text.find(before);
    ASSERT_NE(at, std::string::npos) << "message: " << text;
    const int presses = text.compare(at + before.size(), 4, "ONCE") == 0 ? 1 : std::atoi(text.c_str() + at + before.size());
    ASSERT_GT(presses, 0) << text;
    LuButton& undo = main.Button(MainScreen::kUndo);
    for (int k = 1; k <= presses; ++k) {
        // Exact: every board before the last press is lost.
        if (exact) {
            EXPECT_EQ(Judge(), SOLVER::Verdict::NotWinnable) << "after " << k - 1 << " presses";
        }
        ASSERT_TRUE(undo.IsEnabled());
        Press(undo);
    }
    EXPECT_EQ(Judge(), SOLVER::Verdict::Winnable) << "after " << presses << " presses";
    EXPECT_FALSE(Game().Play().GameOver());
}

TEST_F(LossAdvice, AnUndecidedSearchSaysNothing) {
    ADVICE::LossBudget cramped;
    cramped.nodeLimit = 1;  // no search can look past the position it starts from
    Game().SetLossBudget(cramped);
    ChooseGame(kMediumChoice);
    for (int i = 0; i < MediumGame::kAllowance; ++i) Press(Game().Main().Button(MainScreen::kShuffle));
    const std::vector<int> t = LeaveTrap();
    ASSERT_EQ(t.size(), 6u);
    ClickPair(t[3], t[4]);
    ClickPair(t[0], t[5]);
    ASSERT_TRUE(Game().Play().GameOver());
    EXPECT_EQ(TraceCount("Loss advice: undecided"), 1u) << Trace();
    EXPECT_FALSE(Screen().LossNoticeShown());
    EXPECT_EQ(Message(), "");
}

TEST_F(LossAdvice, ABoardNoPlayCouldWinSaysSoAndStuckBoardsWithAWayOutAreAdvisedToo) {
    // MAHJONGG_EASY: with its unlimited shuffles a board without a pair is not the end of the game,
    // but the advice is given all the same. Here the history starts on a board already lost.
    ChooseGame(kEasyChoice);
    const std::vector<int> stack = StackOfThree();
    const std::vector<int> loose = FarApart(2, stack);
    ASSERT_EQ(stack.size(), 3u);
    ASSERT_EQ(loose.size(), 2u);
    Leave({{stack[1], A}, {stack[2], A}, {loose[0], X}, {loose[1], X}});
    ClickPair(loose[0], loose[1]);
    EXPECT_FALSE(Game().Play().GameOver());
    EXPECT_EQ(Message(), "NO MOVES LEFT: UNDO CANNOT BRING BACK A BOARD YOU CAN STILL WIN");
    Run(300);
    Screenshot("loss-advice-stuck");
    // Any button press makes the advice out of date.
    Press(Game().Main().Button(MainScreen::kShuffle));
    EXPECT_FALSE(Screen().LossNoticeShown());
}

TEST_F(LossAdvice, EveryGameWithUndoAdvisesAndNoOtherDoes) {
    // Intro choices: easy match, classic, unlimited hints, tools, memory, zapper, column flipper, spares.
    const struct {
        int choice;
        bool undo;
    } cases[] = {{0, true}, {1, false}, {3, true}, {5, true}, {6, true}, {7, false}, {9, true}, {10, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "choice " << c.choice);
        if (Game().CurrentState() != kStateIntro) Press(Game().Main().Button(MainScreen::kEndGame));
        ASSERT_EQ(Game().CurrentState(), kStateIntro);
        ChooseGame(c.choice);
        ASSERT_NE(dynamic_cast<GameScreen*>(Game().CurrentScreen()), nullptr);
        EXPECT_EQ(Game().Main().IsRegistered(MainScreen::kUndo), c.undo);
        // A stacked pair, which no rule can take, and a free pair beside it.
        const std::vector<int> stack = StackOfThree();
        const std::vector<int> loose = FarApart(2, stack);
        ASSERT_EQ(loose.size(), 2u);
        Leave({{stack[1], A}, {stack[2], A}, {loose[0], X}, {loose[1], X}});
        ClickPair(loose[0], loose[1]);
        ASSERT_TRUE(Board().Tile(loose[0]).removed && Board().Tile(loose[1]).removed);
        EXPECT_EQ(Screen().LossNoticeShown(), c.undo);
        if (c.undo) {
            EXPECT_EQ(Message(), "NO MOVES LEFT: UNDO CANNOT BRING BACK A BOARD YOU CAN STILL WIN");
        }
    }
}

TEST_F(LossAdvice, HintShowsAPairThatKeepsTheBoardWinnableAtTheOrdinaryPrice) {
    struct Case {
        const char* name;
        int choice;
        int rounds;
    };
    // The ordinary hint picks either free pair; over the rounds it would show the losing one.
    const Case cases[] = {{"unlimited hints", kEasyChoice, 6}, {"limited hints", kMediumChoice, MediumGame::kAllowance}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (Game().CurrentState() != kStateIntro) Press(Game().Main().Button(MainScreen::kEndGame));
        ASSERT_EQ(Game().CurrentState(), kStateIntro);
        ChooseGame(c.choice);
        auto* medium = dynamic_cast<MediumGame*>(Game().CurrentScreen());
        const size_t hintSounds = TraceCount("Effect Tool - Hint.tgw");
        for (int round = 0; round < c.rounds; ++round) {
            SCOPED_TRACE(round);
            const std::vector<int> t = LeaveTrap();
            ASSERT_EQ(t.size(), 6u);
            Press(Game().Main().Button(MainScreen::kHint));
            std::vector<int> hinted;
            for (int i = 0; i < Board().Count(); ++i) {
                if (Board().Tile(i).hinted) hinted.push_back(i);
            }
            ASSERT_EQ(hinted.size(), 2u);
            EXPECT_EQ(hinted, (std::vector<int>{std::min(t[0], t[5]), std::max(t[0], t[5])}));
            ASSERT_TRUE(ClickHintedPair());
            EXPECT_EQ(Judge(), SOLVER::Verdict::Winnable) << "the hinted pair lost the board";
            if (medium) {
                EXPECT_EQ(medium->HintsUsed(), round + 1);
            }
        }
        EXPECT_EQ(TraceCount("Effect Tool - Hint.tgw") - hintSounds, static_cast<size_t>(c.rounds));
    }
}

}  // namespace
}  // namespace e2e
