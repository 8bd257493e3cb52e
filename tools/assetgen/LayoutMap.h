// Layouts: reading the hand-written layer maps of data/layouts/ and writing the level files the game
// loads ("Levels\SKILL1\Level_NNN.map"). Plain C++ so that the tests can use it too.
//
// A layer map is a text file:
//   # comment lines
//   title = Turtle
//   layer 1
//   ..1212..
//   ..3434..
//   layer 2
//   ...
// Each layer is a grid of half-tile cells; a tile covers four cells, marked 1 2 over 3 4. '.' or a
// blank is an empty cell. Layers are listed bottom first.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace layoutmap {

struct Tile {
    int layer = 0;  // 0 = bottom (the game's z = 1)
    int col = 0;    // half-tile cells, left to right
    int row = 0;    // half-tile cells, top to bottom
};

struct Layout {
    std::string title;
    std::vector<Tile> tiles;  // in drawing order once Parse returns
};

// Reads a layer map. On failure returns false with `error` as "<name>:<line>:<column>: <reason>".
bool Parse(std::string_view text, std::string_view name, Layout& out, std::string& error);

// Puts the tiles into the order the board draws them: lower layers first; inside a layer, tiles further
// up and to the right first, so that the left and bottom edges of each tile are drawn over its
// neighbours' faces the way the eye expects.
void SortForDrawing(std::vector<Tile>& tiles);

// Where a tile lands: the values of its section in the level file.
struct Placed {
    int xpos = 0;
    int ypos = 0;
    int zpos = 0;  // 6 - z
};

struct Placement {
    int centerx = 0;
    int centery = 0;
    std::vector<Placed> tiles;  // same order as Layout::tiles
};

// Centres the layout in the board area. Positions include the layer shift, so x = centerx + XPos is
// the screen x of the tile picture's left edge.
Placement Place(const Layout& layout);

// The rules the game relies on; an empty list when the layout is fine.
std::vector<std::string> Check(const Layout& layout);

// The level file text: the parameters centerx, centery, Tiles, Title (and Replayable, the layout's
// file of fixed deals, when given), then one [TileNNNN] section per tile with Piece, XPos, YPos and
// ZPos.
std::string WriteLevelFile(const Layout& layout, const Placement& placement, const std::string& replayable = {});

}  // namespace layoutmap
