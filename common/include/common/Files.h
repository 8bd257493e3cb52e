// Files and folders: the path helper that turns the game's Windows-style names into Linux paths, the
// game's folders, atomic replacement of files, and name splitting.
//
// Every path the game builds goes through ResolvePath: backslashes become slashes, doubled separators
// collapse, and each component that does not exist as written is matched without regard to case.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/LuString.h"

namespace COMMON {

// Turns a name as the game writes it ("Saved Games\\", "puzzle//animChoice.bmp") into a Linux path.
// A relative name is resolved against `base` (no base: the name stays relative). Components that exist
// with a different case are replaced by their real spelling; those that do not exist are kept as given,
// so the result can also name a file about to be created.
LuString ResolvePath(std::string_view name, std::string_view base = {});

// The folder functions answer paths that end with '/', so "DataDir() + name" needs no separator.
// Environment variables count only when they hold an absolute path.

// The game's read-only data folder: $SORVALY_DATA_DIR, else <executable folder>/../share/sorvaly.
LuString DataDir();
// The folder holding the executable.
LuString ExecutableDir();
// The folder of the engine plug-ins: the private library folder <executable folder>/../lib/games/sorvaly
// of an installed game when it exists, else the executable's own folder (the build tree keeps them there).
LuString PluginDir();
// Where the game writes saved games, statistics, logs and players: $SORVALY_USER_DIR, else
// $XDG_DATA_HOME/sorvaly (default ~/.local/share/sorvaly). Created on first use.
LuString UserDir();
// Where settings.ini lives: $SORVALY_USER_DIR when set, else $XDG_CONFIG_HOME/sorvaly
// (default ~/.config/sorvaly). Created on first use.
LuString ConfigDir();
// Where the game keeps what it can make again (rendered music): $XDG_CACHE_HOME/sorvaly (default
// ~/.cache/sorvaly). Created on first use when possible; answered even when it could not be created.
LuString CacheDir();

// Creates the folder and its missing parents; true when it exists afterwards.
bool MakeDirectory(std::string_view path);
bool exists(std::string_view path);
bool IsRelativePath(std::string_view path);
// "a/b/c.txt" -> "a/b/" (with the separator; "" when there is none). Both separators are understood.
LuString ExtractDirectory(std::string_view path);
// "a/b/c.txt" -> "c"
LuString ExtractFileName(std::string_view path);
// "a/b/c.txt" -> ".txt" ("" when there is none)
LuString ExtractFileExt(std::string_view path);
// "a/b/c.txt" -> "c.txt"
LuString ExtractFileNameAndExt(std::string_view path);
// The path of the running executable (the module argument is kept for the callers' sake and ignored).
LuString GetModuleFileNameA(const void* module = nullptr);

// The path functions below (MakeDirectory, exists, ReadFile, WriteFileAtomic, ListFiles) pass their
// argument through ResolvePath first, so they accept the game's spelling.

// What tells one version of a file from another without reading it.
struct FileIdentity {
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = -1;
    int64_t mtimeNs = 0;
    bool operator==(const FileIdentity&) const = default;
};
// The identity of the plain file at `path` (a path as the system takes it, not resolved); none when
// there is none there.
std::optional<FileIdentity> IdentifyFile(std::string_view path);
// Reads a whole file; false when it cannot be opened or read.
bool ReadFile(std::string_view path, std::string& contents);
// Replaces a file atomically: writes a temporary file in the same folder, flushes it to disk and
// renames it over `path`, keeping the old file's permissions. On any failure the old file is left
// untouched, the temporary file is removed and false is returned.
bool WriteFileAtomic(std::string_view path, std::string_view contents);
// The names (not paths) of the files in `directory` whose names match `pattern` ("*.plr"; '*' and '?',
// without regard to case), sorted.
std::vector<LuString> ListFiles(std::string_view directory, std::string_view pattern);
// Makes the temporary file that is to replace `target` (a path as the system takes it, not resolved:
// "<target>.tmp-" and six characters), open for reading and writing, and locked against
// RemoveLeftoverTemporaries for as long as the descriptor answered (or a duplicate of it) stays open.
// `temporary` receives its path. -1 when it cannot be made.
int MakeTemporaryFor(const std::string& target, std::string& temporary);
// Removes the temporary files a replacement leaves behind when its process dies half way through, in
// `folder` and its subfolders (a few levels deep); those still being written (another copy of the game
// may be running) are kept. The files they were to replace are untouched. Called at start-up, before
// anything is read; answers the number removed.
int RemoveLeftoverTemporaries(std::string_view folder);

}  // namespace COMMON
