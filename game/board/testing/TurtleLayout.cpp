// The turtle layout and the in-memory layout parameters.
#include "TurtleLayout.h"

namespace BOARD::TESTING {

LayoutPlace PlaceAt(int gx, int gy, int z) {
    return LayoutPlace{21 * gx + 6 * (z - 1), 27 * gy - 6 * (z - 1), 6 - z};
}

std::vector<LayoutPlace> TurtlePlaces() {
    std::vector<LayoutPlace> places;
    // Bottom layer: rows of the given first and last column (columns are two grid cells wide).
    const int rows[8][2] = {{1, 12}, {3, 10}, {2, 11}, {1, 12}, {1, 12}, {2, 11}, {3, 10}, {1, 12}};
    for (int row = 0; row < 8; ++row) {
        for (int col = rows[row][0]; col <= rows[row][1]; ++col)
            places.push_back(PlaceAt(2 * col, 2 * row, 1));
    }
    // The head on the left and the two tail tiles on the right, half a tile down between rows 3 and 4.
    places.push_back(PlaceAt(0, 7, 1));
    places.push_back(PlaceAt(26, 7, 1));
    places.push_back(PlaceAt(28, 7, 1));
    // Square layers, each centred on the one below.
    const int squares[3][3] = {{2, 4, 9}, {3, 5, 8}, {4, 6, 7}};  // height, first and last column/row
    for (const auto& s : squares) {
        for (int row = s[1] - 3; row <= s[2] - 3; ++row) {
            for (int col = s[1]; col <= s[2]; ++col) places.push_back(PlaceAt(2 * col, 2 * row, s[0]));
        }
    }
    places.push_back(PlaceAt(13, 7, 5));
    return places;
}

LuString MapParameters::GetParameter(const LuString& name, const LuString& def) {
    auto it = values_.find(name);
    return it == values_.end() || it->second.empty() ? def : it->second;
}

void SetTurtleParameters(MapParameters& params) {
    params.Set("centerx", "130");
    params.Set("centery", "40");
    params.Set("Tiles", "144");
}

bool LoadPlaces(LayoutLoader& loader, const std::vector<LayoutPlace>& places) {
    loader.BeginLayout();
    for (size_t i = 0; i < places.size(); ++i) {
        SECTION section(LuString::format("T%zu", i));
        section.Put("Piece", "Tile");
        section.Put("XPos", places[i].xpos);
        section.Put("YPos", places[i].ypos);
        section.Put("ZPos", places[i].zpos);
        loader.AddLayoutTile(section);
    }
    return loader.EndLayout();
}

}  // namespace BOARD::TESTING
