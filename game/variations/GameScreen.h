// The common part of every game screen: entering (resume or new deal), the frame, the standard keys,
// clicks and buttons, and leaving. Each variation is a subclass made from its record in the list of
// games (Variations.h), which gives its game type, standard buttons and music; the subclass replaces
// the steps it does differently.
//
// Lifetimes: the board, clock and history are rules state owned by the application; what a subclass
// adds (counters, armed tools) is its own rules or interface state, named so in the subclass.
#pragma once

#include <cstdint>
#include <vector>

#include "app/MainScreen.h"
#include "app/NoticePlate.h"
#include "app/Screen.h"
#include "board/GameType.h"
#include "variations/Variations.h"

class GameScreen : public RovizScreen {
public:
    GameScreen(Roviz& game, const VARIATION& variation);

    bool IsGameScreen() const override { return true; }
    void ScreenEnter() override;
    void ScreenFrame() override;
    void ScreenRedraw() override;
    // Escape unselects everything; "C" / "c" removes a pair when cheats are allowed.
    void ScreenKey(unsigned key) override;
    void ScreenLeftClick(CPoint point) override;
    void ScreenRightClick(CPoint point) override;
    void ScreenButton(LuButton* button) override;
    void ScreenLeave(unsigned nextState) override;

    // --- Pause: the dispatcher (Roviz) offers every key, click and button press here first, so no
    // game handles one while paused. Paused means the tiles are hidden behind "PAUSED", the clock
    // stands still and the game's handlers see no input; any key or click resumes and does nothing
    // else. Only a running game pauses: one with its clock going (so not over, and not behind the
    // time challenge's difficulty dialog, which keeps the clock stopped by its own rules).
    bool Paused() const;
    // Pauses a running game; false when there is none (nothing changes then).
    bool Pause();
    // True when the key was used up: it resumed a paused game, or it was the pause key (see
    // Roviz::PauseKey, either case of a letter) and paused a running one.
    bool TakeKey(unsigned key);
    // True when a click or button press was used up because it resumed a paused game.
    bool TakePointer();
    // Leaving the state: the pause ends without a redraw (the clock is then the leaving code's).
    void DropPause();

    // --- Play without a mouse: the dispatcher offers every key here after the pause. True when the
    // key was one of the board's keys (PlayKeys) and was used: the arrows move the focus to the nearest
    // tile the player may take on that side, the cycle key (Shift: backwards) to the next in reading
    // order, the choose key or Return clicks the focused tile (hovering over it first, as a pointer
    // would); the hint, undo, redo and shuffle keys, Ctrl+Z, Ctrl+Y, Ctrl+S and F1 press the buttons
    // of those names where the game offers them (and they are enabled); the digits 1.. press the
    // game's own buttons in order (OwnButtons); Escape cancels what a right click cancels (the
    // selection, an armed tool) and, with nothing of that, ends the game as End Game does.
    bool TakeBoardKey(unsigned key);
    // The left arrow with no tile further left takes the keys to the button column (KeyTargets: the
    // main screen's buttons and the game's own, top to bottom), where Roviz moves between them as on
    // other screens; the right arrow or Escape brings them back.
    bool InColumn() const { return inColumn_; }
    void LeaveColumn() { inColumn_ = false; }
    std::vector<KEY_TARGET> KeyTargets() override;
    // Whether buttons over the board (a dialog, the choices of an end picture) take the arrows, the
    // cycle key and Return, moving between this screen's KeyTargets as on other screens.
    virtual bool KeysOnButtons() const { return false; }

    // --- Advice after a loss: when a pair taken off leaves a game that offers Undo lost (Lost), the
    // notice plate over the bottom of the board says how many Undo presses bring back a board that
    // can still be won, or that none can; nothing when the solver did not decide in time. Any button
    // press and leaving the screen take the notice away.
    void DropLossNotice();
    bool LossNoticeShown() const { return lossNotice_.Shown(); }
    // After an Undo press: a game the game-over test ended as lost goes on from the position undone
    // to (clock, shuffle and hint as during play, the end picture gone).
    void ResumeAfterUndo();

    const VARIATION& Variation() const { return variation_; }
    // The buttons the game adds to the main screen's (a tool, the spare, the zap); a right click on
    // the board cancels what any of them armed.
    virtual std::vector<LuButton*> OwnButtons() { return {}; }
    BOARD::GameType Type() const { return variation_.type; }
    unsigned Buttons() const { return variation_.buttons; }

protected:
    // The first steps of every entry: the new-deal request read (and cleared), the game type, the
    // hooks, the full playfield and the pictures. Answers whether the game on the board resumes (back
    // from an overlay screen, no new layout chosen).
    bool BeginEntry();
    // The game-over hook and the save and load hooks of the variation.
    virtual void InstallHooks();
    // After a pair was removed: by default an undo step, then the game-over test (CheckBoard).
    virtual void OnPairRemoved();
    // The game-over test the variation runs after a move: by default the common one with Rescue().
    // Entering the screen runs it too when no pair is free (a new deal, a loaded game, the return from
    // another screen), so a board without a move says so at once, not after the next click.
    virtual void CheckBoard();
    // Whether a board without a free pair still leaves the player a way out.
    virtual bool Rescue() const { return true; }
    // Whether the board the last pair left is lost but for Undo: not cleared and no pair free.
    virtual bool Lost();
    // The variation's own buttons and counters again after a lost game was resumed (ResumeAfterUndo).
    virtual void OnResumed() {}
    // A new game: layout, faces and history (the music, clock and pictures are done by the caller).
    virtual void NewGame();
    // After the screen was drawn: extra pieces the variation shows.
    virtual void ShowExtras() {}
    virtual void HideExtras() {}
    // Whether a tool is armed that takes any uncovered tile: the focus then moves between those
    // rather than the free tiles, and Escape disarms rather than leaves.
    virtual bool ToolArmed() const { return false; }

private:
    // The tiles the keyboard focus may land on, in index order.
    std::vector<int> FocusCandidates();
    // Puts the focus on a tile (nothing for -1) and hovers over it.
    bool FocusOn(int tile);
    // Clicks the focused tile as the mouse would; then the focus stays, or goes to the closest
    // candidate when its tile left the board.
    bool ClickFocus();
    // Presses a registered, enabled button as a click on it would; false when there is none.
    bool PressButton(LuButton& button);

    // After every pair taken off, once the variation's own step is done: the advice when Lost.
    void AdviseIfLost();

    const VARIATION& variation_;
    bool inColumn_ = false;  // interface state: the keys are in the button column
    NoticePlate lossNotice_;  // interface state: the advice after a loss, while it holds
};
