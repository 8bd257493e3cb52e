// Statistics and best times: per game type one ini file, per game kind (layout, difficulty, puzzle)
// one section with the wins, the losses, their running average scores and a table of the eight best
// results with the players' names.
//
// The algorithms work on a section in memory (tests and the fuzz target use them directly);
// GameStatistics adds the files: it opens the current type's file, keeps it until another type's is
// needed, and replaces it atomically after every change. Numbers are written and read in the C
// locale's form whatever the process locale is.
//
// Keys of a kind section: "Wins", "Lost" (decimal), "AverageScoreWins", "AverageScoreLost" ("%f"),
// "HIGHSCORE0" ... "HIGHSCORE7" ("<name>,<score>", rank 0 first).
#pragma once

#include <cstdint>
#include <optional>

#include "board/BoardHost.h"
#include "common/Files.h"
#include "common/Inifile.h"
#include "common/Lists.h"
#include "common/LuString.h"

namespace BOARD {

// One entry of a best-times table.
struct BESTSCORE {
    LuString name;
    uint32_t score = 0;
};

// What places a finished game in the statistics: the type names the file, the rest the section.
struct GAME_KIND {
    int32_t type = 0;
    bool wildcard = false;   // type 4's wild-card flavour keeps a file of its own
    int32_t difficulty = 0;  // TIME_CHALLENGE: 0 easy, 1 medium, anything else hard
    int32_t puzzle = 0;      // PUZZLE_GAME: the current puzzle, counted from 0
    LuString title;          // the layout's Title; "" when no level is current
};

inline constexpr int kBestTimes = 8;

// "EASY - <title>" (by difficulty) in TIME_CHALLENGE, "PUZZLE<n> - <title>" in PUZZLE_GAME, else the title.
LuString KindSectionName(const GAME_KIND& kind);
// The score is the time left in TIME_CHALLENGE, where more is better; elsewhere the seconds played.
bool LargerScoreIsBetter(int32_t type);
// Hours, minutes and seconds, "%02d:%02d:%02d".
LuString FormatTime(uint32_t seconds);

// Counts one finished game and updates the running average of its outcome. Averages that do not read
// as numbers are repaired to "0".
void RecordResult(SECTION& section, bool won, uint32_t score);
// The rows "HIGHSCORE0", "HIGHSCORE1", ... up to the first missing one, in file order. A row that is
// not "<name>,<score>" is left out; `damaged` (when given) counts those.
LIST<BESTSCORE> LoadBestTimes(const SECTION& section, int* damaged = nullptr);
// Bubble sort, best first; equal scores keep their order, so the older entry stays ahead.
void SortBestTimes(LIST<BESTSCORE>& table, bool largerIsBetter);
// Whether the score earns a place in the sorted table: a free row, or better than the last entry (a tie
// does not count).
bool EarnsPlace(const LIST<BESTSCORE>& sorted, uint32_t score, bool largerIsBetter);
// Inserts the entry, keeps the eight best and writes them back as the whole table. Answers the row of
// the first entry with this name and score (the one to mark), or -1 when it did not keep a place.
// Commas and line ends in the name become blanks, so the row reads back as written.
int StoreBestTime(SECTION& section, const LuString& name, uint32_t score, bool largerIsBetter);
// The summary above the best-times list, in upper case. `typeName` names the game ("UNLIMITED", or a
// statistics file's name such as "MAHJONGG_EASY", read with blanks for the underscores); `puzzle` the
// current puzzle (PUZZLE_GAME).
LuString SummaryText(const SECTION& section, int32_t type, const LuString& typeName, int32_t puzzle);
// The list's rows: name, seven tabs, time.
LIST<LuString> BestTimeRows(const SECTION& section);

class GameStatistics {
public:
    // The host gets traces and messages and must outlive this object. `folder` holds the files; empty
    // means the user folder's "Statistics/". Nothing is read before the first use.
    explicit GameStatistics(IBOARDHOST& host, LuString folder = {});
    GameStatistics(const GameStatistics&) = delete;
    GameStatistics& operator=(const GameStatistics&) = delete;

    // The kind's section of its type's file (opened now, or the one already open). The reference lasts
    // until another type's file is opened or the statistics are cleared.
    SECTION& OpenKindSection(const GAME_KIND& kind);
    // Counts a finished game and writes the file. False (after a message) when it cannot be written.
    bool RecordGame(const GAME_KIND& kind, bool won, uint32_t score);
    // Takes back the loss RecordGame counted last, when nothing was counted since: the kind's losses
    // and their average are put back as they were before it, to the digit, and the file is written.
    // False when there is no such loss (or the file cannot be written).
    bool WithdrawLoss(const GAME_KIND& kind);
    // Whether a finished game earns a place in the best-times table: only a cleared board at game
    // over can. Remembers the score and the answer for the statistics screen.
    bool QualifiesForBestTimes(const GAME_KIND& kind, bool gameOver, bool cleared, uint32_t score);
    // The remembered answer, handed out once.
    bool TakeQualification();
    // Enters the remembered score under the player's name and writes the file. Answers the row to mark,
    // or -1.
    int AddBestTime(const GAME_KIND& kind, const LuString& name);
    // The statistics screen's texts for the kind. `gameName` is the name the player knows the game by;
    // "" names it after its statistics file.
    LuString Summary(const GAME_KIND& kind, const LuString& gameName);
    LIST<LuString> Rows(const GAME_KIND& kind);
    // Empties the file of every game type. False (after a message) when one cannot be written.
    bool ClearAllStatistics();

    // The file of the kind's type.
    LuString FilePath(const GAME_KIND& kind) const;

private:
    bool Save();

    IBOARDHOST& host_;
    LuString folder_;
    LuString openPath_;       // the file `file_` holds; "" before the first open
    LuInifile file_;
    bool writable_ = false;   // false when the file exists but could not be read: it is never overwritten
    bool unsaved_ = false;    // `file_` holds a change the last save could not write
    std::optional<COMMON::FileIdentity> identity_;  // the file as last read or written
    bool qualified_ = false;
    uint32_t score_ = 0;
    // What the last loss counted replaced, for WithdrawLoss.
    struct CountedLoss {
        LuString path, section;
        LuString lost, average;       // the values before it ("" where the key was missing)
        LuString lostAfter;           // the count it wrote: anything else means the file moved on
    };
    std::optional<CountedLoss> lastLoss_;
};

}  // namespace BOARD
