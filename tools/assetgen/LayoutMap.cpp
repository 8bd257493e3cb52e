// Reads layer maps, orders and places their tiles, and writes level files.
#include "LayoutMap.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <utility>

#include "BoardGeometry.h"

namespace layoutmap {
namespace {

// Strips spaces and tabs from the front, and spaces, tabs and '\r' from the back, so a CRLF line
// loses its '\r'.
std::string Trim(std::string_view s) {
    size_t b = 0;
    size_t e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
    return std::string(s.substr(b, e - b));
}

// True only for a non-empty line made of '.', '1' to '4' and spaces. A tab or any other character
// makes the line not a grid line.
bool IsGridLine(const std::string& line) {
    return !line.empty() && line.find_first_not_of(".1234 ") == std::string::npos;
}

struct Grid {
    // Parse requires this to equal the grid's position in the file counting from 1.
    int number = 0;   // as written after "layer"
    // The file line of the grid's first row (the line after "layer"), so that errors point at the
    // real line.
    int firstLine = 0;
    std::vector<std::string> rows;
};

std::string Where(std::string_view name, int line, int column) {
    std::ostringstream s;
    s << name << ':' << line << ':' << column << ": ";
    return s.str();
}

// Cuts one layer's grid into tiles. Every 1 must have its 2, 3 and 4, and every mark must belong to
// exactly one tile.
bool TilesOfGrid(const Grid& grid, int layer, std::string_view name, std::vector<Tile>& tiles,
                 std::string& error) {
    // Cells outside the grid, including past the end of a short row, read as '.'. A '1' at the end
    // of a row therefore reports a missing '2' instead of reading out of range.
    auto at = [&](int r, int c) -> char {
        if (r < 0 || r >= static_cast<int>(grid.rows.size())) return '.';
        const std::string& row = grid.rows[r];
        return c >= 0 && c < static_cast<int>(row.size()) ? row[c] : '.';
    };
    std::set<std::pair<int, int>> claimed;
    for (int r = 0; r < static_cast<int>(grid.rows.size()); ++r) {
        for (int c = 0; c < static_cast<int>(grid.rows[r].size()); ++c) {
            if (at(r, c) != '1' || claimed.count({r, c})) continue;
            const struct {
                int dr, dc;
                char mark;
                const char* where;
            } parts[] = {{0, 1, '2', "to its right"}, {1, 0, '3', "below it"}, {1, 1, '4', "below right"}};
            for (const auto& p : parts) {
                if (at(r + p.dr, c + p.dc) != p.mark || claimed.count({r + p.dr, c + p.dc})) {
                    error = Where(name, grid.firstLine + r, c + 1) + "tile corner '1' has no free '" +
                            std::string(1, p.mark) + "' " + p.where;
                    return false;
                }
            }
            // Claims are made only after all three partners are found, so a failed tile leaves
            // nothing half-claimed.
            for (const auto& p : parts) claimed.insert({r + p.dr, c + p.dc});
            claimed.insert({r, c});
            // A tile is recorded by the cell of its '1'. With "1212" over "3434", the tiles are at
            // columns 0 and 2 of row 0.
            tiles.push_back({layer, c, r});
        }
    }
    // Every mark not taken by some tile is an error, for example a stray '4'. The column is
    // reported counting from 1.
    for (int r = 0; r < static_cast<int>(grid.rows.size()); ++r) {
        for (int c = 0; c < static_cast<int>(grid.rows[r].size()); ++c) {
            char ch = at(r, c);
            if (ch != '.' && ch != ' ' && !claimed.count({r, c})) {
                error = Where(name, grid.firstLine + r, c + 1) + "'" + std::string(1, ch) +
                        "' belongs to no tile";
                return false;
            }
        }
    }
    return true;
}

struct Bounds {
    // The bounds start inverted so that the first tile sets all four. With no tiles they stay
    // inverted, so callers check for emptiness first.
    int minx = INT_MAX, miny = INT_MAX, maxx = INT_MIN, maxy = INT_MIN;
};

// Higher layers move right in x and up in y by kLayerShift per layer.
int PixelX(const Tile& t) { return t.col * geometry::kCellW + t.layer * geometry::kLayerShift; }
int PixelY(const Tile& t) { return t.row * geometry::kCellH - t.layer * geometry::kLayerShift; }

Bounds PictureBounds(const std::vector<Tile>& tiles) {
    Bounds b;
    for (const Tile& t : tiles) {
        b.minx = std::min(b.minx, PixelX(t));
        b.miny = std::min(b.miny, PixelY(t));
        // The maxima include the whole tile picture, not only its top left corner.
        b.maxx = std::max(b.maxx, PixelX(t) + geometry::kTileW);
        b.maxy = std::max(b.maxy, PixelY(t) + geometry::kTileH);
    }
    return b;
}

}  // namespace

bool Parse(std::string_view text, std::string_view name, Layout& out, std::string& error) {
    // `out` is reset before reading, so nothing from an earlier layout is kept.
    out = Layout{};
    std::vector<Grid> grids;
    bool gridOpen = false;
    int lineNo = 0;
    size_t pos = 0;
    // The <= makes a last line without '\n' still get read. Text ending in '\n' gives one extra
    // empty line, which only closes the grid.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        // `line` is trimmed for the keyword tests. `raw` keeps its leading spaces so that grid
        // columns stay aligned; only '\r' is cut from it.
        std::string line = Trim(text.substr(pos, end - pos));
        std::string raw(text.substr(pos, end - pos));
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        pos = end + 1;
        ++lineNo;
        if (line.empty()) {
            // A blank line closes the current grid, so grid rows after it need a new "layer" line.
            gridOpen = false;
            continue;
        }
        if (line[0] == '#') continue;
        // Layers must be numbered 1, 2, 3 in order. "layer 2" as the first layer, or "layers",
        // gives an "expected "layer 1"" error.
        if (line.rfind("layer", 0) == 0) {
            std::string number = Trim(std::string_view(line).substr(5));
            int n = 0;
            bool digits = !number.empty() && number.find_first_not_of("0123456789") == std::string::npos;
            if (digits) n = std::stoi(number);
            if (!digits || n != static_cast<int>(grids.size()) + 1) {
                error = Where(name, lineNo, 1) + "expected \"layer " + std::to_string(grids.size() + 1) + "\"";
                return false;
            }
            grids.push_back({n, lineNo + 1, {}});
            gridOpen = true;
            continue;
        }
        size_t eq = line.find('=');
        // Settings are accepted only before the first layer. Later, a line with '=' goes on to the
        // grid test and fails there.
        if (eq != std::string::npos && grids.empty()) {
            std::string key = Trim(std::string_view(line).substr(0, eq));
            std::string value = Trim(std::string_view(line).substr(eq + 1));
            if (key != "title") {
                error = Where(name, lineNo, 1) + "unknown setting \"" + key + "\"";
                return false;
            }
            // "title" is the only key, and a repeated title replaces the earlier one.
            out.title = value;
            continue;
        }
        if (IsGridLine(raw)) {
            if (!gridOpen) {
                error = Where(name, lineNo, 1) + "grid line outside a layer";
                return false;
            }
            grids.back().rows.push_back(raw);
            continue;
        }
        error = Where(name, lineNo, 1) + "not a layer map line";
        return false;
    }
    if (out.title.empty()) {
        error = Where(name, 1, 1) + "no title";
        return false;
    }
    if (grids.empty()) {
        error = Where(name, lineNo, 1) + "no layers";
        return false;
    }
    for (size_t l = 0; l < grids.size(); ++l) {
        // The grid's index becomes the tile layer, starting at 0. A layer header with no rows adds
        // no tiles, which Check reports as an empty layer.
        if (!TilesOfGrid(grids[l], static_cast<int>(l), name, out.tiles, error)) return false;
    }
    SortForDrawing(out.tiles);
    return true;
}

void SortForDrawing(std::vector<Tile>& tiles) {
    // Orders by layer, then by row−col, then by row. With a 2-cell step, (col 2, row 0) has −2 and
    // comes before (col 0, row 0) with 0. On the same diagonal, the upper tile comes first.
    std::stable_sort(tiles.begin(), tiles.end(), [](const Tile& a, const Tile& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        int da = a.row - a.col;
        int db = b.row - b.col;
        if (da != db) return da < db;
        return a.row < b.row;
    });
}

Placement Place(const Layout& layout) {
    Placement p;
    // An empty layout gives centre (0, 0) and no tiles.
    if (layout.tiles.empty()) return p;
    Bounds b = PictureBounds(layout.tiles);
    const int boardW = geometry::kBoardRight - geometry::kBoardLeft;
    const int boardH = geometry::kBoardBottom - geometry::kBoardTop;
    // Centres the picture's extent in the board with integer division. XPos and YPos are measured
    // from the bounds' top left corner, so the smallest of each is 0.
    p.centerx = geometry::kBoardLeft + (boardW - (b.maxx - b.minx)) / 2;
    p.centery = geometry::kBoardTop + (boardH - (b.maxy - b.miny)) / 2;
    for (const Tile& t : layout.tiles) {
        // zpos is 5 for layer 0 and 1 for layer 4.
        p.tiles.push_back({PixelX(t) - b.minx, PixelY(t) - b.miny, 5 - t.layer});
    }
    return p;
}

// Collects every problem instead of stopping at the first.
std::vector<std::string> Check(const Layout& layout) {
    std::vector<std::string> problems;
    const int n = static_cast<int>(layout.tiles.size());
    if (n % 2 != 0) problems.push_back("odd number of tiles (" + std::to_string(n) + ")");
    if (n < geometry::kMinTiles || n > geometry::kMaxTiles) {
        problems.push_back(std::to_string(n) + " tiles, outside " + std::to_string(geometry::kMinTiles) +
                           ".." + std::to_string(geometry::kMaxTiles));
    }
    std::set<int> layers;
    for (const Tile& t : layout.tiles) layers.insert(t.layer);
    if (!layers.empty()) {
        // Layers are numbered from 0, so index kMaxLayers or higher is too many.
        if (*layers.rbegin() >= geometry::kMaxLayers) problems.push_back("more than five layers");
        // A gap in the layer numbers shows here: layers {0, 2} make a set of size 2 against 2 + 1
        // = 3.
        if (static_cast<int>(layers.size()) != *layers.rbegin() + 1) problems.push_back("an empty layer below a full one");
        if (layers.size() < 2) problems.push_back("a single layer (the board needs a second one to draw the first)");
    }
    std::map<int, std::vector<const Tile*>> byLayer;
    for (const Tile& t : layout.tiles) byLayer[t.layer].push_back(&t);
    for (auto& [layer, list] : byLayer) {
        for (size_t i = 0; i < list.size(); ++i) {
            for (size_t j = i + 1; j < list.size(); ++j) {
                // Tiles on one layer overlap when both their columns and their rows differ by less
                // than 2 half-cells. Each such pair adds its own message.
                if (std::abs(list[i]->col - list[j]->col) < 2 && std::abs(list[i]->row - list[j]->row) < 2) {
                    problems.push_back("tiles overlap on layer " + std::to_string(layer + 1));
                }
            }
        }
    }
    if (n > 0) {
        Bounds b = PictureBounds(layout.tiles);
        // These are the same extents Place centres, so a layout that passes gets a centre at or
        // inside the board's top left corner.
        if (b.maxx - b.minx > geometry::kBoardRight - geometry::kBoardLeft ||
            b.maxy - b.miny > geometry::kBoardBottom - geometry::kBoardTop) {
            problems.push_back("wider or taller than the board area (" + std::to_string(b.maxx - b.minx) + " x " +
                               std::to_string(b.maxy - b.miny) + " pixels)");
        }
    }
    return problems;
}

std::string WriteLevelFile(const Layout& layout, const Placement& placement, const std::string& replayable) {
    std::set<int> layers;
    for (const Tile& t : layout.tiles) layers.insert(t.layer);
    std::ostringstream s;
    s << "; Sorvaly layout \"" << layout.title << "\": " << layout.tiles.size() << " tiles in " << layers.size()
      << " layers.\n"
      << "; Tile sections come lower layers first, each layer in drawing order. XPos and YPos lead from\n"
      << "; (centerx, centery) to the top left corner of the tile picture, layer shift included; ZPos is 6\n"
      << "; minus the height (5 = bottom layer).\n"
      << "Title=" << layout.title << "\n"
      << "Tiles=" << layout.tiles.size() << "\n"
      << "centerx=" << placement.centerx << "\n"
      << "centery=" << placement.centery << "\n";
    // An empty `replayable` writes no Replayable line at all.
    if (!replayable.empty()) s << "Replayable=" << replayable << "\n";
    // The sections follow placement.tiles, while the header's counts come from `layout`. Both must
    // describe the same layout.
    for (size_t i = 0; i < placement.tiles.size(); ++i) {
        char name[32];
        // Names are padded to four digits: Tile0001, Tile0002 and so on.
        std::snprintf(name, sizeof name, "Tile%04zu", i + 1);
        const Placed& p = placement.tiles[i];
        s << "\n[" << name << "]\nPiece=Tile\nXPos=" << p.xpos << "\nYPos=" << p.ypos << "\nZPos=" << p.zpos << "\n";
    }
    return s.str();
}

}  // namespace layoutmap
