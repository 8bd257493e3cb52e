// The table of screens.
#include "variations/ScreenTable.h"

#include "app/Roviz.h"
#include "variations/ClassicGames.h"
#include "variations/InstructionsScreen.h"
#include "variations/IntroScreen.h"
#include "variations/LoadGameScreen.h"
#include "variations/MediumGame.h"
#include "variations/MemoryGame.h"
#include "variations/OptionsScreen.h"
#include "variations/SelectionScreen.h"
#include "variations/StatisticsScreen.h"

namespace {

// Until the puzzle selection exists, choosing the puzzle series goes straight to its game.
class PuzzleSelectionStandIn : public RovizScreen {
public:
    using RovizScreen::RovizScreen;
    void ScreenEnter() override { Game().ChangeState(kStatePuzzleGame); }
};

}  // namespace

std::unique_ptr<RovizScreen> MakeScreen(Roviz& game, unsigned state) {
    using BOARD::GameType;
    switch (state) {
        case kStateIntro: return std::make_unique<IntroScreen>(game);
        case kStateEasyMatch: return std::make_unique<EasyMatchGame>(game);
        case kStateMahjonggStrict: return std::make_unique<StrictGame>(game);
        case kStateMahjonggMedium: return std::make_unique<MediumGame>(game);
        case kStateMahjonggEasy: return std::make_unique<EasyGame>(game);
        case kStateTool: return std::make_unique<StandInGame>(game, GameType::Tool);
        case kStateMemory: return std::make_unique<MemoryGame>(game);
        case kStateTimeChallenge: return std::make_unique<StandInGame>(game, GameType::TimeChallenge);
        case kStateColumnFlipper: return std::make_unique<StandInGame>(game, GameType::ColumnFlipper);
        case kStatePuzzleGame: return std::make_unique<StandInGame>(game, GameType::PuzzleGame);
        case kStateZapper: return std::make_unique<StandInGame>(game, GameType::Zapper);
        case kStateSpares: return std::make_unique<StandInGame>(game, GameType::Spares);
        case kStatePuzzleSelection: return std::make_unique<PuzzleSelectionStandIn>(game);
        case kStateOptions: return std::make_unique<OptionsScreen>(game);
        case kStateInstructions: return std::make_unique<InstructionsScreen>(game);
        case kStateLoadGame: return std::make_unique<LoadGameScreen>(game);
        case kStateSelection: return std::make_unique<SelectionScreen>(game);
        case kStateStatistics: return std::make_unique<StatisticsScreen>(game);
        default: return nullptr;
    }
}
