// The puzzle series: settings names, the solved list and the saved-game data.
#include "board/PuzzleSeries.h"

#include <memory>
#include <utility>

namespace BOARD {

int32_t NextPuzzle(int32_t puzzle) {
    if (!ValidPuzzle(puzzle)) return 0;
    return (puzzle + 1) % kPuzzlesPerLayout;
}

LuString LastSelectedKey(int32_t layout) { return LuString::format("PuzzleLastSelected%02d", layout); }

LuString SolvedKey(int32_t layout) { return LuString::format("PuzzleSolved%d", layout); }

LuString SolvedListText(const SolvedPuzzles& solved) {
    LuString text;
    for (int32_t k = 0; k < kPuzzlesPerLayout; ++k) {
        if (!solved[static_cast<size_t>(k)]) continue;
        if (!text.empty()) text += ",";
        text += LuString::format("%d", k);
    }
    return text;
}

void WritePuzzleData(SaveWriter& out, int32_t puzzle) { out.PutInt32(puzzle); }

bool ReadPuzzleData(SaveReader& in, int32_t& puzzle, LuString& why) {
    int32_t read = 0;
    if (!in.ReadInt32(read)) {
        why = "the file ends before the current puzzle";
        return false;
    }
    if (!ValidPuzzle(read)) {
        why = LuString::format("puzzle %d, expected 0..%d", read, kPuzzlesPerLayout - 1);
        return false;
    }
    puzzle = read;
    return true;
}

SavedGames::SaveHook PuzzleSaveHook(SavedGames& saves, std::function<int32_t()> current) {
    if (!current) return [](SaveWriter&) { return false; };
    return saves.OwnDataSaveHook([current = std::move(current)](SaveWriter& out) { WritePuzzleData(out, current()); });
}

SavedGames::LoadHook PuzzleLoadHook(SavedGames& saves, std::function<void(int32_t)> loaded) {
    return saves.OwnDataLoadHook<int32_t>(
        [](SaveReader& in, const SAVED_COMMON&, int32_t& puzzle, LuString& why) {
            return ReadPuzzleData(in, puzzle, why);
        },
        [loaded = std::move(loaded)](int32_t& puzzle) {
            if (loaded) loaded(puzzle);
        });
}

}  // namespace BOARD
