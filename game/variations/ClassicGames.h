// The classic games on the common game screen: EASY_MATCH (any two uncovered tiles are free),
// MAHJONGG_STRICT (no undo, no hints, no shuffles: a board without a free pair is lost) and
// MAHJONGG_EASY (unlimited hints and shuffles, and the key "h" for a hint). Each differs from the
// common screen only in its game type, its buttons and the steps it overrides here.
#pragma once

#include "variations/GameScreen.h"

class EasyMatchGame : public GameScreen {
public:
    EasyMatchGame(Roviz& game, const VARIATION& variation);
};

class StrictGame : public GameScreen {
public:
    StrictGame(Roviz& game, const VARIATION& variation);
    // The history is emptied on every entry: this game never offers undo.
    void ScreenEnter() override;

protected:
    void OnPairRemoved() override;
    bool Rescue() const override { return false; }
    void NewGame() override;
};

class EasyGame : public GameScreen {
public:
    EasyGame(Roviz& game, const VARIATION& variation);
    // Also "h" / "H": a hint without the button.
    void ScreenKey(unsigned key) override;
};

