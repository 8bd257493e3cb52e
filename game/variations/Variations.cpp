// The list of games, and the checks that keep it consistent with the stored numbering.
#include "variations/Variations.h"

#include "app/MainScreen.h"
#include "app/Roviz.h"
#include "variations/ClassicGames.h"
#include "variations/ColumnFlipperGame.h"
#include "variations/MediumGame.h"
#include "variations/MemoryGame.h"
#include "variations/PuzzleGame.h"
#include "variations/PuzzleSelectionScreen.h"
#include "variations/SparesGame.h"
#include "variations/TimeChallengeGame.h"
#include "variations/ToolGame.h"
#include "variations/ZapperGame.h"

namespace {

template <class Screen>
std::unique_ptr<RovizScreen> Make(Roviz& game, const VARIATION& variation) {
    return std::make_unique<Screen>(game, variation);
}

using BOARD::GameType;
using M = MainScreen;

constexpr unsigned kAll = M::kMaskAllStandard;
constexpr unsigned kNoHint = M::kMaskEndGame | M::kMaskRestart | M::kMaskUndo | M::kMaskRedo | M::kMaskShuffle |
                             M::kMaskOptions;
// Neither undo nor redo, hint nor shuffle.
constexpr unsigned kNoUndo = M::kMaskEndGame | M::kMaskRestart | M::kMaskOptions;

constexpr HelpPages Pages(int a, int b = -1, int c = -1, int d = -1, int e = -1) {
    return {static_cast<int8_t>(a), static_cast<int8_t>(b), static_cast<int8_t>(c), static_cast<int8_t>(d),
            static_cast<int8_t>(e)};
}

constexpr int R = kRandomGameMusic;

// In intro order. The help pages are those of data/instructions.txt, counted from 0.
constexpr VARIATION kVariations[] = {
    {"Easy match", "EASY", kStateEasyMatch, kStateEasyMatch, GameType::EasyMatch, Flavour::Keep,
     "EASY SOLITAIRE MAHJONGG\nMATCH ANY TWO TOPMOST TILES", "Game - Classic.tgw", Pages(8, 5, 6, 7), kNoHint,
     R, Make<EasyMatchGame>, nullptr},
    {"Classic", "CLASSIC", kStateMahjonggStrict, kStateMahjonggStrict, GameType::MahjonggStrict, Flavour::Keep,
     "CLASSIC SOLITAIRE MAHJONGG", "Game - Classic.tgw", Pages(8, 1, 5, 6, 7), kNoUndo, R, Make<StrictGame>,
     nullptr},
    {"Limited hints", "LIMITED", kStateMahjonggMedium, kStateMahjonggMedium, GameType::MahjonggMedium, Flavour::Keep,
     "CLASSIC SOLITAIRE MAHJONGG WITH LIMITED HINTS AND SHUFFLES", "Game - Classic.tgw", Pages(8, 1, 5, 6, 7), kAll, R, Make<MediumGame>, nullptr},
    {"Unlimited hints", "UNLIMITED", kStateMahjonggEasy, kStateMahjonggEasy, GameType::MahjonggEasy, Flavour::Keep,
     "CLASSIC SOLITAIRE MAHJONGG WITH UNLIMITED HINTS AND SHUFFLES", "Game - Classic.tgw", Pages(8, 1, 5, 6, 7), kAll,
     R, Make<EasyGame>, nullptr},
    {"Wild cards", "WILD CARDS", kStateTool, kStateTool, GameType::Tool, Flavour::Wildcard, "MATCH WILD CARD TILES FOR BONUSES",
     "Game - Wild Card.tgw", Pages(11, 9, 10),
     M::kMaskEndGame | M::kMaskRestart | M::kMaskUndo | M::kMaskRedo | M::kMaskOptions, R, Make<ToolGame>,
     nullptr},
    {"Tools", "TOOLS", kStateTool, kStateTool, GameType::Tool, Flavour::Tool,
     "USE A SET OF USEFUL TOOLS TO HELP CLEAR THE BOARD", "Game - Tool.tgw", Pages(9, 10, 11),
     M::kMaskEndGame | M::kMaskRestart | M::kMaskUndo | M::kMaskRedo | M::kMaskOptions, R, Make<ToolGame>,
     nullptr},
    {"Memory", "MEMORY", kStateMemory, kStateMemory, GameType::Memory, Flavour::Keep, "MAHJONGG THAT CHALLENGES YOUR MEMORY",
     "Game - Memory.tgw", Pages(19), kNoHint, R, Make<MemoryGame>, nullptr},
    {"Zapper", "ZAPPER", kStateZapper, kStateZapper, GameType::Zapper, Flavour::Keep, "ZAP TILES AWAY IN THIS GAME",
     "Game - Zapper.tgw", Pages(15), kNoUndo, R, Make<ZapperGame>, nullptr},
    {"Time challenge", "TIME", kStateTimeChallenge, kStateTimeChallenge, GameType::TimeChallenge, Flavour::Keep,
     "RACE AGAINST THE CLOCK", "Game - Time Challenge.tgw", Pages(18, 19),
     M::kMaskEndGame | M::kMaskRestart | M::kMaskShuffle | M::kMaskOptions | M::kMaskLevel, R,
     Make<TimeChallengeGame>, nullptr},
    {"Column flipper", "FLIPPER", kStateColumnFlipper, kStateColumnFlipper, GameType::ColumnFlipper, Flavour::Keep,
     "FLIP THE ORDER OF COLUMNS TO HELP CLEAR THE BOARD", "Game - Flipper.tgw", Pages(12, 13),
     M::kMaskEndGame | M::kMaskRestart | M::kMaskUndo | M::kMaskRedo | M::kMaskOptions, R,
     Make<ColumnFlipperGame>, nullptr},
    {"Spares", "SPARES", kStateSpares, kStateSpares, GameType::Spares, Flavour::Keep,
     "KEEP A SPARE TILE HANDY AND GET RID OF DOUBLES", "Game - Spares.tgw", Pages(13, 14), kNoUndo, R,
     Make<SparesGame>, nullptr},
    {"Puzzle series", "PUZZLES", kStatePuzzleGame, kStatePuzzleSelection, GameType::PuzzleGame, Flavour::Keep,
     "THESE BOARDS ARE ALL SOLVABLE\nARE YOU READY FOR A CHALLENGE?", "Game - Puzzle.tgw", Pages(16, 17),
     M::kMaskEndGame | M::kMaskRestart | M::kMaskUndo | M::kMaskRedo | M::kMaskOptions, R, Make<PuzzleGame>,
     Make<PuzzleSelectionScreen>},
};

// ---- What the stored files and the state table rely on --------------------------------------------------

// Every stored game type has a game, and one type is played by one state: records of one type (the
// flavours of type 4) share their state and screen, records of different types never share a state.
constexpr bool OneStatePerType() {
    for (int32_t type = 0; type < BOARD::kGameTypeCount; ++type) {
        bool found = false;
        for (const VARIATION& v : kVariations) found = found || static_cast<int32_t>(v.type) == type;
        if (!found) return false;
    }
    for (const VARIATION& a : kVariations) {
        for (const VARIATION& b : kVariations) {
            if ((a.type == b.type) != (a.state == b.state)) return false;
            if (a.type == b.type && a.entryState != b.entryState) return false;
        }
    }
    return true;
}
static_assert(OneStatePerType(), "each game type must be played by exactly one application state");

// A game is played on a state of its own, never on one of the fixed screens; a screen shown before a
// game (the puzzle selection) is no game's state. Games added later take numbers from kStateCount on.
// (The factories cannot be compared in a constant expression in every build; a test checks them.)
constexpr bool StatesInRange() {
    constexpr unsigned kFixedScreens[] = {kStateIntro,     kStateOptions,     kStateInstructions, kStateSelection,
                                          kStateLevelWriter, kStateLoadGame, kStateStatistics};
    for (const VARIATION& v : kVariations) {
        for (unsigned fixed : kFixedScreens) {
            if (v.state == fixed || v.entryState == fixed) return false;
        }
        for (const VARIATION& other : kVariations) {
            if (v.entryState != v.state && other.state == v.entryState) return false;
        }
    }
    return true;
}
static_assert(StatesInRange(), "a game needs a state of its own, apart from the fixed screens");

// Only type 4 has flavours, and both of them are listed.
constexpr bool FlavoursListed() {
    bool tool = false, wildcard = false;
    for (const VARIATION& v : kVariations) {
        if (v.flavour != Flavour::Keep && v.type != GameType::Tool) return false;
        tool = tool || v.flavour == Flavour::Tool;
        wildcard = wildcard || v.flavour == Flavour::Wildcard;
    }
    return tool && wildcard;
}
static_assert(FlavoursListed(), "the tool game comes in the tool and the wild-card flavour");

}  // namespace

std::span<const VARIATION> Variations() { return kVariations; }

const VARIATION* VariationOf(int32_t type, bool wildcard) {
    const Flavour flavour = wildcard ? Flavour::Wildcard : Flavour::Tool;
    for (const VARIATION& variation : kVariations) {
        if (static_cast<int32_t>(variation.type) != type) continue;
        if (variation.flavour == Flavour::Keep || variation.flavour == flavour) return &variation;
    }
    return nullptr;
}

std::vector<int> HelpPageList(const VARIATION& variation) {
    std::vector<int> pages;
    for (int8_t page : variation.help) {
        if (page < 0) break;
        pages.push_back(page);
    }
    return pages;
}
