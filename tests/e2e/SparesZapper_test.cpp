// SPARES and ZAPPER played through the real game. Each test leaves on the dealt turtle only the few
// tiles that show its situation, then plays it with clicks: a spare that drops when put back, the
// locked holder, a pair of blocked neighbours, a lost game with a spare held, zaps spent to the last,
// zapping by cover rather than by sides, the zapper's end of game, and both games' saved data.
#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "GameSession.h"
#include "variations/LoadGameScreen.h"
#include "variations/SparesGame.h"
#include "variations/Variations.h"
#include "variations/ZapperGame.h"

namespace e2e {
namespace {

class SparesZapper : public GameSession {
protected:
    void Choose(BOARD::GameType type) {
        for (size_t i = 0; i < Variations().size(); ++i) {
            if (Variations()[i].type == type) {
                ChooseGame(static_cast<int>(i));
                return;
            }
        }
        FAIL() << "no game of type " << static_cast<int>(type);
    }

    SparesGame& Spares() { return *dynamic_cast<SparesGame*>(Game().CurrentScreen()); }
    ZapperGame& Zapper() { return *dynamic_cast<ZapperGame*>(Game().CurrentScreen()); }

    void ClickHolder() {
        const CRect r = Spares().HolderRect();
        Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    void TakeSpare(int tile) {
        Press(Spares().SpareButton());
        ASSERT_TRUE(Spares().Picking());
        ClickTile(tile);
    }

    // Arms the zap button, clicks the tile and lets the effect run out.
    void Zap(int tile) {
        Press(Zapper().ZapButton());
        ClickTile(tile);
        Run(400);
    }
    // A tile nothing lies on, for zaps that only need to spend a zap.
    int SomeUncoveredTile() {
        Board().ScanAllNeighbours();
        for (int i = Board().Count() - 1; i >= 0; --i) {
            const ROVIZ_TILE& t = Board().Tile(i);
            int hit = -1;
            const CPoint p = TileCentre(t);
            if (!t.removed && !t.covered && Board().TileAt(p.x, p.y, hit) && hit == i) return i;
        }
        return -1;
    }

};

// ---- SPARES -------------------------------------------------------------------------------------------

TEST_F(SparesZapper, ASpareFromTheThirdLevelWaitsForItsLockThenDropsUntilSupported) {
    Choose(BOARD::GameType::Spares);
    ASSERT_EQ(Game().CurrentState(), kStateSpares);
    const std::vector<int> stack = StackOfThree();
    ASSERT_EQ(stack.size(), 3u);
    const std::vector<int> far = FarApart(4, {stack[2]});
    ASSERT_EQ(far.size(), 4u);
    const int top = stack[0], middle = stack[1], bottom = stack[2];
    Leave({{top, 20}, {middle, 0}, {bottom, 1}, {far[0], 0}, {far[1], 1}, {far[2], 2}, {far[3], 2}});
    const BOARD::RovizBoard& board = Board();

    TakeSpare(top);
    EXPECT_EQ(Spares().Spare().spare, top);
    EXPECT_TRUE(Spares().Spare().locked);
    EXPECT_TRUE(board.Tile(top).removed);
    EXPECT_FALSE(Spares().SpareButton().IsEnabled());

    // Locked: the holder refuses with the error sound and keeps the tile.
    const size_t errors = TraceCount("Effect Error.tgw");
    ClickHolder();
    EXPECT_EQ(TraceCount("Effect Error.tgw"), errors + 1);
    EXPECT_EQ(Spares().Spare().spare, top);

    ClickPair(middle, far[0]);
    ASSERT_TRUE(board.Tile(middle).removed);
    EXPECT_FALSE(Spares().Spare().locked);
    ClickPair(bottom, far[1]);
    ASSERT_TRUE(board.Tile(bottom).removed);

    // Nothing holds it up any more: the spare falls through both emptied places to the bottom layer.
    ClickHolder();
    EXPECT_EQ(Spares().Spare().spare, -1);
    EXPECT_TRUE(Spares().SpareButton().IsEnabled());
    EXPECT_FALSE(board.Tile(bottom).removed);
    EXPECT_EQ(board.Tile(bottom).face, 20u);
    EXPECT_EQ(board.Tile(bottom).z, 1);
    EXPECT_TRUE(board.Tile(top).removed);
    EXPECT_FALSE(Game().Play().GameOver());
}

TEST_F(SparesZapper, TwoEqualFacesSideBySideMatchAlthoughBothAreBlocked) {
    Choose(BOARD::GameType::Spares);
    // Four tiles in a row on the bottom layer: the middle two touch each other and an outer tile each.
    BOARD::RovizBoard& board = Board();
    int row[4] = {-1, -1, -1, -1};
    for (int i = 0; i < board.Count() && row[3] < 0; ++i) {
        row[0] = i;
        for (int k = 1; k < 4; ++k) {
            row[k] = -1;
            for (int j = 0; j < board.Count(); ++j) {
                const ROVIZ_TILE& a = board.Tile(row[k - 1]);
                const ROVIZ_TILE& b = board.Tile(j);
                if (b.z == 1 && a.z == 1 && b.y_tilepos == a.y_tilepos && b.x_tilepos == a.x_tilepos + 2) row[k] = j;
            }
            if (row[k] < 0) break;
        }
    }
    ASSERT_GE(row[3], 0);
    Leave({{row[0], 5}, {row[1], 3}, {row[2], 3}, {row[3], 7}});
    ASSERT_TRUE(board.Tile(row[1]).left_blocked && board.Tile(row[1]).right_blocked);
    ClickPair(row[1], row[2]);
    EXPECT_TRUE(board.Tile(row[1]).removed);
    EXPECT_TRUE(board.Tile(row[2]).removed);
    // The outer two never match, but with the holder empty a spare may still be tried; once it is
    // taken and locked, nothing is left to do.
    EXPECT_FALSE(Game().Play().GameOver());
    TakeSpare(row[0]);
    EXPECT_TRUE(Game().Play().GameOver());
    EXPECT_NE(Summary().find("0 / 1 - 0%"), LuString::npos) << Summary();
}

TEST_F(SparesZapper, WithASpareHeldAndNoMoveEvenAfterSettingATileAsideTheGameIsLost) {
    Choose(BOARD::GameType::Spares);
    const std::vector<int> t = FarApart(5);
    ASSERT_EQ(t.size(), 5u);
    Leave({{t[0], 1}, {t[1], 9}, {t[2], 9}, {t[3], 2}, {t[4], 3}});
    TakeSpare(t[0]);
    EXPECT_FALSE(Game().Play().GameOver());  // a pair is still free
    ClickPair(t[1], t[2]);
    // Faces 1, 2 and 3 are left, one of them held: no pair whichever tile is set aside.
    EXPECT_TRUE(Game().Play().GameOver());
    EXPECT_NE(Summary().find("0 / 1 - 0%"), LuString::npos) << Summary();
}

TEST_F(SparesZapper, ASavedSpareComesBackHeldAndLocked) {
    Choose(BOARD::GameType::Spares);
    const std::vector<int> t = FarApart(4);
    ASSERT_EQ(t.size(), 4u);
    Leave({{t[0], 11}, {t[1], 4}, {t[2], 4}, {t[3], 6}});
    TakeSpare(t[0]);
    ASSERT_TRUE(Spares().Spare().locked);
    Press(Game().Main().Button(MainScreen::kSave));
    Run(300);
    Press(Game().Main().Button(MainScreen::kRestart));
    ASSERT_EQ(Spares().Spare().spare, -1);
    Press(Game().Main().Button(MainScreen::kLoad));
    ASSERT_EQ(Game().CurrentState(), kStateLoadGame);
    Press(dynamic_cast<LoadGameScreen*>(Game().CurrentScreen())->LoadButton());
    ASSERT_EQ(Game().CurrentState(), kStateSpares);
    EXPECT_EQ(Spares().Spare().spare, t[0]);
    EXPECT_TRUE(Spares().Spare().locked);
    EXPECT_TRUE(Spares().Lock().IsShown());
    EXPECT_FALSE(Spares().SpareButton().IsEnabled());
    EXPECT_EQ(Game().Resources().SpareTile().GetCurrentImage(), 11u);
    EXPECT_EQ(Game().Board().RemainingTiles(), 3);
}

// ---- ZAPPER -------------------------------------------------------------------------------------------

TEST_F(SparesZapper, TenZapsCanBeSpentThenTheButtonIsDisabled) {
    Choose(BOARD::GameType::Zapper);
    ASSERT_EQ(Game().CurrentState(), kStateZapper);
    for (int zap = 0; zap < BOARD::kZapsPerGame; ++zap) {
        const int tile = SomeUncoveredTile();
        ASSERT_GE(tile, 0);
        Zap(tile);
        EXPECT_TRUE(Board().Tile(tile).removed) << zap;
        EXPECT_EQ(Zapper().Zaps().zaps, BOARD::kZapsPerGame - zap - 1);
        EXPECT_EQ(Zapper().Indicator(zap).GetCurrentImage(), 1u) << zap;
    }
    EXPECT_FALSE(Zapper().ZapButton().IsEnabled());
    const int remaining = Board().RemainingTiles();
    Press(Zapper().ZapButton());
    EXPECT_FALSE(Zapper().Armed());
    ClickTile(SomeUncoveredTile());
    Run(400);
    EXPECT_EQ(Board().RemainingTiles(), remaining);
}

TEST_F(SparesZapper, AZapGoesByCoverNotBySides) {
    Choose(BOARD::GameType::Zapper);
    BOARD::RovizBoard& board = Board();
    board.ScanAllNeighbours();
    // A covered tile the pointer can still reach (part of it lies beside the tile above), and an
    // uncovered one shut in on both sides.
    int covered = -1, shut = -1;
    for (int i = 0; i < board.Count(); ++i) {
        const ROVIZ_TILE& t = board.Tile(i);
        if (t.covered && covered < 0) {
            for (int dx : {2, BOARD::kFaceWidth - 2}) {
                for (int dy : {2, BOARD::kFaceHeight - 2}) {
                    int hit = -1;
                    if (board.TileAt(t.x + BOARD::kSideEdge + dx, t.y + dy, hit) && hit == i) covered = i;
                }
            }
        }
        if (!t.covered && t.left_blocked && t.right_blocked && shut < 0) shut = i;
    }
    ASSERT_GE(covered, 0);
    ASSERT_GE(shut, 0);
    const ROVIZ_TILE& c = board.Tile(covered);
    for (int dx : {2, BOARD::kFaceWidth - 2}) {
        for (int dy : {2, BOARD::kFaceHeight - 2}) {
            int hit = -1;
            if (board.TileAt(c.x + BOARD::kSideEdge + dx, c.y + dy, hit) && hit == covered) {
                Press(Zapper().ZapButton());
                Click(c.x + BOARD::kSideEdge + dx, c.y + dy);
                Run(400);
                dx = dy = 1000;
            }
        }
    }
    EXPECT_FALSE(board.Tile(covered).removed);
    EXPECT_EQ(Zapper().Zaps().zaps, BOARD::kZapsPerGame);
    EXPECT_TRUE(Zapper().Armed());  // a refused tile leaves the zap armed
    ClickTile(shut);
    Run(400);
    EXPECT_TRUE(board.Tile(shut).removed);
    EXPECT_EQ(Zapper().Zaps().zaps, BOARD::kZapsPerGame - 1);
}

TEST_F(SparesZapper, WithoutAPairTheZapsKeepTheGameGoingUntilTheyAreSpent) {
    Choose(BOARD::GameType::Zapper);
    const std::vector<int> t = FarApart(13);
    ASSERT_EQ(t.size(), 13u);
    Leave({{t[0], 0}, {t[1], 0}, {t[2], 1}, {t[3], 2},  {t[4], 3},   {t[5], 4},  {t[6], 5},
           {t[7], 6}, {t[8], 7}, {t[9], 8}, {t[10], 9}, {t[11], 10}, {t[12], 11}});
    ClickPair(t[0], t[1]);
    ASSERT_TRUE(Board().Tile(t[0]).removed);
    EXPECT_FALSE(Game().Play().GameOver());  // no pair, but ten zaps
    for (int k = 2; k < 12; ++k) {
        Zap(t[static_cast<size_t>(k)]);
        EXPECT_EQ(Game().Play().GameOver(), k == 11) << k;
    }
    EXPECT_EQ(Board().RemainingTiles(), 1);
    EXPECT_NE(Summary().find("0 / 1 - 0%"), LuString::npos) << Summary();
}

TEST_F(SparesZapper, ABoardClearedPartlyByZapsIsAWin) {
    Choose(BOARD::GameType::Zapper);
    const std::vector<int> t = FarApart(3);
    ASSERT_EQ(t.size(), 3u);
    Leave({{t[0], 7}, {t[1], 7}, {t[2], 8}});
    ClickPair(t[0], t[1]);
    EXPECT_FALSE(Game().Play().GameOver());
    Zap(t[2]);
    EXPECT_TRUE(Game().Play().GameOver());
    EXPECT_TRUE(Board().BoardCleared());
    EXPECT_NE(Summary().find("1 / 0 - 100%"), LuString::npos) << Summary();
}

TEST_F(SparesZapper, ASavedZapperGameKeepsItsZaps) {
    Choose(BOARD::GameType::Zapper);
    Zap(SomeUncoveredTile());
    Zap(SomeUncoveredTile());
    ASSERT_EQ(Zapper().Zaps().zaps, 8);
    Press(Game().Main().Button(MainScreen::kSave));
    Run(300);
    Press(Game().Main().Button(MainScreen::kRestart));
    ASSERT_EQ(Zapper().Zaps().zaps, BOARD::kZapsPerGame);
    Press(Game().Main().Button(MainScreen::kLoad));
    Press(dynamic_cast<LoadGameScreen*>(Game().CurrentScreen())->LoadButton());
    ASSERT_EQ(Game().CurrentState(), kStateZapper);
    EXPECT_EQ(Zapper().Zaps().zaps, 8);
    for (int i = 0; i < BOARD::kZapsPerGame; ++i) EXPECT_EQ(Zapper().Indicator(i).GetCurrentImage(), i < 2 ? 1u : 0u);
    EXPECT_EQ(Board().RemainingTiles(), BOARD::kStandardTiles - 2);
}

}  // namespace
}  // namespace e2e
