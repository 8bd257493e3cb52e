// Writes the sixteen tile sets.
#include "Generators.h"
#include "TileArt.h"

#include <stdexcept>

void GenerateTileSets(Assets& a) {
    a.tileStyles = LoadTileStyles(a.data);
    // Exactly sixteen sections are required; any other count stops generation before a single set
    // is drawn or written.
    if (a.tileStyles.size() != 16) throw std::runtime_error("data/tilesets.ini must describe 16 tile sets");
    for (int i = 0; i < a.tileStyles.size(); ++i) {
        QImage set = tileart::TileSet(a.tileStyles[i], a.style);
        // Sets are kept in file order, so set i is written as i.png and a.tileSets[0] is the first
        // section's set.
        a.tileSets.append(set);
        a.output.Png(QString("Pictures/tiles/%1.png").arg(i), set);
    }
}
