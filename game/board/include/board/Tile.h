// The tile record of the board, the face numbers and the match rule.
//
// ROVIZ_TILE is a plain record whose byte layout is also the layout of undo snapshots and saved games
// (little-endian on disk). StoreTile and LoadTile convert between a record and those 48 bytes; use
// them rather than copying the memory, because a byte read from a file is not a valid bool.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

// One place of the layout. x, y, z, the grid position and the face are the tile; the flags at offsets
// 32..40, 44 and 45 are derived by the neighbour scan and only valid right after a scan of that tile.
struct ROVIZ_TILE {
    int32_t x = 0;          // screen x of the image's left edge, pixels
    int32_t y = 0;          // screen y of the image's top edge, pixels
    int32_t z = 0;          // height, 1 = bottom layer
    int32_t x_tilepos = 0;  // grid column in half-tile units
    int32_t y_tilepos = 0;  // grid row in half-tile units
    int32_t face = 0;       // 0..44
    int32_t redraw = 0;     // frames in which the tile must still be redrawn
    bool removed = false;
    bool selected = false;
    bool revealed = false;
    uint8_t reserved1 = 0;
    bool below_same = false;      // same height, dx = 0, dy = +2
    bool left_blocked = false;    // same height, dx = -2, dy in -1..+1
    bool right_blocked = false;   // same height, dx = +2, dy in -1..+1
    bool covered = false;         // one level higher, dx and dy in -1..+1
    bool lower_diagonal = false;  // one level lower, dx and dy in {1, 2}
    bool lower_right = false;     // one level lower, dx in {1, 2}, dy in -1..+1
    bool lower_below = false;     // one level lower, dx in -1..+1, dy in {1, 2}
    bool right_aligned = false;   // same height, dx = +2, dy = 0
    bool right_lower = false;     // same height, dx = +2, dy = +2
    bool peeked = false;
    bool hinted = false;
    uint8_t reserved2 = 0;
    bool on_top = false;  // one level higher, dx = dy = 0; set by scans, never cleared by them
    bool hidden = false;  // not drawn; cleared by every scan
    uint8_t padding[2] = {0, 0};
};

static_assert(sizeof(bool) == 1, "the tile record stores flags as single bytes");
static_assert(std::is_standard_layout_v<ROVIZ_TILE>);
static_assert(sizeof(ROVIZ_TILE) == 48);
static_assert(offsetof(ROVIZ_TILE, x) == 0 && offsetof(ROVIZ_TILE, y) == 4 && offsetof(ROVIZ_TILE, z) == 8);
static_assert(offsetof(ROVIZ_TILE, x_tilepos) == 12 && offsetof(ROVIZ_TILE, y_tilepos) == 16);
static_assert(offsetof(ROVIZ_TILE, face) == 20 && offsetof(ROVIZ_TILE, redraw) == 24);
static_assert(offsetof(ROVIZ_TILE, removed) == 28 && offsetof(ROVIZ_TILE, selected) == 29);
static_assert(offsetof(ROVIZ_TILE, revealed) == 30 && offsetof(ROVIZ_TILE, reserved1) == 31);
static_assert(offsetof(ROVIZ_TILE, below_same) == 32 && offsetof(ROVIZ_TILE, left_blocked) == 33);
static_assert(offsetof(ROVIZ_TILE, right_blocked) == 34 && offsetof(ROVIZ_TILE, covered) == 35);
static_assert(offsetof(ROVIZ_TILE, lower_diagonal) == 36 && offsetof(ROVIZ_TILE, lower_right) == 37);
static_assert(offsetof(ROVIZ_TILE, lower_below) == 38 && offsetof(ROVIZ_TILE, right_aligned) == 39);
static_assert(offsetof(ROVIZ_TILE, right_lower) == 40 && offsetof(ROVIZ_TILE, peeked) == 41);
static_assert(offsetof(ROVIZ_TILE, hinted) == 42 && offsetof(ROVIZ_TILE, reserved2) == 43);
static_assert(offsetof(ROVIZ_TILE, on_top) == 44 && offsetof(ROVIZ_TILE, hidden) == 45);
static_assert(offsetof(ROVIZ_TILE, padding) == 46);

namespace BOARD {

inline constexpr int kMaxTiles = 1024;      // capacity of the tile array
inline constexpr int kStandardTiles = 144;  // tiles of a standard deck
inline constexpr int kTileRecordSize = 48;  // bytes of one record on disk

// Tile image geometry in pixels: the face is 42 x 54 and starts 6 pixels right of the image's left
// edge (the side edge); the whole image, shadow and side included, is 68 x 78.
inline constexpr int kFaceWidth = 42;
inline constexpr int kFaceHeight = 54;
inline constexpr int kSideEdge = 6;
inline constexpr int kImageWidth = 68;
inline constexpr int kImageHeight = 78;
inline constexpr int kScreenWidth = 800;
inline constexpr int kScreenHeight = 600;

// Faces: 0..26 three suits of nine, 27..30 first bonus group, 31..34 and 39..41 four copies each,
// 35..38 second bonus group, 42 the wild card, 43 never dealt, 44 the hidden face of MEMORY.
inline constexpr int kWildFace = 42;
inline constexpr int kHiddenFace = 44;
inline constexpr int kFaceCount = 45;

constexpr bool IsBonusA(int face) { return face >= 27 && face <= 30; }
constexpr bool IsBonusB(int face) { return face >= 35 && face <= 38; }
// Identical faces match, and so do any two faces of one bonus group. Position plays no part.
constexpr bool TilesMatch(int a, int b) {
    return a == b || (IsBonusA(a) && IsBonusA(b)) || (IsBonusB(a) && IsBonusB(b));
}

// Writes the record as the 48 little-endian bytes of the disk layout.
void StoreTile(const ROVIZ_TILE& tile, uint8_t (&bytes)[kTileRecordSize]);
// Reads a record from its disk layout. Any non-zero flag byte reads as true; reserved bytes read as 0.
ROVIZ_TILE LoadTile(const uint8_t (&bytes)[kTileRecordSize]);

}  // namespace BOARD
