// The rules of TIME_CHALLENGE on the board: a countdown whose allowance depends on the difficulty and
// grows by a bonus with every matched pair; the game is lost when the game clock reaches the
// allowance. Also the game's saved-game data and the hooks that carry it.
//
// Lifetimes: TimeState is rules state of the running game (saved with the game; the history does not
// hold it, a removed pair cannot give its bonus back). The elapsed seconds are the board's game clock.
// The chosen difficulty is also a user setting, which the screen stores.
//
// Nothing here draws, plays a sound or switches a button: each operation says what the screen owes.
#pragma once

#include <cstdint>

#include "board/SaveStream.h"
#include "board/SavedGames.h"
#include "common/LuString.h"

namespace BOARD {

// Difficulty indices, as the setting "TimeChallengeDefaultType" stores them.
inline constexpr int32_t kTimeEasy = 0;
inline constexpr int32_t kTimeMedium = 1;
inline constexpr int32_t kTimeHard = 2;
inline constexpr int32_t kTimeDifficulties = 3;

struct TIME_PRESET {
    int32_t allowance;    // seconds at the deal
    int32_t bonus;        // seconds added per matched pair
    unsigned clockFrame;  // frame of the dialog's big clock
};

inline constexpr TIME_PRESET kTimePresets[kTimeDifficulties] = {
    {60, 10, 2},  // easy
    {45, 5, 1},   // medium
    {20, 2, 0},   // hard
};

// The last seconds in which the low-timer warning sounds (once per second).
inline constexpr int64_t kLowTimeSeconds = 7;

struct TimeState {
    int32_t allowance = kTimePresets[kTimeEasy].allowance;  // seconds allowed in total, >= 0
    int32_t bonus = kTimePresets[kTimeEasy].bonus;          // seconds added per pair, >= 0
    int32_t pairs = 0;                                      // pairs matched, shown under the board
    int32_t difficulty = kTimeEasy;                         // 0..2
};

// The difficulty a stored setting stands for: values past hard are hard.
int32_t TimeDifficulty(uint32_t setting);
// A new game's state at difficulty `difficulty` (0..2): its allowance and bonus, no pairs.
TimeState TimeStateFor(int32_t difficulty);
// After a matched pair: the pair is counted and, unless it cleared the board, the bonus added.
void CountPair(TimeState& state, bool boardCleared);

// Seconds left after `elapsed` seconds of play; negative once the time is up.
int64_t TimeLeft(const TimeState& state, uint32_t elapsed);
// Whether the game clock has reached the allowance.
inline bool TimeUp(const TimeState& state, uint32_t elapsed) { return TimeLeft(state, elapsed) <= 0; }
// Whether the low-timer warning is due (the screen plays it at most once per second).
inline bool LowTime(const TimeState& state, uint32_t elapsed) { return TimeLeft(state, elapsed) <= kLowTimeSeconds; }
// The score of a finished game: the seconds left, 0 once the time is up.
uint32_t TimeScore(const TimeState& state, uint32_t elapsed);
// "TIME   hh:mm:ss" of the seconds left, 00:00:00 once the time is up.
LuString TimeLeftText(const TimeState& state, uint32_t elapsed);
// "PAIRS MATCHED n".
LuString PairsText(const TimeState& state);

// The game's own data after the common part of a saved game: allowance, bonus, pairs matched,
// difficulty (int32 each).
void WriteTimeChallengeData(SaveWriter& out, const TimeState& state);
// False, with `why` set, when the data is missing or cut short, the allowance or bonus is negative,
// the pairs are outside 0..512 (a board holds at most 1024 tiles) or the difficulty outside 0..2.
bool ReadTimeChallengeData(SaveReader& in, TimeState& state, LuString& why);

// The hooks the TIME_CHALLENGE screen installs while it is current. The load hook checks the whole
// file before anything changes; a refused file leaves the game and `state` as they were (the loader
// shows "Error loading file from disk"). An accepted one is applied, `state` set, and then `loaded`
// runs (the screen stores the difficulty setting, enables Shuffle and resumes the loaded game). Both
// objects must outlive the hooks.
SavedGames::SaveHook TimeChallengeSaveHook(SavedGames& saves, const TimeState& state);
SavedGames::LoadHook TimeChallengeLoadHook(SavedGames& saves, TimeState& state, SavedGames::Apply loaded = {});

}  // namespace BOARD
