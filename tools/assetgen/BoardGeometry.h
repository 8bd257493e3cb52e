// Where the game draws a tile and how big the board is, in screen pixels of the 800 x 600 display.
// Every picture size and layout position the generator derives starts from these numbers.
#pragma once

namespace geometry {

// One frame of a tile set: the 42 x 54 face at x 6..48, y 0..54, and the tile's thickness showing as
// 6 pixels on the left and 6 at the bottom.
constexpr int kTileW = 48;
constexpr int kTileH = 60;
constexpr int kFaceX = 6;
constexpr int kFaceW = 42;
constexpr int kFaceH = 54;
constexpr int kThickness = 6;

// Layout grid: a tile covers two cells each way; every layer up is drawn 6 pixels right and 6 up.
constexpr int kCellW = 21;
constexpr int kCellH = 27;
constexpr int kLayerShift = 6;
constexpr int kMaxLayers = 5;  // z = 1 .. 5, written as ZPos = 6 - z

constexpr int kMinTiles = 144;
constexpr int kMaxTiles = 1024;

// The board area: everything right of the button column and above the status line.
constexpr int kBoardLeft = 130;
constexpr int kBoardTop = 0;
constexpr int kBoardRight = 800;
constexpr int kBoardBottom = 575;

constexpr int kScreenW = 800;
constexpr int kScreenH = 600;

// A tile set is 9 x 5 frames.
constexpr int kSetCols = 9;
constexpr int kSetRows = 5;
constexpr int kFaces = 45;

}  // namespace geometry
