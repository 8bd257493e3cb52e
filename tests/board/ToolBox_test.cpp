// The tool game on the board: the wild-card deal, the counters, the rescue the tools give, the awards
// for wild-card pairs through undo and redo, and the game's saved-game data.
#include "board/ToolBox.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BoardTestSupport.h"
#include "SavedGameTestSupport.h"
#include "board/GameType.h"
#include "common/Random.h"

namespace BOARD {
namespace {

using TESTING::Cell;
using TESTING::PlaceCells;
using TESTING::SaveFixture;

// The fixture runs the tool game and gives the test host the game's undo history.
class ToolBoxTest : public ::testing::Test, public SaveFixture {
protected:
    ToolBoxTest() : SaveFixture("TOOL") {
        board.SetGameType(static_cast<int32_t>(GameType::Tool));
        host.history = &game.History();
    }
    // A row of tiles side by side on the bottom layer with these faces: only its ends are free.
    void PlaceRow(const std::vector<int>& faces) {
        std::vector<Cell> cells;
        for (size_t k = 0; k < faces.size(); ++k) cells.push_back({4 * static_cast<int>(k), 0, 1, faces[k]});
        PlaceCells(board, cells);
        board.ScanAllNeighbours();
    }
    // Only faces are compared, so removed tiles are counted too.
    int CountFace(int face) const {
        int n = 0;
        for (int i = 0; i < board.Count(); ++i) n += board.Tile(i).face == face ? 1 : 0;
        return n;
    }
    // Removes a pair as a click does (the game's hook pushes the undo step).
    void Match(int a, int b) {
        play.SetGameOverHook([this] { game.History().PushUndo(); });
        play.RemovePair(a, b);
    }

    // This is declared before rules, so it already exists when rules is built from it.
    ToolState state;
    ToolRules rules{game, state};
};

// Wild cards replace whole matching pairs. The turtle gets 2 * kWildPairs of them, and a small
// board has every pair it holds turned wild: the bonus pair 28/30 counts as one pair, and the lone
// 9 stays as it is. A board with no matching pair gets none.
TEST_F(ToolBoxTest, TheWildCardDealKeepsEveryFaceInMatchingPairs) {
    struct Case {
        const char* what;
        uint64_t seed;
        bool turtle;
        std::vector<int> faces;  // a small board's faces when not the turtle
        int wild;
    };
    const Case cases[] = {
        {"the turtle, one deal", 1, true, {}, 2 * kWildPairs},
        {"the turtle, another deal", 77, true, {}, 2 * kWildPairs},
        {"three pairs and a bonus pair: all of them", 5, false, {1, 1, 2, 2, 3, 3, 28, 30}, 8},
        {"a board too small for eight pairs, with one lone tile", 5, false, {4, 4, 6, 6, 9}, 4},
        {"nothing matches", 5, false, {1, 2, 3}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Seeding makes each case deal the same way every run.
        COMMON::SeedRandom(c.seed);
        if (c.turtle) {
            ASSERT_TRUE(LoadTurtle());
            game.Dealer().DealRandom();
        } else {
            PlaceRow(c.faces);
        }
        // The faces before the wild-card deal are kept, so any change can be checked to be a
        // change to the wild card only.
        const std::vector<ROVIZ_TILE> before(board.Tiles().begin(), board.Tiles().begin() + board.Count());
        rules.DealWildCards();
        EXPECT_EQ(CountFace(kWildFace), c.wild);
        // Every match group (a bonus group counts as one) still has an even number of tiles, so the
        // deck still comes in matching pairs; only faces changed, and only to the wild card.
        std::map<int, int> groups;
        for (int i = 0; i < board.Count(); ++i) {
            const int face = board.Tile(i).face;
            // Bonus faces are folded into one key per group, 27 or 35, as the match rule groups
            // them.
            groups[IsBonusA(face) ? 27 : IsBonusB(face) ? 35 : face] += 1;
            if (face != before[static_cast<size_t>(i)].face) {
                EXPECT_EQ(face, kWildFace) << i;
            }
        }
        // The board with three different faces has no pairs and is odd by design, so the parity
        // check applies only when some wild cards were dealt.
        if (c.wild > 0) {
            for (const auto& [face, n] : groups) {
                // Face 9 is the lone tile of the five-tile case, the only group allowed to stay
                // odd.
                if (face != 9) {
                    EXPECT_EQ(n % 2, 0) << "face " << face;
                }
            }
        }
    }
}

// Where the wild cards go depends only on the deal number. Two different program seeds with deal
// 4242 give the same tiles, and deal 4243 gives different ones.
TEST_F(ToolBoxTest, ANumberedDealPlacesTheSameWildCardsWhateverTheProgramsGeneratorSays) {
    ASSERT_TRUE(LoadTurtle());
    auto wildTiles = [&](uint32_t number, uint64_t programSeed) {
        COMMON::SeedRandom(programSeed);
        game.Dealer().DealNumbered(number);
        rules.DealWildCards(number);
        std::vector<int> wild;
        for (int i = 0; i < board.Count(); ++i) {
            if (board.Tile(i).face == kWildFace) wild.push_back(i);
        }
        return wild;
    };
    const std::vector<int> first = wildTiles(4242, 1);
    EXPECT_EQ(first.size(), static_cast<size_t>(2 * kWildPairs));
    EXPECT_EQ(wildTiles(4242, 99), first);
    EXPECT_NE(wildTiles(4243, 1), first);
}

// NewGame(false) starts every counter at kStartingUses, and two uses of Swap bring it to 0. After
// that, UseTool fails and the counter stays at 0. NewGame(true) zeroes every counter and clears
// the awards. GrantTool adds one use, up to kMaxToolUses.
TEST_F(ToolBoxTest, CountersStartSpendAndGrow) {
    rules.NewGame(false);
    for (int k = 0; k < kToolCount; ++k) EXPECT_EQ(state.counters[k], kStartingUses);
    EXPECT_TRUE(rules.UseTool(Tool::Swap));
    EXPECT_TRUE(rules.UseTool(Tool::Swap));
    EXPECT_FALSE(rules.UseTool(Tool::Swap));  // at 0 it stays 0
    EXPECT_EQ(rules.Uses(Tool::Swap), 0);
    EXPECT_EQ(rules.Uses(Tool::Clone), kStartingUses);

    state.awards.push_back({1, 2, 3});
    rules.NewGame(true);
    EXPECT_EQ(state.counters, (std::array<int32_t, kToolCount>{}));
    EXPECT_TRUE(state.awards.empty());
    rules.GrantTool(Tool::Flip);
    EXPECT_EQ(rules.Uses(Tool::Flip), 1);
    state.counters[static_cast<int>(Tool::Flip)] = kMaxToolUses;
    rules.GrantTool(Tool::Flip);
    EXPECT_EQ(rules.Uses(Tool::Flip), kMaxToolUses);
}

TEST_F(ToolBoxTest, TheToolsRescueABoardWithoutAFreePairWhileAShuffleSwapCloneOrUsefulFlipRemains) {
    struct Case {
        const char* what;
        Tool tool;       // the only tool with a use left
        bool stacked;    // a tile in play above the bottom layer
        bool rescued;
    };
    const Case cases[] = {
        {"shuffle", Tool::Shuffle, false, true}, {"swap", Tool::Swap, false, true},
        {"clone", Tool::Clone, false, true},     {"flip with a stack", Tool::Flip, true, true},
        {"flip, all flat", Tool::Flip, false, false},
        {"hint", Tool::Hint, true, false},       {"easy pick", Tool::EasyPick, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // No two of the faces 1 to 4 match, so there is never a free pair. The upper tile on layer
        // 2 is in play only in the stacked cases.
        std::vector<Cell> cells = {{0, 0, 1, 1}, {4, 0, 1, 2}, {8, 0, 1, 3}, {8, 0, 2, 4, !c.stacked}};
        PlaceCells(board, cells);
        rules.NewGame(true);
        rules.GrantTool(c.tool);
        // Shuffle, Swap and Clone can always rescue this board. Flip can rescue it only when a
        // tile sits above the bottom layer, and Hint and EasyPick never can.
        EXPECT_EQ(rules.RescuePossible(), c.rescued);
        // The clock and the host's messages are reset so the check below sees only what this
        // game-over call does.
        play.ResetClock(false);
        host.Clear();
        // The game is over exactly when no rescue is possible, and only then is the losing sound
        // played.
        EXPECT_EQ(play.CheckGameOver(rules.RescuePossible(), true), !c.rescued);
        EXPECT_EQ(host.Has("sound Player Loses.tgw"), !c.rescued);
    }
}

TEST_F(ToolBoxTest, AWildPairAwardIsTakenBackByUndoAndGivenAgainByRedo) {
    // Wild cards at 0, 1 and 4; a plain pair at 2 and 3.
    PlaceRow({kWildFace, kWildFace, 5, 5, kWildFace, kWildFace});
    rules.NewGame(true);
    game.History().ResetUndo();

    // The wild pair 0/1 is matched and awarded a tool, then the plain pair 2/3 is matched with no
    // award, so the undo stack holds two steps.
    Match(0, 1);
    const Tool tool = rules.AwardWildPair(1, 0);
    ASSERT_EQ(state.awards.size(), 1u);
    EXPECT_EQ(rules.Uses(tool), 1);
    Match(2, 3);  // no award: a step the counters do not follow

    // Undo and redo report in changed the tool whose counter the step changed, or -1 when the step
    // changed no counter.
    int changed = 0;
    ASSERT_TRUE(rules.Undo(changed));
    EXPECT_EQ(changed, -1);
    // The second undo reverts the wild pair: it takes back the awarded use and puts tile 0 back in
    // play.
    ASSERT_TRUE(rules.Undo(changed));
    EXPECT_EQ(changed, static_cast<int>(tool));
    EXPECT_EQ(rules.Uses(tool), 0);
    EXPECT_FALSE(board.Tile(0).removed);
    EXPECT_FALSE(rules.Undo(changed));  // nothing left to undo

    ASSERT_TRUE(rules.Redo(changed));
    EXPECT_EQ(changed, static_cast<int>(tool));
    EXPECT_EQ(rules.Uses(tool), 1);

    // Undone, spent elsewhere, undone again: a counter at 0 stays 0.
    ASSERT_TRUE(rules.Undo(changed));
    state.counters.fill(0);
    rules.GrantTool(tool);
    rules.UseTool(tool);
    ASSERT_TRUE(rules.Redo(changed));
    ASSERT_TRUE(rules.Undo(changed));
    EXPECT_EQ(rules.Uses(tool), 0);

    // Matched again after the undo (the other way round, with other tools drawn meanwhile): the
    // recorded tool comes again and nothing new is recorded. Another pair gets a record of its own.
    for (uint64_t seed = 1; seed <= 6; ++seed) {
        COMMON::SeedRandom(seed);
        const int32_t before = rules.Uses(tool);
        EXPECT_EQ(rules.AwardWildPair(0, 1), tool);
        EXPECT_EQ(rules.Uses(tool), before + 1);
    }
    EXPECT_EQ(state.awards.size(), 1u);
    rules.AwardWildPair(4, 5);
    ASSERT_EQ(state.awards.size(), 2u);
    // FindAward accepts the two tiles in either order and returns nullptr for a pair that has no
    // record.
    EXPECT_EQ(rules.FindAward(5, 4), &state.awards[1]);
    EXPECT_EQ(rules.FindAward(0, 4), nullptr);
}

// This reuses the tool fixture and adds save and load hooks bound to its state. The load callback
// counts successful loads.
class ToolSaveTest : public ToolBoxTest {
protected:
    ToolSaveTest() {
        saves.SetSaveExtraHook(ToolSaveHook(saves, state));
        saves.SetLoadExtraHook(ToolLoadHook(saves, state, [this] { ++loads; }));
    }
    void PlaceSavedGame() {
        // Each award holds two tile indexes and a tool. The first award names tiles 1 and 0, and
        // the second names tiles 4 and 5.
        PlaceRow({kWildFace, kWildFace, 3, 3, kWildFace, kWildFace});
        board.Tile(0).removed = board.Tile(1).removed = true;
        game.History().ResetUndo();
        state.counters = {0, 1, 2, 3, 4, 5};
        state.awards = {{1, 0, 4}, {4, 5, 0}};
    }
    void PlaySomethingElse() {
        PlaceCells(board, {{0, 0, 1, 9}, {2, 0, 1, 9, true}});
        state.counters = {7, 7, 7, 7, 7, 7};
        state.awards = {{0, 1, 2}};
    }
    static std::string Ints(std::initializer_list<int32_t> values) {
        SaveWriter out;
        for (int32_t v : values) out.PutInt32(v);
        return out.Bytes();
    }

    int loads = 0;
};

TEST_F(ToolSaveTest, SaveAndLoadKeepCountersAndAwards) {
    PlaceSavedGame();
    LuString description;
    const std::string bytes = SaveAndRead(description);
    SaveWriter common;
    saves.WriteCommon(common);
    // The game's tail is the six counters, then the award count of 2, then the two tiles and the
    // tool of each award: 6 + 1 + 2 * 3 = 13 values.
    ASSERT_EQ(bytes, common.Bytes() + Ints({0, 1, 2, 3, 4, 5, 2, 1, 0, 4, 4, 5, 0}));
    const std::string saved = BoardBytes();

    PlaySomethingElse();
    ASSERT_TRUE(LoadFromSlot(description, bytes));
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(state.counters, (std::array<int32_t, kToolCount>{0, 1, 2, 3, 4, 5}));
    ASSERT_EQ(state.awards.size(), 2u);
    // The first award was saved as tiles 1 and 0, and it is still found when looked up as 0 and 1.
    EXPECT_EQ(rules.FindAward(0, 1)->tool, 4);
    EXPECT_EQ(rules.FindAward(5, 4)->tool, 0);
    EXPECT_EQ(BoardBytes(), saved);
    EXPECT_EQ(loads, 1);
}

// Six tiles can form at most 6 * 5 / 2 = 15 pairs, which sets the largest accepted award count.
// Each counter must be non-negative and not absurdly large. Each award must name two different
// tiles on the board and a tool from 0 to 5. Every refusal leaves the state set by
// PlaySomethingElse unchanged and the load callback not run.
TEST_F(ToolSaveTest, DamagedToolDataIsRefusedAndTheGameStaysAsItWas) {
    PlaceSavedGame();  // six tiles: at most 15 pairs
    LuString description;
    const std::string good = SaveAndRead(description);
    // The game's own data is 13 values of 4 bytes each, so cutting 52 bytes leaves only the common
    // part.
    const std::string common = good.substr(0, good.size() - 13 * 4);
    const std::string counters = Ints({0, 1, 2, 3, 4, 5});
    // Counters cut at 10 bytes hold two whole values and half of the third, so the message names
    // tool 2. The two trailing bytes in the cut award end it partway through its tool value.
    const std::vector<DAMAGED> cases = {
        {"no data of the game's own", common, "before the uses of tool 0"},
        {"counters cut short", common + counters.substr(0, 10), "before the uses of tool 2"},
        {"a negative counter", common + Ints({0, 1, -1, 3, 4, 5, 0}), "-1 uses of tool 2"},
        {"an absurd counter", common + Ints({0, 1, 2, 3, 4, 0x7FFFFFFF, 0}), "2147483647 uses of tool 5"},
        {"no award count", common + counters, "before the number of wild-card awards"},
        {"a negative award count", common + counters + Ints({-1}), "-1 wild-card awards, expected 0..15"},
        {"more awards than the board has pairs", common + counters + Ints({16}), "16 wild-card awards"},
        {"a huge award count", common + counters + Ints({0x7FFFFFFF}), "expected 0..15"},
        {"fewer awards than counted", common + counters + Ints({3, 0, 1, 2}), "before the 3 wild-card awards"},
        {"an award cut short", common + counters + Ints({1, 0, 1}) + "\x01\x00", "before the 1 wild-card awards"},
        {"a tile past the board", common + counters + Ints({1, 0, 6, 2}), "names tiles 0 and 6 of 6"},
        {"a negative tile", common + counters + Ints({1, -1, 2, 2}), "names tiles -1 and 2"},
        {"the same tile twice", common + counters + Ints({1, 3, 3, 2}), "names tiles 3 and 3"},
        {"tool 6", common + counters + Ints({2, 0, 1, 5, 2, 3, 6}), "award 1 gives tool 6"},
        {"tool -1", common + counters + Ints({1, 0, 1, -1}), "gives tool -1"},
    };
    // Both refusal checks look for the values set by PlaySomethingElse: all counters at 7 and the
    // single award with tool 2.
    ExpectEachRefused(description, cases, [this] { PlaySomethingElse(); }, [this] {
        EXPECT_EQ(state.counters, (std::array<int32_t, kToolCount>{7, 7, 7, 7, 7, 7}));
        ASSERT_EQ(state.awards.size(), 1u);
        EXPECT_EQ(state.awards[0].tool, 2);
        EXPECT_EQ(loads, 0);
    });
}

}  // namespace
}  // namespace BOARD
