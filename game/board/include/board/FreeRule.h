// The free rule of each game type: whether a tile may be taken, judged from its neighbour flags.
#pragma once

namespace BOARD {

class RovizBoard;

// Applies the rule of the board's game type to the tile's flags as of its last neighbour scan:
//   EASY_MATCH: not covered;
//   SPARES: not covered, and not blocked on both sides unless a matching, uncovered tile on the same
//           height touches it edge to edge (that tile is rescanned for the test);
//   types 1..10: not covered and not blocked on both sides;
//   any other type: never free.
// It does not look at `removed`; callers skip removed tiles.
bool FreeRuleHolds(RovizBoard& board, int index);

}  // namespace BOARD
