// Player files in the user folder: reading them safely, listing them, numbering new ones, and the
// current player of LuSinglePlayerGameApp.
#include "gameapp/Players.h"

#include "common/Files.h"
#include "common/Registry.h"
#include "common/WinApp.h"
#include "gameapp/SinglePlayerGameApp.h"
#include "kernel/Mivor.h"

#include <cctype>
#include <set>
#include <string>

namespace {

// The section and key names inside a player file, and the prefix of numbered player file names.
constexpr const char* kParams = "Params";
constexpr const char* kNameKey = "Name";
constexpr const char* kProgress = "Progress";
constexpr const char* kNumberedPrefix = "PLAYER";

LuString Quoted(const LuString& text) {
    LuString out = "\"";
    out += text;
    out += '"';
    return out;
}

}  // namespace

// ---- LuPlayerFile --------------------------------------------------------------------------------

bool LuPlayerFile::Load(const LuString& path) {
    // A missing file counts as a valid empty player, so a later Save creates it. An unreadable one
    // is marked invalid with its error, and Save will then refuse it.
    path_ = COMMON::ResolvePath(path);
    if (!COMMON::exists(path_)) {
        ini_.Clear();
        error_.clear();
        valid_ = true;
        return true;
    }
    std::string text;
    if (!COMMON::ReadFile(path_, text)) {
        ini_.Clear();
        valid_ = false;
        error_ = "Player file " + Quoted(path_) + " cannot be read";
        return false;
    }
    return Parse(text, path_);
}

// State is reset first, so a rejected text leaves an empty, invalid file. Parse({}, path) is the
// way to start a new, empty, valid file for `path`.
bool LuPlayerFile::Parse(std::string_view text, const LuString& path) {
    path_ = path;
    ini_.Clear();
    error_.clear();
    valid_ = false;
    if (text.size() > GAMEAPP::kMaxPlayerFileBytes) {
        error_ = "Player file " + Quoted(path_) + " is not a player file: it is larger than 1 MB";
        return false;
    }
    if (text.find('\0') != std::string_view::npos) {
        error_ = "Player file " + Quoted(path_) + " is not a player file: it is not text";
        return false;
    }
    ini_.Parse(text);
    valid_ = true;
    return true;
}

LuString LuPlayerFile::Name() const { return ini_.GetValue(kParams, kNameKey); }

void LuPlayerFile::SetName(const LuString& name) { ini_.PutValue(kParams, kNameKey, name); }

LuString LuPlayerFile::Progress(const LuString& key) const { return ini_.GetValue(kProgress, key); }

void LuPlayerFile::SetProgress(const LuString& key, const LuString& value) { ini_.PutValue(kProgress, key, value); }

void LuPlayerFile::ClearHistory() {
    // A file edited by hand may hold the section more than once.
    while (ini_.DeleteSection(kProgress)) {
    }
}

// An invalid file is never saved, so a file that failed to load is not overwritten with empty
// content.
bool LuPlayerFile::Save() {
    if (!valid_) return false;
    if (path_.empty() || !ini_.SaveAs(path_)) {
        error_ = "Player file " + Quoted(path_) + " cannot be written";
        return false;
    }
    return true;
}

// ---- The player folder ---------------------------------------------------------------------------

namespace GAMEAPP {

LuString PlayerFolder() { return COMMON::UserDir(); }

bool IsDefaultPlayerFile(std::string_view file) { return LuString(file).equi(kDefaultPlayerFile); }

// An empty or missing setting gives the default player file.
LuString CurrentPlayerFile() {
    LuString file;
    LuConstReg().Get(kCurrentPlayerSetting, file);
    // Only a name: a setting cannot send the game to write elsewhere.
    file = COMMON::ExtractFileNameAndExt(file);
    return file.empty() ? LuString(kDefaultPlayerFile) : file;
}

// An existing file is left as it is, even one that would not load. Otherwise the file is made
// under the default player name.
bool EnsureDefaultPlayer(const LuString& folder) {
    const LuString path = folder + kDefaultPlayerFile;
    if (COMMON::exists(path)) return true;
    LuPlayerFile player;
    player.Parse({}, path);
    player.SetName(kDefaultPlayerName);
    if (player.Save()) return true;
    MIVOR::DebugTrace("%s\n", player.Error().c_str());
    return false;
}

// Files that fail to load are skipped and, when `problems` is given, reported there. A player with
// no name is listed under COMMON::ExtractFileName of its file.
std::vector<PLAYER> ListPlayers(const LuString& folder, std::vector<LuString>* problems) {
    std::vector<PLAYER> players;
    for (const LuString& file : COMMON::ListFiles(folder, "*.plr")) {
        LuPlayerFile player;
        if (!player.Load(folder + file)) {
            MIVOR::DebugTrace("%s; it is not listed\n", player.Error().c_str());
            if (problems) problems->push_back(player.Error());
            continue;
        }
        LuString name = player.Name();
        if (name.empty()) name = COMMON::ExtractFileName(file);
        players.push_back({file, name});
    }
    return players;
}

LuString NewPlayerFileName(const LuString& folder) {
    const size_t prefix = std::string_view(kNumberedPrefix).size();
    std::set<long> used;
    for (const LuString& file : COMMON::ListFiles(folder, "*")) {
        if (!file.headequi(kNumberedPrefix)) continue;
        size_t end = prefix;
        while (end < file.size() && std::isdigit(static_cast<unsigned char>(file[end]))) ++end;
        // Beyond nine digits it is no number a new file would get.
        if (end == prefix || end - prefix > 9) continue;
        // Nine digits at most keep the value well within long.
        used.insert(LuString(file.substr(prefix, end - prefix)).atol());
    }
    for (int n = 0; n < kMaxNumberedPlayers; ++n) {
        if (!used.count(n)) return LuString::format("%s%d.PLR", kNumberedPrefix, n);
    }
    return {};
}

// Returns the new file name, or empty text with the reason in `*error` when no number is free or
// the file cannot be written.
LuString CreatePlayer(const LuString& folder, const LuString& name, LuString* error) {
    const LuString file = NewPlayerFileName(folder);
    if (file.empty()) {
        if (error) *error = "There is no room for another player: every player file number is in use.";
        return {};
    }
    LuPlayerFile player;
    player.Parse({}, folder + file);
    player.SetName(name);
    if (!player.Save()) {
        if (error) *error = player.Error();
        MIVOR::DebugTrace("%s\n", player.Error().c_str());
        return {};
    }
    return file;
}

}  // namespace GAMEAPP

// ---- LuSinglePlayerGameApp -----------------------------------------------------------------------

LuString LuSinglePlayerGameApp::CurrentPlayerPath() const {
    return GAMEAPP::PlayerFolder() + GAMEAPP::CurrentPlayerFile();
}

// When the file fails to load, its data is cleared, so the name is empty.
LuString LuSinglePlayerGameApp::PlayerName() {
    LuPlayerFile player;
    player.Load(CurrentPlayerPath());
    return player.Name();
}

LuString LuSinglePlayerGameApp::GetProgressString(const LuString& key) {
    LuPlayerFile player;
    player.Load(CurrentPlayerPath());
    return player.Progress(key);
}

// The setting is recorded and the default file is made before loading, so that the default player
// gets its name. A missing non-default file loads as empty and is created by Save without a name.
// A failed load or save ends in the warning.
void LuSinglePlayerGameApp::SetProgressString(const LuString& key, const LuString& value) {
    LuReg settings;
    settings.GetPut(GAMEAPP::kCurrentPlayerSetting, GAMEAPP::kDefaultPlayerFile);
    const LuString folder = GAMEAPP::PlayerFolder();
    if (GAMEAPP::IsDefaultPlayerFile(GAMEAPP::CurrentPlayerFile())) GAMEAPP::EnsureDefaultPlayer(folder);
    LuPlayerFile player;
    if (player.Load(CurrentPlayerPath())) {
        player.SetProgress(key, value);
        if (player.Save()) return;
    }
    MIVOR::DebugTrace("Progress \"%s\" not stored: %s\n", key.c_str(), player.Error().c_str());
    LuString warning = "Your progress could not be saved.\n";
    warning += player.Error();
    warning += '.';
    COMMON::DisplayWarning(warning);
}
