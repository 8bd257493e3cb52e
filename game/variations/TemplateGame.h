// A skeleton to copy when adding a game; it is compiled (so it keeps up with the classes it uses) but
// no record of the list of games names it, so it is never played. To add a game:
//   1. copy this pair to <Name>Game.h/.cpp and rename the class;
//   2. add its record to kVariations in Variations.cpp;
//   3. give it its intro picture, intro sound and help pages in the data generator's inputs;
//   4. test it in tests/e2e/ (docs/DEVELOPING.md has the whole checklist).
//
// Lifetimes, as every game screen keeps them: rules state is what undo and saved games restore (the
// board and what the save hooks write); interface state (an armed button, a hover) lives in members
// and is reset on entry; nothing drawn is kept beyond the main screen's redraw queue.
#pragma once

#include <cstdint>

#include "variations/GameScreen.h"

class TemplateGame : public GameScreen {
public:
    TemplateGame(Roviz& game, const VARIATION& variation);

    // Every handler the common game screen offers may be replaced; call the common one for what the
    // game does not do differently (the standard buttons, Escape, the clock).
    void ScreenButton(LuButton* button) override;

protected:
    // The save and load hooks of the game's own data, and the game-over hook.
    void InstallHooks() override;
    // After a pair was removed: push an undo step and decide whether the game is over.
    void OnPairRemoved() override;
    // A new deal: layout, faces, history, and the game's own counters.
    void NewGame() override;

private:
    int32_t counter_ = 0;  // rules state: saved with the game, restored by a load
};
