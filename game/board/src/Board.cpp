// The board's records and queries: neighbour scans, hit test, selection and counts.
#include "board/Board.h"

#include <algorithm>
#include <cassert>

#include "board/FreeRule.h"

namespace BOARD {
namespace {

// Clears the flags a scan derives (offsets 32..40 and `hidden`); `on_top` stays once set.
void ClearScanFlags(ROVIZ_TILE& t) {
    t.below_same = false;
    t.left_blocked = false;
    t.right_blocked = false;
    t.covered = false;
    t.lower_diagonal = false;
    t.lower_right = false;
    t.lower_below = false;
    t.right_aligned = false;
    t.right_lower = false;
    t.hidden = false;
}

// Sets the flags of `a` that another tile at offset (dz, dx, dy) from it implies.
// Differences are taken in 64 bits so that records with absurd coordinates cannot overflow.
inline void NoteNeighbour(ROVIZ_TILE& a, int64_t dz, int64_t dx, int64_t dy) {
    const bool dxNear = dx >= -1 && dx <= 1;
    const bool dyNear = dy >= -1 && dy <= 1;
    if (dz == 1) {
        if (dxNear && dyNear) {
            a.covered = true;
            if (dx == 0 && dy == 0) a.on_top = true;
        }
    } else if (dz == -1) {
        const bool dxRight = dx == 1 || dx == 2;
        const bool dyDown = dy == 1 || dy == 2;
        if (dxRight && dyDown) a.lower_diagonal = true;
        if (dxRight && dyNear) a.lower_right = true;
        if (dxNear && dyDown) a.lower_below = true;
    } else if (dz == 0) {
        if (dx == -2 && dyNear) {
            a.left_blocked = true;
        } else if (dx == 2) {
            if (dyNear) a.right_blocked = true;
            if (dy == 0) a.right_aligned = true;
            if (dy == 2) a.right_lower = true;
        } else if (dx == 0 && dy == 2) {
            a.below_same = true;
        }
    }
}

}  // namespace

RovizBoard::RovizBoard(IBOARDHOST& host) : host_(host) {}

ROVIZ_TILE& RovizBoard::Tile(int index) {
    assert(index >= 0 && index < kMaxTiles && "tile index outside the board");
    return tiles_[index];
}

const ROVIZ_TILE& RovizBoard::Tile(int index) const {
    assert(index >= 0 && index < kMaxTiles && "tile index outside the board");
    return tiles_[index];
}

bool RovizBoard::SetLayout(const BoardLayout& layout) {
    if (layout.count < 0 || layout.count > kMaxTiles) return false;
    for (int32_t start : layout.layerStart) {
        if (start < 0 || start > layout.count) return false;
    }
    layout_ = layout;
    return true;
}

int RovizBoard::LayerStart(int z) const {
    assert(z >= 2 && z <= 5 && "layer start indices exist for z = 2..5");
    return layout_.layerStart[z - 2];
}

void RovizBoard::ScanNeighbours(int index) {
    assert(Valid(index) && "ScanNeighbours: index outside the layout");
    if (!Valid(index)) return;
    ROVIZ_TILE& a = tiles_[index];
    ClearScanFlags(a);
    for (int i = 0; i < layout_.count; ++i) {
        const ROVIZ_TILE& b = tiles_[i];
        if (b.removed) continue;
        NoteNeighbour(a, int64_t{b.z} - a.z, int64_t{b.x_tilepos} - a.x_tilepos,
                      int64_t{b.y_tilepos} - a.y_tilepos);
    }
}

void RovizBoard::ScanAllNeighbours() {
    // The same flags as scanning every tile on its own, without comparing every pair: with the tiles
    // sorted by height and column, the tiles that can touch a tile on its own height or one above lie
    // in two short runs of the sorted list. Each such pair is looked at once and sets the flags of both.
    struct Place {
        int64_t z, x, y;
        int index;
    };
    std::array<Place, kMaxTiles> place;
    int n = 0;
    for (int i = 0; i < layout_.count; ++i) {
        ROVIZ_TILE& t = tiles_[i];
        if (t.removed) continue;
        ClearScanFlags(t);
        place[n++] = {t.z, t.x_tilepos, t.y_tilepos, i};
    }
    const auto before = [](const Place& a, const Place& b) { return a.z != b.z ? a.z < b.z : a.x < b.x; };
    std::sort(place.begin(), place.begin() + n, before);

    auto note = [&](const Place& a, const Place& b) {
        const int64_t dy = b.y - a.y;
        if (dy < -2 || dy > 2) return;
        NoteNeighbour(tiles_[a.index], b.z - a.z, b.x - a.x, dy);
        NoteNeighbour(tiles_[b.index], a.z - b.z, a.x - b.x, -dy);
    };
    int above = 0;  // first tile one level up that may reach tile p (moves forward only)
    for (int p = 0; p < n; ++p) {
        const Place& a = place[p];
        for (int q = p + 1; q < n && place[q].z == a.z && place[q].x <= a.x + 2; ++q) note(a, place[q]);
        while (above < n &&
               (place[above].z < a.z + 1 || (place[above].z == a.z + 1 && place[above].x < a.x - 2))) {
            ++above;
        }
        for (int q = above; q < n && place[q].z == a.z + 1 && place[q].x <= a.x + 2; ++q) note(a, place[q]);
    }
}

bool RovizBoard::IsFree(int index) {
    ScanNeighbours(index);
    return Valid(index) && FreeRuleHolds(*this, index);
}

bool RovizBoard::TileAt(int px, int py, int& index) const {
    for (int i = layout_.count - 1; i >= 0; --i) {
        const ROVIZ_TILE& t = tiles_[i];
        if (t.removed) continue;
        const int64_t left = int64_t{t.x} + kSideEdge, top = t.y;
        if (left < px && px < left + kFaceWidth && top < py && py < top + kFaceHeight) {
            index = i;
            return true;
        }
    }
    index = 0;
    return false;
}

bool RovizBoard::FirstSelected(int& index) const {
    for (int i = 0; i < layout_.count; ++i) {
        if (tiles_[i].selected) {
            index = i;
            return true;
        }
    }
    index = 0;
    return false;
}

void RovizBoard::Select(int index) {
    assert(Valid(index) && "Select: index outside the layout");
    if (!Valid(index)) return;
    DeselectAll();
    tiles_[index].selected = true;
}

void RovizBoard::DeselectAll() {
    for (int i = 0; i < layout_.count; ++i) {
        if (!tiles_[i].selected) continue;
        MarkRedraw(i);
        tiles_[i].selected = false;
    }
}

void RovizBoard::MarkRedraw(int index) {
    assert(Valid(index) && "MarkRedraw: index outside the layout");
    if (!Valid(index)) return;
    tiles_[index].redraw = 2;
    host_.QueueRedraw(index);
}

int RovizBoard::RemainingTiles() const {
    int left = 0;
    for (int i = 0; i < layout_.count; ++i) left += tiles_[i].removed ? 0 : 1;
    return left;
}

bool RovizBoard::BoardCleared() const { return RemainingTiles() == 0; }

int RovizBoard::CollectFreeTiles(std::array<int16_t, kMaxTiles>& out) {
    ScanAllNeighbours();
    int n = 0;
    for (int i = 0; i < layout_.count; ++i) {
        if (tiles_[i].removed) continue;
        if (FreeRuleHolds(*this, i)) out[n++] = static_cast<int16_t>(i);
    }
    return n;
}

bool RovizBoard::SingleFreeTile() { return CountFree().freeTiles == 1; }

int RovizBoard::FreePairCount() { return CountFree().pairs; }

RovizBoard::FreeCounts RovizBoard::CountFree() {
    // Greedy pairing in index order: each free tile not yet taken takes the first later free tile
    // that matches it. The list holds every free tile, however many the layout and rule allow.
    std::array<int16_t, kMaxTiles> free;
    std::array<bool, kMaxTiles> used{};
    FreeCounts counts;
    counts.freeTiles = CollectFreeTiles(free);
    for (int p = 0; p < counts.freeTiles; ++p) {
        if (used[p]) continue;
        const int face = tiles_[free[p]].face;
        for (int q = p + 1; q < counts.freeTiles; ++q) {
            if (used[q]) continue;
            if (TilesMatch(face, tiles_[free[q]].face)) {
                used[q] = true;
                ++counts.pairs;
                break;
            }
        }
    }
    return counts;
}

LIST<int> RovizBoard::MatchingTiles(int index) const {
    LIST<int> result;
    assert(Valid(index) && "MatchingTiles: index outside the layout");
    if (!Valid(index)) return result;
    const int face = tiles_[index].face;
    for (int i = 0; i < layout_.count; ++i) {
        if (i != index && TilesMatch(face, tiles_[i].face)) result.Append(i);
    }
    return result;
}

}  // namespace BOARD
