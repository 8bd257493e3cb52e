// The column flipper's reference search and position fixtures.
#include "ColumnsReference.h"

#include <algorithm>
#include <array>
#include <utility>

#include "board/Columns.h"
#include "common/Random.h"

namespace BOARD::TESTING {

// Each distinct x_tilepos is tested once, at the first tile that has it.
std::vector<int32_t> CandidateColumns(RovizBoard& board) {
    ColumnFlipper flipper(board);
    std::vector<int32_t> columns, seen;
    for (int i = 0; i < board.Count(); ++i) {
        const int32_t x = board.Tile(i).x_tilepos;
        if (std::find(seen.begin(), seen.end(), x) != seen.end()) continue;
        seen.push_back(x);
        if (flipper.ColumnHasFreeTile(x) && flipper.CanFlipColumn(x, true)) columns.push_back(x);
    }
    return columns;
}

bool ExhaustiveFlipRescue(RovizBoard& board, const std::function<void()>& afterFlip) {
    // The first Count records are kept so the flips made by the search can be undone at the end.
    const std::vector<ROVIZ_TILE> saved(board.Tiles().begin(), board.Tiles().begin() + board.Count());
    const std::vector<int32_t> c = CandidateColumns(board);
    ColumnFlipper flipper(board);
    // Flips column c[i], runs afterFlip, and reports whether the board now has a free pair.
    auto flipAndTest = [&](size_t i) {
        flipper.FlipColumn(c[i]);
        if (afterFlip) afterFlip();
        return board.FreePairCount() > 0;
    };
    // Search(i): the sets of the columns from i on, each visited once.
    std::function<bool(size_t)> search = [&](size_t i) {
        for (; i + 1 < c.size(); ++i) {
            if (search(i + 1)) return true;
            if (flipAndTest(i)) return true;
        }
        return flipAndTest(i);
    };
    // With no candidates, nothing is flipped and the result is false.
    const bool found = !c.empty() && search(0);
    // The records are restored whether or not a free pair was found.
    std::copy(saved.begin(), saved.end(), board.Tiles().begin());
    return found;
}

std::vector<LayoutPlace> TwinTurtlePlaces() {
    std::vector<LayoutPlace> places = TurtlePlaces();
    const size_t one = places.size();
    for (size_t i = 0; i < one; ++i) {
        LayoutPlace p = places[i];
        // Adds 21 * 32 = 672, which is 32 grid cells of 21 units each.
        p.xpos += 21 * 32;
        places.push_back(p);
    }
    // Lower layers first (a larger ZPos is lower), each layer's tiles in the order they had.
    std::stable_sort(places.begin(), places.end(),
                     [](const LayoutPlace& a, const LayoutPlace& b) { return a.zpos > b.zpos; });
    return places;
}

void SetTwinTurtleParameters(MapParameters& params) {
    SetTurtleParameters(params);
    params.Set("centerx", "0");
    params.Set("Tiles", "288");
}

bool RemoveRandomFreePair(RovizBoard& board, bool anyFaces) {
    std::array<int16_t, kMaxTiles> free;
    const int n = board.CollectFreeTiles(free);
    std::vector<std::pair<int, int>> pairs;
    for (int a = 0; a < n; ++a) {
        for (int b = a + 1; b < n; ++b) {
            // With anyFaces set, the faces are not compared.
            if (anyFaces || TilesMatch(board.Tile(free[a]).face, board.Tile(free[b]).face))
                pairs.emplace_back(free[a], free[b]);
        }
    }
    if (pairs.empty()) return false;
    // Every qualifying pair has the same chance of being picked.
    const auto [a, b] = pairs[COMMON::RandomRange(0, static_cast<int>(pairs.size()) - 1)];
    board.Tile(a).removed = true;
    board.Tile(b).removed = true;
    return true;
}

}  // namespace BOARD::TESTING
