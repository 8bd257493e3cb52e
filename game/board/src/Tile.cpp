// The disk layout of a tile record: seven little-endian int32 values, then one byte per flag.
#include "board/Tile.h"

namespace BOARD {
namespace {

// Writes the value's two's-complement bits lowest byte first, so the record does not depend on the
// host's byte order; for example, -2 is stored as FE FF FF FF.
void PutInt(uint8_t* at, int32_t value) {
    const uint32_t v = static_cast<uint32_t>(value);
    at[0] = static_cast<uint8_t>(v);
    at[1] = static_cast<uint8_t>(v >> 8);
    at[2] = static_cast<uint8_t>(v >> 16);
    at[3] = static_cast<uint8_t>(v >> 24);
}

// Joins the four bytes lowest first and reinterprets the unsigned result as signed, which exactly
// undoes PutInt.
int32_t GetInt(const uint8_t* at) {
    const uint32_t v = static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
                       static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
    return static_cast<int32_t>(v);
}

// The flag bytes in record order, each paired with its offset.
struct FlagField {
    // A pointer to member lets one loop read or write every flag through the table.
    bool ROVIZ_TILE::*member;
    size_t offset;
};
// Each flag occupies one byte at its own struct offset. A bool field of ROVIZ_TILE that has no
// entry here keeps the zero from StoreTile's clearing and is never loaded.
constexpr FlagField kFlags[] = {
    {&ROVIZ_TILE::removed, offsetof(ROVIZ_TILE, removed)},
    {&ROVIZ_TILE::selected, offsetof(ROVIZ_TILE, selected)},
    {&ROVIZ_TILE::revealed, offsetof(ROVIZ_TILE, revealed)},
    {&ROVIZ_TILE::below_same, offsetof(ROVIZ_TILE, below_same)},
    {&ROVIZ_TILE::left_blocked, offsetof(ROVIZ_TILE, left_blocked)},
    {&ROVIZ_TILE::right_blocked, offsetof(ROVIZ_TILE, right_blocked)},
    {&ROVIZ_TILE::covered, offsetof(ROVIZ_TILE, covered)},
    {&ROVIZ_TILE::lower_diagonal, offsetof(ROVIZ_TILE, lower_diagonal)},
    {&ROVIZ_TILE::lower_right, offsetof(ROVIZ_TILE, lower_right)},
    {&ROVIZ_TILE::lower_below, offsetof(ROVIZ_TILE, lower_below)},
    {&ROVIZ_TILE::right_aligned, offsetof(ROVIZ_TILE, right_aligned)},
    {&ROVIZ_TILE::right_lower, offsetof(ROVIZ_TILE, right_lower)},
    {&ROVIZ_TILE::peeked, offsetof(ROVIZ_TILE, peeked)},
    {&ROVIZ_TILE::hinted, offsetof(ROVIZ_TILE, hinted)},
    {&ROVIZ_TILE::on_top, offsetof(ROVIZ_TILE, on_top)},
    {&ROVIZ_TILE::hidden, offsetof(ROVIZ_TILE, hidden)},
};

}  // namespace

// Zeroing first gives any padding bytes between fields a fixed value, so the same tile always
// yields the same record bytes.
void StoreTile(const ROVIZ_TILE& tile, uint8_t (&bytes)[kTileRecordSize]) {
    for (uint8_t& b : bytes) b = 0;
    // Each value lands at the offset its field has in ROVIZ_TILE, so the record layout follows the
    // struct layout.
    PutInt(bytes + offsetof(ROVIZ_TILE, x), tile.x);
    PutInt(bytes + offsetof(ROVIZ_TILE, y), tile.y);
    PutInt(bytes + offsetof(ROVIZ_TILE, z), tile.z);
    PutInt(bytes + offsetof(ROVIZ_TILE, x_tilepos), tile.x_tilepos);
    PutInt(bytes + offsetof(ROVIZ_TILE, y_tilepos), tile.y_tilepos);
    PutInt(bytes + offsetof(ROVIZ_TILE, face), tile.face);
    PutInt(bytes + offsetof(ROVIZ_TILE, redraw), tile.redraw);
    // Each flag is written as exactly 1 or 0.
    for (const FlagField& f : kFlags) bytes[f.offset] = tile.*f.member ? 1 : 0;
}

ROVIZ_TILE LoadTile(const uint8_t (&bytes)[kTileRecordSize]) {
    // Any field that is not read below keeps what ROVIZ_TILE's default construction gives it.
    ROVIZ_TILE tile;
    tile.x = GetInt(bytes + offsetof(ROVIZ_TILE, x));
    tile.y = GetInt(bytes + offsetof(ROVIZ_TILE, y));
    tile.z = GetInt(bytes + offsetof(ROVIZ_TILE, z));
    tile.x_tilepos = GetInt(bytes + offsetof(ROVIZ_TILE, x_tilepos));
    tile.y_tilepos = GetInt(bytes + offsetof(ROVIZ_TILE, y_tilepos));
    tile.face = GetInt(bytes + offsetof(ROVIZ_TILE, face));
    tile.redraw = GetInt(bytes + offsetof(ROVIZ_TILE, redraw));
    // Any nonzero byte loads as true, so loading accepts more than StoreTile ever writes.
    for (const FlagField& f : kFlags) tile.*f.member = bytes[f.offset] != 0;
    return tile;
}

}  // namespace BOARD
