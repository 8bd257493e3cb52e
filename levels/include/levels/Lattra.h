// LuLattra: the level map. Reads level files (ini text, one per skill and level below the level
// folder), turns each object section into an overlay placed in the game world, sharing each image
// among the objects that show it (DELAYED_OVERLAY), and hands the game's piece sections (a layout's
// tiles) to AddLayoutTile. The file's nameless top section holds the level's parameters.
//
// Files below the data folder given to Init: the image catalogue "tiles.dat", the piece files
// "Pieces\*.PCE" (each handed to OnPieceFile at Init) and the level files
// "Levels\SKILL<skill>\Level_<level, 3 digits>.map".
//
// Who calls what: the game's application object derives from it (through LuLattraGame) and calls Init
// once the kernel runs, Load or SetCurrLevel / Reload per level, Uninit before the kernel stops. The
// level map calls back the four virtual operations. Everything runs on the main thread.
//
// Bad files: a level, catalogue or piece file with a line that makes no sense is refused as a whole;
// the reason (file, line, what is wrong) goes to the trace, to the player's warning and to LastError.
// The level map stays usable.
#pragma once

#include "common/Geometry.h"
#include "common/Inifile.h"
#include "common/Lists.h"
#include "common/LuString.h"
#include "kernel/Overlay.h"
#include "kernel/TiledOverlay.h"
#include "levels/DelayedOverlay.h"
#include "levels/LevelText.h"

#include <cstdint>
#include <memory>

// A level of a skill; 0 (or less) in either means none.
struct LEVEL {
    int32_t skill = 0;
    int32_t level = 0;

    bool IsNone() const { return skill <= 0 || level <= 0; }
    bool operator==(const LEVEL&) const = default;
};

// One object of the current level: a placing section's overlay and the image it shares. Objects whose
// section names no usable image have neither (they are kept, so that the list follows the file).
struct TILE {
    LuString name;                         // the section name
    std::unique_ptr<LuOverlay> overlay;    // registered in the scene; a LuTiledOverlay for grid images
    DELAYED_OVERLAY* image = nullptr;      // referenced once while the object lives
    int32_t depth = 0;                     // the overlay's depth after placing
};

// Where the level map sends the piece sections when the game does not override AddLayoutTile itself
// (the game's layout loader, which the level map does not know).
class IPIECE_RECEIVER {
public:
    virtual ~IPIECE_RECEIVER() = default;
    virtual void AddLayoutTile(const SECTION& section) = 0;
};

class LuLattra {
public:
    LuLattra();
    virtual ~LuLattra();
    LuLattra(const LuLattra&) = delete;
    LuLattra& operator=(const LuLattra&) = delete;

    // --- Called back (in this order in the virtual table) -------------------------------------------
    // Rebuilds every object from the current level file: scroll limits and wrapping from the
    // parameters, then each named section in file order (pieces to AddLayoutTile, the accepted
    // placing sections to objects).
    virtual void Reload();
    // Filter for placing sections; true takes every one.
    virtual bool AcceptObject(const SECTION& section);
    // Each section with a non-empty "Piece", in file order. Hands it to the piece receiver, if any.
    virtual void AddLayoutTile(const SECTION& section);
    // Each piece file at Init, with its name without folder ("Tile.PCE"). Does nothing.
    virtual void OnPieceFile(LuInifile& file, const LuString& fileName);

    // --- Life ---------------------------------------------------------------------------------------
    // 0 (nothing read) while the kernel application is not initialised. Otherwise reads the catalogue
    // and the piece files of `dataFolder`, sets the level folder to "Levels" and answers 1 (refused
    // files are reported, not fatal).
    int Init(const LuString& dataFolder);
    // Clears the level and destroys every shared image.
    void Uninit();
    // The level folder: a relative `dir` lies below the data folder. No level is current afterwards.
    void SetLevelDir(const LuString& dir);

    // --- Levels -------------------------------------------------------------------------------------
    // The level file's path (resolved through the path helper; it need not exist).
    LuString LevelFile(const LEVEL& level) const;
    bool Exists(const LEVEL& level) const;
    // Named sections of the level file; 0 when it does not exist or is refused.
    unsigned NumObjects(const LEVEL& level) const;
    // Makes `level` current and builds it (a missing file gives an empty level that can be written
    // later). False for no level and for a refused file: then no level is current.
    bool Load(LEVEL level);
    // Makes an existing level current without building it. False (no level current) when the file is
    // missing or refused.
    bool SetCurrLevel(LEVEL level);
    // The next level of the same skill, current without building it. False, and nothing changes, when
    // there is no such file or it is refused.
    bool IncrementLevel();
    // Destroys every object, letting go of their images.
    void Clear();
    // The view back to the level's start position (WorldXStart, WorldYStart).
    void ResetWorld();

    const LEVEL& CurrentLevel() const { return current_; }
    const LuString& LevelDir() const { return levelDir_; }
    const LuString& DataFolder() const { return dataFolder_; }
    // Why the last level, catalogue or piece file was refused ("" after a clean read of a level).
    const LuString& LastError() const { return lastError_; }

    // --- Parameters (the level file's top section, in memory) ---------------------------------------
    // The value of `name`. An empty value with a non-empty default stores the default and answers it.
    // A value "<a href=...>" (any case) answers the link target, quotes trimmed; a relative target is
    // put after the level file's folder.
    LuString GetParameter(const LuString& name, const LuString& def);
    void SetParameter(const LuString& name, const LuString& value);
    LuInifile& Inifile() { return ini_; }
    const LuInifile& Inifile() const { return ini_; }

    // --- Objects ------------------------------------------------------------------------------------
    const LIST<TILE>& Objects() const { return objects_; }
    // Screen rectangle of the first object of that exact section name that has an image; 0,0,0,0 when
    // there is none.
    CRect TileRect(const LuString& name) const;
    // Puts that object's overlay into the scene or takes it out, and redraws everything.
    void ShowTile(const LuString& name, bool show);
    // A new, unregistered tiled overlay (group 480) sharing the catalogue grid image `name`; null when
    // the catalogue has none. The caller owns it.
    std::unique_ptr<LuTiledOverlay> TileGroup(const LuString& name);
    // The same for the grid image a placing section refers to; null when it names none or a single image.
    std::unique_ptr<LuTiledOverlay> TileGroup(const SECTION& section);

    // The receiver of the default AddLayoutTile (null: pieces are dropped). Not owned.
    void SetPieceReceiver(IPIECE_RECEIVER* receiver) { pieceReceiver_ = receiver; }

private:
    // Opens the level file of `level` into `ini`; reports a refused file. See READ_RESULT.
    LATTRA::READ_RESULT Open(const LEVEL& level, LuInifile& ini);
    void Report(const LuString& error);
    TILE MakeObject(const SECTION& section);
    const TILE* FindObject(const LuString& name) const;
    int IntParameter(const LuString& name, const LuString& def);

    LuInifile ini_;              // the current level file
    LuString levelDir_;          // game spelling, ends with a separator
    LIST<TILE> objects_;
    LEVEL current_;
    LuString dataFolder_;        // ends with a separator
    LuString lastError_;
    IPIECE_RECEIVER* pieceReceiver_ = nullptr;
};
