// The skeleton game (see TemplateGame.h): each step shows where a game does its own part.
#include "variations/TemplateGame.h"

#include <memory>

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
    saves.SetSaveExtraHook([this, &saves](BOARD::SaveWriter& out) {
        if (!saves.WriteCommon(out)) return false;
        out.PutInt32(counter_);
        return true;
    });
    saves.SetLoadExtraHook([this, &saves](BOARD::SaveReader& in, BOARD::SavedGames::Apply& apply) {
        // Apply is a std::function, which must be copyable: the common part travels in a shared_ptr.
        auto common = std::make_shared<BOARD::SAVED_COMMON>();
        int32_t counter = 0;
        if (!saves.ReadCommon(in, *common) || !in.ReadInt32(counter) || counter < 0) return false;
        apply = [this, &saves, common, counter] {
            saves.ApplyCommon(std::move(*common));
            counter_ = counter;
        };
        return true;
    });
}

void TemplateGame::OnPairRemoved() {
    ++counter_;
    GameScreen::OnPairRemoved();
}

void TemplateGame::NewGame() {
    counter_ = 0;
    GameScreen::NewGame();
}
