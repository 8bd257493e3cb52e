// Player files: one ini file per player in the user folder, named "*.plr", holding the player's name
// ("Params"/"Name") and the game's progress strings for that player ("Progress"). The setting
// "CurrentPlayerFile" names the current player's file; without it the default player's file
// "Default Player.plr" is current. New files are "PLAYER<n>.PLR" with the smallest free n (0..99).
//
// A file that cannot be read as a player file (unreadable, binary, oversized) is left out of the list
// with a reason and is never written to, so nothing a player cares about is lost.
#pragma once

#include "common/Inifile.h"
#include "common/LuString.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace GAMEAPP {

inline constexpr const char* kDefaultPlayerFile = "Default Player.plr";
inline constexpr const char* kDefaultPlayerName = "Default Player";
// The setting naming the current player's file (file name only).
inline constexpr const char* kCurrentPlayerSetting = "CurrentPlayerFile";
// New player files are numbered 0 .. kMaxNumberedPlayers - 1.
inline constexpr int kMaxNumberedPlayers = 100;
// A player file holds a name and some progress strings: anything bigger is not one.
inline constexpr size_t kMaxPlayerFileBytes = 1024 * 1024;

// One listed player: the file name (without folder) and the name shown.
struct PLAYER {
    LuString file;
    LuString name;
};

}  // namespace GAMEAPP

// One player file, read whole and written back atomically.
class LuPlayerFile {
public:
    // Reads the file. A missing file is an empty player (true). False, with the reason in Error(), for
    // a file that cannot be read or is not a player file; such a file is never saved over.
    bool Load(const LuString& path);
    // The same check and parse for text already read (`path` names it in messages and for Save).
    bool Parse(std::string_view text, const LuString& path = {});

    // "Params"/"Name" ("" when absent).
    LuString Name() const;
    void SetName(const LuString& name);
    // "Progress"/key ("" when absent).
    LuString Progress(const LuString& key) const;
    void SetProgress(const LuString& key, const LuString& value);
    // Removes the whole "Progress" section.
    void ClearHistory();

    // Writes the file back atomically; false (and nothing written) when it did not load or writing
    // failed, with the reason in Error().
    bool Save();

    bool Valid() const { return valid_; }
    const LuString& Error() const { return error_; }
    const LuString& Path() const { return path_; }
    const LuInifile& Ini() const { return ini_; }

private:
    LuInifile ini_;
    LuString path_;
    LuString error_;
    bool valid_ = true;
};

namespace GAMEAPP {

// The folder player files live in: the user folder (they are written while playing).
LuString PlayerFolder();

// Whether `file` names the default player's file (case ignored).
bool IsDefaultPlayerFile(std::string_view file);
// The current player's file name: the setting (its folder part dropped), else the default player's.
LuString CurrentPlayerFile();
// Creates the default player's file, named "Default Player", when `folder` has none. False when it
// cannot be written (the reason is traced).
bool EnsureDefaultPlayer(const LuString& folder);

// Every "*.plr" file of `folder`, sorted by file name, with its player's name (the file name without
// extension when the file names none). Files that cannot be read are left out and described in
// `problems`, one line each.
std::vector<PLAYER> ListPlayers(const LuString& folder, std::vector<LuString>* problems = nullptr);
// "PLAYER<n>.PLR" with the smallest n in 0..99 that no file of `folder` named "PLAYER<n>..." (case
// ignored) uses; "" when every number is taken.
LuString NewPlayerFileName(const LuString& folder);
// Writes a new player file named by NewPlayerFileName with the player's name and answers its file
// name; "" when no number is free or the file cannot be written (the reason in `error`).
LuString CreatePlayer(const LuString& folder, const LuString& name, LuString* error = nullptr);

}  // namespace GAMEAPP
