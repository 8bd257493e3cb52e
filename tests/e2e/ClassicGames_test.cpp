// The classic games and memory played through the real game: start-up settings, a won game of
// MAHJONGG_EASY by following the hints, a lost game of MAHJONGG_STRICT, MAHJONGG_MEDIUM's allowances
// across a save and a load, and MEMORY hiding faces while a tile is selected.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "GameSession.h"
#include "common/Files.h"
#include "common/Registry.h"
#include "variations/MediumGame.h"
#include "variations/StatisticsScreen.h"

namespace e2e {
namespace {

// Leaves only the listed tiles in play (a small board that shows one situation).
void KeepOnly(BOARD::RovizBoard& board, std::initializer_list<int> keep) {
    for (int i = 0; i < board.Count(); ++i) board.Tile(i).removed = true;
    for (int i : keep) board.Tile(i).removed = false;
}

// Two free tiles of the bottom layer's first row, far apart (so that neither covers the other).
std::pair<int, int> TwoFreeTiles(BOARD::RovizBoard& board) {
    int first = -1;
    for (int i = 0; i < board.Count(); ++i) {
        if (board.Tile(i).z != 1) continue;
        if (first < 0) {
            first = i;
        } else if (std::abs(board.Tile(i).x - board.Tile(first).x) > 3 * BOARD::kImageWidth) {
            return {first, i};
        }
    }
    return {-1, -1};
}

class ClassicGames : public GameSession {
protected:
    // Four tiles left on the bottom layer, one matching pair and two that can never match, and a click
    // on each tile of the pair: afterwards no pair is left. False when the layout has no such tiles.
    bool RemoveTheLastPair() {
        BOARD::RovizBoard& board = Game().Board();
        auto [a, b] = TwoFreeTiles(board);
        int c = -1, d = -1;
        for (int i = 0; i < board.Count() && d < 0; ++i) {
            if (i == a || i == b || board.Tile(i).z != 1) continue;
            (c < 0 ? c : d) = i;
        }
        if (b < 0 || d < 0) return false;
        KeepOnly(board, {a, b, c, d});
        board.Tile(a).face = board.Tile(b).face = 0;
        board.Tile(c).face = 5;
        board.Tile(d).face = 7;
        Game().Main().FullRedraw();
        for (int t : {a, b}) {
            const CPoint p = TileCentre(board.Tile(t));
            Click(p.x, p.y);
        }
        return true;
    }
};

TEST_F(ClassicGames, FreshStartWritesTheDefaultSettings) {
    EXPECT_EQ(Game().CurrentState(), kStateIntro);
    LuConstReg reg;
    struct Expected {
        const char* name;
        uint32_t value;
    };
    for (const Expected& e : {Expected{"EnableSounds", 1}, {"EnableMusic", 1}, {"ShowTimeDialog", 1}, {"MusicVolume", 50},
                              {"LastLayout", 0}, {"LastTileset", 0}, {"LastBackground", 0}}) {
        uint32_t value = 12345;
        EXPECT_TRUE(reg.Get(e.name, value)) << e.name;
        EXPECT_EQ(value, e.value) << e.name;
    }
}

TEST_F(ClassicGames, EasyGameDealsTheFirstLayout) {
    ChooseGame(3);
    ASSERT_EQ(Game().CurrentState(), kStateMahjonggEasy);
    EXPECT_EQ(Game().Board().Count(), 144);
    EXPECT_EQ(Game().Board().RemainingTiles(), 144);
    Screenshot("easy-board");
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(ClassicGames, EasyGameIsWonByFollowingTheHints) {
    ChooseGame(3);
    ASSERT_EQ(Game().CurrentState(), kStateMahjonggEasy);
    MainScreen& main = Game().Main();
    int moves = 0;
    while (!Game().Play().GameOver() && moves < 400) {
        ++moves;
        Type('h');
        if (ClickHintedPair()) continue;
        // No pair left: the game offers a shuffle instead of ending.
        ASSERT_FALSE(Game().Play().GameOver());
        Press(main.Button(MainScreen::kShuffle));
    }
    EXPECT_TRUE(Game().Board().BoardCleared());
    Screenshot("easy-won");
    // The first win earns a best time: the statistics open by themselves and ask for a name.
    ASSERT_TRUE(RunUntil([&] { return Game().CurrentState() == kStateStatistics; }, 2000));
    auto* stats = dynamic_cast<StatisticsScreen*>(Game().Screen(kStateStatistics));
    ASSERT_NE(stats, nullptr);
    ASSERT_TRUE(stats->NameEntryOpen());
    for (char c : std::string("Ada")) Type(c);
    Type('\r');
    Run(300);
    EXPECT_FALSE(stats->NameEntryOpen());
    Screenshot("easy-best-time");
    const std::string file = ReadFile(COMMON::UserDir() + "Statistics/MAHJONGG_EASY.dat");
    EXPECT_NE(file.find("Wins=1"), std::string::npos) << file;
    const uint32_t seconds = Game().Play().Clock().Seconds();
    EXPECT_NE(file.find("HIGHSCORE0=ADA," + std::to_string(seconds)), std::string::npos) << file;
    // Back to the game it came from, still won; then End Game leads to the intro.
    Press(stats->ReturnButton());
    EXPECT_EQ(Game().CurrentState(), kStateMahjonggEasy);
    EXPECT_TRUE(Game().Board().BoardCleared());
    Press(main.Button(MainScreen::kEndGame));
    EXPECT_EQ(Game().CurrentState(), kStateIntro);
}

TEST_F(ClassicGames, StrictGameIsLostWhenNoPairIsFree) {
    ChooseGame(1);
    ASSERT_EQ(Game().CurrentState(), kStateMahjonggStrict);
    EXPECT_FALSE(Game().Main().IsRegistered(MainScreen::kUndo));
    EXPECT_FALSE(Game().Main().IsRegistered(MainScreen::kHint));
    BOARD::RovizBoard& board = Game().Board();
    ASSERT_TRUE(RemoveTheLastPair());
    EXPECT_TRUE(Game().Play().GameOver());
    EXPECT_FALSE(board.BoardCleared());
    Screenshot("strict-lost");
    const std::string stats = ReadFile(COMMON::UserDir() + "Statistics/MAHJONGG_STRICT.dat");
    EXPECT_NE(stats.find("Lost=1"), std::string::npos) << stats;
}

TEST_F(ClassicGames, MediumAllowsThreeHintsAndKeepsTheCountsInASavedGame) {
    ChooseGame(2);
    ASSERT_EQ(Game().CurrentState(), kStateMahjonggMedium);
    auto* medium = dynamic_cast<MediumGame*>(Game().Screen(kStateMahjonggMedium));
    ASSERT_NE(medium, nullptr);
    MainScreen& main = Game().Main();
    LuButton& hint = main.Button(MainScreen::kHint);
    EXPECT_EQ(hint.ScreenX(), 16);  // the medium game's own place
    Press(hint);
    Press(hint);
    Press(main.Button(MainScreen::kShuffle));
    EXPECT_EQ(medium->HintsUsed(), 2);
    EXPECT_EQ(medium->ShufflesUsed(), 1);
    EXPECT_TRUE(hint.IsEnabled());
    Press(main.Button(MainScreen::kSave));
    const LuString saved = Game().Saves().DefaultDescription();
    ASSERT_FALSE(saved.empty());

    Press(hint);
    EXPECT_EQ(medium->HintsUsed(), 3);
    EXPECT_FALSE(hint.IsEnabled());
    const int hintsBefore = medium->HintsUsed();
    Press(hint);  // disabled: nothing happens
    EXPECT_EQ(medium->HintsUsed(), hintsBefore);

    ASSERT_TRUE(Game().Saves().LoadGame(saved));
    EXPECT_EQ(medium->HintsUsed(), 2);
    EXPECT_EQ(medium->ShufflesUsed(), 1);
    EXPECT_TRUE(hint.IsEnabled());
    EXPECT_TRUE(main.Button(MainScreen::kShuffle).IsEnabled());
}

TEST_F(ClassicGames, MediumLosesABoardWithoutAPairOnlyOnceTheShufflesAreUsedUp) {
    for (int shuffles : {2, 3}) {
        SCOPED_TRACE(shuffles);
        ChooseGame(2);
        ASSERT_EQ(Game().CurrentState(), kStateMahjonggMedium);
        auto* medium = dynamic_cast<MediumGame*>(Game().Screen(kStateMahjonggMedium));
        ASSERT_NE(medium, nullptr);
        for (int i = 0; i < shuffles; ++i) Press(Game().Main().Button(MainScreen::kShuffle));
        ASSERT_EQ(medium->ShufflesUsed(), shuffles);
        ASSERT_TRUE(RemoveTheLastPair());
        EXPECT_EQ(Game().Play().GameOver(), shuffles == 3);
        Press(Game().Main().Button(MainScreen::kEndGame));
        ASSERT_EQ(Game().CurrentState(), kStateIntro);
    }
}

TEST_F(ClassicGames, MemoryShowsNoFaceUnderThePointerWhileATileIsSelected) {
    ChooseGame(6);
    ASSERT_EQ(Game().CurrentState(), kStateMemory);
    BOARD::RovizBoard& board = Game().Board();
    auto [a, b] = TwoFreeTiles(board);
    ASSERT_GE(b, 0);
    const CPoint pa = TileCentre(board.Tile(a));
    const CPoint pb = TileCentre(board.Tile(b));
    MovePointer(pa.x, pa.y);
    EXPECT_TRUE(board.Tile(a).peeked);
    MovePointer(pb.x, pb.y);
    EXPECT_TRUE(board.Tile(b).peeked);
    EXPECT_FALSE(board.Tile(a).peeked);
    // Two faces that do not match, so that a click on b after selecting a does not remove them.
    board.Tile(b).face = board.Tile(a).face == 0 ? 1 : 0;
    Click(pa.x, pa.y);
    ASSERT_TRUE(board.Tile(a).selected);
    MovePointer(pb.x, pb.y);
    for (int i = 0; i < board.Count(); ++i) EXPECT_FALSE(board.Tile(i).peeked && i != a) << i;
    Screenshot("memory-selected");
    Type(27);
    for (int i = 0; i < board.Count(); ++i) {
        EXPECT_FALSE(board.Tile(i).peeked) << i;
        EXPECT_FALSE(board.Tile(i).selected) << i;
    }
}

}  // namespace
}  // namespace e2e
