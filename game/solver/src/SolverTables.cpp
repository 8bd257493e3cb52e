// The solver's layout geometry: neighbour lists, what lies on what, and each tile's weight.
#include "SolverTables.h"

#include <cstdlib>

#include "Neighbours.h"
#include "board/Tile.h"

namespace SOLVER::detail {
namespace {

void BuildRelation(const std::vector<SolverTile>& tiles, std::vector<int>& start, std::vector<int>& list,
                   bool (*relates)(const SolverTile&, const SolverTile&)) {
    const int n = static_cast<int>(tiles.size());
    start.assign(static_cast<size_t>(n) + 1, 0);
    list.clear();
    for (int t = 0; t < n; ++t) {
        start[static_cast<size_t>(t)] = static_cast<int>(list.size());
        for (int u = 0; u < n; ++u) {
            if (u != t && relates(tiles[static_cast<size_t>(t)], tiles[static_cast<size_t>(u)])) list.push_back(u);
        }
    }
    start[static_cast<size_t>(n)] = static_cast<int>(list.size());
}

}  // namespace

void BuildGeometry(const std::vector<SolverTile>& tiles, Geometry& g) {
    g.n = static_cast<int>(tiles.size());
    g.words = (g.n + 63) / 64;
    g.places.clear();
    for (const SolverTile& t : tiles) g.places.insert(g.places.end(), {t.x, t.y, t.z});
    BuildRelation(tiles, g.coversStart, g.covers, LiesOn);
    BuildRelation(tiles, g.leftStart, g.leftOf, BlocksLeftOf);
    BuildRelation(tiles, g.rightStart, g.rightOf, BlocksRightOf);
    g.holdsStart.assign(static_cast<size_t>(g.n) + 1, 0);
    g.holds.clear();
    for (size_t t = 0; t < static_cast<size_t>(g.n); ++t) {
        g.holdsStart[t] = static_cast<int>(g.holds.size());
        for (int i = g.coversStart[t]; i < g.coversStart[t + 1]; ++i) g.holds.push_back(g.covers[static_cast<size_t>(i)] * 4 + kCovers);
        for (int i = g.leftStart[t]; i < g.leftStart[t + 1]; ++i) g.holds.push_back(g.leftOf[static_cast<size_t>(i)] * 4 + kLeftOf);
        for (int i = g.rightStart[t]; i < g.rightStart[t + 1]; ++i) g.holds.push_back(g.rightOf[static_cast<size_t>(i)] * 4 + kRightOf);
    }
    g.holdsStart[static_cast<size_t>(g.n)] = static_cast<int>(g.holds.size());

    // Highest first, so that the sets of the tiles on a tile are complete when it is reached.
    std::vector<int> order(static_cast<size_t>(g.n));
    for (int t = 0; t < g.n; ++t) order[static_cast<size_t>(t)] = t;
    std::sort(order.begin(), order.end(), [&](int a, int b) { return tiles[static_cast<size_t>(a)].z > tiles[static_cast<size_t>(b)].z; });
    const size_t w = static_cast<size_t>(g.words);
    g.above.assign(static_cast<size_t>(g.n) * w, 0);
    for (int t : order) {
        for (int i = g.coversStart[static_cast<size_t>(t)]; i < g.coversStart[static_cast<size_t>(t) + 1]; ++i) {
            const int below = g.covers[static_cast<size_t>(i)];
            uint64_t* dst = &g.above[static_cast<size_t>(below) * w];
            const uint64_t* src = &g.above[static_cast<size_t>(t) * w];
            for (size_t k = 0; k < w; ++k) dst[k] |= src[k];
            dst[t >> 6] |= uint64_t{1} << (t & 63);
        }
    }
    // A tile lying on a tile on the same height cannot happen, so the order above covers every chain;
    // the sets only grow along z, which the sort respects.
    g.weight.assign(static_cast<size_t>(g.n), 0);
    for (int u = 0; u < g.n; ++u) {
        for (size_t k = 0; k < w; ++k) {
            uint64_t bits = g.above[static_cast<size_t>(u) * w + k];
            while (bits) {
                const int t = static_cast<int>(k * 64) + std::countr_zero(bits);
                bits &= bits - 1;
                g.weight[static_cast<size_t>(t)] += 2;
            }
        }
    }
    for (int t = 0; t < g.n; ++t) {
        const size_t s = static_cast<size_t>(t);
        g.weight[s] += (g.leftStart[s + 1] - g.leftStart[s]) + (g.rightStart[s + 1] - g.rightStart[s]);
    }
}

bool SameLayout(const Geometry& g, const std::vector<SolverTile>& tiles) {
    if (g.n != static_cast<int>(tiles.size())) return false;
    for (size_t i = 0; i < tiles.size(); ++i) {
        if (g.places[3 * i] != tiles[i].x || g.places[3 * i + 1] != tiles[i].y || g.places[3 * i + 2] != tiles[i].z) {
            return false;
        }
    }
    return true;
}

int MatchClass(int face) {
    if (BOARD::IsBonusA(face)) return 27;
    if (BOARD::IsBonusB(face)) return 35;
    return face;
}

}  // namespace SOLVER::detail
