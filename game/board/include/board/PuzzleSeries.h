// The puzzle series on the board's side: fifty fixed deals per layout, which of them are solved, the
// names under which the settings keep the last selected and the solved puzzles of a layout, and the
// game's saved-game data (the current puzzle) with the hooks that carry it.
//
// Lifetimes: the current puzzle is rules state of the running game (saved with it); the selected puzzle
// and the solved flags are user settings kept per layout; nothing here holds either, the screens do.
//
// Nothing here draws, deals or touches the settings: each operation says what the caller does with it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "board/SaveStream.h"
#include "board/SavedGames.h"
#include "common/LuString.h"

namespace BOARD {

// Puzzles 0..49 of each layout; puzzle p is deal p of the layout's replayable file.
inline constexpr int32_t kPuzzlesPerLayout = 50;

// Which puzzles of one layout are solved, by index.
using SolvedPuzzles = std::array<bool, kPuzzlesPerLayout>;

inline constexpr bool ValidPuzzle(int32_t puzzle) { return puzzle >= 0 && puzzle < kPuzzlesPerLayout; }
// The puzzle after `puzzle`; after the last comes the first.
int32_t NextPuzzle(int32_t puzzle);

// The setting that keeps a layout's last selected puzzle (a number, "PuzzleLastSelected02" for layout 2).
LuString LastSelectedKey(int32_t layout);
// The setting that lists a layout's solved puzzles ("PuzzleSolved2" for layout 2).
LuString SolvedKey(int32_t layout);
// Its value: the solved indices in ascending order, comma-separated ("0,3,7"; "" when none is solved).
LuString SolvedListText(const SolvedPuzzles& solved);

// The game's own data after the common part of a saved game: the current puzzle (int32).
void WritePuzzleData(SaveWriter& out, int32_t puzzle);
// False, with `why` set, when the data is missing, cut short or outside 0..49.
bool ReadPuzzleData(SaveReader& in, int32_t& puzzle, LuString& why);

// The hooks the puzzle game installs while its screen is current. `current` answers the puzzle being
// played when the game is saved. The load hook checks the whole file before anything changes; a
// refused file leaves the game as it was (the loader shows "Error loading file from disk"). An
// accepted one is applied (the common part first) and then `loaded` gets the saved puzzle: the screen
// makes it the current puzzle and brings the series' layout in line. `saves` must outlive the hooks.
SavedGames::SaveHook PuzzleSaveHook(SavedGames& saves, std::function<int32_t()> current);
SavedGames::LoadHook PuzzleLoadHook(SavedGames& saves, std::function<void(int32_t)> loaded);

}  // namespace BOARD
