// High-score tables: the record a table is made of and the text a table is stored as. LuGameApp keeps
// one stored text per table in the settings subkey "HighScores" (SaveHighScoreTable and its kin).
//
// A table is an array the caller owns, best first; a score of 0 marks the end of the used entries.
// The stored text is "name1,score1,name2,score2,..." for the used entries, so a name must not hold ','.
#pragma once

#include "common/LuString.h"

#include <cstdint>
#include <string_view>

struct HIGHSCORE {
    LuString name;
    int32_t score = 0;
};

namespace GAMEAPP {

// The settings subkey the tables are stored in.
inline constexpr const char* kHighScoresKey = "HighScores";
// AddHighScore's answer when the entry did not get into the table.
inline constexpr unsigned kNotPlaced = 0xFFFFFFFFu;

// The stored text of the entries before the first one with score 0 (at most `count`).
LuString FormatHighScores(const HIGHSCORE* entries, unsigned count);
// Fills entries from index 0 with name and score pairs of `text` until `count` entries are filled or a
// score reads as 0 (a missing or non-numeric score counts as 0); the entry that stops it and all after
// it keep their contents. Answers how many were filled.
unsigned ParseHighScores(std::string_view text, HIGHSCORE* entries, unsigned count);

}  // namespace GAMEAPP
