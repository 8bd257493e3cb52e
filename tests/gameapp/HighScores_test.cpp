// Stored high-score tables: where a new score ranks, what is stored, and how a stored table loads into
// a caller's array. No kernel: the tables need only the settings.
#include "common/Registry.h"
#include "gameapp/GameApp.h"
#include "gameapp/HighScores.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The application is built only for its high-score methods; nothing else is overridden.
class App : public LuGameApp {
public:
    App() : LuGameApp("Sorvaly Test") {}
};

// Returns the table's stored comma-separated text, in the form "name,score,name,score".
LuString Stored(const char* table) {
    LuString text;
    LuConstReg(GAMEAPP::kHighScoresKey).Get(table, text);
    return text;
}

bool IsStored(const char* table) { return LuReg(GAMEAPP::kHighScoresKey).Has(table); }

// Turns the first count entries into "name:score" items joined by single spaces, so a whole table
// can be compared as one string.
std::string Describe(const HIGHSCORE* entries, unsigned count) {
    std::string out;
    for (unsigned i = 0; i < count; ++i) {
        if (i) out += ' ';
        out += entries[i].name + ":" + std::to_string(entries[i].score);
    }
    return out;
}

// In "equal to the third ranks fourth", X with 300 lands at index 3, after C,300, so an earlier
// equal score keeps its rank. On a full table of 10, a score equal to the last (100) is refused. A
// score of 150 takes index 9 and pushes J,100 out.
TEST(HighScores, AddPlacesTheScoreBelowEqualOnesAndStoresTheTable) {
    struct Case {
        const char* name;
        const char* stored;  // null: no table stored yet
        HIGHSCORE entry;
        unsigned place;
        const char* storedAfter;  // null: still absent
    };
    const char* const full = "A,1000,B,900,C,800,D,700,E,600,F,500,G,400,H,300,I,200,J,100";
    const Case cases[] = {
        {"equal to the third ranks fourth", "A,500,B,400,C,300,D,200", {"X", 300}, 3, "A,500,B,400,C,300,X,300,D,200"},
        {"below a full table", full, {"X", 50}, GAMEAPP::kNotPlaced, full},
        {"equal to the last of a full table", full, {"X", 100}, GAMEAPP::kNotPlaced, full},
        {"above the last of a full table pushes it out", full, {"X", 150}, 9,
         "A,1000,B,900,C,800,D,700,E,600,F,500,G,400,H,300,I,200,X,150"},
        {"best of all", "A,500", {"X", 900}, 0, "X,900,A,500"},
        {"into an empty table", nullptr, {"X", 10}, 0, "X,10"},
        {"below a short table goes after its last entry", "A,500,B,400", {"X", 1}, 2, "A,500,B,400,X,1"},
        {"a score of 0 is refused and nothing stored", nullptr, {"X", 0}, GAMEAPP::kNotPlaced, nullptr},
    };
    App app;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LuReg scores(GAMEAPP::kHighScoresKey);
        // The table is deleted first so the null cases start with nothing stored. The score-0 case
        // then proves that a refusal writes nothing at all.
        scores.Delete("Classic");
        if (c.stored) scores.Put("Classic", c.stored);
        HIGHSCORE table[10];
        EXPECT_EQ(app.AddHighScore("Classic", c.entry, table, 10), c.place);
        EXPECT_EQ(IsStored("Classic"), c.storedAfter != nullptr);
        if (c.storedAfter) {
            EXPECT_EQ(Stored("Classic"), c.storedAfter);
        }
        // When a score is placed, the caller's array must hold the new entry at the returned
        // index.
        if (c.place != GAMEAPP::kNotPlaced) {
            EXPECT_EQ(table[c.place].name, c.entry.name);
            EXPECT_EQ(table[c.place].score, c.entry.score);
        }
    }
}

// Every entry starts as keep:7, so any entry the loader did not touch stays visible. Loading stops
// at the first score that is not a number and at a name with no score. An empty name is still
// loaded.
TEST(HighScores, LoadingFillsOnlyTheStoredEntries) {
    struct Case {
        const char* name;
        const char* stored;
        unsigned count;
        std::string loaded;  // the whole array afterwards; untouched entries are "keep:7"
    };
    const Case cases[] = {
        {"two entries into a table of five", "Ann,500,Bob,300", 5, "Ann:500 Bob:300 keep:7 keep:7 keep:7"},
        {"more stored than the table holds", "Ann,500,Bob,300,Cid,200", 2, "Ann:500 Bob:300"},
        {"nothing stored", "", 3, "keep:7 keep:7 keep:7"},
        {"a score that is no number ends the table", "Ann,500,Bob,lots,Cid,200", 3, "Ann:500 keep:7 keep:7"},
        {"a name without a score ends the table", "Ann,500,Bob", 3, "Ann:500 keep:7 keep:7"},
        {"an empty name keeps its place", ",500,Bob,300", 3, ":500 Bob:300 keep:7"},
    };
    App app;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LuReg(GAMEAPP::kHighScoresKey).Put("Loaded", c.stored);
        std::vector<HIGHSCORE> table(c.count, HIGHSCORE{"keep", 7});
        app.LoadHighScoreTable("Loaded", table.data(), c.count);
        EXPECT_EQ(Describe(table.data(), c.count), c.loaded);
    }
}

// Saving stops at the first entry with an empty name and score 0. "Ghost", which comes after it,
// is never saved. With a count of 1 only Ann is written.
TEST(HighScores, SavingStopsAtTheFirstUnusedEntry) {
    App app;
    const HIGHSCORE table[] = {{"Ann", 500}, {"Bob", 300}, {"", 0}, {"Ghost", 100}};
    app.SaveHighScoreTable("Saved", table, 4);
    EXPECT_EQ(Stored("Saved"), "Ann,500,Bob,300");
    app.SaveHighScoreTable("Saved", table, 1);
    EXPECT_EQ(Stored("Saved"), "Ann,500");

    // What is saved loads back as it was.
    HIGHSCORE loaded[4];
    // After loading the two saved entries back, the test expects index 2 to hold a score of 0.
    app.SaveHighScoreTable("Saved", table, 4);
    app.LoadHighScoreTable("Saved", loaded, 4);
    EXPECT_EQ(Describe(loaded, 2), "Ann:500 Bob:300");
    EXPECT_EQ(loaded[2].score, 0);
}

}  // namespace
