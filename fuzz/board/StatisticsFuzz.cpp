// Feeds arbitrary text to the statistics algorithms as the contents of a statistics file. Whatever it
// holds, the best-times table stays at most eight sorted entries, a recorded game counts exactly one
// more win or loss with readable averages, a new best time lands where the table says and reads back
// after a rewrite, and the summary is all upper case.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "board/GameType.h"
#include "board/Statistics.h"
#include "common/Inifile.h"

namespace {

using namespace BOARD;

void CheckSorted(const LIST<BESTSCORE>& table, bool larger) {
    if (table.Count() > kBestTimes) std::abort();
    for (int i = 0; i + 1 < table.Count(); ++i) {
        if (larger ? table[i].score < table[i + 1].score : table[i].score > table[i + 1].score) std::abort();
    }
}

bool Readable(const SECTION& section, const char* key) {
    const LuString text = section.Get(key);
    if (text.empty()) return true;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    return end != text.c_str() && std::isfinite(value);
}

void Exercise(const SECTION& original, int32_t type, bool won, uint32_t score, int32_t puzzle) {
    const bool larger = LargerScoreIsBetter(type);
    LIST<BESTSCORE> table = LoadBestTimes(original);
    if (table.Count() > kBestTimes || BestTimeRows(original).Count() != table.Count()) std::abort();
    SortBestTimes(table, larger);
    CheckSorted(table, larger);

    const LuString summary = SummaryText(original, type, GameTypeName(type, false), puzzle);
    for (char c : summary) {
        if (c >= 'a' && c <= 'z') std::abort();
    }

    SECTION section = original;
    const uint32_t wins = section.GetDword("Wins", 0), losses = section.GetDword("Lost", 0);
    RecordResult(section, won, score);
    const uint32_t wins2 = section.GetDword("Wins", 0), losses2 = section.GetDword("Lost", 0);
    if (won ? (losses2 != losses || (wins2 != wins + 1 && wins != UINT32_MAX))
            : (wins2 != wins || (losses2 != losses + 1 && losses != UINT32_MAX)))
        std::abort();
    if (!Readable(section, "AverageScoreWins") || !Readable(section, "AverageScoreLost")) std::abort();

    const LuString name = section.Name().substr(0, 20);
    const int row = StoreBestTime(section, name, score, larger);
    const LIST<BESTSCORE> stored = LoadBestTimes(section);
    CheckSorted(stored, larger);
    if (row >= stored.Count() || (row >= 0 && stored[row].score != score)) std::abort();
    if (EarnsPlace(table, score, larger) && row < 0) std::abort();

    // The rewritten section reads back the same from its text.
    LuInifile file;
    SECTION& copy = file.GetOrAddSection("kind");
    for (int i = 0; i < kBestTimes; ++i) {
        const LuString key = LuString::format("HIGHSCORE%d", i);
        if (section.Has(key)) copy.Put(key, section.Get(key));
    }
    LuInifile again;
    again.Parse(file.Text());
    const LIST<BESTSCORE> reread = LoadBestTimes(again.GetSection("kind"));
    if (reread.Count() != stored.Count()) std::abort();
    for (int i = 0; i < reread.Count(); ++i) {
        if (reread[i].name != stored[i].name || reread[i].score != stored[i].score) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 6) return 0;
    const int32_t type = data[0] % kGameTypeCount;
    const bool won = data[1] & 1;
    const uint32_t score = uint32_t{data[2]} | uint32_t{data[3]} << 8 | uint32_t{data[4]} << 16 |
                           uint32_t{data[5]} << 24;
    LuInifile file;
    file.Parse(std::string_view(reinterpret_cast<const char*>(data) + 6, size - 6));
    int sections = 0;
    for (auto it = file.GetFirstSection(); it != file.End() && sections < 8; it = file.GetNextSection(it)) {
        ++sections;
        Exercise(*it, type, won, score, data[1] >> 1);
    }
    if (sections == 0) Exercise(file.GetSection(""), type, won, score, 0);
    return 0;
}
