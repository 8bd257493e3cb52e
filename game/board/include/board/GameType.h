// The game types (variations) stored with the board, and the names that label their statistics files
// and saved-game folders.
#pragma once

#include <array>
#include <cstdint>

namespace BOARD {

// The value the board keeps as its game type; values above PuzzleGame (or below EasyMatch) are kept
// as they come and make no tile free.
enum class GameType : int32_t {
    EasyMatch = 0,
    MahjonggStrict = 1,
    MahjonggMedium = 2,
    MahjonggEasy = 3,
    Tool = 4,  // "WILDCARD" while the wild-card flavour is active
    Memory = 5,
    Spares = 6,
    TimeChallenge = 7,
    ColumnFlipper = 8,
    Zapper = 9,
    PuzzleGame = 10,
};

inline constexpr int32_t kGameTypeCount = 11;

// "EASY_MATCH" ... "PUZZLE_GAME"; type 4 is "WILDCARD" when `wildcard` is set, else "TOOL". Any other
// value gives "".
const char* GameTypeName(int32_t type, bool wildcard);

// Every name a type's statistics file and saved-game section can carry: the eleven types in order,
// then "WILDCARD", the flavour of type 4 that keeps files of its own.
std::array<const char*, kGameTypeCount + 1> AllGameTypeNames();

}  // namespace BOARD
