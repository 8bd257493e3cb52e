// Paths, the game's folders, whole-file reading and atomic replacement.
//
// Index: name helpers; ResolvePath; the game's folders; IdentifyFile; ReadFile / MakeTemporaryFor / WriteFileAtomic;
// ListFiles; RemoveLeftoverTemporaries.
#include "common/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

namespace COMMON {
namespace {

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

bool Exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

bool IsDirectory(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The entry of `directory` whose name equals `component` without regard to case; the first in byte
// order when several do, so the choice does not depend on the order readdir happens to give.
bool FindNoCase(const std::string& directory, std::string_view component, std::string& found) {
    DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
    if (!dir) return false;
    bool any = false;
    while (const dirent* entry = ::readdir(dir)) {
        std::string_view name(entry->d_name);
        if (name == "." || name == "..") continue;
        if (EqualNoCase(name, component) && (!any || name < std::string_view(found))) {
            found.assign(name);
            any = true;
        }
    }
    ::closedir(dir);
    return any;
}

LuString EnsureTrailingSlash(std::string path) {
    if (path.empty() || path.back() != '/') path.push_back('/');
    return LuString(std::move(path));
}

// A folder from the environment (absolute paths only), else `fallback`.
std::string FromEnvironment(const char* variable, const std::string& fallback) {
    const char* value = std::getenv(variable);
    if (value && value[0] == '/') return value;
    return fallback;
}

std::string HomeDir() {
    const char* home = std::getenv("HOME");
    return (home && *home) ? home : "/tmp";
}

// Creates the folder once per distinct path; later calls cost one comparison.
LuString CreatedFolder(std::string path, std::string& last, std::mutex& mutex) {
    LuString folder = EnsureTrailingSlash(std::move(path));
    std::lock_guard lock(mutex);
    if (folder != last) {
        MakeDirectory(folder);
        last = folder;
    }
    return folder;
}

// The temporary files of a replacement (MakeTemporaryFor): "<target>" + kTempMark + six characters from mkstemp.
constexpr std::string_view kTempMark = ".tmp-";
constexpr size_t kTempRandom = 6;

bool IsTemporaryName(std::string_view name) {
    if (name.size() < kTempMark.size() + kTempRandom + 1) return false;
    const std::string_view tail = name.substr(name.size() - kTempMark.size() - kTempRandom);
    if (tail.substr(0, kTempMark.size()) != kTempMark) return false;
    return std::all_of(tail.begin() + kTempMark.size(), tail.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// Removes the temporary file at `path` unless a process holds its lock (MakeTemporaryFor): one that
// died let go of it with its descriptors.
bool RemoveUnlessWritten(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    // One that cannot be read (a file replaced that nobody could read) cannot be asked: it goes.
    if (fd < 0) return errno == EACCES && ::unlink(path.c_str()) == 0;
    const bool unheld = ::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
    const bool removed = unheld && ::unlink(path.c_str()) == 0;
    ::close(fd);
    return removed;
}

int RemoveTemporariesIn(const std::string& dir, int depth) {
    DIR* handle = ::opendir(dir.c_str());
    if (!handle) return 0;
    int removed = 0;
    std::vector<std::string> folders;
    while (const dirent* entry = ::readdir(handle)) {
        const std::string_view name(entry->d_name);
        if (name == "." || name == "..") continue;
        const std::string path = dir + std::string(name);
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            folders.push_back(path + "/");
        } else if (S_ISREG(st.st_mode) && IsTemporaryName(name) && RemoveUnlessWritten(path)) {
            ++removed;
        }
    }
    ::closedir(handle);
    if (depth > 0) {
        for (const std::string& folder : folders) removed += RemoveTemporariesIn(folder, depth - 1);
    }
    return removed;
}

bool WriteAll(int fd, std::string_view contents) {
    const char* p = contents.data();
    size_t left = contents.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// '*' any run of characters, '?' one character, others equal without regard to case.
bool MatchPattern(std::string_view name, std::string_view pattern) {
    size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || LowerAscii(pattern[p]) == LowerAscii(name[n]))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

}  // namespace

LuString ResolvePath(std::string_view name, std::string_view base) {
    std::string joined;
    if (!base.empty() && IsRelativePath(name)) {
        joined.assign(base);
        joined.push_back('/');
    }
    joined.append(name);

    // Normalise the separators: backslashes become slashes, runs collapse to one.
    std::string path;
    path.reserve(joined.size());
    for (char c : joined) {
        if (IsSeparator(c)) {
            if (path.empty() || path.back() != '/') path.push_back('/');
        } else {
            path.push_back(c);
        }
    }

    // Walk the components; each that does not exist as written takes the spelling of an entry that
    // matches it without regard to case. Once one is missing altogether the rest cannot exist either.
    std::string result;
    size_t pos = 0;
    if (!path.empty() && path[0] == '/') {
        result = "/";
        pos = 1;
    }
    bool searching = true;
    while (pos < path.size()) {
        size_t slash = path.find('/', pos);
        const bool last = slash == std::string::npos;
        std::string_view component(path.data() + pos, (last ? path.size() : slash) - pos);
        std::string candidate = result + std::string(component);
        if (searching && component != "." && component != ".." && !Exists(candidate)) {
            std::string real;
            if (FindNoCase(result, component, real)) {
                candidate = result + real;
            } else {
                searching = false;
            }
        }
        result = std::move(candidate);
        if (last) break;
        result.push_back('/');
        pos = slash + 1;
    }
    return LuString(std::move(result));
}

LuString ExecutableDir() {
    return ExtractDirectory(GetModuleFileNameA());
}

LuString PluginDir() {
    const std::string installed =
        std::filesystem::path(std::string(ExecutableDir()) + "../lib/games/sorvaly").lexically_normal();
    return IsDirectory(installed) ? EnsureTrailingSlash(installed) : ExecutableDir();
}

LuString DataDir() {
    std::string fallback = std::filesystem::path(std::string(ExecutableDir()) + "../share/sorvaly").lexically_normal();
    return EnsureTrailingSlash(FromEnvironment("SORVALY_DATA_DIR", fallback));
}

LuString UserDir() {
    static std::mutex mutex;
    static std::string last;
    std::string dir = FromEnvironment("SORVALY_USER_DIR", "");
    if (dir.empty()) dir = FromEnvironment("XDG_DATA_HOME", HomeDir() + "/.local/share") + "/sorvaly";
    return CreatedFolder(std::move(dir), last, mutex);
}

LuString ConfigDir() {
    static std::mutex mutex;
    static std::string last;
    std::string dir = FromEnvironment("SORVALY_USER_DIR", "");
    if (dir.empty()) dir = FromEnvironment("XDG_CONFIG_HOME", HomeDir() + "/.config") + "/sorvaly";
    return CreatedFolder(std::move(dir), last, mutex);
}

LuString CacheDir() {
    static std::mutex mutex;
    static std::string last;
    return CreatedFolder(FromEnvironment("XDG_CACHE_HOME", HomeDir() + "/.cache") + "/sorvaly", last, mutex);
}

bool MakeDirectory(std::string_view path) {
    if (path.empty()) return false;
    const std::string resolved = ResolvePath(path);
    std::error_code ec;
    std::filesystem::create_directories(resolved, ec);
    return IsDirectory(resolved);
}

bool exists(std::string_view path) {
    return !path.empty() && Exists(ResolvePath(path));
}

bool IsRelativePath(std::string_view path) {
    return path.empty() || !IsSeparator(path.front());
}

LuString ExtractDirectory(std::string_view path) {
    size_t at = path.find_last_of("/\\");
    return at == std::string_view::npos ? LuString() : LuString(path.substr(0, at + 1));
}

LuString ExtractFileNameAndExt(std::string_view path) {
    size_t at = path.find_last_of("/\\");
    return LuString(at == std::string_view::npos ? path : path.substr(at + 1));
}

LuString ExtractFileName(std::string_view path) {
    LuString name = ExtractFileNameAndExt(path);
    size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.erase(dot);
    return name;
}

LuString ExtractFileExt(std::string_view path) {
    LuString name = ExtractFileNameAndExt(path);
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? LuString() : LuString(name.substr(dot));
}

LuString GetModuleFileNameA(const void* /*module*/) {
    std::string buffer(PATH_MAX, '\0');
    ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n <= 0) return {};
    buffer.resize(static_cast<size_t>(n));
    return LuString(std::move(buffer));
}

std::optional<FileIdentity> IdentifyFile(std::string_view path) {
    const std::string name(path);
    struct stat st {};
    if (::stat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return FileIdentity{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino), static_cast<int64_t>(st.st_size),
                        static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

bool ReadFile(std::string_view path, std::string& contents) {
    contents.clear();
    const std::string resolved = ResolvePath(path);
    int fd = ::open(resolved.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return false;
    }
    if (S_ISREG(st.st_mode) && st.st_size > 0) contents.reserve(static_cast<size_t>(st.st_size));
    char buffer[65536];
    bool ok = true;
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        if (n == 0) break;
        contents.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    if (!ok) contents.clear();
    return ok;
}

int MakeTemporaryFor(const std::string& target, std::string& temporary) {
    // Another copy's sweep may find the file between its making and its locking, and remove it: then
    // the descriptor names no file any more, and another is made.
    for (int attempt = 0; attempt < 8; ++attempt) {
        temporary = target + std::string(kTempMark) + std::string(kTempRandom, 'X');
        const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
        if (fd < 0) return -1;
        // Where the file system keeps no locks the file goes unlocked, as any file did before.
        ::flock(fd, LOCK_EX);
        struct stat st;
        if (::fstat(fd, &st) != 0 || st.st_nlink > 0) return fd;
        ::close(fd);
    }
    return -1;
}

bool WriteFileAtomic(std::string_view path, std::string_view contents) {
    const std::string target = ResolvePath(path);
    if (target.empty() || target.back() == '/') return false;
    const std::string dir = ExtractDirectory(target);
    std::string temp;
    const int fd = MakeTemporaryFor(target, temp);
    if (fd < 0) return false;

    // Keep the permissions of the file being replaced; a new file gets the usual 0644 under the umask.
    mode_t mode = 0666;
    struct stat old;
    if (::stat(target.c_str(), &old) == 0) {
        if (S_ISDIR(old.st_mode)) {
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        mode = old.st_mode & 07777;
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode &= ~mask;
    }

    // Renamed before it is closed: closing lets go of the lock that keeps another copy of the game,
    // starting meanwhile, from taking it for a leftover. Once fsync has answered, the contents are on
    // the disk whatever close says.
    bool ok = ::fchmod(fd, mode) == 0 && WriteAll(fd, contents) && ::fsync(fd) == 0;
    if (ok) ok = ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    ::close(fd);
    if (!ok) return false;
    // Make the rename itself durable; failing to sync the folder does not undo the replacement.
    int dirFd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

std::vector<LuString> ListFiles(std::string_view directory, std::string_view pattern) {
    std::vector<LuString> names;
    const LuString resolved = ResolvePath(directory);
    const std::string dir = resolved.empty() ? std::string("./")
                            : resolved.back() == '/' ? std::string(resolved)
                                                     : resolved + "/";
    DIR* handle = ::opendir(dir.c_str());
    if (!handle) return names;
    while (const dirent* entry = ::readdir(handle)) {
        std::string_view name(entry->d_name);
        if (name == "." || name == ".." || !MatchPattern(name, pattern)) continue;
        struct stat st;
        if (::stat((dir + std::string(name)).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        names.emplace_back(name);
    }
    ::closedir(handle);
    std::sort(names.begin(), names.end());
    return names;
}

int RemoveLeftoverTemporaries(std::string_view folder) {
    const LuString resolved = ResolvePath(folder);
    if (resolved.empty()) return 0;
    // The user folder's own tree is shallow ("Saved Games/<type>/"); a few levels are plenty.
    return RemoveTemporariesIn(EnsureTrailingSlash(resolved), 3);
}

}  // namespace COMMON
