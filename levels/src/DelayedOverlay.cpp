// Shared level images: the catalogue, the process-wide record list and the reference counts.
#include "levels/DelayedOverlay.h"

#include "common/WinApp.h"
#include "kernel/Mivor.h"
#include "kernel/Overlay.h"
#include "kernel/TiledOverlay.h"
#include "levels/LevelText.h"

#include <algorithm>

// The catalogue as the last Init read it; lookups by TileGroup or by name make records from its
// sections.
LuInifile DELAYED_OVERLAY::g_iniTilesFile;

namespace {

// Never destroyed at exit: the records own kernel overlays, which must not outlive the kernel's own
// teardown. Uninit empties it.
LIST<DELAYED_OVERLAY*>& List() {
    static auto* list = new LIST<DELAYED_OVERLAY*>();
    return *list;
}

// The text of the last catalogue refusal; ReadIniFile clears it before each read.
LuString& CatalogueError() {
    static auto* error = new LuString();
    return *error;
}

// Grids beyond these sizes are nonsense in a level file; they are cut so the kernel's arithmetic on
// columns x rows stays within 32 bits.
constexpr uint32_t kMaxGridSide = 4096;
constexpr uint32_t kMaxFrames = kMaxGridSide * kMaxGridSide;

// Only "true", as equi compares it, turns a flag on; an absent key or any other text leaves it
// off.
bool IsTrue(const LuString& value) { return value.equi("true"); }

}  // namespace

DELAYED_OVERLAY::DELAYED_OVERLAY() = default;
DELAYED_OVERLAY::~DELAYED_OVERLAY() = default;

const LIST<DELAYED_OVERLAY*>& DELAYED_OVERLAY::Records() { return List(); }

const LuString& DELAYED_OVERLAY::LastError() { return CatalogueError(); }

void DELAYED_OVERLAY::Append(DELAYED_OVERLAY* record) { List().Append(record); }

// Only a refused catalogue gives false; a missing one gives true and an empty catalogue. Uninit
// runs first, so the records of any earlier catalogue are gone before the new one is read.
bool DELAYED_OVERLAY::Init(const LuString& catalogueFile) {
    Uninit();
    LuString& error = CatalogueError();
    const LATTRA::READ_RESULT result =
        LATTRA::ReadIniFile(catalogueFile, LATTRA::FILE_KIND::Catalogue, g_iniTilesFile, error);
    if (result == LATTRA::READ_RESULT::Refused) {
        MIVOR::DebugTrace("%s\n", error.c_str());
        COMMON::DisplayWarning(error);
        return false;
    }
    // Persistent sections get their first reference here, so they load at once.
    for (auto it = g_iniTilesFile.GetFirstSection(); it != g_iniTilesFile.End(); ++it) {
        FromCatalogueSection(it->Name(), *it);
    }
    return true;
}

// Deletes every record whatever its count, so no object may still hold one; LuLattra::Uninit
// clears its objects before calling this.
void DELAYED_OVERLAY::Uninit() {
    LIST<DELAYED_OVERLAY*>& list = List();
    // Taken out first, so that nothing sees a half-destroyed list.
    LIST<DELAYED_OVERLAY*> doomed;
    std::swap(doomed, list);
    for (DELAYED_OVERLAY* record : doomed) delete record;
    g_iniTilesFile = LuInifile();
}

// Absent keys read as 0; Cols=5000 gives 4096 columns, and AnimDelay=-3 gives 0.
void DELAYED_OVERLAY::ReadGrid(const SECTION& section) {
    file_ = section.Get("Filename");
    alphaFile_ = section.Get("AlphaMask");
    columns_ = std::min(section.GetDword("Cols", 0), kMaxGridSide);
    rows_ = std::min(section.GetDword("Rows", 0), kMaxGridSide);
    frames_ = std::min(section.GetDword("NumImages", 0), kMaxFrames);
    colorKey_ = IsTrue(section.Get("ColorKey"));
    animDelay_ = std::max(section.GetInt("AnimDelay", 0), 0);
}

// Catalogue records are always grids, and only Uninit deletes them; a persistent one's own
// reference keeps its count above zero.
DELAYED_OVERLAY* DELAYED_OVERLAY::FromCatalogueSection(const LuString& name, const SECTION& section) {
    auto* record = new DELAYED_OVERLAY();
    record->name_ = name;
    record->ReadGrid(section);
    record->grid_ = true;
    record->fromCatalogue_ = true;
    record->persistent_ = IsTrue(section.Get("Persistent"));
    Append(record);
    if (record->persistent_) record->AddRef();
    return record;
}

// Filename takes precedence over TileGroup, and a record of the same name is shared. It is
// returned without a reference: the caller adds one or calls DiscardIfUnused.
DELAYED_OVERLAY* DELAYED_OVERLAY::FindDOverlay(const SECTION& section) {
    LuString key = section.Get("Filename");
    const bool inlineImage = !key.empty();
    if (!inlineImage) key = section.Get("TileGroup");
    if (key.empty()) return nullptr;

    for (DELAYED_OVERLAY* record : List()) {
        if (record->name_.equi(key)) return record;
    }
    if (!inlineImage) {
        const SECTION& listed = g_iniTilesFile.GetSection(key);
        if (listed.IsNull()) return nullptr;
        return FromCatalogueSection(key, listed);
    }

    // A grid only when Rows, Cols and NumImages are all positive; Rows=2 and Cols=3 without
    // NumImages give one image of the whole file.
    auto* record = new DELAYED_OVERLAY();
    record->name_ = key;
    record->grid_ = section.GetDword("Rows", 0) > 0 && section.GetDword("Cols", 0) > 0 &&
                    section.GetDword("NumImages", 0) > 0;
    if (record->grid_) {
        record->ReadGrid(section);
    } else {
        record->file_ = key;
        record->alphaFile_ = section.Get("AlphaMask");
        record->colorKey_ = IsTrue(section.Get("ColorKey"));
    }
    Append(record);
    return record;
}

// Only grid records match; an unknown or empty name gives nullptr.
DELAYED_OVERLAY* DELAYED_OVERLAY::FindDOverlay(const LuString& name) {
    for (DELAYED_OVERLAY* record : List()) {
        if (record->grid_ && record->name_.equi(name)) return record;
    }
    const SECTION& listed = g_iniTilesFile.GetSection(name);
    if (name.empty() || listed.IsNull()) return nullptr;
    return FromCatalogueSection(listed.Name(), listed);
}

// An alpha mask file replaces the color key when one is given; a failed load is only traced, and
// the overlay is kept.
void DELAYED_OVERLAY::MakeOverlay() {
    const char* alpha = alphaFile_.empty() ? nullptr : alphaFile_.c_str();
    bool loaded = false;
    if (grid_) {
        auto tiled = std::make_unique<LuTiledOverlay>(kGroup);
        const int cols = static_cast<int>(columns_);
        const int rows = static_cast<int>(rows_);
        const int frames = static_cast<int>(frames_);
        loaded = alpha ? tiled->Init(file_.c_str(), alpha, cols, rows, frames)
                       : tiled->Init(file_.c_str(), colorKey_, cols, rows, frames);
        overlay_ = std::move(tiled);
    } else {
        overlay_ = std::make_unique<LuOverlay>(kGroup);
        loaded = alpha ? overlay_->Init(file_.c_str(), alpha, false) : overlay_->Init(file_.c_str(), colorKey_, false);
    }
    if (!loaded) MIVOR::DebugTrace("LATTRA: cannot load image \"%s\" (%s)\n", name_.c_str(), file_.c_str());
}

// Only the first reference does work: it makes the overlay, or shows again one that a catalogue
// record hid.
void DELAYED_OVERLAY::AddRef() {
    if (references_++ != 0) return;
    if (overlay_) {
        overlay_->Show();
    } else {
        MakeOverlay();
    }
}

// At the last reference a catalogue record only hides its overlay; any other record deletes
// itself, so the caller must not touch it afterwards.
void DELAYED_OVERLAY::SubRef() {
    if (references_ == 0) return;
    if (--references_ != 0) return;
    if (fromCatalogue_) {
        if (overlay_) overlay_->Hide();
        return;
    }
    Destroy();
}

// Deletes only a non-catalogue record with no references, such as one FindDOverlay has just made.
bool DELAYED_OVERLAY::DiscardIfUnused() {
    if (references_ != 0 || fromCatalogue_) return false;
    Destroy();
    return true;
}

// Taken out of the list before deletion, so the list never holds a freed record.
void DELAYED_OVERLAY::Destroy() {
    List().Remove(this);
    delete this;
}
