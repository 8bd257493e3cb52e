// The puzzle series: for each layout, fixed deals that can always be cleared. A deal is made the way
// a player would take the board apart, backwards: starting from the full layout with no faces yet,
// pairs of places that are free at that moment (the classic rule: nothing on top, one long side
// open) are taken off one after the other, and each pair receives two matching faces of the deck.
// Playing the pairs in that order clears the board, so every puzzle has a solution; the player has
// to find it among the moves that lead nowhere.
//
// The file the game reads ("Replayable" in the level file) holds the deals one after the other, N
// bytes each (N = the layout's tiles), byte i the face of tile i in the level file's order. Plain C++,
// shared with the tests.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "LayoutMap.h"

namespace puzzles {

constexpr int kPuzzlesPerLayout = 50;

struct Deal {
    std::vector<uint8_t> faces;                 // one per tile, in the layout's order
    std::vector<std::pair<int, int>> solution;  // the pairs in an order that clears the board
};

// The faces of the game's deck for n tiles, as the pairs it falls into: two pairs of each suit,
// wind and dragon face; the flowers and the seasons each as two pairs of their group; one more pair
// of a suit face for every two tiles beyond 144.
std::vector<std::pair<uint8_t, uint8_t>> DeckPairs(int tiles, uint64_t seed);

// One solvable deal of the layout. The same layout and seed give the same deal. Throws
// std::runtime_error when the layout cannot be taken apart in pairs at all.
Deal MakeDeal(const layoutmap::Layout& layout, uint64_t seed);

// The seed of puzzle p (0-based) of layout number `level` (1-based).
uint64_t PuzzleSeed(int level, int puzzle);

// The whole series file of a layout: kPuzzlesPerLayout deals.
std::vector<uint8_t> SeriesFile(const layoutmap::Layout& layout, int level);

}  // namespace puzzles
