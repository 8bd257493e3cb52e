// The four tools the TOOL variation offers on the board: flip a stack, show a tile's free partner,
// clone a face over its whole match group, swap two faces. Each plays its sound when it takes effect;
// counting the uses and arming the tools is the variation's business.
#pragma once

#include "board/Board.h"
#include "board/BoardHost.h"
#include "board/BoardPlay.h"

namespace BOARD {

class BoardTools {
public:
    // All three must outlive the tools.
    BoardTools(RovizBoard& board, BoardPlay& play, IBOARDHOST& host)
        : board_(board), play_(play), host_(host) {}

    // Reverses the faces of the stack at the tile's grid cell (bottom face on top and so on). Only for
    // a tile with z >= 2 and a stack of two or more tiles in play.
    bool FlipStack(int tile);
    // Shows the free partner of the tile with the hint marks; false when no free pair exists on the
    // board or the tile has no free partner.
    bool EasyPick(int tile);
    // Every tile, removed or not, whose face matches `oldFace` (its whole bonus group for a bonus face)
    // gets `newFace` and is marked for redraw.
    void CloneFace(int newFace, int oldFace);
    // Exchanges the faces of two tiles; false when they are equal.
    bool SwapFaces(int a, int b);

private:
    RovizBoard& board_;
    BoardPlay& play_;
    IBOARDHOST& host_;
};

}  // namespace BOARD
