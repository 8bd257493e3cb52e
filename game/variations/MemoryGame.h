// MEMORY: the faces are hidden. The face under the pointer shows while no tile is selected; once the
// first tile is chosen its partner must be found from memory. Escape or a right click hides every
// peeked face again.
#pragma once

#include "variations/GameScreen.h"

class MemoryGame : public GameScreen {
public:
    MemoryGame(Roviz& game, const VARIATION& variation);

    void ScreenMouse(int x, int y, bool left, bool right) override;
    void ScreenKey(unsigned key) override;
    void ScreenRightClick(CPoint point) override;

private:
    // Hides every peeked face (both pages) and unselects.
    void Cancel();
};
