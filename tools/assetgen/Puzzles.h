// The puzzle series: for each layout, fixed deals that can always be cleared. A deal is drawn as a new
// game deals, the deck spread at random over the layout's places, and kept only when the solver finds
// a line that clears it under the classic rule (nothing on top, one long side open); the other draws
// are thrown away. Drawn this way the puzzles are as fair as any random deal the player meets, not the
// easier deals one gets by taking the board apart backwards. Only a layout whose random deals are
// seldom proven winnable tops its series up with deals built backwards, proven the same way.
//
// The kept deals are put in order from the easiest to the hardest: a deal is easier the more often a
// player who takes any matching free pair at random clears it (random playouts); among deals that
// random play clears equally often, the one where it gets stuck with fewer tiles left is easier.
//
// The file the game reads ("Replayable" in the level file) holds the deals one after the other, N
// bytes each (N = the layout's tiles), byte i the face of tile i in the level file's order. Plain C++,
// shared with the tests.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "LayoutMap.h"
#include "solver/Solver.h"

namespace puzzles {

constexpr int kPuzzlesPerLayout = 50;
// Random playouts per deal for its difficulty.
constexpr int kPlayouts = 200;

// How hard random play finds a deal: of kPlayouts playouts, how many cleared the board, and how many
// tiles were left in all the others together.
struct Difficulty {
    int wins = 0;
    int64_t tilesLeft = 0;
    // Whether this deal is easier than `other`.
    bool EasierThan(const Difficulty& other) const {
        return wins != other.wins ? wins > other.wins : tilesLeft < other.tilesLeft;
    }
};

struct Deal {
    std::vector<uint8_t> faces;                 // one per tile, in the layout's order
    std::vector<std::pair<int, int>> solution;  // the solver's pairs, in an order that clears the board
    Difficulty difficulty;
};

// The faces of the game's deck for n tiles, as the pairs it falls into: two pairs of each suit,
// wind and dragon face; the flowers and the seasons each as two pairs of their group; one more pair
// of a suit face for every two tiles beyond 144.
std::vector<std::pair<uint8_t, uint8_t>> DeckPairs(int tiles, uint64_t seed);

// The layout's places with the given faces, as the solver sees a puzzle game's board.
SOLVER::Position PositionOf(const layoutmap::Layout& layout, const std::vector<uint8_t>& faces);

// The deal's difficulty; the same deal always gets the same figures.
Difficulty MeasureDifficulty(const layoutmap::Layout& layout, const std::vector<uint8_t>& faces);

// How a series was filled: random deals drawn and kept, and deals built backwards and kept.
struct SeriesCounts {
    int drawn = 0, drawnKept = 0, built = 0, builtKept = 0;
};

// The series of layout number `level` (1-based): kPuzzlesPerLayout winnable deals, each with the
// solver's line, easiest first. The same layout and level give the same series. Throws
// std::runtime_error when too few of the draws can be cleared (a layout that cannot be taken apart).
std::vector<Deal> MakeSeries(const layoutmap::Layout& layout, int level, SeriesCounts* counts = nullptr);

// The whole series file of a layout: the faces of MakeSeries's deals, one after the other.
std::vector<uint8_t> SeriesFile(const layoutmap::Layout& layout, int level, SeriesCounts* counts = nullptr);

}  // namespace puzzles
