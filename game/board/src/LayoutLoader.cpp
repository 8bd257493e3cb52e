// Layout loading: tile sections in, checked board records out.
#include "board/LayoutLoader.h"

#include <cctype>
#include <optional>

namespace BOARD {
namespace {

// Coordinates and the centre stay well inside 32 bits whatever the arithmetic does with them.
constexpr int64_t kMaxCoordinate = 1000000;
constexpr int kLowestZPos = 1;   // z = 5, the top layer
constexpr int kHighestZPos = 5;  // z = 1, the bottom layer

LuString Trimmed(LuString text) { return text.trim(" \t\r\n"); }

// A decimal number, optionally signed; nothing else on the line. Empty when it is not one or lies
// outside -limit..limit.
std::optional<int64_t> ParseNumber(const LuString& raw, bool allowSign, int64_t limit) {
    const LuString text = Trimmed(raw);
    size_t i = 0;
    bool negative = false;
    if (allowSign && i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    if (i == text.size()) return std::nullopt;
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
        value = value * 10 + (text[i] - '0');
        if (value > limit) return std::nullopt;
    }
    return negative ? -value : value;
}

}  // namespace

LayoutLoader::LayoutLoader(RovizBoard& board, ILAYOUTPARAMS& params)
    : board_(board), params_(params), staged_(std::make_unique<std::array<ROVIZ_TILE, kMaxTiles>>()) {}

void LayoutLoader::BeginLayout() {
    loadCounter_ = 0;
    parametersRead_ = false;
    centerX_ = centerY_ = 0;
    declaredTiles_ = kStandardTiles;
    firstTilePending_ = true;
    x0_ = y0_ = z0_ = 0;
    failure_.clear();
}

void LayoutLoader::Refuse(const LuString& reason) {
    if (failure_.empty()) failure_ = reason;
}

void LayoutLoader::ReadParameters() {
    parametersRead_ = true;
    const LuString cx = params_.GetParameter("centerx", "0");
    const LuString cy = params_.GetParameter("centery", "0");
    const LuString tiles = params_.GetParameter("Tiles", "144");
    const auto x = ParseNumber(cx, true, kMaxCoordinate);
    const auto y = ParseNumber(cy, true, kMaxCoordinate);
    const auto n = ParseNumber(tiles, false, 1000000000);
    if (!x) Refuse(LuString::format("centerx \"%s\" is not a number", cx.c_str()));
    if (!y) Refuse(LuString::format("centery \"%s\" is not a number", cy.c_str()));
    if (!n) Refuse(LuString::format("Tiles \"%s\" is not an unsigned number", tiles.c_str()));
    centerX_ = static_cast<int32_t>(x.value_or(0));
    centerY_ = static_cast<int32_t>(y.value_or(0));
    declaredTiles_ = n.value_or(kStandardTiles);
}

int LayoutLoader::AddLayoutTile(const SECTION& section) {
    if (!parametersRead_) ReadParameters();
    const int index = loadCounter_++;
    if (!failure_.empty()) return loadCounter_;
    if (index >= kMaxTiles) {
        Refuse(LuString::format("more than %d tile sections", kMaxTiles));
        return loadCounter_;
    }

    const char* name = section.Name().c_str();
    for (const char* key : {"YPos", "ZPos"}) {
        if (!section.Has(key)) {
            Refuse(LuString::format("tile section [%s] has no %s", name, key));
            return loadCounter_;
        }
    }
    int64_t pos[3] = {0, 0, 0};
    const char* keys[3] = {"XPos", "YPos", "ZPos"};
    for (int k = 0; k < 3; ++k) {
        if (!section.Has(keys[k])) continue;  // only XPos may be missing: it counts 0
        const LuString raw = section.Get(keys[k]);
        const auto value = ParseNumber(raw, false, kMaxCoordinate);
        if (!value) {
            Refuse(LuString::format("tile section [%s]: %s \"%s\" is not an unsigned number", name, keys[k],
                                    raw.c_str()));
            return loadCounter_;
        }
        pos[k] = *value;
    }
    if (pos[2] < kLowestZPos || pos[2] > kHighestZPos) {
        Refuse(LuString::format("tile section [%s]: ZPos %lld is outside %d..%d", name,
                                static_cast<long long>(pos[2]), kLowestZPos, kHighestZPos));
        return loadCounter_;
    }

    ROVIZ_TILE t;
    t.x = static_cast<int32_t>(centerX_ + pos[0]);
    t.y = static_cast<int32_t>(centerY_ + pos[1]);
    t.z = static_cast<int32_t>(6 - pos[2]);
    t.face = 0;
    if (firstTilePending_) {
        t.x_tilepos = t.y_tilepos = 100;
        x0_ = t.x;
        y0_ = t.y;
        z0_ = t.z;
        firstTilePending_ = false;
    } else {
        // Each level up is drawn 6 pixels right and 6 up; a grid cell is 21 x 27 pixels (half a face).
        const int32_t e = t.z - z0_;
        t.x_tilepos = (t.x - x0_ - 6 * e) / 21 + 100;
        t.y_tilepos = (t.y - y0_ + 6 * e) / 27 + 100;
        // The board draws tiles in index order, one layer after the other.
        const ROVIZ_TILE& previous = (*staged_)[index - 1];
        if (t.z < previous.z) {
            Refuse(
                LuString::format("tile section [%s] at height %d follows a tile at height %d "
                                 "(lower layers must come first)",
                                 name, t.z, previous.z));
            return loadCounter_;
        }
    }
    (*staged_)[index] = t;
    return loadCounter_;
}

bool LayoutLoader::EndLayout() {
    if (!parametersRead_) ReadParameters();
    if (failure_.empty()) {
        if (declaredTiles_ != loadCounter_) {
            Refuse(LuString::format("Tiles is %lld but the layout has %d tile sections",
                                    static_cast<long long>(declaredTiles_), loadCounter_));
        } else if (loadCounter_ < kStandardTiles) {
            Refuse(LuString::format("%d tiles are fewer than %d", loadCounter_, kStandardTiles));
        } else if (loadCounter_ % 2 != 0) {
            Refuse(LuString::format("%d tiles cannot be dealt in pairs", loadCounter_));
        }
    }

    bool accepted = failure_.empty();
    if (accepted) {
        BoardLayout layout;
        layout.count = loadCounter_;
        layout.centerX = centerX_;
        layout.centerY = centerY_;
        // Layer z begins at the first tile of height z or more; N when there is none.
        for (int z = 2; z <= 5; ++z) {
            int start = loadCounter_;
            for (int i = 0; i < loadCounter_; ++i) {
                if ((*staged_)[i].z >= z) {
                    start = i;
                    break;
                }
            }
            layout.layerStart[z - 2] = start;
        }
        accepted = board_.SetLayout(layout);
        if (accepted) {
            auto& tiles = board_.Tiles();
            for (int i = 0; i < kMaxTiles; ++i) tiles[i] = i < loadCounter_ ? (*staged_)[i] : ROVIZ_TILE{};
            error_.clear();
        } else {
            Refuse("its layer table does not fit the board");
        }
    }
    if (!accepted)
        error_ =
            LuString::format("Layout \"%s\" refused: %s", params_.LayoutFile().c_str(), failure_.c_str());
    BeginLayout();
    return accepted;
}

}  // namespace BOARD
