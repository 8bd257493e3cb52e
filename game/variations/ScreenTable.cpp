// The table of screens: the games come from the list of games, the other screens are listed here.
#include "variations/ScreenTable.h"

#include <algorithm>

#include "app/Roviz.h"
#include "variations/InstructionsScreen.h"
#include "variations/IntroScreen.h"
#include "variations/LoadGameScreen.h"
#include "variations/OptionsScreen.h"
#include "variations/SelectionScreen.h"
#include "variations/StatisticsScreen.h"
#include "variations/Variations.h"

unsigned ScreenStateCount() {
    unsigned count = kStateCount;
    for (const VARIATION& v : Variations()) count = std::max({count, v.state + 1, v.entryState + 1});
    return count;
}

std::unique_ptr<RovizScreen> MakeScreen(Roviz& game, unsigned state) {
    switch (state) {
        case kStateIntro: return std::make_unique<IntroScreen>(game);
        case kStateOptions: return std::make_unique<OptionsScreen>(game);
        case kStateInstructions: return std::make_unique<InstructionsScreen>(game);
        case kStateLoadGame: return std::make_unique<LoadGameScreen>(game);
        case kStateSelection: return std::make_unique<SelectionScreen>(game);
        case kStateStatistics: return std::make_unique<StatisticsScreen>(game);
        default: break;
    }
    for (const VARIATION& v : Variations()) {
        if (v.state == state) return v.makeScreen(game, v);
        if (v.entryState == state && v.makeEntryScreen) return v.makeEntryScreen(game, v);
    }
    return nullptr;
}
