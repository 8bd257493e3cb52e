// Statistics files: recording games, the best-times table and the summary text.
#include "board/Statistics.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

#include "board/GameType.h"
#include "common/Files.h"

namespace BOARD {
namespace {

// The characters trimmed from ini values and skipped before a number: space, tab, line feed and
// carriage return.
constexpr std::string_view kBlanks = " \t\n\r";

// How the type's statistics are kept; a value no game type has keeps them by layout.
StatisticsSection SectionOf(int32_t type) {
    const GAME_TYPE_TRAITS* traits = GameTypeTraits(type);
    return traits ? traits->section : StatisticsSection::ByLayout;
}

// Both messages go to the host's error message, after a more detailed trace line that names the
// file.
const char* const kMessageLoadFailed = "Error loading statistics from disk";
const char* const kMessageSaveFailed = "Error saving statistics to disk";

// Row 0 is "HIGHSCORE0", and rows run up to kBestTimes - 1.
LuString RowKey(int row) { return LuString::format("HIGHSCORE%d", row); }

LuString Trimmed(std::string_view text) { return LuString(text).trim(kBlanks); }

// An average as "%f" reads it: leading blanks, a sign, a number, anything after it ignored. Infinite or
// not-a-number values (and those beyond a float) count as unreadable.
bool ParseAverage(std::string_view text, float& value) {
    // Empty or all-blank text is unreadable; returning here also keeps the front() below from
    // being called on an empty view.
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return false;
    text.remove_prefix(first);
    // std::from_chars takes a leading '-' but not a '+', so one '+' is dropped here, and "+-5" is
    // refused because it carries two signs.
    if (text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return false;
    }
    float parsed = 0;
    // The end position is not checked, so "12.5s" reads as 12.5. A value out of a float's range
    // fails with an error code, and "inf" or "nan" parse but are then refused by isfinite.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (ec != std::errc() || !std::isfinite(parsed)) return false;
    value = parsed;
    return true;
}

// "%f" in the C locale.
LuString FormatAverage(float value) {
    char buffer[64];
    // Fixed notation with six decimals, so 12.5f gives "12.500000"; even the largest float, with
    // sign and decimals, is under 50 characters and fits the buffer.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    return ec == std::errc() ? LuString(buffer, end) : LuString("0");
}

// The average key's value; unreadable text is repaired to "0".
float ReadAverage(SECTION& section, const char* key) {
    float value = 0;
    // A missing key reads as the default "0". Unreadable text is written back as "0" so the next
    // running mean starts from a defined value.
    if (!ParseAverage(section.GetString(key, "0"), value)) {
        section.Put(key, "0");
        return 0;
    }
    return value;
}

// An average for display, rounded to whole seconds; unreadable or negative ones show as 0.
LuString AverageTime(const SECTION& section, const char* key) {
    float value = 0;
    if (!ParseAverage(section.GetString(key, "0"), value) || value < 0) value = 0;
    // The value is clamped to the largest uint32_t before the cast, since converting an
    // out-of-range double to an unsigned type is undefined. For example, 89.6 rounds to 90 and
    // shows as "00:01:30".
    const double rounded = std::round(static_cast<double>(value));
    const double most = std::numeric_limits<uint32_t>::max();
    return FormatTime(static_cast<uint32_t>(rounded > most ? most : rounded));
}

// Counts stop at 4294967295 instead of wrapping round to 0.
uint32_t SaturatingIncrement(uint32_t value) {
    return value == std::numeric_limits<uint32_t>::max() ? value : value + 1;
}

// The row splits at its first comma. The name is everything before it and may be empty; after
// trimming, the rest must be only decimal digits that fit a uint32_t. So "Ann, 42 " gives Ann and
// 42, while "Ann,42x", "Ann,-1" and "Ann," are refused.
bool ParseRow(const LuString& text, BESTSCORE& entry) {
    const size_t comma = text.find(',');
    if (comma == LuString::npos) return false;
    const LuString number = Trimmed(std::string_view(text).substr(comma + 1));
    uint32_t score = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), score, 10);
    if (number.empty() || ec != std::errc() || end != number.data() + number.size()) return false;
    entry.name = text.substr(0, comma);
    entry.score = score;
    return true;
}

// A name as a row can hold it: no comma (the row splits at the first one), no line end, no blanks
// around it (the ini trims them).
LuString RowName(const LuString& name) {
    // Commas and control characters, tab and line ends among them, become spaces, so trimming
    // spaces alone is enough. "A,B\n" becomes "A B".
    LuString clean = name;
    for (char& c : clean) {
        if (c == ',' || static_cast<unsigned char>(c) < 0x20) c = ' ';
    }
    return clean.trim(" ");
}

// The comparison is strict: equal scores are never better, so the sort keeps ties in their order
// and a new score must beat the last row to get in.
bool Better(uint32_t a, uint32_t b, bool largerIsBetter) { return largerIsBetter ? a > b : a < b; }

// The blank-separated words of a text, each trimmed.
LIST<LuString> Words(const LuString& text) {
    LIST<LuString> words;
    size_t pos = 0;
    while (pos < text.size()) {
        // The text splits at single spaces. Runs of spaces give empty pieces, which are dropped,
        // and pos then steps past the space.
        const size_t end = std::min(text.find(' ', pos), text.size());
        const LuString word = Trimmed(std::string_view(text).substr(pos, end - pos));
        if (!word.empty()) words.Append(word);
        pos = end + 1;
    }
    return words;
}

LuString WinPercentage(uint32_t wins, uint32_t losses) {
    // The sum is taken in 64 bits so that two counts near the uint32_t limit cannot overflow. The
    // percentage is truncated: 2 wins and 1 loss give 200 / 3 = 66, shown as "66%".
    const uint64_t games = uint64_t{wins} + losses;
    if (games == 0) return "N/A";
    return LuString::format("%llu%%", static_cast<unsigned long long>(uint64_t{wins} * 100 / games));
}

}  // namespace

LuString KindSectionName(const GAME_KIND& kind) {
    if (SectionOf(kind.type) == StatisticsSection::ByDifficulty) {
        // Difficulty 0 is EASY, 1 is MEDIUM and any other value is HARD. Difficulty 1 with title
        // "Turtle" gives "MEDIUM - Turtle", and puzzle 3 gives "PUZZLE3 - Turtle". Any other
        // section is named by the title alone.
        const char* level = kind.difficulty == 0 ? "EASY" : kind.difficulty == 1 ? "MEDIUM" : "HARD";
        return LuString::format("%s - %s", level, kind.title.c_str());
    }
    if (SectionOf(kind.type) == StatisticsSection::ByPuzzle) return LuString::format("PUZZLE%d - %s", kind.puzzle, kind.title.c_str());
    return kind.title;
}

bool LargerScoreIsBetter(int32_t type) {
    const GAME_TYPE_TRAITS* traits = GameTypeTraits(type);
    // A type with no traits counts a smaller score as better.
    return traits && traits->largerScoreIsBetter;
}

LuString FormatTime(uint32_t seconds) {
    // Hours do not wrap: 3725 gives "01:02:05", and 90061 gives "25:01:01".
    return LuString::format("%02u:%02u:%02u", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

void RecordResult(SECTION& section, bool won, uint32_t score) {
    const uint32_t wins = section.GetDword("Wins", 0);
    const uint32_t losses = section.GetDword("Lost", 0);
    section.PutDword("Wins", won ? SaturatingIncrement(wins) : wins);
    section.PutDword("Lost", won ? losses : SaturatingIncrement(losses));
    const float averageWins = ReadAverage(section, "AverageScoreWins");
    const float averageLost = ReadAverage(section, "AverageScoreLost");
    // The running mean over n games, in single precision.
    const uint64_t n = uint64_t{won ? wins : losses} + 1;
    const float old = won ? averageWins : averageLost;
    const float average =
        (static_cast<float>(score) + old * static_cast<float>(n - 1)) / static_cast<float>(n);
    section.Put(won ? "AverageScoreWins" : "AverageScoreLost", FormatAverage(average));
}

LIST<BESTSCORE> LoadBestTimes(const SECTION& section, int* damaged) {
    LIST<BESTSCORE> table;
    if (damaged) *damaged = 0;
    for (int row = 0; row < kBestTimes; ++row) {
        const LuString text = section.Get(RowKey(row));
        // Reading stops at the first missing or empty row, so rows after a gap are never read.
        // Rows that fail to parse are skipped and counted in damaged, which may be null.
        if (text.empty()) break;
        BESTSCORE entry;
        if (ParseRow(text, entry)) {
            table.Append(std::move(entry));
        } else if (damaged) {
            ++*damaged;
        }
    }
    return table;
}

void SortBestTimes(LIST<BESTSCORE>& table, bool largerIsBetter) {
    // This is a bubble sort with n passes. It only swaps when one score is strictly better, so
    // entries with equal scores keep their order.
    const int n = table.Count();
    for (int pass = 0; pass < n; ++pass) {
        for (int i = 0; i + 1 < n; ++i) {
            if (Better(table[i + 1].score, table[i].score, largerIsBetter)) std::swap(table[i], table[i + 1]);
        }
    }
}

bool EarnsPlace(const LIST<BESTSCORE>& sorted, uint32_t score, bool largerIsBetter) {
    // The table must already be sorted, with the worst entry last.
    if (sorted.Count() < kBestTimes) return true;
    return Better(score, sorted[sorted.Count() - 1].score, largerIsBetter);
}

int StoreBestTime(SECTION& section, const LuString& name, uint32_t score, bool largerIsBetter) {
    const LuString entryName = RowName(name);
    LIST<BESTSCORE> table = LoadBestTimes(section);
    // The new entry goes in after the stored rows, so it ranks below an equal stored score.
    // Cutting the table back to kBestTimes rows can drop it again, and the method then returns -1.
    table.Append(BESTSCORE{entryName, score});
    SortBestTimes(table, largerIsBetter);
    while (table.Count() > kBestTimes) table.RemoveTail();
    for (int row = 0; row < kBestTimes; ++row) {
        if (row < table.Count()) {
            section.Put(RowKey(row), LuString::format("%s,%u", table[row].name.c_str(), table[row].score));
        } else {
            // Rows left over from a damaged table (a key twice, a gap) would otherwise join it again.
            while (section.Remove(RowKey(row))) {
            }
        }
    }
    for (int row = 0; row < table.Count(); ++row) {
        // The first row with the same name and score is returned, which may be an identical older
        // entry rather than the new one.
        if (table[row].name == entryName && table[row].score == score) return row;
    }
    return -1;
}

LuString SummaryText(const SECTION& section, int32_t type, const LuString& typeName, int32_t puzzle) {
    LuString label = typeName;
    for (char& c : label) {
        if (c == '_') c = ' ';
    }
    const uint32_t wins = section.GetDword("Wins", 0);
    const uint32_t losses = section.GetDword("Lost", 0);
    const LuString record = LuString::format("%u / %u - %s\n", wins, losses, WinPercentage(wins, losses).c_str());

    LuString text = "GAME TYPE:\t\t\t\t\t" + label;
    const StatisticsSection kept = SectionOf(type);
    if (kept == StatisticsSection::ByDifficulty) {
        // For a section named "MEDIUM - Turtle" the words are MEDIUM, - and Turtle, and the line
        // reads Turtle/MEDIUM; for a title of several words only the last one appears.
        const LIST<LuString> words = Words(section.Name());
        const LuString first = words.IsEmpty() ? LuString() : words[0];
        const LuString last = words.IsEmpty() ? LuString() : words[words.Count() - 1];
        text += "\nLAYOUT/DIFFICULTY:\t\t\t\t\t" + LuString::format("%s/%s\n", last.c_str(), first.c_str());
        text += "WINS/LOSSES:\t\t\t\t\t" + record;
        text += "AVERAGE TIME LEFT:\t\t\t\t\t";
        // The average time left is shown only once a game has been won.
        text += wins > 0 ? AverageTime(section, "AverageScoreWins") : LuString("N/A");
        text += "\n\nBEST REMAINING TIMES:\n";
    } else if (kept == StatisticsSection::ByPuzzle) {
        // The title is whatever follows the first dash, trimmed: "PUZZLE3 - Turtle" gives Turtle.
        // The puzzle number is shown counting from 1, widened so that INT32_MAX + 1 cannot
        // overflow.
        const size_t dash = section.Name().find('-');
        const LuString title =
            dash == LuString::npos ? LuString() : Trimmed(std::string_view(section.Name()).substr(dash + 1));
        text += "\nLAYOUT:\t\t\t\t\t" + title;
        text += LuString::format("\nPUZZLE:\t\t\t\t\t%lld\n", static_cast<long long>(puzzle) + 1);
        text += "SOLVED:\t\t\t\t\t" + LuString(wins > 0 ? "YES" : "NO");
        text += "\n\nBEST TIMES:\n";
    } else {
        text += "\nLAYOUT:\t\t\t\t\t" + section.Name();
        text += "\nWINS/LOSSES:\t\t\t\t\t" + record;
        text += "AVERAGE TIMES W/L:\t\t\t\t\t" + AverageTime(section, "AverageScoreWins") + " / " +
                AverageTime(section, "AverageScoreLost");
        text += "\n\nBEST WIN TIMES:\n";
    }
    // The whole summary is upper-cased, names and layout included.
    return text.toupper();
}

LIST<LuString> BestTimeRows(const SECTION& section) {
    LIST<LuString> rows;
    // Rows appear in the order they are stored, without a new sort.
    for (const BESTSCORE& entry : LoadBestTimes(section)) {
        rows.Append(entry.name + "\t\t\t\t\t\t\t" + FormatTime(entry.score));
    }
    return rows;
}

// ---- GameStatistics ----

GameStatistics::GameStatistics(IBOARDHOST& host, LuString folder)
    : host_(host), folder_(folder.empty() ? COMMON::UserDir() + "Statistics\\" : std::move(folder)) {}

LuString GameStatistics::FilePath(const GAME_KIND& kind) const {
    return COMMON::ResolvePath(folder_ + GameTypeName(kind.type, kind.wildcard) + ".dat");
}

SECTION& GameStatistics::OpenKindSection(const GAME_KIND& kind) {
    const LuString path = FilePath(kind);
    // Another copy of the game playing at the same time may have recorded games in the file since it
    // was read: read again, so that the next record adds to them rather than writing over them (unless
    // a change of this copy's own has still to be written).
    const bool changedOnDisk = path == openPath_ && writable_ && !unsaved_ && COMMON::IdentifyFile(path) != identity_;
    // The file is read again when the kind's path differs from the open one, or when the same file
    // changed on disk while this copy had nothing unsaved. A trace line is written only for a new
    // path.
    if (path != openPath_ || changedOnDisk) {
        openPath_ = path;
        COMMON::MakeDirectory(folder_);
        if (!changedOnDisk) host_.Trace("Stats file: " + path + "\n");
        // Known before it is read: a file replaced while it is read is read again next time.
        identity_ = COMMON::IdentifyFile(path);
        file_ = LuInifile();
        // A file that exists but will not load makes the statistics read-only, and Save then
        // refuses, so the file is not replaced by an empty table.
        writable_ = file_.Load(path) || !COMMON::exists(path);
        unsaved_ = false;
        if (!writable_) {
            // Something is there that cannot be read: keep it as it is rather than write over it.
            host_.Trace("Stats file \"" + path + "\" cannot be read; it is left as it is\n");
            host_.ErrorMessage(kMessageLoadFailed);
        }
    }
    return file_.GetOrAddSection(KindSectionName(kind));
}

bool GameStatistics::Save() {
    if (!writable_) return false;
    // A failed save sets unsaved_, which blocks the reload in OpenKindSection so the unwritten
    // change is not lost. The identity is taken again so this copy's own write is not mistaken for
    // another copy's change.
    unsaved_ = !file_.Save();
    identity_ = COMMON::IdentifyFile(openPath_);
    if (!unsaved_) return true;
    host_.Trace("Stats file \"" + openPath_ + "\" cannot be written\n");
    host_.ErrorMessage(kMessageSaveFailed);
    return false;
}

bool GameStatistics::RecordGame(const GAME_KIND& kind, bool won, uint32_t score) {
    SECTION& section = OpenKindSection(kind);
    // Any earlier loss is forgotten first, so a failed save leaves nothing to withdraw. The raw
    // Lost and average strings are kept from before the record; they are empty if absent.
    lastLoss_.reset();
    CountedLoss loss{openPath_, KindSectionName(kind), section.Get("Lost"), section.Get("AverageScoreLost"), {}};
    RecordResult(section, won, score);
    if (!Save()) return false;
    if (!won) {
        loss.lostAfter = section.Get("Lost");
        lastLoss_ = std::move(loss);
    }
    return true;
}

bool GameStatistics::WithdrawLoss(const GAME_KIND& kind) {
    if (!lastLoss_) return false;
    // A withdrawal can be tried only once; the kept loss is used up even when a check below fails.
    // If Lost no longer shows the value written by that loss, for example because another copy
    // recorded a game since, nothing is undone. Wins are never touched.
    const CountedLoss loss = std::move(*lastLoss_);
    lastLoss_.reset();
    if (FilePath(kind) != loss.path || KindSectionName(kind) != loss.section) return false;
    SECTION& section = OpenKindSection(kind);
    if (section.Get("Lost") != loss.lostAfter) return false;
    section.Put("Lost", loss.lost.empty() ? LuString("0") : loss.lost);
    section.Put("AverageScoreLost", loss.average.empty() ? LuString("0") : loss.average);
    return Save();
}

bool GameStatistics::QualifiesForBestTimes(const GAME_KIND& kind, bool gameOver, bool cleared, uint32_t score) {
    // The flag is cleared first, so only a game that is over with the board cleared can qualify.
    // score_ is kept for the AddBestTime call that follows.
    qualified_ = false;
    if (!gameOver || !cleared) return false;
    score_ = score;
    int damaged = 0;
    LIST<BESTSCORE> table = LoadBestTimes(OpenKindSection(kind), &damaged);
    if (damaged > 0) {
        host_.Trace(LuString::format("Stats file \"%s\": %d damaged best-time rows left out\n", openPath_.c_str(),
                                     damaged));
    }
    const bool larger = LargerScoreIsBetter(kind.type);
    SortBestTimes(table, larger);
    qualified_ = EarnsPlace(table, score, larger);
    return qualified_;
}

// Returns the flag and clears it, so one qualification allows one best-time entry.
bool GameStatistics::TakeQualification() { return std::exchange(qualified_, false); }

int GameStatistics::AddBestTime(const GAME_KIND& kind, const LuString& name) {
    // Uses the score from the last QualifiesForBestTimes call. The row is returned even if the
    // save fails.
    const int row = StoreBestTime(OpenKindSection(kind), name, score_, LargerScoreIsBetter(kind.type));
    Save();
    return row;
}

LuString GameStatistics::Summary(const GAME_KIND& kind, const LuString& gameName) {
    const SECTION& section = OpenKindSection(kind);
    // Without a game name, the file name of the open statistics file is shown.
    return SummaryText(section, kind.type, gameName.empty() ? COMMON::ExtractFileName(openPath_) : gameName,
                       kind.puzzle);
}

LIST<LuString> GameStatistics::Rows(const GAME_KIND& kind) { return BestTimeRows(OpenKindSection(kind)); }

bool GameStatistics::ClearAllStatistics() {
    bool cleared = COMMON::MakeDirectory(folder_);
    for (const char* name : AllGameTypeNames()) {
        // Writing first and then combining the results makes each file be attempted even after one
        // fails.
        cleared = COMMON::WriteFileAtomic(folder_ + name + ".dat", "") && cleared;
    }
    // The open file held what is now gone; the next use reads the emptied file afresh.
    openPath_.clear();
    file_ = LuInifile();
    lastLoss_.reset();
    writable_ = false;
    if (!cleared) {
        host_.Trace("Emptying the statistics files in \"" + folder_ + "\" failed\n");
        host_.ErrorMessage(kMessageSaveFailed);
    }
    return cleared;
}

}  // namespace BOARD
