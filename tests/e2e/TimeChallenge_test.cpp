// TIME_CHALLENGE played through the real game, the kernel clock moved by the test: the countdown to
// its end and its warnings, the bonus of each pair but the last at every difficulty, the dialog that
// stops the clock and hides the tiles, Level and Play, a board without a free pair, the statistics
// screen over a hidden board, the saved countdown and damaged ones, and the settings across a restart
// of the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "GameSession.h"
#include "board/SaveStream.h"
#include "board/Statistics.h"
#include "common/Files.h"
#include "common/Registry.h"
#include "kernel/KernelDetail.h"
#include "variations/LoadGameScreen.h"
#include "variations/StatisticsScreen.h"
#include "variations/TimeChallengeGame.h"

namespace e2e {
namespace {

constexpr int kTimeChallengeChoice = 8;

class TimeChallenge : public GameSession {
protected:
    // From the intro to the time challenge; the dialog opens (its setting is on by default).
    void Choose() {
        ChooseGame(kTimeChallengeChoice);
        ASSERT_EQ(Game().CurrentState(), kStateTimeChallenge);
    }
    // From the dialog: a new game at that difficulty.
    void PlayAt(int32_t difficulty) {
        ASSERT_TRUE(Screen().DialogShown());
        Press(Screen().DifficultyButton(difficulty));
        Press(Screen().PlayButton());
        ASSERT_FALSE(Screen().DialogShown());
    }
    TimeChallengeGame& Screen() { return *dynamic_cast<TimeChallengeGame*>(Game().Screen(kStateTimeChallenge)); }
    uint32_t Elapsed() { return Game().Play().Clock().Seconds(); }
    bool RunToSecond(uint32_t second) {
        return RunUntil([&] { return Elapsed() >= second; }, (second - std::min(second, Elapsed()) + 2) * 1000);
    }

    // Tiles in play whose face shows on screen: the pixel at the face's centre differs from the
    // background's there. Tiles under the dialog, or under `cover`, do not count.
    int TilesShowing(const CRect& cover = CRect(0, 0, 0, 0)) {
        LuOverlay& background = Game().Resources().Background();
        const CRect dialog = Screen().BigClock().ScreenRect();  // within the dialog
        int showing = 0;
        for (int i = 0; i < Board().Count(); ++i) {
            const ROVIZ_TILE& t = Board().Tile(i);
            const CPoint p = TileCentre(t);
            if (t.removed || (p.x >= 280 && p.x < 650 && p.y >= 110 && p.y < 440) || dialog.PtInRect(p) ||
                cover.PtInRect(p))
                continue;
            LuPixel shown{}, under{};
            if (!MIVOR::detail::FrontBuffer().GetPixel(p.x, p.y, shown) ||
                !background.Surface().GetPixel(p.x - background.ScreenX(), p.y - background.ScreenY(), under))
                continue;
            if (shown.colour != under.colour) ++showing;
        }
        return showing;
    }

};

const char* const kWarning = "Effect Low Timer Warning.tgw";

TEST_F(TimeChallenge, EasyWithoutAMatchIsLostAtZeroAfterAWarningInEachOfTheLastSevenSeconds) {
    Choose();
    PlayAt(BOARD::kTimeEasy);
    EXPECT_EQ(Screen().Countdown().allowance, 60);
    EXPECT_EQ(Screen().ShownTime(), "TIME   00:01:00");
    ASSERT_TRUE(RunToSecond(52));
    EXPECT_EQ(Screen().ShownTime(), "TIME   00:00:08");
    EXPECT_EQ(TraceCount(kWarning), 0u);
    for (uint32_t left = 7; left >= 1; --left) {
        SCOPED_TRACE(left);
        ASSERT_TRUE(RunToSecond(60 - left));
        Run(900);
        EXPECT_EQ(Screen().ShownTime(), LuString::format("TIME   00:00:%02u", left));
        EXPECT_EQ(TraceCount(kWarning), 8u - left);
        EXPECT_FALSE(Game().Play().GameOver());
    }
    ASSERT_TRUE(RunUntil([&] { return Game().Play().GameOver(); }, 2000));
    EXPECT_EQ(Elapsed(), 60u);
    EXPECT_TRUE(Screen().TimedOut());
    EXPECT_EQ(Screen().ShownTime(), "TIME   00:00:00");
    EXPECT_EQ(TraceCount("Effect Player Loses.tgw"), 1u);
    EXPECT_EQ(TraceCount(kWarning), 7u);
    EXPECT_FALSE(Game().Main().Button(MainScreen::kLevel).IsEnabled());
    EXPECT_FALSE(Game().Main().Button(MainScreen::kShuffle).IsEnabled());
    EXPECT_NE(Summary().find("0 / 1 - 0%"), LuString::npos) << Summary();
    // The game stays lost: the clock stands, tiles no longer answer.
    Run(5000);
    EXPECT_EQ(Elapsed(), 60u);
    EXPECT_EQ(TraceCount(kWarning), 7u);
    int a = 0, b = 0;
    ASSERT_TRUE(Game().Play().FindRandomFreePair(a, b));
    ClickPair(a, b);
    EXPECT_FALSE(Board().Tile(a).removed);
}

TEST_F(TimeChallenge, EachPairButTheClearingOneAddsTheDifficultysBonus) {
    struct Case {
        int32_t difficulty;
        int32_t allowance;
        int32_t bonus;
        unsigned clockFrame;
        const char* name;
    } cases[] = {
        {BOARD::kTimeEasy, 60, 10, 2, "EASY"},
        {BOARD::kTimeMedium, 45, 5, 1, "MEDIUM"},
        {BOARD::kTimeHard, 20, 2, 0, "HARD"},
    };
    Choose();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Screen().DialogShown());
        // Low on the button's 44 pixels, where its label stands, as a player would click it.
        const LuButton& button = Screen().DifficultyButton(c.difficulty);
        Click(button.ScreenX() + 60, button.ScreenY() + 32);
        EXPECT_EQ(Screen().Difficulty(), c.difficulty);
        EXPECT_EQ(Screen().BigClock().GetCurrentImage(), c.clockFrame);
        for (int32_t d = 0; d < BOARD::kTimeDifficulties; ++d) {
            EXPECT_EQ(Screen().DifficultyButton(d).IsOn(), d == c.difficulty) << d;
        }
        Press(Screen().PlayButton());
        ASSERT_FALSE(Screen().DialogShown());
        EXPECT_EQ(Screen().Countdown().allowance, c.allowance);
        const std::vector<int> t = FarApart(4);
        ASSERT_EQ(t.size(), 4u);
        Leave({{t[0], 3}, {t[1], 3}, {t[2], 5}, {t[3], 5}});
        ClickPair(t[0], t[1]);
        ASSERT_TRUE(Board().Tile(t[0]).removed);
        EXPECT_EQ(Screen().Countdown().allowance, c.allowance + c.bonus);
        EXPECT_EQ(Screen().Countdown().pairs, 1);
        Run(100);
        EXPECT_EQ(Screen().ShownPairs(), "PAIRS MATCHED 1");
        ClickPair(t[2], t[3]);
        ASSERT_TRUE(Board().BoardCleared());
        EXPECT_EQ(Screen().Countdown().allowance, c.allowance + c.bonus);
        EXPECT_EQ(Screen().Countdown().pairs, 2);
        EXPECT_TRUE(Game().Play().GameOver());
        EXPECT_FALSE(Screen().TimedOut());
        // Counted under the difficulty, the time left as the score.
        const LuString left = BOARD::FormatTime(static_cast<uint32_t>(c.allowance + c.bonus) - Elapsed());
        const LuString summary = Summary();
        EXPECT_NE(summary.find(LuString("/") + c.name + "\n"), LuString::npos) << summary;
        EXPECT_NE(summary.find("1 / 0 - 100%"), LuString::npos) << summary;
        EXPECT_NE(summary.find("AVERAGE TIME LEFT:\t\t\t\t\t" + left), LuString::npos) << summary;

        // A best time: the statistics follow with the name entry, then the dialog comes back.
        ASSERT_TRUE(RunUntil([&] { return Game().CurrentState() == kStateStatistics; }));
        auto* stats = dynamic_cast<StatisticsScreen*>(Game().CurrentScreen());
        ASSERT_NE(stats, nullptr);
        ASSERT_TRUE(stats->NameEntryOpen());
        Type('A');
        Type('\r');
        ASSERT_EQ(stats->BestTimes().GetCount(), 1u);
        Press(stats->ReturnButton());
        ASSERT_TRUE(RunUntil([&] { return Game().CurrentState() == kStateTimeChallenge; }));
    }
}

TEST_F(TimeChallenge, TheDialogStopsTheClockAndHidesTheTilesAndLevelThenPlayResumes) {
    Choose();
    EXPECT_EQ(TilesShowing(), 0);
    PlayAt(BOARD::kTimeEasy);
    ASSERT_GT(TilesShowing(), 20);
    int a = 0, b = 0;
    ASSERT_TRUE(Game().Play().FindRandomFreePair(a, b));
    ClickPair(a, b);
    ASSERT_EQ(Screen().Countdown().pairs, 1);
    ASSERT_TRUE(RunToSecond(5));
    const std::vector<std::pair<int, bool>> board = [&] {
        std::vector<std::pair<int, bool>> tiles;
        for (int i = 0; i < Board().Count(); ++i) tiles.emplace_back(Board().Tile(i).face, Board().Tile(i).removed);
        return tiles;
    }();
    auto sameBoard = [&] {
        for (int i = 0; i < Board().Count(); ++i) {
            if (board[i] != std::make_pair(static_cast<int>(Board().Tile(i).face), Board().Tile(i).removed))
                return false;
        }
        return true;
    };

    Press(Game().Main().Button(MainScreen::kLevel));
    ASSERT_TRUE(Screen().DialogShown());
    EXPECT_FALSE(Game().Main().IsRegistered(MainScreen::kLevel));
    EXPECT_FALSE(Game().Main().IsRegistered(MainScreen::kRestart));
    EXPECT_TRUE(Game().Main().IsRegistered(MainScreen::kEndGame));
    const uint32_t stopped = Elapsed();
    const LuString shown = Screen().ShownTime();
    Run(20000);
    EXPECT_EQ(Elapsed(), stopped);
    EXPECT_EQ(Screen().ShownTime(), shown);
    EXPECT_EQ(TilesShowing(), 0);
    EXPECT_EQ(TraceCount(kWarning), 0u);

    // Play goes on with the same game and the same countdown.
    Press(Screen().PlayButton());
    EXPECT_FALSE(Screen().DialogShown());
    EXPECT_TRUE(sameBoard());
    EXPECT_EQ(Screen().Countdown().allowance, 70);
    EXPECT_EQ(Screen().Countdown().pairs, 1);
    EXPECT_GT(TilesShowing(), 20);
    EXPECT_TRUE(Game().Main().IsRegistered(MainScreen::kLevel));
    ASSERT_TRUE(RunToSecond(stopped + 1));

    // Another difficulty first: the clock is reset at once, and Play deals a new game.
    Press(Game().Main().Button(MainScreen::kLevel));
    Press(Screen().DifficultyButton(BOARD::kTimeMedium));
    EXPECT_EQ(Elapsed(), 0u);
    Run(3000);
    EXPECT_EQ(Elapsed(), 0u);
    Press(Screen().PlayButton());
    EXPECT_FALSE(sameBoard());
    EXPECT_EQ(Board().RemainingTiles(), Board().Count());
    EXPECT_EQ(Screen().Countdown().allowance, 45);
    EXPECT_EQ(Screen().Countdown().pairs, 0);
    EXPECT_EQ(Screen().ShownTime(), "TIME   00:00:45");
    ASSERT_TRUE(RunToSecond(2));
    EXPECT_FALSE(Game().Play().GameOver());
}

TEST_F(TimeChallenge, ABoardWithoutAFreePairIsNotLostOnlyTheTimeEndsIt) {
    Choose();
    PlayAt(BOARD::kTimeHard);
    const std::vector<int> t = FarApart(5);
    ASSERT_EQ(t.size(), 5u);
    Leave({{t[0], 1}, {t[1], 1}, {t[2], 2}, {t[3], 3}, {t[4], 4}});
    ClickPair(t[0], t[1]);
    ASSERT_TRUE(Board().Tile(t[0]).removed);
    EXPECT_EQ(Game().Play().CachedFreePairCount(), 0);
    EXPECT_FALSE(Game().Play().GameOver());
    EXPECT_EQ(TraceCount("Effect No More Matches.tgw"), 1u);
    EXPECT_TRUE(Game().Main().IsRegistered(MainScreen::kShuffle));
    EXPECT_TRUE(Game().Main().Button(MainScreen::kShuffle).IsEnabled());
    // Nothing but the clock ends it: 20 s and the one pair's 2.
    ASSERT_TRUE(RunToSecond(21));
    EXPECT_FALSE(Game().Play().GameOver());
    ASSERT_TRUE(RunUntil([&] { return Game().Play().GameOver(); }, 2000));
    EXPECT_EQ(Elapsed(), 22u);
    EXPECT_TRUE(Screen().TimedOut());
}

TEST_F(TimeChallenge, TheStatisticsScreenFindsTheBoardHiddenAndItsTimeDoesNotCount) {
    Choose();
    PlayAt(BOARD::kTimeEasy);
    ASSERT_TRUE(RunToSecond(3));
    Run(500);
    Press(Game().Main().Button(MainScreen::kStatistics));
    ASSERT_EQ(Game().CurrentState(), kStateStatistics);
    EXPECT_TRUE(Screen().BoardHidden());
    auto* stats = dynamic_cast<StatisticsScreen*>(Game().CurrentScreen());
    ASSERT_NE(stats, nullptr);
    // Around the statistics' panel the background shows where the tiles were.
    const CRect panel = stats->Panel().ScreenRect();
    Run(30000);
    Screenshot("time-challenge-statistics");
    EXPECT_EQ(TilesShowing(panel), 0);
    Press(stats->ReturnButton());
    ASSERT_TRUE(RunUntil([&] { return Game().CurrentState() == kStateTimeChallenge; }));
    EXPECT_FALSE(Screen().BoardHidden());
    EXPECT_FALSE(Screen().DialogShown());
    EXPECT_GT(TilesShowing(panel), 0);  // the same places show tiles again
    EXPECT_LE(Elapsed(), 4u);
    EXPECT_EQ(Board().RemainingTiles(), Board().Count());
}

TEST_F(TimeChallenge, TheSavedCountdownComesBackAndDamagedOnesAreRefused) {
    Choose();
    PlayAt(BOARD::kTimeMedium);
    ASSERT_TRUE(RunToSecond(2));
    Press(Game().Main().Button(MainScreen::kSave));
    Run(300);
    const LuString file = COMMON::ResolvePath(Game().Saves().SlotFile(0));
    std::string saved;
    ASSERT_TRUE(COMMON::ReadFile(file, saved));
    ASSERT_GT(saved.size(), 16u);
    const std::string common = saved.substr(0, saved.size() - 16);
    BOARD::SaveReader header(common);
    int32_t skip = 0;
    uint32_t seconds = 0;
    for (int k = 0; k < 7; ++k) ASSERT_TRUE(header.ReadInt32(skip));  // version, record size, N, layers
    ASSERT_TRUE(header.ReadUint32(seconds));
    auto ints = [](std::initializer_list<int32_t> values) {
        BOARD::SaveWriter out;
        for (int32_t v : values) out.PutInt32(v);
        return out.Bytes();
    };
    const int32_t allowance = 3725 + static_cast<int32_t>(seconds);
    struct Case {
        const char* what;
        std::string own;
        bool loads;
    } cases[] = {
        {"a saved classic game", "", false},
        {"the difficulty cut short", ints({allowance, 5, 3, 1}).substr(0, 14), false},
        {"difficulty 3", ints({allowance, 5, 3, 3}), false},
        {"a negative allowance", ints({-1, 5, 3, 1}), false},
        {"a negative bonus", ints({allowance, -5, 3, 1}), false},
        {"3725 seconds left, hard", ints({allowance, 2, 3, 2}), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(COMMON::WriteFileAtomic(file, common + c.own));
        const BOARD::TimeState before = Screen().Countdown();
        const size_t refusals = TraceCount("Error loading file from disk");
        const int remaining = Board().RemainingTiles();
        Press(Game().Main().Button(MainScreen::kLoad));
        ASSERT_EQ(Game().CurrentState(), kStateLoadGame);
        Press(dynamic_cast<LoadGameScreen*>(Game().CurrentScreen())->LoadButton());
        ASSERT_EQ(Game().CurrentState(), kStateTimeChallenge);
        EXPECT_FALSE(Screen().DialogShown());
        EXPECT_EQ(TraceCount("Error loading file from disk"), refusals + (c.loads ? 0 : 1));
        if (!c.loads) {
            EXPECT_EQ(Screen().Countdown().allowance, before.allowance);
            EXPECT_EQ(Screen().Countdown().difficulty, before.difficulty);
            EXPECT_EQ(Board().RemainingTiles(), remaining);
            continue;
        }
        EXPECT_EQ(Screen().Countdown().allowance, allowance);
        EXPECT_EQ(Screen().Countdown().pairs, 3);
        EXPECT_EQ(Screen().Difficulty(), BOARD::kTimeHard);
        EXPECT_EQ(Elapsed(), seconds);
        // Hours, minutes and seconds of the time left, whatever the time played.
        EXPECT_EQ(Screen().ShownTime(), "TIME   01:02:05");
        EXPECT_EQ(Screen().ShownPairs(), "PAIRS MATCHED 3");
        ASSERT_TRUE(RunToSecond(seconds + 1));
        Run(100);
        EXPECT_EQ(Screen().ShownTime(), "TIME   01:02:04");
    }
}

TEST_F(TimeChallenge, TheCheckBoxAndTheDifficultySurviveARestartOfTheProgram) {
    Choose();
    ASSERT_TRUE(Screen().DialogShown());
    EXPECT_EQ(Screen().CheckBox().GetCurrentImage(), 0u);
    Press(Screen().DifficultyButton(BOARD::kTimeHard));
    const CRect box = Screen().CheckBox().ScreenRect();
    Click((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    EXPECT_EQ(Screen().CheckBox().GetCurrentImage(), 1u);
    Press(Screen().PlayButton());
    Press(Game().Main().Button(MainScreen::kEndGame));
    ASSERT_EQ(Game().CurrentState(), kStateIntro);

    apptest::Finish(Game());
    Start();
    Choose();
    // No dialog: a hard game runs at once.
    EXPECT_FALSE(Screen().DialogShown());
    EXPECT_EQ(Screen().Difficulty(), BOARD::kTimeHard);
    EXPECT_EQ(Screen().Countdown().allowance, 20);
    EXPECT_GT(TilesShowing(), 20);
    ASSERT_TRUE(RunToSecond(1));

    // Level shows the dialog as it was left; ticking the box again brings it back before new games.
    Press(Game().Main().Button(MainScreen::kLevel));
    EXPECT_EQ(Screen().CheckBox().GetCurrentImage(), 1u);
    EXPECT_TRUE(Screen().DifficultyButton(BOARD::kTimeHard).IsOn());
    Click((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    EXPECT_EQ(Screen().CheckBox().GetCurrentImage(), 0u);
    Press(Screen().PlayButton());
    Press(Game().Main().Button(MainScreen::kRestart));
    EXPECT_TRUE(Screen().DialogShown());
    LuConstReg reg;
    uint32_t value = 99;
    EXPECT_TRUE(reg.Get("ShowTimeDialog", value));
    EXPECT_EQ(value, 1u);
    EXPECT_TRUE(reg.Get("TimeChallengeDefaultType", value));
    EXPECT_EQ(value, 2u);
}

}  // namespace
}  // namespace e2e
