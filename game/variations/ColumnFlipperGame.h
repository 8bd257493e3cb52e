// COLUMN_FLIPPER: classic solitaire with one more move, offered without limit: the flip button arms the
// pointer, and the next tile clicked has the faces of the tops of its grid column reversed, top row
// for bottom row. A flip is undone and redone like a pair. Because flips can make pairs, a board with
// no free pair is lost only when no set of flips would make one; while one would, the message line
// says so.
//
// Lifetimes: the board is the only rules state (a flip changes faces, which the history and the plain
// saved game hold); flip-armed is interface state, kept across leaving and entering the screen; the
// message plate is drawn only while the board waits for a flip.
#pragma once

#include "app/NoticePlate.h"
#include "board/Columns.h"
#include "kernel/Button.h"
#include "kernel/Overlay.h"
#include "variations/GameScreen.h"

class ColumnFlipperGame : public GameScreen {
public:
    // The pointer frame while the next tile clicked flips its column.
    static constexpr unsigned kArmedPointer = 5;
    // What the message line says while no pair is free but a flip would make one (the status font
    // has capitals only).
    static constexpr const char* kStuckMessage = "NO MORE MATCHES: FLIP A COLUMN";

    ColumnFlipperGame(Roviz& game, const VARIATION& variation);

    void ScreenInit() override;
    // Armed: flips the column of the tile hit when it may be flipped (then disarms and records an undo
    // step); a miss or a refused column keeps the player armed. Otherwise the common click.
    void ScreenLeftClick(CPoint point) override;
    // Disarms and unselects.
    void ScreenRightClick(CPoint point) override;
    // After the display was restored: the message plate is filled again before the screen is drawn.
    void ScreenRedraw() override;
    // The standard buttons first (undo and redo also renew the message line), then the flip button.
    void ScreenButton(LuButton* button) override;
    std::vector<LuButton*> OwnButtons() override { return {&flipButton_}; }

    bool Armed() const { return armed_; }
    LuButton& FlipButton() { return flipButton_; }
    // The plate under the message line; registered only while the message is shown.
    LuOverlay& Plate() { return stuckNotice_.Overlay(); }

protected:
    void ShowExtras() override;
    void HideExtras() override;
    bool ToolArmed() const override { return armed_; }

private:
    // After a pair was removed: an undo step, then the game-over test with the flips as a way out.
    void OnPairRemoved() override;
    // The test with a flip that would make a pair as the way out.
    void CheckBoard() override;
    // Lost only when no flip would make a pair either.
    bool Lost() override;
    // Shows or takes away the message that a flip would make a pair.
    void ShowStuck(bool stuck);
    // Whether the board has no free pair while some flips would make one (the game not over).
    bool Stuck();
    void Disarm();

    BOARD::ColumnFlipper flipper_;
    bool armed_ = false;
    LuButton flipButton_;
    NoticePlate stuckNotice_;  // the message line on its plate while a flip would make a pair
};
