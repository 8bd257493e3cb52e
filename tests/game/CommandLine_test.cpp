// The program's command line: the options read in-process, then the built program run as a player
// runs it: --help and --version, a refused option or value on standard error with exit status 2 before
// any window opens, and starts on a virtual X server that reach the intro and end on Escape.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "sorvaly/Version.h"

namespace {

namespace fs = std::filesystem;

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string Scratch(const std::string& name) {
    const std::string dir = Env("SORVALY_TEST_TMP").empty() ? "/tmp" : Env("SORVALY_TEST_TMP");
    const std::string path = dir + "/" + name;
    fs::remove_all(path);
    return path;
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// ---- Reading the options -------------------------------------------------------------------------

bool Parse(std::vector<const char*> arguments, StartOptions& options, std::string& error) {
    arguments.insert(arguments.begin(), "sorvaly");
    return ParseCommandLine(static_cast<int>(arguments.size()), arguments.data(), options, error);
}

TEST(CommandLine, EveryOptionIsReadInBothSpellings) {
    StartOptions o;
    std::string error;
    ASSERT_TRUE(Parse({"--windowed", "--engine=opengl", "--deal=42", "--data-dir=/srv/data", "--user-dir",
                       "/home/p/games/../sorvaly", "--seed", "18446744073709551615"},
                      o, error))
        << error;
    EXPECT_EQ(o.action, StartOptions::Action::Play);
    EXPECT_EQ(o.windowed, std::optional<bool>(true));
    EXPECT_EQ(o.opengl, std::optional<bool>(true));
    EXPECT_EQ(o.deal, 42u);
    EXPECT_EQ(o.dataDir, "/srv/data");
    EXPECT_EQ(o.userDir, "/home/p/sorvaly");
    EXPECT_EQ(o.seed, "18446744073709551615");

    StartOptions other;
    ASSERT_TRUE(Parse({"--fullscreen", "--engine", "software", "--seed=0", "--data-dir=relative/data"}, other, error));
    EXPECT_EQ(other.windowed, std::optional<bool>(false));
    EXPECT_EQ(other.opengl, std::optional<bool>(false));
    EXPECT_EQ(other.seed, "0");
    EXPECT_EQ(other.dataDir, (fs::current_path() / "relative/data").string());

    StartOptions none;
    ASSERT_TRUE(Parse({}, none, error));
    EXPECT_FALSE(none.windowed.has_value());
    EXPECT_FALSE(none.opengl.has_value());
    EXPECT_TRUE(none.dataDir.empty() && none.userDir.empty() && none.seed.empty());
}

TEST(CommandLine, HelpAndVersionEndTheReading) {
    struct Case {
        std::vector<const char*> arguments;
        StartOptions::Action action;
    };
    const Case cases[] = {
        {{"--help", "--no-such-option"}, StartOptions::Action::Help},
        {{"-h"}, StartOptions::Action::Help},
        {{"--windowed", "--version", "--engine=vulkan"}, StartOptions::Action::Version},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        StartOptions o;
        std::string error;
        EXPECT_TRUE(Parse(c.arguments, o, error)) << error;
        EXPECT_EQ(o.action, c.action);
    }
}

TEST(CommandLine, ARefusedArgumentNamesTheProblem) {
    struct Case {
        std::vector<const char*> arguments;
        const char* error;
    };
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"-x"}, "unknown option '-x'"},
        {{"--window"}, "unknown option '--window'"},
        {{"game.sav"}, "unexpected argument 'game.sav'"},
        {{"--engine=vulkan"}, "--engine: \"vulkan\" is not an engine: use software or opengl"},
        {{"--engine="}, "--engine: \"\" is not an engine"},
        {{"--engine"}, "--engine needs a value: --engine=software|opengl"},
        {{"--seed=-1"}, "--seed: \"-1\" is not a seed"},
        {{"--seed=12x"}, "--seed: \"12x\" is not a seed"},
        {{"--seed=18446744073709551616"}, "--seed: \"18446744073709551616\" is not a seed"},
        {{"--data-dir="}, "--data-dir: no folder given"},
        {{"--user-dir"}, "--user-dir needs a value: --user-dir=FOLDER"},
        {{"--deal=0"}, "--deal: There is no deal 0"},
        {{"--windowed=yes"}, "--windowed takes no value"},
        {{"--windowed", "--fullscreen"}, "--windowed and --fullscreen cannot both be given"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        StartOptions o;
        std::string error;
        EXPECT_FALSE(Parse(c.arguments, o, error));
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

// The folders reach the game as its environment variables; a data folder without the game's data and a
// user folder that cannot be made are refused.
TEST(CommandLine, FoldersAreCheckedAndHandedOn) {
    const std::string root = Scratch("folders");
    fs::create_directories(root + "/data/Pictures");
    fs::create_directories(root + "/data/levels");  // found without regard to case, as the game does
    fs::create_directories(root + "/empty");
    std::ofstream(root + "/file") << "x";

    StartOptions good;
    good.dataDir = root + "/data";
    good.userDir = root + "/new/user";
    good.seed = "99";
    std::string error;
    ASSERT_TRUE(ApplyStartFolders(good, error)) << error;
    EXPECT_TRUE(fs::is_directory(root + "/new/user"));
    EXPECT_EQ(Env("SORVALY_DATA_DIR"), root + "/data");
    EXPECT_EQ(Env("SORVALY_USER_DIR"), root + "/new/user");
    EXPECT_EQ(Env("SORVALY_SEED"), "99");

    struct Case {
        std::string dataDir, userDir, error;
    };
    const Case cases[] = {
        {root + "/missing", "", "--data-dir: " + root + "/missing is not a folder"},
        {root + "/empty", "", "--data-dir: " + root + "/empty holds no game data"},
        {"", root + "/file/user", "--user-dir: cannot make the folder " + root + "/file/user"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        StartOptions refused;
        refused.dataDir = c.dataDir;
        refused.userDir = c.userDir;
        EXPECT_FALSE(ApplyStartFolders(refused, error));
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}

// ---- The built program ---------------------------------------------------------------------------

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

int Status(int raw) {
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// Runs the built program with `arguments` (shell words), its standard error kept apart.
Outcome RunProgram(const std::string& arguments) {
    const std::string errors = Scratch("stderr.txt");
    const std::string command = Env("SORVALY_BIN_DIR") + "/sorvaly " + arguments + " 2>" + errors;
    Outcome outcome;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return outcome;
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) outcome.out += buffer.data();
    outcome.status = Status(pclose(pipe));
    outcome.err = ReadText(errors);
    return outcome;
}

TEST(CommandLine, VersionAndHelp) {
    const Outcome version = RunProgram("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("Sorvaly ") + SORVALY::kVersion + "\n");

    const Outcome help = RunProgram("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.err.empty()) << help.err;
    EXPECT_EQ(help.out.rfind("Usage: sorvaly [OPTION]...\n", 0), 0u) << help.out;
    for (const char* option : {"--windowed", "--fullscreen", "--engine=software|opengl", "--deal=N",
                               "--data-dir=FOLDER", "--user-dir=FOLDER", "--seed=N", "--version", "--help",
                               "SORVALY_DATA_DIR", "SORVALY_USER_DIR", "SORVALY_SEED"}) {
        EXPECT_NE(help.out.find(option), std::string::npos) << option << " missing from\n" << help.out;
    }
}

// A refused command line: status 2, nothing on standard output, the problem on the first line of
// standard error and the usage after it.
TEST(CommandLine, TheProgramRefusesABadCommandLineWithStatusTwo) {
    const std::string noData = Scratch("no-data");
    fs::create_directories(noData);
    struct Case {
        std::string arguments;
        std::string line;
    };
    const Case cases[] = {
        {"--bogus", "sorvaly: unknown option '--bogus'"},
        {"--engine=directx", "sorvaly: --engine: \"directx\" is not an engine: use software or opengl"},
        {"--seed=abc", "sorvaly: --seed: \"abc\" is not a seed: a seed is a whole number from 0 to 18446744073709551615"},
        {"--data-dir=" + noData, "sorvaly: --data-dir: " + noData + " holds no game data (no Pictures and Levels folders)"},
        {"--deal=abc", "sorvaly: --deal: \"abc\" is not a deal number: a deal number is a whole number from 1 to 999999999."},
        {"--deal=-5", "sorvaly: --deal: \"-5\" is not a deal number: a deal number is a whole number from 1 to 999999999."},
        {"--deal=1000000000", "sorvaly: --deal: There is no deal 1000000000"},
        {"--deal=", "sorvaly: --deal: No deal number given"},
        {"--fullscreen --windowed", "sorvaly: --windowed and --fullscreen cannot both be given"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const Outcome outcome = RunProgram(c.arguments);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_TRUE(outcome.out.empty()) << outcome.out;
        const size_t end = outcome.err.find('\n');
        EXPECT_EQ(outcome.err.substr(0, end).rfind(c.line, 0), 0u) << outcome.err;
        EXPECT_EQ(outcome.err.compare(end + 1, 27, "Usage: sorvaly [OPTION]...\n"), 0) << outcome.err;
    }
}

// Starts the built program on a virtual X server through the start dialog to the intro and ends it
// with Escape (tests/install/play-intro.sh); the exit status, 77 when no X server can be had.
int PlayToIntro(const std::string& arguments, const std::string& environment = "") {
    const std::string command = environment + " " + Env("SORVALY_SOURCE_DIR") + "/tests/install/play-intro.sh " +
                                Env("SORVALY_BIN_DIR") + "/sorvaly " + arguments;
    return Status(std::system(command.c_str()));
}

// "WindowLeft,WindowTop" as stored in the settings file's text; "" when one is missing.
std::string StoredWindowCorner(const std::string& settings) {
    std::string corner;
    for (const char* key : {"\nWindowLeft=", "\nWindowTop="}) {
        const size_t at = settings.find(key);
        if (at == std::string::npos) return "";
        const size_t from = at + std::strlen(key);
        corner += (corner.empty() ? "" : ",") + settings.substr(from, settings.find('\n', from) - from);
    }
    return corner;
}

// The window choice is kept as the setting; the engine, the folders and the seed are taken from the
// command line over the environment.
TEST(CommandLine, AStartReachesTheIntroAndEscapeEndsIt) {
    if (!fs::is_directory(Env("SORVALY_DATA_DIR") + "/Pictures")) {
        GTEST_SKIP() << "this build made no game data (SORVALY_ASSETS=OFF)";
    }
    const std::string user = Scratch("player");
    const std::string elsewhere = Scratch("elsewhere");
    fs::create_directories(elsewhere);
    const int windowed = PlayToIntro("--windowed --engine=software --seed=7 --user-dir=" + user +
                                     " --data-dir=" + Env("SORVALY_DATA_DIR"),
                                     "SORVALY_DATA_DIR=" + elsewhere + " SORVALY_USER_DIR=" + elsewhere);
    if (windowed == 77) GTEST_SKIP() << "no virtual X server (Xvfb, openbox, xdotool)";
    EXPECT_EQ(windowed, 0);
    const std::string settings = ReadText(user + "/settings.ini");
    EXPECT_NE(settings.find("Windowed=1"), std::string::npos) << settings;
    EXPECT_FALSE(fs::exists(elsewhere + "/settings.ini")) << "the environment's user folder was used";
    // The window comes back where it was left, not lower by the height of its title bar at each start.
    const std::string place = StoredWindowCorner(settings);
    EXPECT_NE(place, "") << settings;
    EXPECT_EQ(PlayToIntro("--windowed --engine=software --user-dir=" + user), 0);
    EXPECT_EQ(StoredWindowCorner(ReadText(user + "/settings.ini")), place);

    EXPECT_EQ(PlayToIntro("--fullscreen --engine=opengl --deal=5 --user-dir=" + user), 0);
    const std::string after = ReadText(user + "/settings.ini");
    EXPECT_NE(after.find("Windowed=0"), std::string::npos) << after;
}

}  // namespace
