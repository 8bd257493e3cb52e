// MEMORY.
#include "variations/MemoryGame.h"

#include "app/Roviz.h"
#include "kernel/Input.h"
#include "kernel/Mivor.h"

MemoryGame::MemoryGame(Roviz& game, const VARIATION& variation) : GameScreen(game, variation) {}

void MemoryGame::ScreenMouse(int x, int y, bool, bool) {
    if (Game().Main().Busy()) return;
    BOARD::RovizBoard& board = Game().Board();
    int under = 0;
    if (!board.TileAt(x, y, under)) return;
    int peeked = 0;
    for (int i = 0; i < board.Count(); ++i) {
        if (board.Tile(i).peeked) {
            peeked = i;
            break;
        }
    }
    board.Tile(peeked).peeked = false;
    int selected = 0;
    if (!board.FirstSelected(selected)) board.Tile(under).peeked = true;
    board.MarkRedraw(peeked);
    board.MarkRedraw(under);
}

void MemoryGame::Cancel() {
    BOARD::RovizBoard& board = Game().Board();
    for (int i = 0; i < board.Count(); ++i) {
        ROVIZ_TILE& tile = board.Tile(i);
        if (!tile.peeked) continue;
        tile.peeked = false;
        const LuRect area(tile.x, tile.y, tile.x + BOARD::kImageWidth, tile.y + BOARD::kImageHeight);
        for (int page = 0; page < 2; ++page) {
            Game().RedrawArea(area);
            Game().Flip();
        }
    }
    MIVOR::SetPlayfield(MIVOR::kDisplayRect);
    board.DeselectAll();
}

void MemoryGame::ScreenKey(unsigned key) {
    if (key == MIVOR::kKeyEscape) {
        Cancel();
    } else if (key == 'C' || key == 'c') {
        Game().Play().CheatPair();
    }
}

void MemoryGame::ScreenRightClick(CPoint) { Cancel(); }
