// The level map: level folder and files, building a level's objects, parameters, object queries.
#include "levels/Lattra.h"

#include "common/Files.h"
#include "common/WinApp.h"
#include "kernel/Mivor.h"
#include "kernel/MivorApp.h"

#include <algorithm>
#include <climits>

namespace {

// An empty folder stays empty; "data" becomes "data\", while "data/" and "data\" are kept as they
// are.
LuString WithSeparator(const LuString& folder) {
    if (folder.empty() || folder.back() == '\\' || folder.back() == '/') return folder;
    return folder + "\\";
}

void ReadPixel00(LuOverlay& overlay) {
    // Reading a pixel makes the engine build the pixels (and the caches transforms and lighting draw
    // from) now, rather than in the middle of the first frame that shows the object.
    LuPixel pixel{};
    overlay.Surface().GetPixel(0, 0, pixel);
}

}  // namespace

LuLattra::LuLattra() = default;

LuLattra::~LuLattra() {
    // Uninit normally did this; a level map destroyed without it still gives its images back.
    if (!objects_.IsEmpty()) Clear();
}

// ---- Called back ---------------------------------------------------------------------------------

void LuLattra::Reload() {
    // Builds the objects of ini_ anew; Clear comes first so that a second call does not double
    // them. Without a current level, only the old objects are dropped.
    MIVOR::Log("LATTRA::Reload ()\n");
    Clear();
    if (current_.IsNone()) return;

    int left = 0;
    int right = 0;
    bool wrapping = false;
    // GetParameter writes a non-empty default into the level when the key is absent, so reading
    // Wrap adds Wrap=false to a level that lacks it.
    if (GetParameter("Wrap", "false").equi("true")) {
        const int width = IntParameter("Width", "");
        if (width > 0) {
            wrapping = true;
            MIVOR::SetWrap(static_cast<unsigned>(width), 0xFFFFFFFFu);
            LuOverlay::UseScalingWhenWrapping(GetParameter("UseScalingWhenWrapping", "").equi("true"));
            left = INT_MIN;
            right = INT_MAX;
        } else {
            // A world of width 0 cannot wrap; the level scrolls within Left and Right instead.
            MIVOR::DebugTrace("LATTRA: level %d, %d wraps without a positive Width; not wrapping\n", current_.skill,
                              current_.level);
        }
    }
    if (!wrapping) {
        MIVOR::SetWrap(0xFFFFFFFFu, 0xFFFFFFFFu);
        // A level without bounds gets Left=0 and Right=640 (and below, Top=0 and Bottom=480)
        // written into its top section.
        left = IntParameter("Left", "0");
        right = IntParameter("Right", "640");
    }
    const int top = IntParameter("Top", "0");
    const int bottom = IntParameter("Bottom", "480");
    MIVOR::SetScrollLimits(CRect(left, top, right, bottom));

    // The callbacks must not change the level: the sections are walked in place.
    for (auto it = ini_.GetFirstSection(); it != ini_.End(); it = ini_.GetNextSection(it)) {
        const SECTION& section = *it;
        if (!section.Get("Piece").empty()) {
            AddLayoutTile(section);
        } else if (AcceptObject(section)) {
            // A section naming no known image still gives an entry, one with no image; FindObject
            // and Clear skip it.
            objects_.Append(MakeObject(section));
        }
    }
}

// Accepts every section; a hook that decides which sections become objects.
bool LuLattra::AcceptObject(const SECTION&) { return true; }

void LuLattra::AddLayoutTile(const SECTION& section) {
    if (pieceReceiver_) pieceReceiver_->AddLayoutTile(section);
}

void LuLattra::OnPieceFile(LuInifile&, const LuString&) {}

// ---- Life ----------------------------------------------------------------------------------------

int LuLattra::Init(const LuString& dataFolder) {
    // Returns 0 and changes nothing while the kernel is down; otherwise it returns 1, even when
    // the catalogue is refused.
    if (!MIVOR::Initialized()) return 0;
    // The shared images are made anew: no object may keep one of the old ones.
    Clear();
    dataFolder_ = WithSeparator(dataFolder);
    lastError_.clear();
    // A refused catalogue is kept in lastError_, but loading goes on with an empty one.
    if (!DELAYED_OVERLAY::Init(dataFolder_ + "tiles.dat")) lastError_ = DELAYED_OVERLAY::LastError();

    const LuString pieces = dataFolder_ + "Pieces\\";
    // Each piece file is read on its own: a refused one is reported and skipped, and lastError_
    // ends up holding the last refusal.
    for (const LuString& name : COMMON::ListFiles(pieces, "*.PCE")) {
        LuInifile file;
        LuString error;
        switch (LATTRA::ReadIniFile(pieces + name, LATTRA::FILE_KIND::Piece, file, error)) {
            case LATTRA::READ_RESULT::Read: OnPieceFile(file, name); break;
            case LATTRA::READ_RESULT::Refused: Report(error); break;
            case LATTRA::READ_RESULT::Missing: break;  // gone since the folder was listed
        }
    }
    // A relative path, so it becomes dataFolder_ + "Levels\"; this also forgets any current level.
    SetLevelDir("Levels");
    return 1;
}

void LuLattra::Uninit() {
    Clear();
    DELAYED_OVERLAY::Uninit();
}

// Forgets the current level and its ini but leaves built objects in place until the next Clear.
void LuLattra::SetLevelDir(const LuString& dir) {
    LuString folder = WithSeparator(dir);
    if (COMMON::IsRelativePath(folder)) folder = dataFolder_ + folder;
    levelDir_ = folder;
    current_ = LEVEL{};
    ini_ = LuInifile();
}

// ---- Levels --------------------------------------------------------------------------------------

LuString LuLattra::LevelFile(const LEVEL& level) const {
    // Skill 2, level 7 gives levelDir_ + "SKILL2\Level_007.map"; %03d only pads, so level 1234
    // gives Level_1234.map.
    return COMMON::ResolvePath(levelDir_ + LuString::format("SKILL%d\\Level_%03d.map", level.skill, level.level));
}

bool LuLattra::Exists(const LEVEL& level) const { return COMMON::exists(LevelFile(level)); }

// Reads the file afresh without touching the current level; a missing or refused file gives 0 and
// no warning. Every section the ini holds counts.
unsigned LuLattra::NumObjects(const LEVEL& level) const {
    LuInifile ini;
    LuString error;
    if (LATTRA::ReadIniFile(LevelFile(level), LATTRA::FILE_KIND::Level, ini, error) != LATTRA::READ_RESULT::Read) {
        return 0;
    }
    return static_cast<unsigned>(ini.NumSections());
}

// A missing file clears lastError_ just as a read one does; only a refusal is reported.
LATTRA::READ_RESULT LuLattra::Open(const LEVEL& level, LuInifile& ini) {
    LuString error;
    const LATTRA::READ_RESULT result = LATTRA::ReadIniFile(LevelFile(level), LATTRA::FILE_KIND::Level, ini, error);
    if (result == LATTRA::READ_RESULT::Refused) {
        Report(error);
    } else {
        lastError_.clear();
    }
    return result;
}

void LuLattra::Report(const LuString& error) {
    lastError_ = error;
    MIVOR::DebugTrace("%s\n", error.c_str());
    COMMON::DisplayWarning(error);
}

// Everything is dropped first, so a failed Load leaves no level. A missing file is accepted: the
// level starts empty, with a path to save to.
bool LuLattra::Load(LEVEL level) {
    MIVOR::DebugTrace("LATTRA::Load (%d, %d)\n", level.skill, level.level);
    Clear();
    current_ = LEVEL{};
    ini_ = LuInifile();
    if (level.IsNone()) return false;

    // A level being written for the first time gets its folder now, so that it can be saved.
    COMMON::MakeDirectory(COMMON::ExtractDirectory(LevelFile(level)));
    LuInifile ini;
    if (Open(level, ini) == LATTRA::READ_RESULT::Refused) return false;
    ini_ = std::move(ini);
    current_ = level;
    // Reload sets the scroll limits before ResetWorld scrolls to the start.
    Reload();
    ResetWorld();
    return true;
}

// Unlike Load, a missing file fails here; no objects are built and the world is not reset.
bool LuLattra::SetCurrLevel(LEVEL level) {
    Clear();
    current_ = LEVEL{};
    ini_ = LuInifile();
    if (level.IsNone()) return false;
    LuInifile ini;
    if (Open(level, ini) != LATTRA::READ_RESULT::Read) return false;
    ini_ = std::move(ini);
    current_ = level;
    return true;
}

// The next level is opened before anything is cleared, so a failure keeps the current level and
// its objects. The INT32_MAX check keeps level + 1 from overflowing.
bool LuLattra::IncrementLevel() {
    if (current_.IsNone() || current_.level == INT32_MAX) return false;
    const LEVEL next{current_.skill, current_.level + 1};
    LuInifile ini;
    if (Open(next, ini) != LATTRA::READ_RESULT::Read) return false;
    Clear();
    current_ = next;
    ini_ = std::move(ini);
    return true;
}

// The object's own overlay goes before SubRef, which may delete the record whose overlay it was
// copied from.
void LuLattra::Clear() {
    MIVOR::DebugTrace("LATTRA::Clear () -- %d Items\n", objects_.Count());
    for (TILE& object : objects_) {
        if (!object.image) continue;
        object.overlay.reset();
        object.image->SubRef();
        object.image = nullptr;
    }
    objects_.Clear();
    MIVOR::Log("************CLEAR COMPLETE************\n");
}

void LuLattra::ResetWorld() {
    MIVOR::ResetWorld();
    // Start positions are negated, so WorldXStart=100 scrolls by -100; IntParameter's clamp keeps
    // the negation within int.
    MIVOR::Scroll(-IntParameter("WorldXStart", "0"), -IntParameter("WorldYStart", "0"));
}

// ---- Parameters ----------------------------------------------------------------------------------

LuString LuLattra::GetParameter(const LuString& name, const LuString& def) {
    // Parameters live in the unnamed top section. A key present with an empty value also takes the
    // default, and the default is written back.
    SECTION& top = ini_.GetOrAddSection("");
    LuString value = top.Get(name);
    if (value.empty() && !def.empty()) {
        top.Put(name, def);
        value = def;
    }
    // Example: <a href="bg.png"> yields bg.png, trimmed of blanks and quotes, then joined to the
    // level file's directory. An empty or absolute target comes back as it is.
    if (!value.headequi("<a href=")) return value;

    // <a href="file"> names a file; a relative one lies beside the level file.
    const size_t equals = value.find('=');
    // Without a ">", the target runs to the end of the value.
    const size_t close = value.find('>', equals + 1);
    LuString target = value.substr(equals + 1, close == LuString::npos ? LuString::npos : close - equals - 1);
    target.trim(" \t\"");
    if (target.empty() || !COMMON::IsRelativePath(target)) return target;
    return COMMON::ExtractDirectory(ini_.Path()) + target;
}

void LuLattra::SetParameter(const LuString& name, const LuString& value) {
    ini_.GetOrAddSection("").Put(name, value);
}

int LuLattra::IntParameter(const LuString& name, const LuString& def) {
    // Kept within -INT_MAX..INT_MAX, so that the value can be negated.
    const long value = GetParameter(name, def).atol();
    // For example, -2147483648 is returned as -2147483647.
    return static_cast<int>(std::clamp<long>(value, -INT_MAX, INT_MAX));
}

// ---- Objects -------------------------------------------------------------------------------------

TILE LuLattra::MakeObject(const SECTION& section) {
    // Each object takes a reference to its shared image and gets an overlay of its own copied from
    // it, so position, frame and animation belong to each object. Clear gives the reference back.
    TILE object;
    object.name = section.Name();
    object.image = DELAYED_OVERLAY::FindDOverlay(section);
    if (!object.image) return object;

    DELAYED_OVERLAY& image = *object.image;
    image.AddRef();
    if (image.IsTileGroup()) {
        auto tiled = std::make_unique<LuTiledOverlay>(DELAYED_OVERLAY::kGroup);
        tiled->Init(static_cast<const LuTiledOverlay&>(*image.Overlay()));
        // Image picks the frame shown first; it is 0 when absent.
        tiled->SetCurrentImage(section.GetDword("Image", 0));
        if (section.GetBool("Animate", false)) {
            // The delay comes from the shared record, as the section or catalogue entry that made
            // it set it.
            tiled->SetAnimationDelay(static_cast<unsigned>(image.AnimationDelay()));
            tiled->StartAnimation(false, section.GetBool("Reverse", false));
        }
        object.overlay = std::move(tiled);
    } else {
        object.overlay = std::make_unique<LuOverlay>(DELAYED_OVERLAY::kGroup);
        object.overlay->Init(*image.Overlay());
    }

    LuOverlay& overlay = *object.overlay;
    overlay.SetZPos(section.GetInt("ZPos", 0));
    overlay.SetWorldPos(section.GetInt("XPos", 0), section.GetInt("YPos", 0));
    overlay.SetType(section.Get("Type"));
    overlay.RegisterThis();
    overlay.ClipToPlayfield(true);
    if (section.Has("Group")) overlay.SetGroup(section.GetInt("Group", DELAYED_OVERLAY::kGroup));
    // Transforms, lighting and Preload each make the pixels ready now.
    if (section.Get("UseTransforms").equi("true")) {
        overlay.UseGlobalTransforms(true);
        ReadPixel00(overlay);
    }
    if (section.Get("UseLighting").equi("true")) {
        overlay.UseGlobalLightingEffects(true);
        ReadPixel00(overlay);
    }
    if (section.Get("Preload").equi("true")) ReadPixel00(overlay);
    if (section.Get("Draw").equi("false")) overlay.SetDrawable(false);
    object.depth = overlay.GetZPos();
    return object;
}

// The first match wins; entries without an image or an overlay are never found.
const TILE* LuLattra::FindObject(const LuString& name) const {
    for (const TILE& object : objects_) {
        if (object.image && object.overlay && object.name == name) return &object;
    }
    return nullptr;
}

CRect LuLattra::TileRect(const LuString& name) const {
    const TILE* object = FindObject(name);
    return object ? object->overlay->ScreenRect() : CRect(0, 0, 0, 0);
}

// Registration changes only when it differs from show; the whole screen is redrawn either way.
void LuLattra::ShowTile(const LuString& name, bool show) {
    const TILE* object = FindObject(name);
    if (!object) return;
    LuOverlay& overlay = *object->overlay;
    if (show && !overlay.IsRegistered()) overlay.RegisterThis();
    if (!show && overlay.IsRegistered()) overlay.UnregisterThis();
    MIVOR::ForceRedrawAll();
}

namespace {

// If this was the only reference, SubRef deletes an inline record or hides a catalogue one; the
// copy is made before that and survives it.
std::unique_ptr<LuTiledOverlay> CopyOfGrid(DELAYED_OVERLAY& image) {
    // Referenced only while the copy is made: the copy shares the pixels by itself afterwards.
    image.AddRef();
    auto copy = std::make_unique<LuTiledOverlay>(DELAYED_OVERLAY::kGroup);
    copy->Init(static_cast<const LuTiledOverlay&>(*image.Overlay()));
    image.SubRef();
    return copy;
}

}  // namespace

std::unique_ptr<LuTiledOverlay> LuLattra::TileGroup(const LuString& name) {
    // Only grid records and catalogue entries are found; an unknown name gives null.
    DELAYED_OVERLAY* image = DELAYED_OVERLAY::FindDOverlay(name);
    return image ? CopyOfGrid(*image) : nullptr;
}

std::unique_ptr<LuTiledOverlay> LuLattra::TileGroup(const SECTION& section) {
    DELAYED_OVERLAY* image = DELAYED_OVERLAY::FindDOverlay(section);
    if (!image) return nullptr;
    // A single image is no tile group: a record just made for it is deleted again, while a
    // catalogue one is kept.
    if (!image->IsTileGroup()) {
        image->DiscardIfUnused();
        return nullptr;
    }
    return CopyOfGrid(*image);
}
