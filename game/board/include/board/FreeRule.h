// The free rule of each game type: whether a tile may be taken, judged from its neighbour flags.
#pragma once

namespace BOARD {

class RovizBoard;

// Applies the free rule of the board's game type (GameType.h) to the tile's flags as of its last
// neighbour scan:
//   Uncovered: not covered;
//   Open: not covered and not blocked on both sides;
//   OpenOrAdjacentPair: not covered, and not blocked on both sides unless a matching, uncovered tile on
//           the same height touches it edge to edge (that tile is rescanned for the test);
//   a value that is no game type: never free.
// It does not look at `removed`; callers skip removed tiles.
bool FreeRuleHolds(RovizBoard& board, int index);

}  // namespace BOARD
