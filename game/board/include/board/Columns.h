// The COLUMN_FLIPPER variation's moves on the board: the grid column, the tops of its stacks, the flip
// that reverses the faces of those tops, and the test whether some set of flips would make a free pair.
// Sounds, the armed pointer and undo snapshots are the variation's business: a flip only answers what
// it did, and the caller plays kFlipSound when it rearranged faces.
#pragma once

#include <cstdint>

#include "board/Board.h"
#include "common/Lists.h"

namespace BOARD {

inline constexpr const char* kFlipSound = "Tool - Flip.tgw";

// A column is every tile with one `x_tilepos`, whatever its row and height; tiles half a tile apart are
// in different columns. Only the top of each stack in the column takes part in a flip.
class ColumnFlipper {
public:
    // The board must outlive the flipper. All operations work on the board's current game type.
    explicit ColumnFlipper(RovizBoard& board) : board_(board) {}

    // No tile in play lies at the same grid cell higher up. Reads positions only; true when the board
    // has no tile at all.
    bool IsTopOfStack(int index) const;
    // Some tile of the column that is not removed is free under the game type's rule (scans each).
    bool ColumnHasFreeTile(int32_t column);
    // The column may be flipped: it holds at least two tiles in play (counting tiles under the tops)
    // and no top is covered by a tile half a tile off one level up. Unless `quiet`, an accepted column's
    // tiles are marked for redraw.
    bool CanFlipColumn(int32_t column, bool quiet);
    // Reverses the faces of the column's tops ordered by row: the top row gets the bottom row's face
    // and so on. True when at least two tops were rearranged (even if their faces are equal); false
    // with no face changed when a top is covered or fewer than two tops exist. Only faces change, so
    // flipping the same column twice restores it. Marks nothing for redraw and plays nothing.
    bool FlipColumn(int32_t column);

    // Whether some non-empty set of flips of candidate columns leaves a free pair on the board. A
    // candidate is a column with a free tile that CanFlipColumn accepts, both judged before any flip.
    // Answers at once (no search over the sets); the board's records are left exactly as they were,
    // neighbour flags included.
    bool FlipRescueExists();
    // The same answer; when it is yes, `flips` names the candidate columns (each once) whose flips make
    // a free pair, else it is left empty.
    bool FindFlipRescue(LIST<int32_t>& flips);

private:
    RovizBoard& board_;
};

}  // namespace BOARD
