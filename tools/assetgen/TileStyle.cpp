// Reads the tile set descriptions.
#include "TileStyle.h"

#include <stdexcept>

#include "DataFile.h"

QList<TileStyle> LoadTileStyles(const QString& dataDir) {
    DataFile file(dataDir + "/tilesets.ini");
    QList<TileStyle> out;
    // Each section becomes one TileStyle, in the order the file lists them; the section name
    // appears only in error messages.
    for (const DataFile::Section& s : file.Sections()) {
        TileStyle t;
        t.name = file.Text(s, "name");
        QList<QColor> face = file.Colours(s, "face");
        // The face gradient needs exactly two colours, top then bottom; any other count throws,
        // naming the file and the section.
        if (face.size() != 2) throw std::runtime_error((file.Path() + ": [" + s.name + "] face needs two colours").toStdString());
        t.faceTop = face[0];
        t.faceBottom = face[1];
        t.layer = file.Colour(s, "layer");
        t.back = file.Colour(s, "back");
        t.outline = file.Colour(s, "outline");
        t.ink = file.Colour(s, "ink");
        t.red = file.Colour(s, "red");
        t.green = file.Colour(s, "green");
        t.blue = file.Colour(s, "blue");
        t.gold = file.Colour(s, "gold");
        t.flowers = file.Colours(s, "flowers");
        t.seasons = file.Colours(s, "seasons");
        // Both lists must have exactly four entries; a wrong count in either one throws.
        if (t.flowers.size() != 4 || t.seasons.size() != 4) {
            throw std::runtime_error((file.Path() + ": [" + s.name + "] flowers and seasons need four colours each").toStdString());
        }
        t.dots = file.Text(s, "dots", "ring");
        t.pattern = file.Text(s, "pattern", "lattice");
        t.gloss = file.Number(s, "gloss", 0.0);
        // Each switch is true only for the exact text yes; any other value, or a missing key,
        // leaves it false.
        t.oneInk = file.Text(s, "one_ink", "no") == "yes";
        t.largePrint = file.Text(s, "large_print", "no") == "yes";
        t.heavy = file.Text(s, "heavy", "no") == "yes";
        out.append(t);
    }
    return out;
}
