// Fixtures for the column flipper's tests and benchmarks: the rescue test done the slow, obvious way
// (every non-empty set of candidate flips, one flip per step), two turtles side by side as a large
// layout, and random positions reached by taking free pairs off.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "TurtleLayout.h"
#include "board/Board.h"

namespace BOARD::TESTING {

// The candidate columns (a free tile, and CanFlipColumn accepts them quietly), in order of their first
// tile's index.
std::vector<int32_t> CandidateColumns(RovizBoard& board);

// Walks every non-empty set of candidate flips, each reached from the one before by a single flip,
// and stops at the first board with a free pair. `afterFlip`, when given, runs after every flip (while
// the board shows that set). The board's records are put back as they were.
bool ExhaustiveFlipRescue(RovizBoard& board, const std::function<void()>& afterFlip = {});

// Two turtles side by side, 288 tiles, the second 32 grid cells right of the first; its parameters.
std::vector<LayoutPlace> TwinTurtlePlaces();
void SetTwinTurtleParameters(MapParameters& params);

// Takes one random pair of free tiles off the board: a matching pair, or with `anyFaces` any two free
// tiles. False when there is no such pair.
bool RemoveRandomFreePair(RovizBoard& board, bool anyFaces);

}  // namespace BOARD::TESTING
