// The play on the board: the click that selects and matches, the game-over test, shuffling, hints and
// the cheat key, the free-pair cache, the game clock's controls and the hook slots the variations
// fill. Everything it shows, plays or records goes through the host.
//
// Lifetimes: the game-over flag and the clock are rules state of the running game (set at the deal,
// not part of undo); the free-pair cache is a display cache that may be dropped at any time; the hooks
// belong to the variation whose screen is current.
#pragma once

#include <functional>

#include "board/Board.h"
#include "board/BoardHost.h"
#include "board/Dealer.h"
#include "board/GameClock.h"
#include "common/Geometry.h"
#include "common/Lists.h"

namespace BOARD {

class BoardPlay {
public:
    using Hook = std::function<void()>;

    // All four must outlive the play object.
    BoardPlay(RovizBoard& board, BoardDealer& dealer, GameClock& clock, IBOARDHOST& host);
    BoardPlay(const BoardPlay&) = delete;
    BoardPlay& operator=(const BoardPlay&) = delete;

    // A click on the board at a screen point: selects a free tile, unselects it on a second click, or
    // removes it together with the selected tile when their faces match (then runs the game-over hook).
    // Ignored once the game is over and off the tiles; a tile that is not free only gets the refusal
    // cue (FreeToPlay).
    void ClickTile(int px, int py);
    // Whether a clicked tile is free; one that is not gets a short refusal cue, so that the player
    // hears why nothing happened. The games' own click handlers ask it too.
    bool FreeToPlay(int t);

    // Decides whether the game has ended. `rescue` tells that the player still has a way out when no
    // pair is free (undo, shuffle, tools, the variation's own); `record` counts the game in the
    // statistics. An ended game disables shuffle and hint, drops the history (not in the puzzle game),
    // plays the win or loss sound and pauses the clock. Answers whether the game is over.
    bool CheckGameOver(bool rescue, bool record);

    // The shuffle button's work on the board: the faces in play are shuffled until a free pair exists
    // (two stacked tiles left are first put side by side). False, with the faces unchanged, when the
    // board is cleared, only one tile is free, or no shuffle could ever give a free pair.
    bool Shuffle();
    // Shows a free pair with the hint mark: the hint chooser's pair when it names one that is free and
    // matching, else a random free pair; false when there is none.
    bool Hint();
    // Removes a random free pair at once (key "C" with cheats allowed); no game-over test follows.
    // False when cheats are off or no pair is free.
    bool CheatPair();
    // A random pair of free, matching tiles; false when there is none.
    bool FindRandomFreePair(int& a, int& b);
    // The free tile of the highest index, other than `index`, whose face matches it.
    bool FindFreePartner(int index, int& partner);
    // Clears every hint mark and redraws those tiles in both pages.
    void ClearHints();
    // Moves the hint marks to the listed tiles and redraws old and new ones in both pages.
    void ShowHints(const LIST<int>& tiles);

    // Takes a pair the variation's rule allows off the board: unselects, carries both away, redraws
    // their areas, runs the game-over hook and refreshes the status in both pages.
    void RemovePair(int a, int b);
    // Plays the match sound and starts the two sprites that carry the pair away.
    void StartRemoval(int a, int b);
    // Redraws the screen areas of one or two tiles in both pages (hint marks are cleared first).
    void RedrawTileArea(int a);
    void RedrawTileAreas(int a, int b);
    // The screen rectangle a tile's image may cover, cut at the screen's right and bottom edges.
    LuRect TileArea(int index) const;

    // The clock: a reset also starts a new game (the game-over flag is cleared).
    void ResetClock(bool paused);
    void PauseClock(bool paused);
    void TickClock();
    const GameClock& Clock() const { return clock_; }

    bool GameOver() const { return gameOver_; }
    // For variations that end a game on their own terms (a time limit). A game set going again counts
    // again when it ends.
    void SetGameOver(bool over);
    // A lost game goes on (Undo after the loss): its loss stays counted, and it is counted once in
    // all: lost again, it is not counted again; won, the win replaces the loss.
    void ResumeLostGame();

    // The "FREE TILE SETS" figure, computed when the cache is invalid. Every click and button press
    // invalidates it.
    int CachedFreePairCount();
    void InvalidateFreePairs() { freePairCache_ = -1; }

    // Runs after ClickTile removed a pair; usually pushes an undo snapshot and calls CheckGameOver.
    void SetGameOverHook(Hook hook) { gameOverHook_ = std::move(hook); }
    const Hook& GameOverHook() const { return gameOverHook_; }
    // Draws the end-of-game picture in place of the default one; the main screen calls it.
    void SetStatusHook(Hook hook) { statusHook_ = std::move(hook); }
    const Hook& StatusHook() const { return statusHook_; }

    // Picks the pair Hint shows (true with both tiles set), or declines; Hint checks the pair and falls
    // back on a random one. Empty: always a random pair.
    using HintChooser = std::function<bool(int& a, int& b)>;
    void SetHintChooser(HintChooser chooser) { hintChooser_ = std::move(chooser); }

    // The "AllowCheats" option: CheatPair does nothing without it.
    void SetAllowCheats(bool allow) { allowCheats_ = allow; }
    bool AllowCheats() const { return allowCheats_; }

private:
    void RedrawAreas(const int* tiles, int count);
    void RefreshStatusTwice();
    bool PutStackedPairSideBySide();
    void ForceFreePair(const std::array<int16_t, kMaxTiles>& free);

    RovizBoard& board_;
    BoardDealer& dealer_;
    GameClock& clock_;
    IBOARDHOST& host_;
    bool gameOver_ = false;
    bool lossCounted_ = false;   // this game's loss is in the statistics
    int freePairCache_ = -1;
    bool allowCheats_ = false;
    Hook gameOverHook_;
    Hook statusHook_;
    HintChooser hintChooser_;
};

}  // namespace BOARD
