// The column flipper's moves and its rescue test.
#include "board/Columns.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "board/GameType.h"

namespace BOARD {
namespace {

// Rows are compared as unsigned values when the tops of a column are put in order, so that the order
// is the same whatever the sign of a row; tops on one row stay in index order.
bool RowBefore(const ROVIZ_TILE& a, int ia, const ROVIZ_TILE& b, int ib) {
    const auto ya = static_cast<uint32_t>(a.y_tilepos), yb = static_cast<uint32_t>(b.y_tilepos);
    return ya != yb ? ya < yb : ia < ib;
}

// A tile in play by its place: column, row (unsigned, as the flip orders rows), height, index.
struct Place {
    int64_t x;
    uint32_t y;
    int32_t z;
    int index;
    bool operator<(const Place& o) const {
        return x != o.x ? x < o.x : y != o.y ? y < o.y : z != o.z ? z < o.z : index < o.index;
    }
};

// One face a tile can show: its own (flipped = 0) or the one a flip of its column brings (1).
struct Shown {
    int32_t group;
    int tile;
    int flipped;
    bool operator<(const Shown& o) const { return group < o.group; }
};

// Two tiles on one height touching edge to edge: the SPARES rule lets such a pair be taken even when
// both are blocked at the sides.
bool EdgeToEdge(const ROVIZ_TILE& a, const ROVIZ_TILE& b) {
    if (a.z != b.z) return false;
    const int64_t dx = int64_t{b.x_tilepos} - a.x_tilepos, dy = int64_t{b.y_tilepos} - a.y_tilepos;
    return ((dx == 2 || dx == -2) && dy == 0) || ((dy == 2 || dy == -2) && dx == 0);
}

// Faces match exactly when their groups are equal: a bonus face stands for its whole group.
constexpr int32_t MatchGroup(int32_t face) { return IsBonusA(face) ? 27 : IsBonusB(face) ? 35 : face; }

constexpr bool GroupsFollowTheMatchRule() {
    for (int a = 0; a < kFaceCount; ++a) {
        for (int b = 0; b < kFaceCount; ++b) {
            if (TilesMatch(a, b) != (MatchGroup(a) == MatchGroup(b))) return false;
        }
    }
    return true;
}
static_assert(GroupsFollowTheMatchRule(), "the rescue test pairs faces by group: keep MatchGroup with TilesMatch");

// Why no search over the sets of flips is needed.
//
// (1) Only faces change while flips are tried; positions and `removed` stay, so every neighbour flag,
//     the tops of the stacks and the candidates stay too. A candidate has no covered top, so its flip
//     always goes through, and it is always the same permutation of faces: reverse the tops in row
//     order. That permutation undoes itself, and flips of two columns touch disjoint tiles, so they
//     commute. After any sequence of flips the board depends only on the set S of columns flipped an
//     odd number of times; trying every non-empty S is what the exhaustive enumeration does.
// (2) FreePairCount is non-zero exactly when some two free tiles match: its greedy pass counts a pair
//     at the latest for the first tile of such a pair, unless an earlier pair was counted already.
// (3) Under every rule but SPARES' the free tiles depend on positions alone, hence are the same for
//     every S. A free tile u in column c carries face0(u) when c is not in S and face1(u) (its face
//     after one flip of c; face0 again when u is not a top) when it is; no other column touches u.
//     So some non-empty S gives a free pair exactly when two free tiles u, v have bits b_u, b_v
//     (0 for a column that is no candidate, one shared bit when u and v share a column) under which
//     their faces match, and a non-empty S agrees with those bits: S = the columns with bit 1 when
//     there is one, otherwise S = {d} for a candidate d outside the columns of u and v (no other
//     column's bit matters to u and v). Every pair of free tiles under at most four bit choices
//     decides the question; with no candidate there is no S at all and the answer is no. Only faces
//     of one match group can match, so the faces the free tiles can show are sorted by group and
//     only pairs inside a group are tried.
// (4) SPARES also frees a side-blocked, uncovered tile when a matching uncovered tile on its height
//     touches it edge to edge, and that reads faces. Call a tile open when it is uncovered and not
//     blocked on both sides (which reads positions only). Then a free pair exists exactly when two
//     open tiles match, or two uncovered tiles touching edge to edge on one height match. If: open
//     tiles are free; an edge-to-edge matching uncovered pair frees each other. Only if: of a free
//     matching pair u, v either both are open, or one, say u, is free through a partner T, and u, T
//     is an edge-to-edge matching uncovered pair. Both kinds of pair are fixed by positions, so (3)
//     applies to them unchanged.
// The candidates themselves are judged before any flip, with the board's own rule, as the exhaustive
// enumeration judges them.
bool FindRescue(RovizBoard& board, LIST<int32_t>& flips) {
    const auto& tiles = board.Tiles();
    std::array<int16_t, kMaxTiles> freeList;
    const int freeCount = board.CollectFreeTiles(freeList);  // scans every tile in play
    std::array<bool, kMaxTiles> isFree{};
    for (int k = 0; k < freeCount; ++k) isFree[freeList[k]] = true;

    // The tiles in play ordered by column, row (unsigned, as the flip orders them), height and index:
    // each column is one run, each stack one run inside it, its top tiles last.
    std::array<Place, kMaxTiles> places;
    int inPlay = 0;
    for (int i = 0; i < board.Count(); ++i) {
        const ROVIZ_TILE& t = tiles[i];
        if (!t.removed) places[inPlay++] = {t.x_tilepos, static_cast<uint32_t>(t.y_tilepos), t.z, i};
    }
    std::sort(places.begin(), places.begin() + inPlay);

    // Per tile in play: its column (a slot of `columnValue` and `candidate`) and its face after one
    // flip of that column.
    std::array<int16_t, kMaxTiles> columnOf;
    std::array<int32_t, kMaxTiles> flippedFace;
    std::array<int32_t, kMaxTiles> columnValue;
    std::array<bool, kMaxTiles> candidate;
    std::array<int16_t, kMaxTiles> tops;  // of the column at hand, in the flip's row order
    int columns = 0, candidates = 0;
    for (int p = 0; p < inPlay;) {
        const int64_t x = places[p].x;
        const int first = p;
        bool hasFree = false, coveredTop = false;
        int m = 0;
        while (p < inPlay && places[p].x == x) {
            const int stack = p;
            for (; p < inPlay && places[p].x == x && places[p].y == places[stack].y; ++p) {
                const int i = places[p].index;
                hasFree = hasFree || isFree[i];
                columnOf[i] = static_cast<int16_t>(columns);
                flippedFace[i] = tiles[i].face;
            }
            // The tops are the highest tiles of the stack (several only when records share a place).
            for (int q = stack; q < p; ++q) {
                if (places[q].z != places[p - 1].z) continue;
                tops[m++] = static_cast<int16_t>(places[q].index);
                coveredTop = coveredTop || tiles[places[q].index].covered;
            }
        }
        candidate[columns] = hasFree && !coveredTop && p - first >= 2;
        columnValue[columns] = static_cast<int32_t>(x);
        if (candidate[columns]) {
            for (int k = 0; k < m; ++k) flippedFace[tops[k]] = tiles[tops[m - 1 - k]].face;
            ++candidates;
        }
        ++columns;
    }
    if (candidates == 0) return false;

    // Whether tiles u and v with flip bits bu and bv (their columns' when candidates, else 0) rescue:
    // the bits must agree within one column, the faces match, and a non-empty set of flips give those
    // bits. On success `flips` names that set.
    auto rescues = [&](int u, int bu, int v, int bv) {
        const int cu = columnOf[u], cv = columnOf[v];
        if (cu == cv && bu != bv) return false;
        if (!TilesMatch(bu ? flippedFace[u] : tiles[u].face, bv ? flippedFace[v] : tiles[v].face)) return false;
        if (bu || bv) {
            if (bu) flips.Append(columnValue[cu]);
            if (bv && cv != cu) flips.Append(columnValue[cv]);
            return true;
        }
        for (int d = 0; d < columns; ++d) {
            if (candidate[d] && d != cu && d != cv) {
                flips.Append(columnValue[d]);
                return true;
            }
        }
        return false;
    };

    // The tiles whose freedom reads positions only: the free tiles, or under the free rule that also
    // pairs tiles edge to edge (SPARES') the open ones.
    // Each of them shows one of at most two faces; sorted by match group, only faces of one group need
    // to be paired.
    const GAME_TYPE_TRAITS* traits = GameTypeTraits(board.GameType());
    const bool edgePairs = traits && traits->freeRule == FreeRule::OpenOrAdjacentPair;
    std::array<Shown, 2 * kMaxTiles> shown;
    int count = 0;
    for (int p = 0; p < inPlay; ++p) {
        const int i = places[p].index;
        const ROVIZ_TILE& t = tiles[i];
        if (edgePairs ? t.covered || (t.left_blocked && t.right_blocked) : !isFree[i]) continue;
        shown[count++] = {MatchGroup(t.face), i, 0};
        if (candidate[columnOf[i]]) shown[count++] = {MatchGroup(flippedFace[i]), i, 1};
    }
    std::sort(shown.begin(), shown.begin() + count);
    for (int a = 0; a < count; ++a) {
        for (int b = a + 1; b < count && shown[b].group == shown[a].group; ++b) {
            if (shown[a].tile != shown[b].tile &&
                rescues(shown[a].tile, shown[a].flipped, shown[b].tile, shown[b].flipped))
                return true;
        }
    }
    if (!edgePairs) return false;

    // Edge to edge: uncovered tiles touching edge to edge on one height, looked up in the sorted places.
    auto bits = [&](int i) { return candidate[columnOf[i]] ? 2 : 1; };
    for (int p = 0; p < inPlay; ++p) {
        const Place& u = places[p];
        if (tiles[u.index].covered) continue;
        const Place right{u.x + 2, u.y, u.z, 0}, below{u.x, u.y + 2, u.z, 0};
        for (const Place& at : {right, below}) {
            for (auto q = std::lower_bound(places.begin(), places.begin() + inPlay, at);
                 q != places.begin() + inPlay && q->x == at.x && q->y == at.y && q->z == at.z; ++q) {
                // Rows wrap as unsigned values; the signed rows decide what touches.
                if (tiles[q->index].covered || !EdgeToEdge(tiles[u.index], tiles[q->index])) continue;
                for (int bu = 0; bu < bits(u.index); ++bu) {
                    for (int bv = 0; bv < bits(q->index); ++bv) {
                        if (rescues(u.index, bu, q->index, bv)) return true;
                    }
                }
            }
        }
    }
    return false;
}

}  // namespace

bool ColumnFlipper::IsTopOfStack(int index) const {
    const ROVIZ_TILE& t = board_.Tile(index);
    for (int i = 0; i < board_.Count(); ++i) {
        const ROVIZ_TILE& s = board_.Tile(i);
        if (!s.removed && s.x_tilepos == t.x_tilepos && s.y_tilepos == t.y_tilepos && s.z > t.z) return false;
    }
    return true;
}

bool ColumnFlipper::ColumnHasFreeTile(int32_t column) {
    for (int i = 0; i < board_.Count(); ++i) {
        const ROVIZ_TILE& t = board_.Tile(i);
        if (!t.removed && t.x_tilepos == column && board_.IsFree(i)) return true;
    }
    return false;
}

bool ColumnFlipper::CanFlipColumn(int32_t column, bool quiet) {
    int count = 0;
    for (int i = 0; i < board_.Count(); ++i) {
        const ROVIZ_TILE& t = board_.Tile(i);
        if (t.removed || t.x_tilepos != column) continue;
        board_.ScanNeighbours(i);
        ++count;
        if (t.covered && IsTopOfStack(i)) return false;
    }
    if (count < 2) return false;
    if (!quiet) {
        for (int i = 0; i < board_.Count(); ++i) {
            const ROVIZ_TILE& t = board_.Tile(i);
            if (!t.removed && t.x_tilepos == column) board_.MarkRedraw(i);
        }
    }
    return true;
}

bool ColumnFlipper::FlipColumn(int32_t column) {
    std::array<int, kMaxTiles> tops;
    int m = 0;
    for (int i = 0; i < board_.Count(); ++i) {
        const ROVIZ_TILE& t = board_.Tile(i);
        if (t.removed || t.x_tilepos != column || !IsTopOfStack(i)) continue;
        board_.ScanNeighbours(i);
        if (t.covered) return false;  // nothing has changed yet
        tops[m++] = i;
    }
    if (m < 2) return false;
    std::sort(tops.begin(), tops.begin() + m,
              [&](int a, int b) { return RowBefore(board_.Tile(a), a, board_.Tile(b), b); });
    for (int k = 0; k < m / 2; ++k) std::swap(board_.Tile(tops[k]).face, board_.Tile(tops[m - 1 - k]).face);
    return true;
}

bool ColumnFlipper::FlipRescueExists() {
    LIST<int32_t> flips;
    return FindFlipRescue(flips);
}

bool ColumnFlipper::FindFlipRescue(LIST<int32_t>& flips) {
    flips.Clear();
    // The scans rewrite neighbour flags (and clear `hidden`); the records go back as they were.
    const auto& tiles = board_.Tiles();
    const std::vector<ROVIZ_TILE> saved(tiles.begin(), tiles.begin() + board_.Count());
    const bool found = FindRescue(board_, flips);
    std::copy(saved.begin(), saved.end(), board_.Tiles().begin());
    return found;
}

}  // namespace BOARD
