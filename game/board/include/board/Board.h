// The board: the fixed array of tile records, the layout fields that go with it, and the queries the
// rest of the game asks of it (neighbours, free tiles, hit test, selection, counts).
//
// Lifetimes: the tile array, N and the layer start indices are rules state (undo snapshots and saved
// games copy them); the neighbour flags inside the records are derived and rebuilt by every scan; the
// game type is set by the variation when its screen starts.
#pragma once

#include <array>
#include <cstdint>

#include "board/BoardHost.h"
#include "board/Tile.h"
#include "common/Lists.h"

namespace BOARD {

// The layout fields of the board besides its records. layerStart[k] is the index of the first tile of
// height z = k + 2 (N when the layout has no tile of that height).
struct BoardLayout {
    int32_t count = 0;
    std::array<int32_t, 4> layerStart = {0, 0, 0, 0};
    int32_t centerX = 0;
    int32_t centerY = 0;
};

class RovizBoard {
public:
    using TileArray = std::array<ROVIZ_TILE, kMaxTiles>;

    // The host receives the redraw requests of MarkRedraw; it must outlive the board.
    explicit RovizBoard(IBOARDHOST& host);
    RovizBoard(const RovizBoard&) = delete;
    RovizBoard& operator=(const RovizBoard&) = delete;

    // The whole array, records beyond N included (undo snapshots copy all of it).
    TileArray& Tiles() { return tiles_; }
    const TileArray& Tiles() const { return tiles_; }
    ROVIZ_TILE& Tile(int index);
    const ROVIZ_TILE& Tile(int index) const;

    // N: the tiles of the current layout; every scan runs over indices 0..N-1.
    int Count() const { return layout_.count; }
    const BoardLayout& Layout() const { return layout_; }
    // Replaces N, the layer start indices and the centre (layout load, saved game). Refused, leaving
    // the board as it was, when N is outside 0..1024 or a layer start outside 0..N.
    bool SetLayout(const BoardLayout& layout);
    // The layer start index for z = 2..5.
    int LayerStart(int z) const;

    int32_t GameType() const { return gameType_; }
    void SetGameType(int32_t type) { gameType_ = type; }

    // Recomputes the neighbour flags of one tile against every tile that is not removed.
    void ScanNeighbours(int index);
    // The same for every tile that is not removed, in one pass (the queries over the whole board use it).
    void ScanAllNeighbours();
    // Scans the tile, then applies the free rule of the current game type.
    bool IsFree(int index);

    // The highest tile (largest index) not removed whose face contains the point, bounds strict; the
    // left side edge does not count. False and index 0 when nothing is hit.
    bool TileAt(int px, int py, int& index) const;

    // The lowest index with `selected` set; false (index 0) when none.
    bool FirstSelected(int& index) const;
    // Unselects (and marks for redraw) the previous selection, then selects the tile. The caller marks
    // the new tile for redraw.
    void Select(int index);
    void DeselectAll();
    // redraw = 2 and the tile is queued for the next partial redraw.
    void MarkRedraw(int index);

    int RemainingTiles() const;
    bool BoardCleared() const;
    bool SingleFreeTile();
    // The number of disjoint matching pairs among the free tiles ("FREE TILE SETS").
    int FreePairCount();
    // Both figures from one scan of the board.
    struct FreeCounts {
        int freeTiles = 0;
        int pairs = 0;
    };
    FreeCounts CountFree();
    // Every free tile that is not removed, in index order; answers how many were written.
    int CollectFreeTiles(std::array<int16_t, kMaxTiles>& out);
    // Every other tile (removed or not) whose face matches the tile's face, in index order.
    LIST<int> MatchingTiles(int index) const;

private:
    bool Valid(int index) const { return index >= 0 && index < layout_.count; }

    IBOARDHOST& host_;
    TileArray tiles_{};
    BoardLayout layout_;
    int32_t gameType_ = 0;
};

}  // namespace BOARD
