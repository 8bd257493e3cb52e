// The solver's advice through the real game: a lost game that offers Undo says on the message line how
// many Undo presses bring back a board that can still be won, and after them the game goes on from a
// board the solver wins; Hint on a board with a trap shows a pair that keeps it winnable, at the
// ordinary hint's price.
#include <gtest/gtest.h>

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
    LuString Message() { return Game().Messages().Shown() ? Game().Messages().Text() : LuString(); }

    SOLVER::Solver solver_;
};

TEST_F(LossAdvice, ALostGameNamesTheUndoPressesAndTheyBringBackAWinnableBoard) {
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
    Run(300);
    Screenshot("loss-advice");

    // The presses: the first resumes the game and takes the notice away, the second brings back the
    // board before the mistake.
    LuButton& undo = main.Button(MainScreen::kUndo);
    ASSERT_TRUE(undo.IsEnabled()) << "the history must outlive the loss";
    Press(undo);
    EXPECT_FALSE(Game().Play().GameOver());
    EXPECT_FALSE(Screen().LossNoticeShown());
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
    EXPECT_EQ(Message(), "NO MOVES LEFT: NO BOARD UNDO CAN BRING BACK CAN STILL BE WON");
    // Any button press makes the advice out of date.
    Press(Game().Main().Button(MainScreen::kShuffle));
    EXPECT_FALSE(Screen().LossNoticeShown());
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
