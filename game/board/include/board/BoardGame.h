// The board and everything that works on it, wired together: the records, the layout loader, the
// dealer, the clock, the play, the tools and the undo history. The application object owns one; tests and benchmarks
// build their own over a recording or quiet host.
#pragma once

#include "board/Board.h"
#include "board/BoardHost.h"
#include "board/BoardPlay.h"
#include "board/BoardTools.h"
#include "board/Dealer.h"
#include "board/GameClock.h"
#include "board/History.h"
#include "board/LayoutLoader.h"

namespace BOARD {

class BoardGame {
public:
    // Host and parameter source must outlive the game.
    BoardGame(IBOARDHOST& host, ILAYOUTPARAMS& params)
        : board_(host),
          loader_(board_, params),
          dealer_(board_),
          clock_(host),
          play_(board_, dealer_, clock_, host),
          tools_(board_, play_, host),
          history_(board_, play_, host) {}
    BoardGame(const BoardGame&) = delete;
    BoardGame& operator=(const BoardGame&) = delete;

    RovizBoard& Board() { return board_; }
    const RovizBoard& Board() const { return board_; }
    LayoutLoader& Loader() { return loader_; }
    BoardDealer& Dealer() { return dealer_; }
    GameClock& Clock() { return clock_; }
    BoardPlay& Play() { return play_; }
    BoardTools& Tools() { return tools_; }
    UndoHistory& History() { return history_; }

private:
    RovizBoard board_;
    LayoutLoader loader_;
    BoardDealer dealer_;
    GameClock clock_;
    BoardPlay play_;
    BoardTools tools_;
    UndoHistory history_;
};

}  // namespace BOARD
