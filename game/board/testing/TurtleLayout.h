// Layout fixtures for the board's tests and benchmarks: the classic 144-tile turtle in the board's
// units, an in-memory parameter source, and a helper that feeds places through the layout loader as
// the level map would.
#pragma once

#include <map>
#include <vector>

#include "board/LayoutLoader.h"
#include "common/LuString.h"

namespace BOARD::TESTING {

// One tile section's values as a layout file holds them.
struct LayoutPlace {
    int xpos = 0;
    int ypos = 0;
    int zpos = 0;
};

// The place of a tile at grid cell (gx, gy) in half-tile units on height z (1 = bottom), with the
// 6-pixel shift per level that the board takes off again.
LayoutPlace PlaceAt(int gx, int gy, int z);

// The turtle: 87 tiles on the bottom layer (rows of 12, 8, 10, 12, 12, 10, 8, 12 and three end
// tiles), 6 x 6, 4 x 4 and 2 x 2 above, and one on top over the middle of the 2 x 2. Lower layers come
// first.
std::vector<LayoutPlace> TurtlePlaces();

// Parameters of a layout held in a map (missing ones answer their default).
class MapParameters final : public ILAYOUTPARAMS {
public:
    explicit MapParameters(LuString file = "Levels/SKILL1/Level_001.map") : file_(std::move(file)) {}
    void Set(const LuString& name, const LuString& value) { values_[name] = value; }
    void Remove(const LuString& name) { values_.erase(name); }
    LuString GetParameter(const LuString& name, const LuString& def) override;
    LuString LayoutFile() const override { return file_; }

private:
    LuString file_;
    std::map<LuString, LuString> values_;
};

// The turtle's parameters: centerx 130, centery 40, Tiles 144.
void SetTurtleParameters(MapParameters& params);

// Runs one load: BeginLayout, one tile section ("T<index>", with a Piece key) per place, EndLayout.
bool LoadPlaces(LayoutLoader& loader, const std::vector<LayoutPlace>& places);

}  // namespace BOARD::TESTING
