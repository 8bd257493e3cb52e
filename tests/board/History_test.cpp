// The undo history: stepping back and forward, what a new move does to the redo steps, and what a
// restore redraws.
#include "board/History.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BoardTestSupport.h"
#include "board/GameType.h"

namespace BOARD {
namespace {

using TESTING::Cell;
using TESTING::GameFixture;
using TESTING::PlaceCells;

class HistoryTest : public ::testing::Test, public GameFixture {
protected:
    HistoryTest() {
        board.SetGameType(static_cast<int32_t>(GameType::MahjonggEasy));
        host.history = &history;
        // Three pairs side by side on the bottom layer, and a seventh tile.
        PlaceCells(board, {{0, 0, 1, 1}, {4, 0, 1, 1}, {8, 0, 1, 2}, {12, 0, 1, 2}, {16, 0, 1, 3}, {20, 0, 1, 3},
                           {24, 0, 1, 4}});
        history.ResetUndo();
        host.Clear();
    }
    void RemovePair(int a, int b) {
        board.Tile(a).removed = board.Tile(b).removed = true;
        history.PushUndo();
    }
    std::vector<bool> Removed() const {
        std::vector<bool> removed;
        for (int i = 0; i < board.Count(); ++i) removed.push_back(board.Tile(i).removed);
        return removed;
    }
    std::string Area(int i) const {
        const LuRect r = play.TileArea(i);
        return LuString::format("redraw %d,%d,%d,%d", r.left, r.top, r.right, r.bottom);
    }
    // The last two button events: the state of undo and of redo after the latest change.
    std::vector<std::string> Buttons() const {
        std::vector<std::string> buttons;
        for (const std::string& e : host.events) {
            if (e.rfind("button ", 0) == 0) buttons.push_back(e);
        }
        if (buttons.size() > 2) buttons.erase(buttons.begin(), buttons.end() - 2);
        return buttons;
    }

    UndoHistory& history = game.History();
};

TEST_F(HistoryTest, UndoAndRedoStepThroughTheSnapshotsAndSwitchTheButtons) {
    EXPECT_EQ(history.Count(), 1);
    RemovePair(0, 1);
    RemovePair(2, 3);
    EXPECT_EQ(Buttons(), (std::vector<std::string>{"button undo on", "button redo off"}));

    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(Removed(), (std::vector<bool>{true, true, false, false, false, false, false}));
    EXPECT_EQ(Buttons(), (std::vector<std::string>{"button undo on", "button redo on"}));
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(Removed(), std::vector<bool>(7, false));
    EXPECT_EQ(Buttons(), (std::vector<std::string>{"button undo off", "button redo on"}));
    EXPECT_FALSE(history.Undo());
    EXPECT_EQ(history.CurrentIndex(), 0);

    ASSERT_TRUE(history.Redo());
    ASSERT_TRUE(history.Redo());
    EXPECT_EQ(Removed(), (std::vector<bool>{true, true, true, true, false, false, false}));
    EXPECT_EQ(Buttons(), (std::vector<std::string>{"button undo on", "button redo off"}));
    EXPECT_FALSE(history.Redo());
}

TEST_F(HistoryTest, ANewMoveAfterUndoDropsTheRedoSteps) {
    RemovePair(0, 1);
    RemovePair(2, 3);
    history.Undo();
    ASSERT_TRUE(history.CanRedo());

    RemovePair(4, 5);  // another move in place of the undone one
    EXPECT_EQ(history.Count(), 3);
    EXPECT_EQ(history.CurrentIndex(), 2);
    EXPECT_FALSE(history.CanRedo());
    EXPECT_FALSE(history.Redo());
    EXPECT_EQ(Buttons(), (std::vector<std::string>{"button undo on", "button redo off"}));

    // The dropped move never comes back: back to the deal and forward again gives the new move.
    history.Undo();
    history.Undo();
    history.Redo();
    history.Redo();
    EXPECT_EQ(Removed(), (std::vector<bool>{true, true, false, false, true, true, false}));
}

TEST_F(HistoryTest, RestoringRedrawsTwoTileAreasOnlyWhenExactlyTwoTilesChanged) {
    struct Case {
        const char* what;
        std::vector<int> changedTiles;  // their removed flag (first two) or face (the rest) changes
        bool twoAreas;
    };
    const Case cases[] = {
        {"a matched pair", {0, 1}, true},
        {"a zapped tile", {6}, false},
        {"a shuffle of four faces", {0, 2, 4, 6}, false},
        {"a snapshot equal to the board", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        history.ResetUndo();
        for (size_t k = 0; k < c.changedTiles.size(); ++k) {
            ROVIZ_TILE& t = board.Tile(c.changedTiles[k]);
            if (c.changedTiles.size() <= 2) {
                t.removed = true;
            } else {
                t.face = 30 + static_cast<int>(k);
            }
        }
        history.PushUndo();
        host.Clear();
        ASSERT_TRUE(history.Undo());
        if (c.twoAreas) {
            const std::string a = Area(c.changedTiles[0]), b = Area(c.changedTiles[1]);
            EXPECT_EQ(host.events, (std::vector<std::string>{a, b, "flip", a, b, "flip", "button undo off",
                                                             "button redo on"}));
        } else {
            EXPECT_EQ(host.events, (std::vector<std::string>{"redraw 0,0,800,600", "flip", "redraw 0,0,800,600",
                                                             "flip", "button undo off", "button redo on"}));
        }
        history.Redo();
        board.Tile(0).removed = board.Tile(1).removed = board.Tile(6).removed = false;
        for (int i = 0; i < board.Count(); ++i) board.Tile(i).face = 1 + i / 2;
    }
}

TEST_F(HistoryTest, RestoringClearsHintsAndRedrawsTheMarksTheBoardShowed) {
    board.Tile(4).hinted = true;  // a hint mark caught in the snapshot
    RemovePair(0, 1);
    board.Tile(4).hinted = false;
    board.Tile(2).selected = true;
    board.Tile(3).hinted = true;
    host.Clear();

    history.Undo();
    history.Redo();
    EXPECT_FALSE(board.Tile(4).hinted);  // a restore never brings a hint mark back
    EXPECT_FALSE(board.Tile(3).hinted);
    EXPECT_FALSE(board.Tile(2).selected);
    // The marks shown before the first restore are queued for the partial redraw, nothing else.
    EXPECT_EQ(host.CountPrefix("queue "), 2);
    EXPECT_TRUE(host.Has("queue 2"));
    EXPECT_TRUE(host.Has("queue 3"));
}

TEST_F(HistoryTest, TheEndOfAGameDropsTheHistoryAndDisablesBothButtons) {
    RemovePair(0, 1);
    history.Undo();
    host.Clear();
    // Everything but one pair is gone: clearing it ends the game, which drops the history.
    for (int i = 0; i < 7; ++i) board.Tile(i).removed = i != 2 && i != 3;
    play.SetGameOverHook([this] { play.CheckGameOver(true, false); });
    Click(2);
    Click(3);
    ASSERT_TRUE(play.GameOver());
    EXPECT_EQ(history.Count(), 0);
    EXPECT_EQ(Buttons(), (std::vector<std::string>{"button undo off", "button redo off"}));
    EXPECT_FALSE(history.Undo());
    EXPECT_FALSE(history.Redo());
}

TEST_F(HistoryTest, SnapshotsCopyTheBoardSoLaterChangesDoNotReachThem) {
    RemovePair(0, 1);
    board.Tile(5).face = 40;  // a change after the push, not pushed
    history.Undo();
    history.Redo();
    EXPECT_EQ(board.Tile(5).face, 3);
    EXPECT_TRUE(board.Tile(0).removed);
}

}  // namespace
}  // namespace BOARD
