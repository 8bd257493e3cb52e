// Crash safety: a child process runs the game's real writers in a loop (a saved game and its index, the
// statistics after a finished game, a setting, the player file) and is killed with SIGKILL at random
// moments, a thousand times over. After every kill each file in the user folder must be whole and hold
// either the value it had before the write that was cut or the one that write was putting there; the
// temporary files a cut write leaves are never read as real files and go at the next start.
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "BoardTestSupport.h"
#include "SavedGameTestSupport.h"
#include "TestDirs.h"
#include "board/SavedGames.h"
#include "board/Statistics.h"
#include "common/Files.h"
#include "common/Inifile.h"
#include "common/Registry.h"
#include "gameapp/Players.h"

namespace {

using namespace BOARD;
namespace fs = std::filesystem;

// The files the child replaces, in the order it writes them.
enum Kind { kSave, kStatistics, kSettings, kPlayer, kKinds };
const char* const kKindNames[kKinds] = {"saved game", "statistics", "settings", "player file"};

constexpr int kKills = 1000;
// Each kind of write must be cut this often; how long each takes differs from machine to machine (the
// sanitizers slow some more than others), so the kills go on past kKills, up to kMostKills, until it is.
constexpr int kKillsInsideEachKind = kKills / 20;
constexpr int kMostKills = 3 * kKills;
constexpr int kSnapshots = 4;
const char* const kTypeName = "MAHJONGG_EASY";
const char* const kPlayerFile = "Crash Tester.plr";

// What the child tells the parent, in memory both share. Per kind: the value the last finished write
// left on disk, and the value the write under way (if any) is putting there.
struct Shared {
    std::atomic<uint32_t> done[kKinds];
    std::atomic<uint32_t> writing[kKinds];
    std::atomic<int> busy;  // the kind being written + 1, 0 between writes
    std::atomic<bool> ready;
    std::atomic<int> failed;  // the kind + 1 of a write that reported failure
    std::atomic<uint32_t> rounds;  // rounds of all four writes finished
};

// A turtle with a history of a few snapshots: a saved game of some 35 KB, so that kills land inside it.
struct Game : TESTING::GameFixture {
    Game() {
        host.history = &game.History();
        saves.SetSaveExtraHook(saves.DefaultSaveHook());
        saves.SetLoadExtraHook(saves.DefaultLoadHook());
    }
    void Start() {
        if (!LoadTurtle()) std::abort();
        for (int i = 0; i < board.Count(); ++i) board.Tile(i).face = (i / 4) % kFaceCount;
        game.History().ResetUndo();
        for (int s = 1; s < kSnapshots; ++s) {
            board.Tile(2 * s).removed = board.Tile(2 * s + 1).removed = true;
            game.History().PushUndo();
        }
    }
    TESTING::SavedFields fields{kTypeName};
    SavedGames saves{game, fields, host};
    GameStatistics statistics{host};
};

GAME_KIND Kind0() {
    GAME_KIND kind;
    kind.type = 0;
    return kind;
}

std::string SettingsPath() { return COMMON::SettingsPath(); }
std::string PlayerPath() { return COMMON::UserDir() + kPlayerFile; }
std::string StatisticsFolder() { return COMMON::UserDir() + "Statistics/"; }

// The child: writes every kind again and again with values counting up from where the parent found
// them, until it is killed. It never returns.
[[noreturn]] void WriteForever(Shared& shared, const uint32_t (&start)[kKinds]) {
    COMMON::ReloadSettings();
    Game g;
    g.Start();
    g.saves.SetClock([] {
        std::tm when{};
        when.tm_year = 126;
        when.tm_mday = 1;
        return when;
    });
    LuPlayerFile player;
    if (!player.Load(PlayerPath())) _exit(3);

    uint32_t value[kKinds];
    std::copy(std::begin(start), std::end(start), value);
    shared.ready = true;
    for (;;) {
        for (int k = 0; k < kKinds; ++k) {
            const uint32_t next = value[k] + 1;
            shared.writing[k] = next;
            shared.busy = k + 1;
            bool ok = false;
            switch (k) {
            case kSave:
                g.game.Clock().SetSeconds(next);
                ok = g.saves.SaveGame();
                break;
            case kStatistics:
                ok = g.statistics.RecordGame(Kind0(), false, next);
                break;
            case kSettings:
                ok = LuReg().PutDword("CrashGeneration", next);
                break;
            case kPlayer:
                player.SetProgress("Generation", LuString::format("%u", next));
                ok = player.Save();
                break;
            }
            shared.busy = 0;
            if (!ok) {
                shared.failed = k + 1;
                _exit(4);
            }
            shared.done[k] = value[k] = next;
        }
        ++shared.rounds;
    }
}

uint32_t Number(const LuString& text, bool& ok) {
    uint32_t n = 0;
    ok = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (ok) n = static_cast<uint32_t>(std::stoul(text));
    return n;
}

// Checks every file after a kill. Answers the value each kind holds on disk; adds one to `damaged` per
// file that is not whole or holds neither the old nor the new value.
struct Checker {
    const Shared& shared;
    const uint32_t (&before)[kKinds];
    int damaged = 0;
    std::vector<std::string> faults;

    void Fault(const std::string& what) {
        ++damaged;
        if (faults.size() < 10) faults.push_back(what);
    }
    bool OldOrNew(Kind k, uint32_t value) const {
        const uint32_t old = std::max(before[k], shared.done[k].load());
        return value == old || value == shared.writing[k].load();
    }

    void Run(uint32_t (&now)[kKinds]) {
        std::copy(std::begin(before), std::end(before), now);
        CheckSaves(now[kSave]);
        CheckStatistics(now[kStatistics]);
        CheckSettings(now[kSettings]);
        CheckPlayer(now[kPlayer]);
    }

    void CheckSaves(uint32_t& now) {
        Game g;
        const std::string index = g.saves.Folder() + "positions.ini";
        if (!COMMON::exists(index)) {
            if (before[kSave] != 0 || shared.done[kSave] != 0) Fault("the saved-game index is gone");
            return;
        }
        LuInifile ini;
        if (!ini.Load(index)) return Fault("the saved-game index cannot be read");
        const SECTION& section = ini.GetSection(kTypeName);
        const LIST<LuString> descriptions = g.saves.ListDescriptions();
        if (descriptions.IsEmpty()) return Fault("the saved-game index lists no game");
        // Every slot on disk loads whole: its board, its full history and a clock the child wrote.
        uint32_t newest = 0;
        for (int slot = 0; slot < 10; ++slot) {
            std::string bytes;
            if (!COMMON::ReadFile(g.saves.SlotFile(slot), bytes)) continue;
            g.host.Clear();
            if (!g.saves.LoadBytes(bytes, "slot")) {
                Fault("slot " + std::to_string(slot) + " does not load: " + g.saves.Error());
                continue;
            }
            if (g.game.History().Count() != kSnapshots) Fault("slot " + std::to_string(slot) + " lost its history");
            const uint32_t seconds = g.game.Clock().Seconds();
            if (seconds == 0 || seconds > std::max(before[kSave], shared.writing[kSave].load())) {
                Fault("slot " + std::to_string(slot) + " holds a game never saved");
            }
            newest = std::max(newest, seconds);
        }
        // The index moves on only once the slot is on disk: the slot it names last holds the newest game.
        const uint32_t next = section.GetDword("NextSlot", 99);
        const int last = (static_cast<int>(next) + 9) % 10;
        std::string bytes;
        if (!COMMON::ReadFile(g.saves.SlotFile(last), bytes) || !g.saves.LoadBytes(bytes, "last")) {
            return Fault("the index names a slot that does not load");
        }
        const uint32_t indexed = g.game.Clock().Seconds();
        if (!OldOrNew(kSave, indexed)) Fault("the index names a game that is neither the old nor the new one");
        now = indexed;
        // A save cut after its slot was written but before the index: the child's value was written.
        if (newest > indexed && newest != shared.writing[kSave].load()) Fault("a slot newer than any save");
    }

    void CheckStatistics(uint32_t& now) {
        const std::vector<LuString> files = COMMON::ListFiles(StatisticsFolder(), "*.dat");
        if (files.empty()) {
            if (before[kStatistics] != 0 || shared.done[kStatistics] != 0) Fault("the statistics file is gone");
            return;
        }
        if (files.size() != 1) return Fault("a statistics file beside the real one");
        LuInifile ini;
        if (!ini.Load(StatisticsFolder() + files.front())) return Fault("the statistics cannot be read");
        const SECTION& section = ini.GetSection(KindSectionName(Kind0()));
        bool ok = false;
        const uint32_t lost = Number(section.Get("Lost"), ok);
        if (!ok || section.Get("AverageScoreLost").empty()) return Fault("the statistics are not whole");
        if (!OldOrNew(kStatistics, lost)) return Fault("the statistics count neither the old nor the new games");
        now = lost;
    }

    void CheckSettings(uint32_t& now) {
        if (!fs::exists(SettingsPath())) {
            if (before[kSettings] != 0 || shared.done[kSettings] != 0) Fault("settings.ini is gone");
            return;
        }
        COMMON::ReloadSettings();
        LuInifile ini;
        if (!ini.Load(SettingsPath())) return Fault("settings.ini cannot be read");
        bool ok = false;
        const uint32_t value = Number(ini.GetSection(COMMON::kApplicationKey).Get("CrashGeneration"), ok);
        if (!ok || !OldOrNew(kSettings, value)) return Fault("settings.ini holds neither the old nor the new value");
        now = value;
    }

    void CheckPlayer(uint32_t& now) {
        // The game finds players by their extension: a leftover must not show up as one.
        const std::vector<LuString> players = COMMON::ListFiles(COMMON::UserDir(), "*.plr");
        if (players != std::vector<LuString>{kPlayerFile}) return Fault("the player list is not the one player");
        LuPlayerFile player;
        if (!player.Load(PlayerPath())) return Fault("the player file does not load: " + player.Error());
        if (player.Name() != "Crash Tester") return Fault("the player lost the name");
        bool ok = false;
        const LuString text = player.Progress("Generation");
        const uint32_t value = text.empty() ? 0 : Number(text, ok);
        if ((!text.empty() && !ok) || !OldOrNew(kPlayer, value)) {
            return Fault("the player file holds neither the old nor the new progress");
        }
        now = value;
    }
};

// The user folder for the run: in memory when the machine has a tmpfs, so that the time a write takes,
// and with it where the kills land, does not hang on how busy the disk is. A kill stops the process,
// not the machine: what the page cache holds survives it either way.
class CrashSafety : public ::testing::Test {
protected:
    void SetUp() override {
        std::error_code ec;
        if (fs::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0) {
            dir_ = "/dev/shm/sorvaly-crash-" + std::to_string(::getpid());
            fs::create_directories(dir_);
        } else {
            dir_ = testdirs::MakeTempDir("crash");
        }
        userDir_ = std::make_unique<testdirs::ScopedEnv>("SORVALY_USER_DIR", dir_);
        COMMON::ReloadSettings();
    }
    void TearDown() override {
        userDir_.reset();
        COMMON::ReloadSettings();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string dir_;
    std::unique_ptr<testdirs::ScopedEnv> userDir_;
};

TEST_F(CrashSafety, EveryFileIsTheOldOrTheNewVersionAfterEachOfAThousandKills) {
    LuPlayerFile player;
    ASSERT_TRUE(player.Load(PlayerPath()));
    player.SetName("Crash Tester");
    ASSERT_TRUE(player.Save());

    void* memory = ::mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(memory, MAP_FAILED);
    Shared& shared = *new (memory) Shared{};

    std::mt19937 random(20261213);
    uint32_t values[kKinds] = {0, 0, 0, 0};
    int kills = 0, insideWrites = 0, leftovers = 0, damaged = 0, writes = 0;
    int inside[kKinds] = {0, 0, 0, 0};
    std::vector<std::string> faults;
    // Kills land anywhere in the first few rounds of writes: the window is about three rounds, as long as
    // the rounds so far took on average.
    double lived = 0;  // seconds the writers ran after they were ready
    uint64_t rounds = 0;
    const auto started = std::chrono::steady_clock::now();

    auto everyKindCut = [&] {
        return std::all_of(std::begin(inside), std::end(inside), [](int n) { return n > kKillsInsideEachKind; });
    };
    while (kills < kKills || (kills < kMostKills && !everyKindCut())) {
        for (int k = 0; k < kKinds; ++k) shared.done[k] = shared.writing[k] = values[k];
        shared.busy = 0;
        shared.ready = false;
        shared.failed = 0;
        shared.rounds = 0;
        std::fflush(nullptr);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) WriteForever(shared, values);

        while (!shared.ready) {
            int status = 0;
            if (::waitpid(child, &status, WNOHANG) == child) FAIL() << "the writer ended before it started";
            std::this_thread::yield();
        }
        const auto ready = std::chrono::steady_clock::now();
        const double round = rounds > 0 ? lived / static_cast<double>(rounds) : 0.004;
        const int window = std::clamp(static_cast<int>(3e6 * round), 500, 100000);
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, window)(random)));
        const int busy = shared.busy.load();
        ::kill(child, SIGKILL);
        lived += std::chrono::duration<double>(std::chrono::steady_clock::now() - ready).count();
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer stopped on its own; write that failed: "
            << (shared.failed ? kKindNames[shared.failed - 1] : "none");
        ++kills;
        rounds += shared.rounds.load();
        if (busy > 0) {
            ++insideWrites;
            ++inside[busy - 1];
        }

        Checker check{shared, values, 0, {}};
        uint32_t now[kKinds];
        check.Run(now);
        damaged += check.damaged;
        for (const std::string& f : check.faults) {
            if (faults.size() < 10) faults.push_back("kill " + std::to_string(kills) + ": " + f);
        }
        for (int k = 0; k < kKinds; ++k) {
            writes += static_cast<int>(now[k] - values[k]);
            values[k] = now[k];
        }

        // The next start: leftovers go, nothing else does.
        leftovers += COMMON::RemoveLeftoverTemporaries(COMMON::UserDir());
        ASSERT_EQ(COMMON::RemoveLeftoverTemporaries(COMMON::UserDir()), 0);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    std::printf("CRASH kills %d, inside a write %d (saved game %d, statistics %d, settings %d, player %d), "
                "temporary files left by a kill %d, writes finished %d, damaged files %d, %.1f s\n",
                kills, insideWrites, inside[kSave], inside[kStatistics], inside[kSettings], inside[kPlayer],
                leftovers, writes, damaged, seconds);
    for (const std::string& f : faults) ADD_FAILURE() << f;
    EXPECT_EQ(damaged, 0);
    // The kills must really have hit writes of every kind, and cut some of them half way.
    for (int k = 0; k < kKinds; ++k) EXPECT_GT(inside[k], kKillsInsideEachKind) << kKindNames[k];
    EXPECT_GT(leftovers, 0);
    EXPECT_GT(values[kSave], 10u);
    ::munmap(memory, sizeof(Shared));
}

}  // namespace
