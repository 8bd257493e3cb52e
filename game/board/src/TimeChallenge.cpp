// TIME_CHALLENGE on the board: presets, the countdown, its texts and the saved-game data.
#include "board/TimeChallenge.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>

#include "board/Tile.h"

namespace BOARD {
namespace {

// Every pair of the largest board.
constexpr int32_t kMaxPairs = kMaxTiles / 2;

}  // namespace

// Caps the setting at kTimeHard, so a setting of 7 selects the hardest preset; comparing as
// unsigned keeps a huge setting from turning negative in the cast.
int32_t TimeDifficulty(uint32_t setting) {
    return static_cast<int32_t>(std::min<uint32_t>(setting, static_cast<uint32_t>(kTimeHard)));
}

TimeState TimeStateFor(int32_t difficulty) {
    // Clamping keeps the preset index inside kTimePresets even when an out-of-range difficulty is
    // passed in directly.
    difficulty = std::clamp(difficulty, kTimeEasy, kTimeHard);
    TimeState state;
    state.allowance = kTimePresets[difficulty].allowance;
    state.bonus = kTimePresets[difficulty].bonus;
    state.pairs = 0;
    state.difficulty = difficulty;
    return state;
}

void CountPair(TimeState& state, bool boardCleared) {
    // The pair that clears the board ends the game: more time would only inflate its score.
    // A loaded allowance may lie near the limit: it stops there rather than wrap.
    if (!boardCleared) {
        // The sum is formed in 64 bits, so it cannot overflow: an allowance of INT32_MAX - 5 plus
        // a bonus of 30 gives INT32_MAX.
        state.allowance = static_cast<int32_t>(std::min<int64_t>(int64_t{state.allowance} + state.bonus, INT32_MAX));
    }
    // The clearing pair is counted as well, even though it earns no bonus.
    ++state.pairs;
}

int64_t TimeLeft(const TimeState& state, uint32_t elapsed) {
    // The result goes negative once elapsed passes the allowance: an allowance of 90 with 100
    // elapsed gives -10.
    return int64_t{state.allowance} - int64_t{elapsed};
}

uint32_t TimeScore(const TimeState& state, uint32_t elapsed) {
    // The score is the seconds left, floored at 0 once time has run out.
    return static_cast<uint32_t>(std::max<int64_t>(TimeLeft(state, elapsed), 0));
}

LuString TimeLeftText(const TimeState& state, uint32_t elapsed) {
    const int64_t left = std::max<int64_t>(TimeLeft(state, elapsed), 0);
    // For example, 3725 seconds shows as 01:02:05; hours are not wrapped, so 100 hours or more
    // prints more digits.
    return LuString::format("TIME   %02lld:%02lld:%02lld", static_cast<long long>(left / 3600),
                            static_cast<long long>(left / 60 % 60), static_cast<long long>(left % 60));
}

LuString PairsText(const TimeState& state) { return LuString::format("PAIRS MATCHED %d", state.pairs); }

// The field order must match ReadTimeChallengeData.
void WriteTimeChallengeData(SaveWriter& out, const TimeState& state) {
    out.PutInt32(state.allowance);
    out.PutInt32(state.bonus);
    out.PutInt32(state.pairs);
    out.PutInt32(state.difficulty);
}

bool ReadTimeChallengeData(SaveReader& in, TimeState& state, LuString& why) {
    // Reading into a local copy leaves the caller's state untouched when the read fails or a check
    // rejects it.
    TimeState read;
    if (!in.ReadInt32(read.allowance) || !in.ReadInt32(read.bonus) || !in.ReadInt32(read.pairs) ||
        !in.ReadInt32(read.difficulty)) {
        why = "the file ends inside the time challenge's allowance, bonus, pairs and difficulty";
        return false;
    }
    // Zero is accepted for both the allowance and the bonus.
    if (read.allowance < 0 || read.bonus < 0) {
        why = LuString::format("allowance %d and bonus %d seconds, expected neither below 0", read.allowance,
                               read.bonus);
        return false;
    }
    // No game can match more pairs than the largest board holds.
    if (read.pairs < 0 || read.pairs > kMaxPairs) {
        why = LuString::format("%d pairs matched, expected 0..%d", read.pairs, kMaxPairs);
        return false;
    }
    if (read.difficulty < kTimeEasy || read.difficulty > kTimeHard) {
        why = LuString::format("difficulty %d, expected 0..2", read.difficulty);
        return false;
    }
    state = read;
    return true;
}

SavedGames::SaveHook TimeChallengeSaveHook(SavedGames& saves, const TimeState& state) {
    // The lambda captures the state by reference, so a save writes the values current at save
    // time, and the state must outlive the hook.
    return saves.OwnDataSaveHook([&state](SaveWriter& out) { WriteTimeChallengeData(out, state); });
}

SavedGames::LoadHook TimeChallengeLoadHook(SavedGames& saves, TimeState& state, SavedGames::Apply loaded) {
    // The first lambda reads and checks the data into a TimeState; the second copies it into the
    // caller's state and only then runs `loaded`, if one was given.
    return saves.OwnDataLoadHook<TimeState>(
        [](SaveReader& in, const SAVED_COMMON&, TimeState& read, LuString& why) {
            return ReadTimeChallengeData(in, read, why);
        },
        [&state, loaded](TimeState& read) {
            state = read;
            if (loaded) loaded();
        });
}

}  // namespace BOARD
