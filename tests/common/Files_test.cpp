// The path helper, the game's folders, atomic file replacement and file listing.
#include "common/Files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestDirs.h"

namespace fs = std::filesystem;

namespace {

class ResolvePathTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = testdirs::MakeTempDir("resolve");
        for (const char* file : {"Data/Pictures/Tiles/Tile01.BMP", "Data/options/options.jpg",
                                 "Data/options/animSoundOnOff.jpg", "Data/Case/upper.txt", "Data/case/lower.txt",
                                 "Data/Saved Games/positions.ini"}) {
            testdirs::WriteText(root_ + "/" + file, "x");
        }
    }
    std::string root_;
};

TEST_F(ResolvePathTest, MatchesComponentsWithoutRegardToCase) {
    const std::string data = root_ + "/Data";
    struct Case {
        const char* name;
        const char* expected;  // relative to Data
    } cases[] = {
        {"pictures\\tiles\\tile01.bmp", "/Pictures/Tiles/Tile01.BMP"},
        {"Pictures//Tiles\\\\TILE01.bmp", "/Pictures/Tiles/Tile01.BMP"},
        {"PICTURES\\newdir\\file.txt", "/Pictures/newdir/file.txt"},  // missing parts kept as given
        {"Pictures\\NewDir\\TILES", "/Pictures/NewDir/TILES"},          // nothing below a missing part
        {"saved games\\", "/Saved Games/"},
        {"Options\\options.jpg", "/options/options.jpg"},
        {"options\\AnimSoundOnOff.JPG", "/options/animSoundOnOff.jpg"},
        {"Case\\upper.txt", "/Case/upper.txt"},  // an exact spelling wins over another case
        {"case\\lower.txt", "/case/lower.txt"},
        {"CASE\\upper.txt", "/Case/upper.txt"},  // several match: the first in byte order
        {"./Pictures/../pictures/tiles", "/./Pictures/../Pictures/Tiles"},
        {"", "/"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(COMMON::ResolvePath(c.name, data), data + c.expected) << c.name;
    }
}

TEST_F(ResolvePathTest, AbsoluteAndRelativeNames) {
    // An absolute name ignores the base; backslashes count as separators there too.
    EXPECT_EQ(COMMON::ResolvePath(root_ + "\\DATA\\pictures", "/elsewhere"), root_ + "/Data/Pictures");
    // Without a base a relative name stays relative, resolved against the working folder.
    EXPECT_EQ(COMMON::ResolvePath("Nothing\\Here\\"), "Nothing/Here/");
    const fs::path saved = fs::current_path();
    fs::current_path(root_);
    EXPECT_EQ(COMMON::ResolvePath("data\\PICTURES"), "Data/Pictures");
    fs::current_path(saved);
    // The helpers that take a path resolve it the same way.
    EXPECT_TRUE(COMMON::exists(root_ + "/data/pictures/tiles/TILE01.bmp"));
    EXPECT_FALSE(COMMON::exists(root_ + "/data/pictures/tiles/TILE02.bmp"));
    std::string text;
    EXPECT_TRUE(COMMON::ReadFile(root_ + "\\DATA\\SAVED GAMES\\Positions.INI", text));
    EXPECT_EQ(text, "x");
}

TEST(FileNames, SplittingUnderstandsBothSeparators) {
    struct Case {
        const char* path;
        const char* dir;
        const char* name;
        const char* ext;
        const char* nameAndExt;
    } cases[] = {
        {"a/b/c.txt", "a/b/", "c", ".txt", "c.txt"},
        {"Saved Games\\CLASSIC\\1.dat", "Saved Games\\CLASSIC\\", "1", ".dat", "1.dat"},
        {"file", "", "file", "", "file"},
        {"dir.v2/file", "dir.v2/", "file", "", "file"},
        {"a/archive.tar.gz", "a/", "archive.tar", ".gz", "archive.tar.gz"},
        {"folder/", "folder/", "", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(COMMON::ExtractDirectory(c.path), c.dir) << c.path;
        EXPECT_EQ(COMMON::ExtractFileName(c.path), c.name) << c.path;
        EXPECT_EQ(COMMON::ExtractFileExt(c.path), c.ext) << c.path;
        EXPECT_EQ(COMMON::ExtractFileNameAndExt(c.path), c.nameAndExt) << c.path;
    }
    EXPECT_TRUE(COMMON::IsRelativePath("Saved Games\\"));
    EXPECT_FALSE(COMMON::IsRelativePath("/usr"));
    EXPECT_FALSE(COMMON::IsRelativePath("\\root"));
}

TEST(Folders, FollowTheEnvironment) {
    const std::string user = testdirs::MakeTempDir("folders") + "/user";
    const std::string xdg = testdirs::MakeTempDir("xdg");
    const std::string savedUser = std::getenv("SORVALY_USER_DIR") ? std::getenv("SORVALY_USER_DIR") : "";
    ::setenv("SORVALY_USER_DIR", user.c_str(), 1);
    EXPECT_EQ(COMMON::UserDir(), user + "/");
    EXPECT_EQ(COMMON::ConfigDir(), user + "/");
    EXPECT_TRUE(fs::is_directory(user));

    ::unsetenv("SORVALY_USER_DIR");
    ::setenv("XDG_DATA_HOME", (xdg + "/data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (xdg + "/config").c_str(), 1);
    EXPECT_EQ(COMMON::UserDir(), xdg + "/data/sorvaly/");
    EXPECT_EQ(COMMON::ConfigDir(), xdg + "/config/sorvaly/");
    EXPECT_TRUE(fs::is_directory(xdg + "/data/sorvaly"));
    EXPECT_TRUE(fs::is_directory(xdg + "/config/sorvaly"));
    if (!savedUser.empty()) ::setenv("SORVALY_USER_DIR", savedUser.c_str(), 1);

    ::setenv("SORVALY_DATA_DIR", "/opt/data", 1);
    EXPECT_EQ(COMMON::DataDir(), "/opt/data/");
    ::unsetenv("SORVALY_DATA_DIR");
    const std::string exe = COMMON::GetModuleFileNameA();
    EXPECT_TRUE(fs::equivalent(exe, "/proc/self/exe"));
    EXPECT_EQ(COMMON::ExecutableDir(), exe.substr(0, exe.rfind('/') + 1));
    EXPECT_EQ(COMMON::DataDir(),
              (fs::path(exe).parent_path().parent_path() / "share" / "sorvaly").lexically_normal().string() + "/");
}

TEST(MakeDirectory, CreatesParentsAndFailsOnAFile) {
    const std::string root = testdirs::MakeTempDir("mkdir");
    EXPECT_TRUE(COMMON::MakeDirectory(root + "\\Saved Games\\CLASSIC\\"));
    EXPECT_TRUE(fs::is_directory(root + "/Saved Games/CLASSIC"));
    EXPECT_TRUE(COMMON::MakeDirectory(root + "/saved games/classic"));  // already there, other case
    testdirs::WriteText(root + "/plain", "x");
    EXPECT_FALSE(COMMON::MakeDirectory(root + "/plain/sub"));
    EXPECT_FALSE(COMMON::MakeDirectory(""));
}

class WriteFileAtomicTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = testdirs::MakeTempDir("atomic");
        file_ = dir_ + "/positions.ini";
        testdirs::WriteText(file_, "old contents\n");
    }
    std::string dir_;
    std::string file_;
};

TEST_F(WriteFileAtomicTest, ReplacesTheFileAndKeepsItsPermissions) {
    ::chmod(file_.c_str(), 0600);
    ASSERT_TRUE(COMMON::WriteFileAtomic(file_, "new contents\n"));
    EXPECT_EQ(testdirs::ReadText(file_), "new contents\n");
    struct stat st;
    ASSERT_EQ(::stat(file_.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(testdirs::CountEntries(dir_), 1) << "a temporary file was left behind";

    // A new file, named in the game's spelling.
    ASSERT_TRUE(COMMON::WriteFileAtomic(dir_ + "\\Fresh.dat", std::string("a\0b", 3)));
    EXPECT_EQ(testdirs::ReadText(dir_ + "/Fresh.dat"), std::string("a\0b", 3));
    ASSERT_TRUE(COMMON::WriteFileAtomic(dir_ + "/empty", ""));
    EXPECT_TRUE(fs::exists(dir_ + "/empty"));
    EXPECT_EQ(fs::file_size(dir_ + "/empty"), 0u);
}

TEST_F(WriteFileAtomicTest, AFailedWriteLeavesTheOldFileIntact) {
    const std::string big(200000, 'z');
    {
        // The disk "fills up" half way through the temporary file.
        testdirs::FileSizeLimit limit(4096);
        EXPECT_FALSE(COMMON::WriteFileAtomic(file_, big));
    }
    EXPECT_EQ(testdirs::ReadText(file_), "old contents\n");
    EXPECT_EQ(testdirs::CountEntries(dir_), 1) << "the half-written temporary file was left behind";

    // The folder is a file: nothing can be created.
    EXPECT_FALSE(COMMON::WriteFileAtomic(file_ + "/child.ini", "x"));
    EXPECT_EQ(testdirs::ReadText(file_), "old contents\n");

    // The target is a folder: it is not replaced.
    fs::create_directory(dir_ + "/folder");
    testdirs::WriteText(dir_ + "/folder/inside", "keep");
    EXPECT_FALSE(COMMON::WriteFileAtomic(dir_ + "/folder", "x"));
    EXPECT_EQ(testdirs::ReadText(dir_ + "/folder/inside"), "keep");
    EXPECT_EQ(testdirs::CountEntries(dir_), 2);
}

TEST_F(WriteFileAtomicTest, AReadOnlyFolderRefusesTheWrite) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders; the size-limit test covers this";
    ::chmod(dir_.c_str(), 0500);
    EXPECT_FALSE(COMMON::WriteFileAtomic(file_, "new"));
    ::chmod(dir_.c_str(), 0700);
    EXPECT_EQ(testdirs::ReadText(file_), "old contents\n");
}

TEST(RemoveLeftoverTemporaries, RemovesOnlyTheTemporaryFilesOfInterruptedReplacements) {
    const std::string dir = testdirs::MakeTempDir("leftovers");
    fs::create_directories(dir + "/Saved Games/CLASSIC");
    const std::vector<std::string> leftovers = {
        "settings.ini.tmp-a1B2c3", "Statistics.dat.tmp-XXXXXX", "Saved Games/positions.ini.tmp-000000",
        "Saved Games/CLASSIC/3.dat.tmp-zzzzzz"};
    const std::vector<std::string> kept = {
        "settings.ini", "notes.tmp-abc",            // too short to be ours
        "a.tmp-abcdef.bak", "a.tmp-abc-ef",          // not at the end; not what mkstemp makes
        "Saved Games/CLASSIC/3.dat", "Saved Games/positions.ini"};
    for (const std::string& f : leftovers) testdirs::WriteText(dir + "/" + f, "half");
    for (const std::string& f : kept) testdirs::WriteText(dir + "/" + f, "whole");
    fs::create_directory(dir + "/folder.tmp-qwerty");  // a folder is never removed

    EXPECT_EQ(COMMON::RemoveLeftoverTemporaries(dir), static_cast<int>(leftovers.size()));
    for (const std::string& f : leftovers) EXPECT_FALSE(fs::exists(dir + "/" + f)) << f;
    for (const std::string& f : kept) EXPECT_EQ(testdirs::ReadText(dir + "/" + f), "whole") << f;
    EXPECT_TRUE(fs::is_directory(dir + "/folder.tmp-qwerty"));
    EXPECT_EQ(COMMON::RemoveLeftoverTemporaries(dir + "/missing"), 0);
}

TEST(RemoveLeftoverTemporaries, KeepsTheTemporariesAnotherCopyOfTheGameIsStillWriting) {
    // A second copy of the game starting while the first writes its settings, or renders its music for
    // seconds, must not take the first one's file for a leftover.
    const std::string dir = testdirs::MakeTempDir("written");
    const std::string target = dir + "/settings.ini";
    std::string temporary;
    const int fd = COMMON::MakeTemporaryFor(target, temporary);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(temporary.rfind(target + ".tmp-", 0), 0u) << temporary;
    ASSERT_EQ(::write(fd, "half", 4), 4);
    const int kept = ::dup(fd);  // as the music cache keeps it while its encoder closes the first
    ::close(fd);
    EXPECT_EQ(COMMON::RemoveLeftoverTemporaries(dir), 0);
    EXPECT_EQ(testdirs::ReadText(temporary), "half");
    // Renamed into place while still held, it was never a leftover.
    const std::string second = dir + "/other.ini";
    ASSERT_EQ(::rename(temporary.c_str(), second.c_str()), 0);
    ::close(kept);
    EXPECT_EQ(COMMON::RemoveLeftoverTemporaries(dir), 0);
    EXPECT_EQ(testdirs::ReadText(second), "half");

    // The writer gone (its descriptors closed, as when its process dies), the file is a leftover.
    const int dead = COMMON::MakeTemporaryFor(target, temporary);
    ASSERT_GE(dead, 0);
    ::close(dead);
    EXPECT_EQ(COMMON::RemoveLeftoverTemporaries(dir), 1);
    EXPECT_FALSE(fs::exists(temporary));
    EXPECT_TRUE(COMMON::WriteFileAtomic(target, "whole"));
    EXPECT_EQ(testdirs::ReadText(target), "whole");
    for (const auto& entry : fs::directory_iterator(dir)) {
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
    }
}

TEST(ListFiles, MatchesPatternsWithoutRegardToCaseAndSorts) {
    const std::string dir = testdirs::MakeTempDir("list");
    for (const char* f : {"b.plr", "A.PLR", "c.plr.bak", "notes.txt", "x.plr.plr", ".plr"}) testdirs::WriteText(dir + "/" + f, "");
    fs::create_directory(dir + "/folder.plr");
    struct Case {
        const char* pattern;
        std::vector<LuString> names;
    } cases[] = {
        {"*.plr", {".plr", "A.PLR", "b.plr", "x.plr.plr"}},
        {"?.plr", {"A.PLR", "b.plr"}},
        {"*", {".plr", "A.PLR", "b.plr", "c.plr.bak", "notes.txt", "x.plr.plr"}},
        {"*.PLR*", {".plr", "A.PLR", "b.plr", "c.plr.bak", "x.plr.plr"}},
        {"notes.txt", {"notes.txt"}},
        {"*.pce", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(COMMON::ListFiles(dir, c.pattern), c.names) << c.pattern;
    EXPECT_TRUE(COMMON::ListFiles(dir + "/missing", "*").empty());
}

TEST(ReadFile, FailsOnMissingFilesAndFolders) {
    const std::string dir = testdirs::MakeTempDir("read");
    std::string text = "stale";
    EXPECT_FALSE(COMMON::ReadFile(dir + "/missing", text));
    EXPECT_TRUE(text.empty());
    EXPECT_FALSE(COMMON::ReadFile(dir, text));
}

}  // namespace
