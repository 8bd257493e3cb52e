// Stored high-score tables: the text format and LuGameApp's table operations.
#include "gameapp/HighScores.h"

#include "common/Registry.h"
#include "gameapp/GameApp.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace GAMEAPP {

// Writes the used entries as "name,score" pairs in one comma list and stops at the count or at the
// first zero score, so {"Ann",500},{"Bo",20},{"",0} gives "Ann,500,Bo,20".
LuString FormatHighScores(const HIGHSCORE* entries, unsigned count) {
    LuString text;
    for (unsigned i = 0; i < count && entries[i].score != 0; ++i) {
        if (!text.empty()) text += ',';
        text += entries[i].name;
        text += ',';
        text += std::to_string(entries[i].score);
    }
    return text;
}

// Reads pairs until `count` entries are filled or a score reads as 0. A missing score token is
// empty, so it reads as 0 and also ends the table. Entries past the returned count are not
// touched.
unsigned ParseHighScores(std::string_view text, HIGHSCORE* entries, unsigned count) {
    // Tokens are taken one by one so that an empty name keeps its place.
    size_t pos = 0;
    bool more = !text.empty();
    // Each call yields the text up to the next comma, and after the last token it yields empty
    // views. "Ann,500" gives "Ann", then "500", then "".
    auto next = [&]() -> std::string_view {
        if (!more) return {};
        const size_t comma = text.find(',', pos);
        const size_t length = comma == std::string_view::npos ? std::string_view::npos : comma - pos;
        const std::string_view token = text.substr(pos, length);
        if (comma == std::string_view::npos) {
            more = false;
        } else {
            pos = comma + 1;
        }
        return token;
    };
    unsigned filled = 0;
    while (filled < count) {
        const LuString name(next());
        // Clamped so that an out-of-range stored number cannot wrap in the cast to int32_t below.
        const long score = std::clamp<long>(LuString(next()).atol(), INT32_MIN, INT32_MAX);
        if (score == 0) break;
        entries[filled].name = name;
        entries[filled].score = static_cast<int32_t>(score);
        ++filled;
    }
    return filled;
}

}  // namespace GAMEAPP

void LuGameApp::SaveHighScoreTable(const LuString& table, const HIGHSCORE* entries, unsigned count) {
    LuReg(GAMEAPP::kHighScoresKey).Put(table, GAMEAPP::FormatHighScores(entries, count));
}

// Entries beyond the stored ones keep whatever the caller's array held.
void LuGameApp::LoadHighScoreTable(const LuString& table, HIGHSCORE* entries, unsigned count) const {
    LuString text;
    LuConstReg(GAMEAPP::kHighScoresKey).Get(table, text);
    GAMEAPP::ParseHighScores(text, entries, count);
}

// Takes the first place whose score is strictly lower, so ties rank the older entry first. With
// 500,300,100 in three slots, a new 300 lands at index 2 and the 100 drops out. The table is saved
// even when the entry is not placed.
unsigned LuGameApp::AddHighScore(const LuString& table, HIGHSCORE entry, HIGHSCORE* entries, unsigned count) {
    // A zero score cannot be stored, since it would end the table when read back.
    if (entry.score == 0) return GAMEAPP::kNotPlaced;
    LoadHighScoreTable(table, entries, count);
    unsigned place = GAMEAPP::kNotPlaced;
    for (unsigned i = 0; i < count; ++i) {
        if (entries[i].score < entry.score) {
            place = i;
            break;
        }
    }
    if (place != GAMEAPP::kNotPlaced) {
        // Shifts from the end down to `place`, and the last entry falls off.
        for (unsigned i = count - 1; i > place; --i) entries[i] = entries[i - 1];
        entries[place] = std::move(entry);
    }
    SaveHighScoreTable(table, entries, count);
    return place;
}
