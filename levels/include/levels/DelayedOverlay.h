// DELAYED_OVERLAY: one image shared by every level object that shows it, loaded on first use.
//
// Images come from the image catalogue ("tiles.dat", one section per named image) or are described
// inline by a level file's section. Each record holds one overlay that is never registered in the scene:
// objects make their own overlays from it and share its surface. The count of users decides what the
// pixels do: the first user loads them (or shows a hidden catalogue image again); when the last one goes
// a catalogue image is hidden (video memory freed, the record kept for next time) and an inline image is
// destroyed with its record. Persistent catalogue images are referenced once when registered and so are
// never released.
//
// Ownership: the records live in one process-wide list, in creation order, and own their overlays.
// Uninit destroys every record; nobody may hold a record pointer after that (the level map clears its
// objects first). Main thread only, like the kernel.
#pragma once

#include "common/Inifile.h"
#include "common/Lists.h"
#include "common/LuString.h"

#include <cstdint>
#include <memory>

class LuOverlay;
class SECTION;

class DELAYED_OVERLAY {
public:
    // The drawing group of the shared overlays and of the objects made from them.
    static constexpr int kGroup = 480;

    // Loads the catalogue and makes a record for each of its sections. A catalogue that cannot be read or
    // makes no sense is refused (no catalogue images then) and false is returned; LastError says why. A
    // missing catalogue is simply empty. Records of an earlier Init are destroyed first.
    static bool Init(const LuString& catalogueFile);
    // Destroys every record and its overlay.
    static void Uninit();

    // The image a placing section of a level file refers to: its "Filename" (an inline image), else its
    // "TileGroup" (a catalogue image). Finds the record of that name (case-insensitive) or makes one;
    // null when the section names no image or names a catalogue image the catalogue does not list.
    static DELAYED_OVERLAY* FindDOverlay(const SECTION& section);
    // The grid image of that name from the catalogue, found or made; null when the catalogue does not
    // list it.
    static DELAYED_OVERLAY* FindDOverlay(const LuString& name);

    // Every record, in creation order.
    static const LIST<DELAYED_OVERLAY*>& Records();
    static const LuInifile& Catalogue() { return g_iniTilesFile; }
    // Why the last Init refused its catalogue ("" when it did not).
    static const LuString& LastError();

    // One user more; the first loads the image (or shows it again).
    void AddRef();
    // One user less; nothing when there is none. See above for what the last one does. An inline record
    // is destroyed here: the caller must not use the pointer afterwards.
    void SubRef();
    // Destroys an inline record nobody uses (one found for a question and then not taken); false and
    // nothing done otherwise.
    bool DiscardIfUnused();

    // The shared overlay (a LuTiledOverlay for grids); null until the first AddRef.
    LuOverlay* Overlay() const { return overlay_.get(); }
    bool ColorKey() const { return colorKey_; }
    bool IsTileGroup() const { return grid_; }

    const LuString& Name() const { return name_; }
    const LuString& File() const { return file_; }
    const LuString& AlphaMaskFile() const { return alphaFile_; }
    int32_t References() const { return references_; }
    bool Persistent() const { return persistent_; }
    bool FromCatalogue() const { return fromCatalogue_; }
    int32_t AnimationDelay() const { return animDelay_; }
    uint32_t Columns() const { return columns_; }
    uint32_t Rows() const { return rows_; }
    uint32_t Frames() const { return frames_; }

    DELAYED_OVERLAY(const DELAYED_OVERLAY&) = delete;
    DELAYED_OVERLAY& operator=(const DELAYED_OVERLAY&) = delete;

private:
    DELAYED_OVERLAY();
    ~DELAYED_OVERLAY();

    // A catalogue image described by its section; persistent ones are referenced at once. Appended.
    static DELAYED_OVERLAY* FromCatalogueSection(const LuString& name, const SECTION& section);
    static void Append(DELAYED_OVERLAY* record);
    void ReadGrid(const SECTION& section);
    void MakeOverlay();
    void Destroy();

    static LuInifile g_iniTilesFile;

    int32_t references_ = 0;
    std::unique_ptr<LuOverlay> overlay_;
    LuString name_;
    LuString file_;
    LuString alphaFile_;
    uint32_t columns_ = 0;
    uint32_t rows_ = 0;
    uint32_t frames_ = 0;
    bool colorKey_ = false;
    bool grid_ = false;
    bool persistent_ = false;
    bool fromCatalogue_ = false;
    int32_t animDelay_ = 0;
};
