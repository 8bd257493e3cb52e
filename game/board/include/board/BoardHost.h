// What the board and its rules ask of the rest of the game: the screen, sounds and sprites, the
// buttons, the undo history, the statistics, error messages, the clock's tick count and the trace.
// The application object implements it over the kernel; tests plug in a recorder.
//
// Every call comes from the game loop's thread, in the middle of a board operation: the host may read
// the board (the status display counts free pairs) but must not change it from inside a call.
#pragma once

#include <cstdint>

#include "board/Tile.h"
#include "common/Geometry.h"
#include "common/LuString.h"

namespace BOARD {

// The main-screen buttons the rules switch on and off.
enum class BoardButton { Shuffle, Hint, Undo, Redo };

class IBOARDHOST {
public:
    virtual ~IBOARDHOST() = default;

    // Screen. RedrawArea draws background and board inside `area` (screen pixels, right and bottom
    // exclusive) into the back buffer and leaves the playfield clip as it was. Flip shows the back
    // buffer; every change is drawn twice, once per display page, with a flip after each.
    virtual void RedrawArea(const LuRect& area) = 0;
    // Puts the tile on the list the next frame's partial redraw works through.
    virtual void QueueRedraw(int index) = 0;
    virtual void Flip() = 0;
    // Draws the status counters (clock, free pairs, the variation's counter) into the back buffer.
    virtual void RefreshStatus() = 0;

    // Sound and effects. Sound names are files of the sounds folder ("Tile Matched.tgw").
    virtual void PlaySound(const char* name) = 0;
    virtual void StopMusic() = 0;
    // Starts the two sprites that carry a matched pair away, one per record (position and face).
    virtual void StartRemovalSprites(const ROVIZ_TILE& first, const ROVIZ_TILE& second) = 0;
    // The animated highlight on the shuffle button (shown only where the player's option allows).
    virtual void ShowShuffleHighlight(bool show) = 0;
    virtual void EnableButton(BoardButton button, bool enable) = 0;

    // History and statistics.
    virtual void PushUndo() = 0;
    virtual void ClearUndo() = 0;
    // True when the puzzle game is current: its history survives the end of a game.
    virtual bool KeepsHistoryAtGameOver() const = 0;
    // Asked once a game has ended (the board's game-over flag is set): whether the result earns a
    // place in the best-times table.
    virtual bool QualifiesForBestTimes() = 0;
    // Queues a press of the statistics button, so that the statistics screen opens with name entry.
    virtual void PostStatisticsButton() = 0;
    // Counts the finished game in the statistics.
    virtual void RecordGame() = 0;
    // Takes back the loss RecordGame counted last (a lost game taken up again has been won).
    virtual void UncountLoss() = 0;

    // A message the player must see (the kernel's modal error box), with one of the game's fixed texts
    // ("Error loading file from disk").
    virtual void ErrorMessage(const LuString& text) = 0;

    // Environment: the millisecond tick count (32 bits, differences taken unsigned) and the debug trace.
    virtual uint32_t Ticks() const = 0;
    virtual void Trace(const LuString& text) = 0;
};

// A host that draws nothing, plays nothing and records nothing: for tools and benchmarks that only
// need the rules. Its tick count stands still at 0.
class QuietBoardHost final : public IBOARDHOST {
public:
    void RedrawArea(const LuRect&) override {}
    void QueueRedraw(int) override {}
    void Flip() override {}
    void RefreshStatus() override {}
    void PlaySound(const char*) override {}
    void StopMusic() override {}
    void StartRemovalSprites(const ROVIZ_TILE&, const ROVIZ_TILE&) override {}
    void ShowShuffleHighlight(bool) override {}
    void EnableButton(BoardButton, bool) override {}
    void PushUndo() override {}
    void ClearUndo() override {}
    bool KeepsHistoryAtGameOver() const override { return false; }
    bool QualifiesForBestTimes() override { return false; }
    void PostStatisticsButton() override {}
    void RecordGame() override {}
    void UncountLoss() override {}
    void ErrorMessage(const LuString&) override {}
    uint32_t Ticks() const override { return 0; }
    void Trace(const LuString&) override {}
};

}  // namespace BOARD
