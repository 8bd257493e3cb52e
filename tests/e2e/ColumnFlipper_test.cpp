// COLUMN_FLIPPER played through the real game. Each test leaves on the dealt turtle only the tiles its
// situation needs (or keeps the whole deal), then plays with the flip button, clicks and the history
// buttons: a flip reverses the tops of a column and is undone and redone, which columns a flip click
// takes and which leave the player armed, a board without a pair that a flip would rescue (not lost,
// the message line says so) against one no flip helps (lost), and the right click.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "GameSession.h"
#include "variations/ColumnFlipperGame.h"
#include "variations/StatisticsScreen.h"
#include "variations/Variations.h"

namespace e2e {
namespace {

class ColumnFlipper : public GameSession {
protected:
    void SetUp() override {
        GameSession::SetUp();
        for (size_t i = 0; i < Variations().size(); ++i) {
            if (Variations()[i].type == BOARD::GameType::ColumnFlipper) ChooseGame(static_cast<int>(i));
        }
        ASSERT_EQ(Game().CurrentState(), kStateColumnFlipper);
        ASSERT_NE(dynamic_cast<ColumnFlipperGame*>(Game().CurrentScreen()), nullptr);
    }

    ColumnFlipperGame& Flipper() { return *dynamic_cast<ColumnFlipperGame*>(Game().CurrentScreen()); }
    const BOARD::UndoHistory& History() { return Game().Game().History(); }
    unsigned PointerFrame() { return Game().Resources().Pointer().GetCurrentImage(); }

    // The bottom-layer tile at a grid place, or -1.
    int BottomTileAt(int32_t x, int32_t y) {
        for (int i = 0; i < Board().Count(); ++i) {
            const ROVIZ_TILE& t = Board().Tile(i);
            if (t.z == 1 && t.x_tilepos == x && t.y_tilepos == y) return i;
        }
        return -1;
    }

    // Three bottom-layer tiles side by side, the middle one shut in by the other two, and a fourth in
    // the middle one's column two rows or more away (nothing touches it once the rest is gone).
    struct Row {
        int left = -1, middle = -1, right = -1, away = -1;
    };
    Row FindRow() {
        for (int m = 0; m < Board().Count(); ++m) {
            const ROVIZ_TILE& t = Board().Tile(m);
            if (t.z != 1) continue;
            Row row{BottomTileAt(t.x_tilepos - 2, t.y_tilepos), m, BottomTileAt(t.x_tilepos + 2, t.y_tilepos), -1};
            if (row.left < 0 || row.right < 0) continue;
            for (int a = 0; a < Board().Count(); ++a) {
                const ROVIZ_TILE& o = Board().Tile(a);
                if (o.z == 1 && o.x_tilepos == t.x_tilepos && std::abs(int(o.y_tilepos) - int(t.y_tilepos)) >= 4) {
                    row.away = a;
                    return row;
                }
            }
        }
        ADD_FAILURE() << "the layout has no row of three with a tile further up or down their middle column";
        return {};
    }

    std::vector<uint32_t> Faces(const std::vector<int>& tiles) {
        std::vector<uint32_t> faces;
        for (int t : tiles) faces.push_back(Board().Tile(t).face);
        return faces;
    }

    // Whether the screen (a bottom-up or top-down BMP of 24 or 32 bits) shows the message plate's light
    // colour inside its corner, away from the text.
    bool PlateOnScreen() {
        Run(100);
        const CRect r = Flipper().Plate().ScreenRect();
        std::ifstream file(Screenshot("plate"), std::ios::binary);
        const std::vector<uint8_t> bmp{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        EXPECT_GE(bmp.size(), 54u);
        if (bmp.size() < 54) return false;
        auto u32 = [&](size_t at) {
            return uint32_t{bmp[at]} | uint32_t{bmp[at + 1]} << 8 | uint32_t{bmp[at + 2]} << 16 |
                   uint32_t{bmp[at + 3]} << 24;
        };
        const uint32_t offset = u32(10);
        const int w = static_cast<int>(u32(18)), h = static_cast<int32_t>(u32(22));
        const int bytes = (bmp[28] | bmp[29] << 8) / 8;
        const int x = r.right - 4, y = r.top + 3;
        const size_t row = h > 0 ? static_cast<size_t>(h - 1 - y) : static_cast<size_t>(y);
        const size_t stride = (static_cast<size_t>(w * bytes) + 3) / 4 * 4;
        const size_t at = offset + row * stride + static_cast<size_t>(x * bytes);
        EXPECT_LT(at + 2, bmp.size());
        if (at + 2 >= bmp.size()) return false;
        return bmp[at] > 0xC0 && bmp[at + 1] > 0xC0 && bmp[at + 2] > 0xC0;
    }

    static constexpr const char* kFlipEffect = "Effect Tool - Flip.tgw";
};

TEST_F(ColumnFlipper, AFlipReversesTheTopsOfTheColumnAndUndoAndRedoFollowIt) {
    // Free tiles of one column, rows ascending, and a pair elsewhere so the game goes on.
    const Row row = FindRow();
    ASSERT_GE(row.away, 0);
    std::vector<int> column = {row.middle, row.away};
    if (Board().Tile(row.away).y_tilepos < Board().Tile(row.middle).y_tilepos) std::swap(column[0], column[1]);
    // A third tile of the column further down, when the layout has one; else two tops are flipped.
    const ROVIZ_TILE& lower = Board().Tile(column[1]);
    const int beyond = BottomTileAt(lower.x_tilepos, lower.y_tilepos + 4);
    if (beyond >= 0) column.push_back(beyond);
    const std::vector<int> far = FarApart(2, column);
    ASSERT_EQ(far.size(), 2u);
    if (beyond >= 0) {
        Leave({{column[0], 1}, {column[1], 2}, {column[2], 3}, {far[0], 9}, {far[1], 9}});
    } else {
        Leave({{column[0], 1}, {column[1], 2}, {far[0], 9}, {far[1], 9}});
    }
    const std::vector<uint32_t> before = Faces(column);
    const std::vector<uint32_t> reversed(before.rbegin(), before.rend());
    const int steps = History().Count();

    Press(Flipper().FlipButton());
    EXPECT_TRUE(Flipper().Armed());
    EXPECT_EQ(PointerFrame(), ColumnFlipperGame::kArmedPointer);
    ClickTile(column[1]);
    EXPECT_EQ(Faces(column), reversed);
    EXPECT_FALSE(Flipper().Armed());
    EXPECT_EQ(PointerFrame(), 0u);
    EXPECT_EQ(TraceCount(kFlipEffect), 1u);
    EXPECT_EQ(History().Count(), steps + 1);
    EXPECT_TRUE(Game().Main().Button(MainScreen::kUndo).IsEnabled());

    Press(Game().Main().Button(MainScreen::kUndo));
    EXPECT_EQ(Faces(column), before);
    Press(Game().Main().Button(MainScreen::kRedo));
    EXPECT_EQ(Faces(column), reversed);
    // Disarmed: the next click selects, it does not flip again.
    ClickTile(column[0]);
    EXPECT_EQ(Faces(column), reversed);
    EXPECT_TRUE(Board().Tile(column[0]).selected);
    EXPECT_EQ(TraceCount(kFlipEffect), 1u);
}

// Which flip clicks the game takes. A taken click disarms and makes an undo step even when it
// rearranges nothing; a refused one leaves everything, the armed pointer included, as it was.
TEST_F(ColumnFlipper, AFlipClickIsTakenOnlyByAColumnThatMayBeFlipped) {
    struct Case {
        const char* name;
        // Sets the board up; answers where to click.
        std::function<CPoint()> setUp;
        bool taken;
    };
    const Case cases[] = {
        {"a column that is one stack of three: one top, nothing to rearrange",
         [this] {
             const std::vector<int> stack = StackOfThree();
             const std::vector<int> far = FarApart(2, {stack.at(2)});
             Leave({{stack.at(0), 3}, {stack.at(1), 4}, {stack.at(2), 6}, {far.at(0), 9}, {far.at(1), 9}});
             return TileCentre(Board().Tile(stack.at(0)));
         },
         true},
        {"a column whose top is half covered by a tile one level up",
         [this] {
             // The whole deal: find a top of its stack that a tile half a tile off covers, then any tile
             // of its column the pointer reaches.
             BOARD::RovizBoard& board = Board();
             board.ScanAllNeighbours();
             BOARD::ColumnFlipper columns(board);
             for (int t = 0; t < board.Count(); ++t) {
                 if (board.Tile(t).removed || !board.Tile(t).covered || !columns.IsTopOfStack(t)) continue;
                 for (int k = 0; k < board.Count(); ++k) {
                     int hit = -1;
                     const CPoint p = TileCentre(board.Tile(k));
                     if (board.TileAt(p.x, p.y, hit) && board.Tile(hit).x_tilepos == board.Tile(t).x_tilepos) return p;
                 }
             }
             ADD_FAILURE() << "the deal has no column with a covered top";
             return CPoint(0, 0);
         },
         false},
        {"a point off the tiles",
         [this] {
             int hit = -1;
             EXPECT_FALSE(Board().TileAt(780, 20, hit));
             return CPoint(780, 20);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Press(Game().Main().Button(MainScreen::kRestart));
        const CPoint at = c.setUp();
        std::vector<uint32_t> before;
        for (int i = 0; i < Board().Count(); ++i) before.push_back(Board().Tile(i).face);
        const int steps = History().Count();
        const size_t flips = TraceCount(kFlipEffect);

        Press(Flipper().FlipButton());
        ASSERT_TRUE(Flipper().Armed());
        Click(at.x, at.y);
        std::vector<uint32_t> after;
        for (int i = 0; i < Board().Count(); ++i) after.push_back(Board().Tile(i).face);
        EXPECT_EQ(after, before);
        EXPECT_EQ(TraceCount(kFlipEffect), flips);  // nothing rearranged, nothing heard
        EXPECT_EQ(Flipper().Armed(), !c.taken);
        EXPECT_EQ(PointerFrame(), c.taken ? 0u : ColumnFlipperGame::kArmedPointer);
        EXPECT_EQ(History().Count(), steps + (c.taken ? 1 : 0));
        RightClick(at.x, at.y);
    }
}

// After the last free pair is taken: a flip of the shut-in tile's column would bring a match to a free
// tile, or it would not.
TEST_F(ColumnFlipper, ABoardWithoutAPairIsLostOnlyWhenNoFlipWouldMakeOne) {
    struct Case {
        const char* name;
        int shutInFace;  // the face a flip would bring to the free tile of its column (face 5)
        bool lost;
    };
    const Case cases[] = {
        {"a flip brings the free tile's match", 7, false},
        {"no flip brings a match", 8, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Press(Game().Main().Button(MainScreen::kRestart));
        ASSERT_FALSE(Game().Play().GameOver());
        const Row row = FindRow();
        ASSERT_GE(row.away, 0);
        const std::vector<int> far = FarApart(3, {row.left, row.middle, row.right, row.away});
        ASSERT_EQ(far.size(), 3u);
        Leave({{row.left, 1}, {row.middle, c.shutInFace}, {row.right, 2}, {row.away, 5}, {far[0], 7}, {far[1], 9},
               {far[2], 9}});
        ASSERT_TRUE(Board().Tile(row.middle).left_blocked && Board().Tile(row.middle).right_blocked);
        const size_t stuck = TraceCount("Effect No More Matches.tgw");
        const size_t losses = TraceCount("Effect Player Loses.tgw");

        ClickPair(far[1], far[2]);
        ASSERT_TRUE(Board().Tile(far[1]).removed);
        EXPECT_EQ(Game().Play().GameOver(), c.lost);
        EXPECT_EQ(TraceCount("Effect Player Loses.tgw"), losses + (c.lost ? 1 : 0));
        EXPECT_EQ(TraceCount("Effect No More Matches.tgw"), stuck + (c.lost ? 0 : 1));
        // Waiting for a flip, the line says so; lost, it gives the advice after a loss instead.
        ASSERT_TRUE(Game().Messages().Shown());
        EXPECT_EQ(Game().Messages().Text() == LuString(ColumnFlipperGame::kStuckMessage), !c.lost)
            << Game().Messages().Text();
        EXPECT_EQ(Flipper().LossNoticeShown(), c.lost);
    }
    // Only the lost game is counted.
    EXPECT_NE(Summary().find("0 / 1 - 0%"), LuString::npos) << Summary();
}

TEST_F(ColumnFlipper, TheRescuingFlipMakesThePairAndTakesTheMessageAway) {
    const Row row = FindRow();
    ASSERT_GE(row.away, 0);
    const std::vector<int> far = FarApart(3, {row.left, row.middle, row.right, row.away});
    ASSERT_EQ(far.size(), 3u);
    Leave({{row.left, 1}, {row.middle, 7}, {row.right, 2}, {row.away, 5}, {far[0], 7}, {far[1], 9}, {far[2], 9}});
    ClickPair(far[1], far[2]);
    ASSERT_TRUE(Game().Messages().Shown());
    ASSERT_EQ(Game().Play().CachedFreePairCount(), 0);
    EXPECT_TRUE(PlateOnScreen());
    // Away on the statistics and back: the game resumes, still waiting for the flip, and says so.
    Press(Game().Main().Button(MainScreen::kStatistics));
    ASSERT_EQ(Game().CurrentState(), kStateStatistics);
    EXPECT_FALSE(Game().Messages().Shown());
    Press(dynamic_cast<StatisticsScreen*>(Game().CurrentScreen())->ReturnButton());
    ASSERT_EQ(Game().CurrentState(), kStateColumnFlipper);
    EXPECT_TRUE(Game().Messages().Shown());
    EXPECT_TRUE(PlateOnScreen());

    Press(Flipper().FlipButton());
    ClickTile(row.away);
    EXPECT_EQ(Board().Tile(row.away).face, 7u);
    EXPECT_EQ(Board().Tile(row.middle).face, 5u);
    EXPECT_FALSE(Game().Messages().Shown());
    EXPECT_FALSE(PlateOnScreen());
    EXPECT_EQ(Game().Play().CachedFreePairCount(), 1);
    // Undone, the board waits for the flip again and says so.
    Press(Game().Main().Button(MainScreen::kUndo));
    EXPECT_EQ(Board().Tile(row.away).face, 5u);
    EXPECT_TRUE(Game().Messages().Shown());
    EXPECT_TRUE(PlateOnScreen());
    Press(Game().Main().Button(MainScreen::kRedo));
    EXPECT_FALSE(Game().Messages().Shown());
    EXPECT_FALSE(PlateOnScreen());

    ClickPair(row.away, far[0]);
    EXPECT_TRUE(Board().Tile(row.away).removed);
    EXPECT_TRUE(Board().Tile(far[0]).removed);
    // Faces 1, 5 and 2 are left and the shut-in tile's column holds only itself: no flip helps now.
    EXPECT_TRUE(Game().Play().GameOver());
    EXPECT_NE(Game().Messages().Text(), LuString(ColumnFlipperGame::kStuckMessage));
    EXPECT_TRUE(Flipper().LossNoticeShown());
}

TEST_F(ColumnFlipper, ARightClickDisarmsAndUnselects) {
    const std::vector<int> t = FarApart(4, {});
    ASSERT_EQ(t.size(), 4u);
    Leave({{t[0], 3}, {t[1], 3}, {t[2], 4}, {t[3], 4}});
    ClickTile(t[0]);
    ASSERT_TRUE(Board().Tile(t[0]).selected);
    Press(Flipper().FlipButton());
    ASSERT_TRUE(Flipper().Armed());
    const CPoint p = TileCentre(Board().Tile(t[2]));
    RightClick(p.x, p.y);
    EXPECT_FALSE(Flipper().Armed());
    EXPECT_EQ(PointerFrame(), 0u);
    EXPECT_FALSE(Board().Tile(t[0]).selected);
    // The next click selects again rather than flips, and a right click unselects while disarmed too.
    ClickTile(t[2]);
    EXPECT_TRUE(Board().Tile(t[2]).selected);
    RightClick(p.x, p.y);
    EXPECT_FALSE(Board().Tile(t[2]).selected);
    ClickPair(t[0], t[1]);
    EXPECT_TRUE(Board().Tile(t[0]).removed);
}

}  // namespace
}  // namespace e2e
