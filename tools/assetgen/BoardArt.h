// Draws a whole board the way the game does (layer by layer, each layer's shadows before its tiles,
// layer shades over the tiles above the bottom) from the generated pictures. Used for the layout
// thumbnails, the splash and the sample boards of the contact sheet.
#pragma once

#include <QImage>
#include <QPainter>

#include <cstdint>
#include <vector>

#include "LayoutMap.h"

namespace boardart {

struct Placed {
    int x = 0, y = 0, z = 0;  // screen position of the tile picture, height 1..5
    int col = 0, row = 0;     // grid cell
};

// Screen positions as the board computes them from the level file values.
std::vector<Placed> Place(const layoutmap::Layout& layout);
// The shadow frame of tile i (the neighbour bits of the board's drop-shadow rule).
int ShadowFrame(const std::vector<Placed>& tiles, size_t i);
// A random deal of the game's deck for n tiles (four of most faces, one of each bonus face, extra
// pairs from the suits).
std::vector<int> Deal(int n, uint64_t seed);

// A colour-keyed picture with the key made transparent; a colour picture with its opacity mask.
QImage Unkey(const QImage& keyed, const QColor& key);
QImage WithMask(const QImage& colour, const QImage& mask);

struct Pictures {
    QImage tiles;    // 432 x 300, transparent outside the tiles
    QImage shadows;  // 8 frames of 54 x 66 with their opacity; null: no shadows
    QImage shader;   // 5 frames of 48 x 60; null: no shades
    double shadeOpacity = 0.1;
};

void Draw(QPainter& p, const std::vector<Placed>& tiles, const std::vector<int>& faces, const Pictures& pics);

}  // namespace boardart
