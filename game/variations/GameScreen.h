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
    // After a pair was removed: by default an undo step, then the game-over test with a rescue.
    virtual void OnPairRemoved();
    // Whether a board without a free pair still leaves the player a way out.
    virtual bool Rescue() const { return true; }
    // A new game: layout, faces and history (the music, clock and pictures are done by the caller).
    virtual void NewGame();
    // After the screen was drawn: extra pieces the variation shows.
    virtual void ShowExtras() {}
    virtual void HideExtras() {}

private:
    const VARIATION& variation_;
};
