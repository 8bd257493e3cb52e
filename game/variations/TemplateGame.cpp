// The skeleton game (see TemplateGame.h): each step shows where a game does its own part.
#include "variations/TemplateGame.h"

#include "app/Roviz.h"

TemplateGame::TemplateGame(Roviz& game, const VARIATION& variation) : GameScreen(game, variation) {}

void TemplateGame::ScreenButton(LuButton* button) {
    // The game's own buttons first, then the main screen's.
    GameScreen::ScreenButton(button);
}

void TemplateGame::InstallHooks() {
    GameScreen::InstallHooks();
    BOARD::SavedGames& saves = Game().Saves();
    // The common part first, then the game's own data. The load hook checks everything before it
    // applies anything: a refused file must leave the current game as it was.
    saves.SetSaveExtraHook(saves.OwnDataSaveHook([this](BOARD::SaveWriter& out) { out.PutInt32(counter_); }));
    saves.SetLoadExtraHook(saves.OwnDataLoadHook<int32_t>(
        [](BOARD::SaveReader& in, const BOARD::SAVED_COMMON&, int32_t& counter, LuString& why) {
            if (!in.ReadInt32(counter) || counter < 0) {
                why = "the counter is missing or negative";
                return false;
            }
            return true;
        },
        [this](int32_t& counter) { counter_ = counter; }));
}

void TemplateGame::OnPairRemoved() {
    ++counter_;
    GameScreen::OnPairRemoved();
}

void TemplateGame::NewGame() {
    counter_ = 0;
    GameScreen::NewGame();
}
