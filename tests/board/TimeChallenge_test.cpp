// TIME_CHALLENGE on the board: the presets, the allowance that grows with each pair but the last, the
// countdown's text and end, and the game's saved-game data.
#include "board/TimeChallenge.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BoardTestSupport.h"
#include "SavedGameTestSupport.h"
#include "board/GameType.h"

namespace BOARD {
namespace {

using TESTING::PlaceCells;
using TESTING::SaveFixture;

// Settings 0, 1 and 2 choose easy, medium and hard, and any larger unsigned value clamps to hard.
// Each difficulty starts with its own allowance and bonus, (60, 10), (45, 5) and (20, 2), and with
// no pairs counted.
TEST(TimeChallengeRules, EachDifficultyStartsWithItsAllowanceAndBonus) {
    struct Case {
        uint32_t setting;
        int32_t difficulty;
        int32_t allowance;
        int32_t bonus;
    } cases[] = {
        {0, kTimeEasy, 60, 10}, {1, kTimeMedium, 45, 5}, {2, kTimeHard, 20, 2},
        // A hand-edited setting past the last difficulty plays hard.
        {3, kTimeHard, 20, 2},  {0xFFFFFFFFu, kTimeHard, 20, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        const int32_t difficulty = TimeDifficulty(c.setting);
        EXPECT_EQ(difficulty, c.difficulty);
        const TimeState state = TimeStateFor(difficulty);
        EXPECT_EQ(state.allowance, c.allowance);
        EXPECT_EQ(state.bonus, c.bonus);
        EXPECT_EQ(state.pairs, 0);
        EXPECT_EQ(state.difficulty, c.difficulty);
    }
}

// On easy, two ordinary pairs give 60 + 10 + 10 = 80 seconds. The third pair, flagged as the one
// that clears the board, raises the count to 3 but adds no time.
TEST(TimeChallengeRules, EveryPairButTheClearingOneAddsTheBonus) {
    TimeState state = TimeStateFor(kTimeEasy);
    CountPair(state, false);
    CountPair(state, false);
    EXPECT_EQ(state.allowance, 80);
    EXPECT_EQ(state.pairs, 2);
    CountPair(state, true);
    EXPECT_EQ(state.allowance, 80);
    EXPECT_EQ(state.pairs, 3);
    EXPECT_EQ(PairsText(state), "PAIRS MATCHED 3");
    // A loaded allowance at the limit stays there.
    state.allowance = 0x7FFFFFFF - 3;
    // Adding the bonus of 10 to 0x7FFFFFFF - 3 would pass the int32 maximum by 7, so the allowance
    // saturates at the maximum and does not wrap to a negative value.
    CountPair(state, false);
    EXPECT_EQ(state.allowance, 0x7FFFFFFF);
}

// The time left is the allowance minus the elapsed seconds, floored at 0, and the score is that
// same number. Low time begins once 7 seconds or fewer remain: 52 of 60 elapsed leaves 8 and is
// not low, while 53 leaves 7 and is. The time is up once the elapsed time reaches the allowance.
// For example, 3825 - 100 = 3725 seconds shows as 01:02:05.
TEST(TimeChallengeRules, TheCountdownShowsTheTimeLeftAndEndsAtTheAllowance) {
    struct Case {
        int32_t allowance;
        uint32_t elapsed;
        const char* text;
        bool low;
        bool up;
        uint32_t score;
    } cases[] = {
        {60, 0, "TIME   00:01:00", false, false, 60},
        {60, 52, "TIME   00:00:08", false, false, 8},
        {60, 53, "TIME   00:00:07", true, false, 7},
        {60, 59, "TIME   00:00:01", true, false, 1},
        {60, 60, "TIME   00:00:00", true, true, 0},
        {60, 75, "TIME   00:00:00", true, true, 0},
        // Hours, minutes and seconds of the time left, whatever the time played.
        {3725, 0, "TIME   01:02:05", false, false, 3725},
        {3825, 100, "TIME   01:02:05", false, false, 3725},
        // A clock beyond any allowance, and an allowance beyond any clock.
        {0, 0xFFFFFFFFu, "TIME   00:00:00", true, true, 0},
        {0x7FFFFFFF, 0, "TIME   596523:14:07", false, false, 0x7FFFFFFFu},
    };
    // The last case gives 0x7FFFFFFF seconds, which is 596523 hours, 14 minutes and 7 seconds, so
    // the hours field grows past two digits. Before it, an elapsed count beyond the signed range
    // with a zero allowance still gives 0 and not a wrapped value.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.allowance << " - " << c.elapsed);
        TimeState state;
        state.allowance = c.allowance;
        EXPECT_EQ(TimeLeftText(state, c.elapsed), c.text);
        EXPECT_EQ(LowTime(state, c.elapsed), c.low);
        EXPECT_EQ(TimeUp(state, c.elapsed), c.up);
        EXPECT_EQ(TimeScore(state, c.elapsed), c.score);
    }
}

// The save and load hooks are bound to the fixture's state, so saving writes it and a successful
// load overwrites it. The callback given to the load hook counts those loads in loads.
class TimeChallengeSaveTest : public ::testing::Test, public SaveFixture {
protected:
    TimeChallengeSaveTest() : SaveFixture("TIME_CHALLENGE") {
        board.SetGameType(static_cast<int32_t>(GameType::TimeChallenge));
        saves.SetSaveExtraHook(TimeChallengeSaveHook(saves, state));
        saves.SetLoadExtraHook(TimeChallengeLoadHook(saves, state, [this] { ++loads; }));
    }
    void PlaceSavedGame() {
        PlaceCells(board, {{0, 0, 1, 1}, {2, 0, 1, 2}, {4, 0, 1, 3, true}, {6, 0, 1, 1}});
        game.History().ResetUndo();
    }
    // The board and the countdown here both differ from the saved ones. A good load therefore has
    // to replace both, and a refused load has to leave these exact values.
    void PlaySomethingElse() {
        PlaceCells(board, {{0, 0, 1, 9}, {2, 0, 1, 9, true}});
        state = TimeState{33, 5, 4, kTimeMedium};
    }
    // Values are encoded with the same PutInt32 the hooks use, four bytes each, so the expected
    // bytes can be built by hand.
    static std::string Ints(std::initializer_list<int32_t> values) {
        SaveWriter out;
        for (int32_t v : values) out.PutInt32(v);
        return out.Bytes();
    }

    // The fixture's hooks read and write this state, so tests set it before saving and inspect it
    // after loading.
    TimeState state;
    int loads = 0;
};

// The cases reach the edges that a load accepts: an allowance of 0, and 512 pairs with a medium
// difficulty.
TEST_F(TimeChallengeSaveTest, SaveAndLoadKeepTheCountdown) {
    for (const TimeState saved : {TimeState{60, 10, 0, kTimeEasy}, TimeState{131, 2, 57, kTimeHard},
                                  TimeState{0, 0, 512, kTimeMedium}}) {
        SCOPED_TRACE(saved.allowance);
        PlaceSavedGame();
        state = saved;
        LuString description;
        const std::string bytes = SaveAndRead(description);
        const std::string board = BoardBytes();
        SaveWriter common;
        saves.WriteCommon(common);
        // The game's own data follows the common part as four int32 values, in the order
        // allowance, bonus, pairs, difficulty.
        ASSERT_EQ(bytes, common.Bytes() + Ints({saved.allowance, saved.bonus, saved.pairs, saved.difficulty}));

        PlaySomethingElse();
        const int loadsBefore = loads;
        ASSERT_TRUE(LoadFromSlot(description, bytes));
        EXPECT_TRUE(host.messages.empty());
        EXPECT_EQ(state.allowance, saved.allowance);
        EXPECT_EQ(state.bonus, saved.bonus);
        EXPECT_EQ(state.pairs, saved.pairs);
        EXPECT_EQ(state.difficulty, saved.difficulty);
        EXPECT_EQ(BoardBytes(), board);
        // The load callback runs exactly once for each load that succeeds.
        EXPECT_EQ(loads, loadsBefore + 1);
    }
}

// The game's tail is four 4-byte values, so cutting 16 bytes leaves only the common part. Loading
// refuses a difficulty outside 0 to 2, a negative allowance, bonus or pair count, and more than
// 512 pairs. After every refusal, the state set by PlaySomethingElse stays unchanged and the load
// callback has not run.
TEST_F(TimeChallengeSaveTest, DamagedCountdownDataIsRefusedAndTheGameStaysAsItWas) {
    PlaceSavedGame();
    state = TimeState{70, 10, 1, kTimeEasy};
    LuString description;
    const std::string good = SaveAndRead(description);
    const std::string common = good.substr(0, good.size() - 16);
    const std::vector<DAMAGED> cases = {
        {"no data of the game's own (a saved classic game)", common, "ends inside the time challenge"},
        {"the difficulty missing", common + Ints({70, 10, 1}), "ends inside the time challenge"},
        {"the difficulty cut short", common + Ints({70, 10, 1, 0}).substr(0, 15), "ends inside the time challenge"},
        {"difficulty -1", common + Ints({70, 10, 1, -1}), "difficulty -1, expected 0..2"},
        {"difficulty 3", common + Ints({70, 10, 1, 3}), "difficulty 3, expected 0..2"},
        {"a negative allowance", common + Ints({-1, 10, 1, 0}), "allowance -1 and bonus 10"},
        {"a negative bonus", common + Ints({70, -10, 1, 0}), "allowance 70 and bonus -10"},
        {"negative pairs", common + Ints({70, 10, -1, 0}), "-1 pairs matched"},
        {"more pairs than a board holds", common + Ints({70, 10, 513, 0}), "513 pairs matched"},
    };
    ExpectEachRefused(description, cases, [this] { PlaySomethingElse(); }, [this] {
        EXPECT_EQ(state.allowance, 33);
        EXPECT_EQ(state.bonus, 5);
        EXPECT_EQ(state.pairs, 4);
        EXPECT_EQ(state.difficulty, kTimeMedium);
        EXPECT_EQ(loads, 0);
    });
}

}  // namespace
}  // namespace BOARD
