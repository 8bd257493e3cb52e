// One tile set's look, as written in data/tilesets.ini: the body (face, edge layers, outline), the
// inks of the symbols and a few switches for the special sets (large print, one ink, high contrast).
#pragma once

#include <QColor>
#include <QList>
#include <QString>

class DataFile;

struct TileStyle {
    QString name;
    QColor faceTop, faceBottom;  // the face's gradient
    QColor layer;                // the edge layer right under the face
    QColor back;                 // the coloured back layer, also the hidden face
    QColor outline;
    QColor ink;                  // numerals, winds, corner index
    QColor red, green, blue;     // suit colours
    QColor gold;                 // wild card
    QList<QColor> flowers;       // four
    QList<QColor> seasons;       // four
    QString dots = "ring";       // "ring" or "solid"
    QString pattern = "lattice";  // the hidden face: lattice, waves, dots, check, plain
    double gloss = 0.0;          // 0..1: a shine across the face
    bool oneInk = false;         // every symbol in the ink colour; suit letters in the index
    bool largePrint = false;     // big corner index, bold symbols
    bool heavy = false;          // thick outlines and strokes
};

// Reads every section of data/tilesets.ini, in file order.
QList<TileStyle> LoadTileStyles(const QString& dataDir);
