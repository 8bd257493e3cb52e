// The tile record's disk layout, the match rule and the game type names.
#include "board/GameType.h"
#include "board/Tile.h"

#include <cstring>

#include <gtest/gtest.h>

namespace BOARD {
namespace {

// Setting x to 0x01020304 puts its low byte first, so byte 0 holds 0x04 and byte 3 holds 0x01.
// Setting y to -2 stores 0xFFFFFFFE, so bytes 4 to 7 read FE FF FF FF. Each flag set true is
// stored as the byte 1, and each flag left unset is stored as 0.
TEST(TileRecord, StoresLittleEndianAtTheRecordOffsets) {
    ROVIZ_TILE t;
    t.x = 0x01020304;
    t.y = -2;
    t.z = 3;
    t.x_tilepos = 101;
    t.y_tilepos = 99;
    t.face = 41;
    t.redraw = 2;
    t.removed = true;
    t.hinted = true;
    t.on_top = true;
    // The buffer starts uninitialised and all of it is compared below, so StoreTile has to write
    // every one of the kTileRecordSize bytes.
    uint8_t bytes[kTileRecordSize];
    StoreTile(t, bytes);

    EXPECT_EQ(bytes[0], 0x04);
    EXPECT_EQ(bytes[3], 0x01);
    EXPECT_EQ(bytes[4], 0xFE);  // -2
    EXPECT_EQ(bytes[7], 0xFF);
    EXPECT_EQ(bytes[20], 41);
    EXPECT_EQ(bytes[28], 1);  // removed
    EXPECT_EQ(bytes[29], 0);  // selected
    EXPECT_EQ(bytes[42], 1);  // hinted
    EXPECT_EQ(bytes[44], 1);  // on_top
    EXPECT_EQ(bytes[45], 0);  // hidden

    // On a little-endian machine the record's memory is the disk layout itself.
    uint8_t memory[kTileRecordSize];
    // The comparison holds only if the struct is exactly kTileRecordSize bytes and its padding
    // matches the zeros that StoreTile writes.
    std::memcpy(memory, &t, sizeof t);
    EXPECT_EQ(0, std::memcmp(memory, bytes, sizeof bytes));

    // Loading the stored bytes must give back every field that was set, the negative y included.
    const ROVIZ_TILE back = LoadTile(bytes);
    EXPECT_EQ(back.x, t.x);
    EXPECT_EQ(back.y, -2);
    EXPECT_EQ(back.x_tilepos, 101);
    EXPECT_EQ(back.y_tilepos, 99);
    EXPECT_EQ(back.face, 41);
    EXPECT_EQ(back.redraw, 2);
    EXPECT_TRUE(back.removed);
    EXPECT_FALSE(back.selected);
    EXPECT_TRUE(back.hinted);
    EXPECT_TRUE(back.on_top);
}

// A flag byte holding any non-zero value loads as true and is stored back as exactly 1. Bytes 31,
// 43 and 46 belong to no field, so whatever they held is dropped and written back as 0.
TEST(TileRecord, LoadNormalisesFlagBytesAndReservedBytes) {
    uint8_t bytes[kTileRecordSize];
    // Zeroing the record first means only the bytes set below differ from an all-false tile.
    std::memset(bytes, 0, sizeof bytes);
    bytes[28] = 0x7F;  // removed: any non-zero byte
    bytes[35] = 0xFF;  // covered
    bytes[31] = 0xAA;  // reserved
    bytes[43] = 0x55;  // reserved
    bytes[46] = 0x11;  // padding
    const ROVIZ_TILE t = LoadTile(bytes);
    EXPECT_TRUE(t.removed);
    EXPECT_TRUE(t.covered);
    EXPECT_FALSE(t.selected);
    uint8_t out[kTileRecordSize];
    StoreTile(t, out);
    EXPECT_EQ(out[28], 1);
    EXPECT_EQ(out[35], 1);
    EXPECT_EQ(out[31], 0);
    EXPECT_EQ(out[43], 0);
    EXPECT_EQ(out[46], 0);
}

// Bonus faces match within their own group, 27 to 30 or 35 to 38, but never across the two groups
// or with a face just outside one, such as 26/27 or 38/39. Any other face matches only itself, 0
// and 42 included.
TEST(MatchRule, MatchGroups) {
    struct Case {
        int a, b;
        bool match;
    } cases[] = {
        {5, 5, true},   {5, 6, false},  {27, 30, true},  {28, 29, true},  {30, 35, false}, {35, 38, true},
        {36, 37, true}, {26, 27, false}, {30, 31, false}, {34, 35, false}, {38, 39, false}, {42, 42, true},
        {42, 41, false}, {42, 27, false}, {42, 35, false}, {0, 0, true},
    };
    // Each pair is checked both ways round, so the rule has to be symmetric.
    for (const Case& c : cases) {
        EXPECT_EQ(TilesMatch(c.a, c.b), c.match) << c.a << " / " << c.b;
        EXPECT_EQ(TilesMatch(c.b, c.a), c.match) << c.b << " / " << c.a;
    }
    // The range runs one past each end of both bonus groups and past the face table, so every
    // group boundary is tested.
    for (int f = -1; f <= 45; ++f) {
        EXPECT_EQ(IsBonusA(f), f >= 27 && f <= 30) << f;
        EXPECT_EQ(IsBonusB(f), f >= 35 && f <= 38) << f;
    }
}

// Type 4 is named "TOOL", or "WILDCARD" when the flag is set; the flag does not change any other
// name. Types outside 0 to 10, such as 11 and -1, return an empty string.
TEST(GameTypeNames, NamesAndTheWildCardFlavour) {
    const char* expected[] = {"EASY_MATCH",     "MAHJONGG_STRICT", "MAHJONGG_MEDIUM", "MAHJONGG_EASY",
                              "TOOL",           "MEMORY",          "SPARES",          "TIME_CHALLENGE",
                              "COLUMN_FLIPPER", "ZAPPER",          "PUZZLE_GAME"};
    for (int type = 0; type < kGameTypeCount; ++type) {
        EXPECT_STREQ(GameTypeName(type, false), expected[type]);
        EXPECT_STREQ(GameTypeName(type, true), type == 4 ? "WILDCARD" : expected[type]);
    }
    EXPECT_STREQ(GameTypeName(11, false), "");
    EXPECT_STREQ(GameTypeName(-1, true), "");
}

}  // namespace
}  // namespace BOARD
