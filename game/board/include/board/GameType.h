// The game types (variations) stored with the board, and what the board library itself must know of
// each: the name that labels its statistics file and saved-game folder, its free rule, and how its
// statistics are kept. The numbers and names are stored in the player's files and never change; the
// game's own list of variations (game/variations/Variations.cpp) refers to these and checks that it
// covers every type.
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

// Which tiles may be taken (judged from the neighbour flags of the tile's last scan).
enum class FreeRule : uint8_t {
    Uncovered,              // nothing lies on it
    Open,                   // uncovered, and its left or right side is open
    OpenOrAdjacentPair,     // Open, or a matching uncovered tile on its height touches it edge to edge
};

// What names the section of a finished game in its type's statistics file.
enum class StatisticsSection : uint8_t {
    ByLayout,      // the layout's title
    ByDifficulty,  // "EASY - <title>", "MEDIUM - ...", "HARD - ..."
    ByPuzzle,      // "PUZZLE<n> - <title>"
};

struct GAME_TYPE_TRAITS {
    GameType type;
    const char* name;  // statistics file and saved-game section; stored, never renamed
    FreeRule freeRule;
    StatisticsSection section;
    bool largerScoreIsBetter;  // the score is time left rather than time played
    // A board with one free tile left goes on while a rescue exists (a spare can free another).
    bool loneTileRescued;
};

inline constexpr GAME_TYPE_TRAITS kGameTypes[] = {
    {GameType::EasyMatch, "EASY_MATCH", FreeRule::Uncovered, StatisticsSection::ByLayout, false, false},
    {GameType::MahjonggStrict, "MAHJONGG_STRICT", FreeRule::Open, StatisticsSection::ByLayout, false, false},
    {GameType::MahjonggMedium, "MAHJONGG_MEDIUM", FreeRule::Open, StatisticsSection::ByLayout, false, false},
    {GameType::MahjonggEasy, "MAHJONGG_EASY", FreeRule::Open, StatisticsSection::ByLayout, false, false},
    {GameType::Tool, "TOOL", FreeRule::Open, StatisticsSection::ByLayout, false, false},
    {GameType::Memory, "MEMORY", FreeRule::Open, StatisticsSection::ByLayout, false, false},
    {GameType::Spares, "SPARES", FreeRule::OpenOrAdjacentPair, StatisticsSection::ByLayout, false, true},
    {GameType::TimeChallenge, "TIME_CHALLENGE", FreeRule::Open, StatisticsSection::ByDifficulty, true, false},
    {GameType::ColumnFlipper, "COLUMN_FLIPPER", FreeRule::Open, StatisticsSection::ByLayout, false, false},
    {GameType::Zapper, "ZAPPER", FreeRule::Open, StatisticsSection::ByLayout, false, false},
    {GameType::PuzzleGame, "PUZZLE_GAME", FreeRule::Open, StatisticsSection::ByPuzzle, false, false},
};

inline constexpr int32_t kGameTypeCount = static_cast<int32_t>(std::size(kGameTypes));

// The name of type 4's wild-card flavour, which keeps files of its own.
inline constexpr const char* kWildcardName = "WILDCARD";

// The record of a stored type value; null for a value no game type has.
const GAME_TYPE_TRAITS* GameTypeTraits(int32_t type);

// "EASY_MATCH" ... "PUZZLE_GAME"; type 4 is "WILDCARD" when `wildcard` is set, else "TOOL". Any other
// value gives "".
const char* GameTypeName(int32_t type, bool wildcard);

// Every name a type's statistics file and saved-game section can carry: the eleven types in order,
// then "WILDCARD", the flavour of type 4 that keeps files of its own.
std::array<const char*, kGameTypeCount + 1> AllGameTypeNames();

}  // namespace BOARD
