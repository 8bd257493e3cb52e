// The parts of the generator and what they share. main.cpp runs them in the order listed; later parts
// reuse what earlier ones made (the thumbnails and the contact sheet draw the real tile sets,
// backgrounds and layouts).
#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <vector>

#include "LayoutMap.h"
#include "Output.h"
#include "Style.h"
#include "TileStyle.h"

struct Assets {
    Assets(const QString& dataDir, Output& out) : data(dataDir), style(dataDir), output(out) {}

    QString data;  // the sources folder
    Style style;
    Output& output;

    std::vector<layoutmap::Layout> layouts;  // in level order
    QList<TileStyle> tileStyles;
    QList<QImage> tileSets;     // keyed 432 x 300
    QList<QImage> backgrounds;  // 670 x 600
};

// "Levels\SKILL1\Level_NNN.map" from data/layouts/, "tiles.dat" and "Pieces\Tile.PCE".
void GenerateLayouts(Assets& a);
// "Pictures\tiles\N.png".
void GenerateTileSets(Assets& a);
// "Pictures\backgrounds\N.jpg".
void GenerateBackgrounds(Assets& a);
// Pointer, shadows, layer shades, selection and hint marks, effects, end-of-game and saved pictures.
void GenerateBoardPictures(Assets& a);
// The button column, the main-screen buttons, the status plates, the shuffle highlight, indicators.
void GenerateButtons(Assets& a);
// "Pictures\font\mono.bmp".
void GenerateMonoFont(Assets& a);
// Splash, start-dialog logo, variation screen backgrounds, the selection screen and its thumbnails.
void GenerateScreens(Assets& a);
// One PNG of all tile sets, backgrounds, layouts and sample boards, outside the game's data.
void WriteContactSheet(Assets& a, const QString& path);
