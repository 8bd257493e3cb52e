// TOOL and WILDCARD played through the real game. Each test leaves on the dealt turtle only the few
// tiles that show its situation, then plays it with clicks and the tool buttons: the starting
// counters, swaps to the last use, the wild-card deal and its awards through undo and redo, a clone
// over a bonus group and with wild cards, the flip tool, arming and cancelling, the game-over test
// with the tools' rescue, and saved counters and awards.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstdlib>
#include <initializer_list>
#include <numeric>
#include <string>
#include <vector>

#include "GameSession.h"
#include "variations/LoadGameScreen.h"
#include "variations/ToolGame.h"
#include "variations/Variations.h"

namespace e2e {
namespace {

using BOARD::Tool;

class ToolGameTest : public GameSession {
protected:
    void Choose(Flavour flavour) {
        for (size_t i = 0; i < Variations().size(); ++i) {
            if (Variations()[i].flavour == flavour) {
                ChooseGame(static_cast<int>(i));
                ASSERT_EQ(Game().CurrentState(), kStateTool);
                ASSERT_NE(dynamic_cast<ToolGame*>(Game().CurrentScreen()), nullptr);
                return;
            }
        }
        FAIL() << "no game of flavour " << static_cast<int>(flavour);
    }
    ToolGame& Tools() { return *dynamic_cast<ToolGame*>(Game().CurrentScreen()); }
    int32_t Uses(Tool tool) { return Tools().Tools().counters[static_cast<size_t>(tool)]; }
    int32_t AllUses() {
        const auto& c = Tools().Tools().counters;
        return std::accumulate(c.begin(), c.end(), 0);
    }
    unsigned PointerFrame() { return Game().Resources().Pointer().GetCurrentImage(); }


};

TEST_F(ToolGameTest, TheToolFlavourStartsWithTwoOfEachAndTwoSwapsDisableTheSwap) {
    Choose(Flavour::Tool);
    EXPECT_FALSE(Game().Wildcard());
    for (int i = 0; i < BOARD::kToolCount; ++i) {
        EXPECT_EQ(Tools().Tools().counters[static_cast<size_t>(i)], 2) << i;
        EXPECT_TRUE(Tools().ToolButton(static_cast<Tool>(i)).IsEnabled()) << i;
    }
    int wild = 0;
    for (int i = 0; i < Board().Count(); ++i) wild += Board().Tile(i).face == BOARD::kWildFace ? 1 : 0;
    EXPECT_EQ(wild, 0);

    const std::vector<int> t = FarApart(5);
    ASSERT_EQ(t.size(), 5u);
    // Faces 27 and 28 match (one bonus group) but differ, so they may be swapped; two 5s may not.
    Leave({{t[0], 27}, {t[1], 28}, {t[2], 5}, {t[3], 5}, {t[4], 9}});
    LuButton& swap = Tools().ToolButton(Tool::Swap);

    Press(swap);
    EXPECT_EQ(Tools().ArmedTool(), ToolGame::Armed::Swap);
    EXPECT_EQ(PointerFrame(), 4u);
    ClickTile(t[0]);
    EXPECT_EQ(Tools().ChosenTile(), t[0]);
    EXPECT_TRUE(Board().Tile(t[0]).hinted);
    ClickTile(t[1]);
    EXPECT_EQ(Board().Tile(t[0]).face, 28);
    EXPECT_EQ(Board().Tile(t[1]).face, 27);
    EXPECT_FALSE(Board().Tile(t[0]).hinted);
    EXPECT_EQ(Uses(Tool::Swap), 1);
    EXPECT_EQ(TraceCount("Effect Tool - Swap.tgw"), 1u);
    EXPECT_EQ(Tools().ArmedTool(), ToolGame::Armed::None);
    EXPECT_EQ(PointerFrame(), 0u);
    EXPECT_TRUE(swap.IsEnabled());

    // Two tiles of one face: refused, nothing spent, the tool stays armed with its first tile.
    Press(swap);
    ClickTile(t[2]);
    ClickTile(t[3]);
    EXPECT_EQ(Tools().ArmedTool(), ToolGame::Armed::Swap);
    EXPECT_EQ(Tools().ChosenTile(), t[2]);
    EXPECT_EQ(Uses(Tool::Swap), 1);
    EXPECT_EQ(TraceCount("Effect Tool - Swap.tgw"), 1u);
    EXPECT_EQ(PointerFrame(), 4u);
    ClickTile(t[4]);
    EXPECT_EQ(Board().Tile(t[2]).face, 9);
    EXPECT_EQ(Board().Tile(t[4]).face, 5);
    EXPECT_EQ(Uses(Tool::Swap), 0);
    EXPECT_FALSE(swap.IsEnabled());

    // Spent: the button no longer arms the swap; the swap can be undone.
    Press(swap);
    EXPECT_EQ(Tools().ArmedTool(), ToolGame::Armed::None);
    Press(Game().Main().Button(MainScreen::kUndo));
    EXPECT_EQ(Board().Tile(t[2]).face, 5);
    EXPECT_EQ(Board().Tile(t[4]).face, 9);
    EXPECT_EQ(Uses(Tool::Swap), 0);  // undo restores the board only
}

TEST_F(ToolGameTest, AWildCardPairAwardsAToolThatUndoTakesBackAndRedoAndRematchGiveAgain) {
    Choose(Flavour::Wildcard);
    EXPECT_TRUE(Game().Wildcard());
    int wild = 0;
    for (int i = 0; i < Board().Count(); ++i) wild += Board().Tile(i).face == BOARD::kWildFace ? 1 : 0;
    EXPECT_EQ(wild, 16);
    EXPECT_EQ(AllUses(), 0);
    for (int i = 0; i < BOARD::kToolCount; ++i) EXPECT_FALSE(Tools().ToolButton(static_cast<Tool>(i)).IsEnabled());

    const std::vector<int> t = FarApart(4);
    ASSERT_EQ(t.size(), 4u);
    Leave({{t[0], BOARD::kWildFace}, {t[1], BOARD::kWildFace}, {t[2], 5}, {t[3], 5}});
    // A wild card matches no other face.
    ClickTile(t[0]);
    ClickTile(t[2]);
    EXPECT_FALSE(Board().Tile(t[0]).removed || Board().Tile(t[2]).removed);
    ClickTile(t[1]);
    ClickTile(t[0]);
    ASSERT_TRUE(Board().Tile(t[0]).removed && Board().Tile(t[1]).removed);
    EXPECT_EQ(TraceCount("Effect Tool - Wildcard.tgw"), 1u);
    ASSERT_EQ(AllUses(), 1);
    ASSERT_EQ(Tools().Tools().awards.size(), 1u);
    const Tool tool = static_cast<Tool>(Tools().Tools().awards[0].tool);
    EXPECT_EQ(Uses(tool), 1);
    EXPECT_TRUE(Tools().ToolButton(tool).IsEnabled());

    LuButton& undo = Game().Main().Button(MainScreen::kUndo);
    LuButton& redo = Game().Main().Button(MainScreen::kRedo);
    Press(undo);
    EXPECT_FALSE(Board().Tile(t[0]).removed);
    EXPECT_EQ(AllUses(), 0);
    EXPECT_FALSE(Tools().ToolButton(tool).IsEnabled());
    Press(redo);
    EXPECT_TRUE(Board().Tile(t[0]).removed);
    EXPECT_EQ(Uses(tool), 1);
    EXPECT_EQ(AllUses(), 1);

    // Matched again after an undo, the other way round and with other draws of the random numbers in
    // between: the recorded tool, every time.
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        Press(undo);
        ASSERT_EQ(AllUses(), 0);
        ClickTile(round % 2 ? t[1] : t[0]);
        ClickTile(round % 2 ? t[0] : t[1]);
        EXPECT_EQ(Uses(tool), 1);
        EXPECT_EQ(AllUses(), 1);
        EXPECT_EQ(Tools().Tools().awards.size(), 1u);
    }
    EXPECT_EQ(TraceCount("Effect Tool - Wildcard.tgw"), 5u);
}

TEST_F(ToolGameTest, ACloneChangesAWholeBonusGroupAndTakesNoWildCardAsItsSource) {
    Choose(Flavour::Tool);
    std::vector<int> group;
    for (int i = 0; i < Board().Count(); ++i) {
        if (BOARD::IsBonusB(Board().Tile(i).face)) group.push_back(i);
    }
    ASSERT_EQ(group.size(), 4u);
    const std::vector<int> t = FarApart(2, {group[0]});
    ASSERT_EQ(t.size(), 2u);
    const int target = group[0];
    Leave({{t[0], 3}, {t[1], BOARD::kWildFace}, {target, Board().Tile(target).face}});
    LuButton& clone = Tools().ToolButton(Tool::Clone);

    Press(clone);
    EXPECT_EQ(PointerFrame(), 1u);
    ClickTile(t[1]);  // a wild card: not a source
    EXPECT_EQ(Tools().ChosenTile(), -1);
    EXPECT_FALSE(Board().Tile(t[1]).hinted);
    ClickTile(t[0]);
    EXPECT_EQ(Tools().ChosenTile(), t[0]);
    ClickTile(target);
    for (int i : group) EXPECT_EQ(Board().Tile(i).face, 3) << i << (Board().Tile(i).removed ? " (removed)" : "");
    EXPECT_EQ(Uses(Tool::Clone), 1);
    EXPECT_EQ(TraceCount("Effect Tool - Clone.tgw"), 1u);
    EXPECT_EQ(PointerFrame(), 0u);

    // The wild card as a target takes the source's face.
    Press(clone);
    ClickTile(t[0]);
    ClickTile(t[1]);
    EXPECT_EQ(Board().Tile(t[1]).face, 3);
    EXPECT_EQ(Uses(Tool::Clone), 0);
    EXPECT_FALSE(clone.IsEnabled());
}

TEST_F(ToolGameTest, TheFlipDoesNothingOnTheBottomLayerAndReversesAStackOfThree) {
    Choose(Flavour::Tool);
    // Bottom first.
    std::vector<int> stack = StackOfThree();
    std::reverse(stack.begin(), stack.end());
    ASSERT_EQ(stack.size(), 3u);
    const std::vector<int> t = FarApart(1, {stack[0]});
    ASSERT_EQ(t.size(), 1u);
    Leave({{stack[0], 1}, {stack[1], 2}, {stack[2], 3}, {t[0], 9}});

    Press(Tools().ToolButton(Tool::Flip));
    EXPECT_EQ(PointerFrame(), 3u);
    ClickTile(t[0]);
    EXPECT_EQ(Board().Tile(t[0]).face, 9);
    EXPECT_EQ(Tools().ArmedTool(), ToolGame::Armed::Flip);
    EXPECT_EQ(Uses(Tool::Flip), 2);
    EXPECT_EQ(TraceCount("Effect Tool - Flip.tgw"), 0u);

    ClickTile(stack[2]);
    EXPECT_EQ(Board().Tile(stack[0]).face, 3);
    EXPECT_EQ(Board().Tile(stack[1]).face, 2);
    EXPECT_EQ(Board().Tile(stack[2]).face, 1);
    EXPECT_EQ(Uses(Tool::Flip), 1);
    EXPECT_EQ(TraceCount("Effect Tool - Flip.tgw"), 1u);
    EXPECT_EQ(Tools().ArmedTool(), ToolGame::Armed::None);
    EXPECT_EQ(PointerFrame(), 0u);
}

TEST_F(ToolGameTest, EachArmedToolShowsItsPointerUntilEscapeOrARightClickCancelsIt) {
    Choose(Flavour::Tool);
    const std::vector<int> t = FarApart(2);
    ASSERT_EQ(t.size(), 2u);
    Leave({{t[0], 4}, {t[1], 6}});
    struct Case {
        Tool tool;
        ToolGame::Armed armed;
        unsigned frame;
    };
    const Case cases[] = {{Tool::Clone, ToolGame::Armed::Clone, 1},
                          {Tool::EasyPick, ToolGame::Armed::EasyPick, 2},
                          {Tool::Flip, ToolGame::Armed::Flip, 3},
                          {Tool::Swap, ToolGame::Armed::Swap, 4}};
    for (const Case& c : cases) {
        for (bool rightClick : {false, true}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(c.tool)) + (rightClick ? " right click" : " escape"));
            Press(Tools().ToolButton(c.tool));
            EXPECT_EQ(Tools().ArmedTool(), c.armed);
            EXPECT_EQ(PointerFrame(), c.frame);
            // One tool at a time: another button does not take over.
            Press(Tools().ToolButton(c.tool == Tool::Swap ? Tool::Clone : Tool::Swap));
            EXPECT_EQ(Tools().ArmedTool(), c.armed);
            if (c.armed == ToolGame::Armed::Clone || c.armed == ToolGame::Armed::Swap) {
                ClickTile(t[0]);
                EXPECT_TRUE(Board().Tile(t[0]).hinted);
            }
            if (rightClick) {
                RightClick(400, 590);
            } else {
                Type(27);
            }
            EXPECT_EQ(Tools().ArmedTool(), ToolGame::Armed::None);
            EXPECT_EQ(PointerFrame(), 0u);
            EXPECT_FALSE(Board().Tile(t[0]).hinted);
            EXPECT_EQ(AllUses(), 2 * BOARD::kToolCount);
        }
    }
}

TEST_F(ToolGameTest, WithoutAFreePairTheGameGoesOnWhileAShuffleSwapOrCloneRemains) {
    Choose(Flavour::Tool);
    struct Case {
        const char* what;
        std::vector<Tool> left;  // one use each, all others spent
        bool over;
    };
    const Case cases[] = {
        {"a shuffle", {Tool::Shuffle}, false},
        {"a swap", {Tool::Swap}, false},
        {"a clone", {Tool::Clone}, false},
        {"a flip with no stack on the board", {Tool::Flip}, true},
        {"only a hint and an easy pick", {Tool::Hint, Tool::EasyPick}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Press(Game().Main().Button(MainScreen::kRestart));
        ASSERT_FALSE(Game().Play().GameOver());
        const std::vector<int> t = FarApart(3);
        ASSERT_EQ(t.size(), 3u);
        Leave({{t[0], 4}, {t[1], 6}, {t[2], 8}});
        BOARD::ToolRules& rules = Tools().Rules();
        for (int i = 0; i < BOARD::kToolCount; ++i) {
            while (rules.UseTool(static_cast<Tool>(i))) {
            }
        }
        for (Tool tool : c.left) rules.GrantTool(tool);
        const size_t losses = TraceCount("Effect Player Loses.tgw");
        ClickTile(t[0]);
        EXPECT_EQ(Game().Play().GameOver(), c.over);
        EXPECT_EQ(TraceCount("Effect Player Loses.tgw"), losses + (c.over ? 1 : 0));
        // A game that is over takes no more clicks.
        ClickTile(t[1]);
        EXPECT_EQ(Board().Tile(t[1]).selected, !c.over);
    }
}

TEST_F(ToolGameTest, ASavedGameKeepsItsCountersAndAwards) {
    Choose(Flavour::Wildcard);
    const std::vector<int> t = FarApart(4);
    ASSERT_EQ(t.size(), 4u);
    Leave({{t[0], BOARD::kWildFace}, {t[1], BOARD::kWildFace}, {t[2], 5}, {t[3], 5}});
    ClickTile(t[0]);
    ClickTile(t[1]);
    ASSERT_EQ(Tools().Tools().awards.size(), 1u);
    const Tool tool = static_cast<Tool>(Tools().Tools().awards[0].tool);
    ASSERT_EQ(Uses(tool), 1);

    Press(Game().Main().Button(MainScreen::kSave));
    Run(300);
    Press(Game().Main().Button(MainScreen::kRestart));
    EXPECT_EQ(AllUses(), 0);
    EXPECT_TRUE(Tools().Tools().awards.empty());
    Press(Game().Main().Button(MainScreen::kLoad));
    ASSERT_EQ(Game().CurrentState(), kStateLoadGame);
    Press(dynamic_cast<LoadGameScreen*>(Game().CurrentScreen())->LoadButton());
    ASSERT_EQ(Game().CurrentState(), kStateTool);
    EXPECT_EQ(TraceCount("Error loading file from disk"), 0u);
    EXPECT_TRUE(Game().Wildcard());
    EXPECT_EQ(Uses(tool), 1);
    EXPECT_EQ(AllUses(), 1);
    EXPECT_TRUE(Tools().ToolButton(tool).IsEnabled());
    ASSERT_EQ(Tools().Tools().awards.size(), 1u);
    EXPECT_NE(Tools().Rules().FindAward(t[1], t[0]), nullptr);
    EXPECT_TRUE(Board().Tile(t[0]).removed && Board().Tile(t[1]).removed);

    // The loaded history and award still go together.
    Press(Game().Main().Button(MainScreen::kUndo));
    EXPECT_FALSE(Board().Tile(t[0]).removed);
    EXPECT_EQ(AllUses(), 0);
}

}  // namespace
}  // namespace e2e
