// The classic games.
#include "variations/ClassicGames.h"

#include "app/Roviz.h"

namespace {

constexpr unsigned kWithoutHint = MainScreen::kMaskEndGame | MainScreen::kMaskRestart | MainScreen::kMaskUndo |
                                  MainScreen::kMaskRedo | MainScreen::kMaskShuffle | MainScreen::kMaskOptions;

}  // namespace

EasyMatchGame::EasyMatchGame(Roviz& game) : GameScreen(game, BOARD::GameType::EasyMatch, kWithoutHint) {}

StrictGame::StrictGame(Roviz& game)
    : GameScreen(game, BOARD::GameType::MahjonggStrict,
                 MainScreen::kMaskEndGame | MainScreen::kMaskRestart | MainScreen::kMaskOptions) {}

void StrictGame::ScreenEnter() {
    Game().ClearUndo();
    GameScreen::ScreenEnter();
}

void StrictGame::OnPairRemoved() { Game().Play().CheckGameOver(false, true); }

void StrictGame::NewGame() {
    Game().LoadLayout();
    Game().Game().Dealer().DealRandom();
}

EasyGame::EasyGame(Roviz& game) : GameScreen(game, BOARD::GameType::MahjonggEasy, MainScreen::kMaskAllStandard) {}

void EasyGame::ScreenKey(unsigned key) {
    if (key == 'h' || key == 'H') {
        Game().Play().Hint();
        return;
    }
    GameScreen::ScreenKey(key);
}

StandInGame::StandInGame(Roviz& game, BOARD::GameType type) : GameScreen(game, type, MainScreen::kMaskAllStandard) {}
