// Reads a layout's tile sections into the board. The level map hands over one tile section at a time
// (AddLayoutTile); the loader keeps them aside and only when the whole layout has been read and found
// within the board's limits does it replace the board's records (EndLayout). A refused layout leaves
// the board exactly as it was and gives a message naming the file and the reason.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "board/Board.h"
#include "common/Inifile.h"
#include "common/LuString.h"

namespace BOARD {

// Where the loader reads the layout's parameters (the level map's current level file).
class ILAYOUTPARAMS {
public:
    virtual ~ILAYOUTPARAMS() = default;
    // The value of a parameter of the layout's top section, or `def` when it has none.
    virtual LuString GetParameter(const LuString& name, const LuString& def) = 0;
    // The layout file's path, for messages.
    virtual LuString LayoutFile() const = 0;
};

class LayoutLoader {
public:
    // Both must outlive the loader.
    LayoutLoader(RovizBoard& board, ILAYOUTPARAMS& params);
    LayoutLoader(const LayoutLoader&) = delete;
    LayoutLoader& operator=(const LayoutLoader&) = delete;

    // Starts a load: load counter, layer starts, centre and first-tile reference are reset and the
    // parameters will be read again with the first tile.
    void BeginLayout();
    // One tile section (keys XPos, YPos, ZPos). Answers the number of tile sections read so far.
    int AddLayoutTile(const SECTION& section);
    // Checks the whole layout and, when it is within the limits, makes it the board's: records 0..N-1
    // with face 0, records beyond N cleared, N, centre and layer starts. False leaves the board as it
    // was; Error() then tells why. Either way the next AddLayoutTile begins a new load.
    bool EndLayout();
    // "Layout \"<file>\" refused: <reason>", or "" after a successful load.
    const LuString& Error() const { return error_; }

    // Tile sections read in the current load (the index of the next record to fill).
    int LoadCounter() const { return loadCounter_; }

private:
    void ReadParameters();
    void Refuse(const LuString& reason);

    RovizBoard& board_;
    ILAYOUTPARAMS& params_;
    std::unique_ptr<std::array<ROVIZ_TILE, kMaxTiles>> staged_;  // records of the load in progress
    int loadCounter_ = 0;
    bool parametersRead_ = false;
    int32_t centerX_ = 0;
    int32_t centerY_ = 0;
    int64_t declaredTiles_ = kStandardTiles;  // the layout's `Tiles`
    bool firstTilePending_ = true;
    int32_t x0_ = 0, y0_ = 0, z0_ = 0;  // the first tile of the load
    LuString failure_;                  // the first reason the load cannot be used
    LuString error_;
};

}  // namespace BOARD
