// COLUMN_FLIPPER.
#include "variations/ColumnFlipperGame.h"

#include "app/Roviz.h"
#include "places/ScreenPlaces.h"

namespace {

// The message sits between the two status plates, in two lines broken after the colon; the plate
// under it reaches the screen's bottom like theirs.
const CRect kMessageRect{389, 558, 599, 598};
const CRect kPlateRect{382, 553, 606, 600};

}  // namespace

ColumnFlipperGame::ColumnFlipperGame(Roviz& game, const VARIATION& variation)
    : GameScreen(game, variation), flipper_(game.Board()), stuckNotice_(kPlateRect, kMessageRect) {}

void ColumnFlipperGame::ScreenInit() {
    flipButton_.Init("buttons\\colflip.bmp", true, LuButton::kHover | LuButton::kDisabledLook);
    flipButton_.SetScreenPos(PLACES::kColumnFlipAt.x, PLACES::kColumnFlipAt.y);
}

void ColumnFlipperGame::OnPairRemoved() {
    Game().PushUndo();
    CheckBoard();
}

void ColumnFlipperGame::CheckBoard() {
    Roviz& game = Game();
    BOARD::RovizBoard& board = game.Board();
    const BOARD::RovizBoard::FreeCounts free = board.CountFree();
    // The search is for a board that would otherwise be lost: with a pair free, a cleared board or a
    // single free tile there is nothing for flips to decide.
    const bool search = !board.BoardCleared() && free.pairs == 0 && free.freeTiles != 1;
    const bool rescue = search && flipper_.FlipRescueExists();
    const bool over = game.Play().CheckGameOver(rescue, true);
    ShowStuck(rescue && !over);
}

bool ColumnFlipperGame::Lost() { return GameScreen::Lost() && !flipper_.FlipRescueExists(); }

bool ColumnFlipperGame::Stuck() {
    BOARD::RovizBoard& board = Game().Board();
    if (Game().Play().GameOver() || board.BoardCleared()) return false;
    const BOARD::RovizBoard::FreeCounts free = board.CountFree();
    return free.pairs == 0 && free.freeTiles != 1 && flipper_.FlipRescueExists();
}

void ColumnFlipperGame::ShowStuck(bool stuck) {
    MessageLine& messages = Game().Messages();
    if (stuck) {
        stuckNotice_.Show(messages, kStuckMessage);
        return;
    }
    if (stuckNotice_.Hide(messages)) Game().Main().FullRedraw();
}

void ColumnFlipperGame::ScreenRedraw() {
    stuckNotice_.Refill();
    GameScreen::ScreenRedraw();
}

void ColumnFlipperGame::Disarm() {
    armed_ = false;
    Game().Resources().Pointer().SetCurrentImage(0);
}

void ColumnFlipperGame::ShowExtras() {
    Game().Resources().Pointer().SetCurrentImage(armed_ ? kArmedPointer : 0);
    flipButton_.RegisterButton("DEFAULT_BUTTON");
    // A resumed or loaded board may be waiting for a flip; the caller redraws the screen next.
    if (Stuck()) ShowStuck(true);
}

void ColumnFlipperGame::HideExtras() {
    flipButton_.UnregisterButton();
    stuckNotice_.Hide(Game().Messages());
}

void ColumnFlipperGame::ScreenLeftClick(CPoint point) {
    Roviz& game = Game();
    if (game.Play().GameOver()) return;
    if (!armed_) {
        GameScreen::ScreenLeftClick(point);
        return;
    }
    BOARD::RovizBoard& board = game.Board();
    int t = 0;
    if (board.TileAt(point.x, point.y, t)) {
        const int32_t column = board.Tile(t).x_tilepos;
        if (flipper_.CanFlipColumn(column, false)) {
            // A column whose tops are a single stack passes but rearranges nothing: it still takes
            // the player's flip and makes an undo step, silently.
            if (flipper_.FlipColumn(column)) game.Resources().PlaySound(BOARD::kFlipSound);
            Disarm();
            game.PushUndo();
            game.Play().InvalidateFreePairs();
            // A flip is no move the game can be lost by; the message follows the faces now shown.
            if (!Stuck()) ShowStuck(false);
        }
    }
    game.Main().FullRedraw();
}

void ColumnFlipperGame::ScreenRightClick(CPoint point) {
    armed_ = false;
    GameScreen::ScreenRightClick(point);
    Game().Resources().Pointer().SetCurrentImage(0);
}

void ColumnFlipperGame::ScreenButton(LuButton* button) {
    MainScreen& main = Game().Main();
    const MainScreen::ButtonId id = main.Identify(button);
    if (main.HandleButton(button)) {
        // Restart, End Game and the overlay screens have left this screen by now; undo and redo stay.
        if (id == MainScreen::kUndo || id == MainScreen::kRedo) ShowStuck(Stuck());
        return;
    }
    if (button != &flipButton_ || Game().Play().GameOver()) return;
    armed_ = true;
    Game().Resources().Pointer().SetCurrentImage(kArmedPointer);
}
