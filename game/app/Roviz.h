// Roviz: the game's application object. It joins the level map and the framework (LuLattraGame),
// owns the board with its rules, history, saved games and statistics, the settings, the loaded
// pictures and sounds, the main game screen and one screen object per application state, and sends
// every event of the kernel and the framework to the screen of the current state.
//
// Who calls what: main() makes one Roviz and calls Run(); the kernel calls the hooks below on the main
// thread; screens call the services. The board and its rules reach the screen, sounds and files only
// through the host interfaces Roviz implements.
//
// Lifetimes: the settings are user settings; the game type, wild-card flag and new-deal request are
// state of the running game; the screens live as long as the object.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "app/GameResources.h"
#include "app/GameSettings.h"
#include "app/MainScreen.h"
#include "app/MessageLine.h"
#include "app/PlayKeys.h"
#include "app/Screen.h"
#include "board/BoardFocus.h"
#include "board/BoardGame.h"
#include "board/BoardHost.h"
#include "board/GameType.h"
#include "board/LayoutLoader.h"
#include "board/SavedGames.h"
#include "board/Statistics.h"
#include "gameapp/Keyboard.h"
#include "gameapp/LattraGame.h"
#include "advice/PlayAdvice.h"
#include "solver/Solver.h"
#include "sorvaly/Version.h"

// The application states.
enum RovizState : unsigned {
    kStateIntro = 0,
    kStateEasyMatch = 1,
    kStateMahjonggStrict = 2,
    kStateMahjonggMedium = 3,
    kStateMahjonggEasy = 4,
    kStateTool = 5,
    kStateMemory = 6,
    kStateTimeChallenge = 7,
    kStateColumnFlipper = 8,
    kStatePuzzleGame = 9,
    kStateZapper = 10,
    kStateSpares = 11,
    kStatePuzzleSelection = 12,
    kStateOptions = 13,
    kStateInstructions = 14,
    kStateSelection = 16,
    kStateLevelWriter = 17,
    kStateLoadGame = 18,
    kStateStatistics = 19,
    // The fixed states; a game added later takes a number from here on (its record in the list of
    // games names it), so the table of screens is as long as the list asks.
    kStateCount = 20,
};

// Whether returning from the state to a game resumes that game (options, instructions, selection,
// load game, statistics).
bool IsOverlayState(unsigned state);

class GameScreen;

class Roviz : public LuLattraGame,
              public BOARD::IBOARDHOST,
              public BOARD::ISAVEDGAMEHOST {
public:
    static constexpr const char* kVersion = SORVALY::kVersion;

    Roviz();
    ~Roviz() override;

    // --- The application chain ------------------------------------------------------------------------
    bool Init() override;
    void Uninit() override;
    LuString VersionText() override { return kVersion; }
    void OnRestore(bool afterModeSwitch) override;
    // Losing the keyboard focus, or the window being minimised or hidden, pauses a running game.
    void OnActivate(bool active) override;
    void OnWindowHidden() override;
    void OnKey(unsigned key, bool down) override;
    // The keys of a screen without a board (KeyTargets): the arrows and the cycle key move to a
    // target and point the mouse at it (hover looks and messages follow), Return chooses the one
    // pointed at. False for a key it leaves to the screen.
    bool TakeScreenKey(RovizScreen& screen, unsigned key);
    void OnMouse(int x, int y, bool left, bool right) override;
    void OnLeftClick(CPoint point) override;
    void OnRightClick(CPoint point) override;
    void OnFrame() override;
    void OnButton(LuButton* button) override;
    void OnWindowMoved(int a, int b) override;
    void OnLeaveState(unsigned oldState, unsigned nextState) override;
    void OnEnterState(unsigned nextState) override;
    bool ShowsAdvancedButton() override { return true; }
    bool OffersEngineChoice() override { return true; }
    void OnAdvanced() override;
    // The level map's tile sections go to the layout loader.
    void AddLayoutTile(const SECTION& section) override;

    // Whether Init ended because the player chose "Quit" in the start dialog (not a failure).
    bool QuitAtStart() const { return quitAtStart_; }
    // The log folder ("LogDir", see LogFolder).
    LuString LogDirectory() const;
    // The key that pauses a running game ("Pause" in the keyboard layout, kept in keyboard.ini in
    // the configuration folder; the keyboard dialog changes it).
    uint32_t PauseKey() const { return pauseKey_.key; }
    // The keys of play without a mouse (same layout, same dialog).
    const PlayKeys& Keys() const { return playKeys_; }
    // Whether the key is one of the four focus arrows, and which way it points.
    bool ArrowDirection(unsigned key, BOARD::FocusDirection& dir) const;
    // Whether a typed key is the action's key; letters match in either case.
    static bool KeyMatches(unsigned key, uint32_t bound);

    // --- Numbered deals --------------------------------------------------------------------------------
    // Every random deal of a game is a numbered one (BOARD::BoardDealer::DealNumbered); the status line
    // shows the number. A replayed or chosen number waits here until the next deal takes it; that deal
    // keeps the layout of the game on screen, so the number names the same board.
    //
    // With "WinnableDeals" on, a new number is drawn again until the solver wins its board (an answer
    // it cannot give within its budget counts as a loss), at most kWinnableDealTries times; the last
    // deal then stands and the trace says so. A replayed or chosen number deals its board as it is.
    //
    // Deals the waiting number, else a new one drawn from the program's generator.
    void DealNumbered();
    static constexpr int kWinnableDealTries = 20;
    // What the solver may spend on each deal it judges (100 ms by default).
    void SetWinnableDealSearch(const SOLVER::SolverOptions& options) { winnableSearch_ = options; }
    // The deal the first game dealt plays (--deal on the command line).
    void SetStartDeal(uint32_t number) { waitingDeal_ = number; }
    // A new game of the game on screen with the board's own deal (nothing when it has no number).
    void ReplayDeal();
    // Asks for a deal number ("Play Deal Number") and starts a new game of the game on screen with
    // it; a refused number changes nothing.
    void PlayDealNumber();

    // --- The solver's advice --------------------------------------------------------------------------
    // Hint shows a pair of a winning line whenever the solver wins the position within the hint
    // search (50 ms), else the ordinary random pair; what a hint costs is the game's, as before.
    // After a loss, LossAdvice searches the undo history for the last position that can still be won
    // (some 100 ms a position, 400 ms in all) and answers the message line's text: empty when the
    // solver did not decide, so that the game says nothing rather than something wrong.
    LuString LossAdvice();
    void SetHintSearch(const SOLVER::SolverOptions& options) { hintSearch_ = options; }
    void SetLossBudget(const ADVICE::LossBudget& budget) { lossBudget_ = budget; }

    // --- Services for the screens ----------------------------------------------------------------------
    BOARD::BoardGame& Game() { return game_; }
    BOARD::RovizBoard& Board() { return game_.Board(); }
    BOARD::BoardPlay& Play() { return game_.Play(); }
    BOARD::SavedGames& Saves() { return saves_; }
    BOARD::GameStatistics& Statistics() { return statistics_; }
    GameSettings& Settings() { return settings_; }
    GameResources& Resources() { return resources_; }
    MainScreen& Main() { return main_; }
    const MainScreen& Main() const { return main_; }
    MessageLine& Messages() { return messages_; }
    RovizScreen* Screen(unsigned state) { return state < screens_.size() ? screens_[state].get() : nullptr; }
    RovizScreen* CurrentScreen() { return Screen(CurrentState()); }

    // The game type (0..10) the board plays and the flavour of type 4.
    int32_t GameType() const { return game_.Board().GameType(); }
    void SetGameType(int32_t type) { game_.Board().SetGameType(type); }
    bool Wildcard() const { return wildcard_; }
    // The puzzle series' current puzzle (counted from 0).
    int32_t CurrentPuzzle() const { return currentPuzzle_; }
    void SetCurrentPuzzle(int32_t puzzle) { currentPuzzle_ = puzzle; }
    void SetWildcard(bool on) { wildcard_ = on; }
    // What places the current game in the statistics.
    BOARD::GAME_KIND GameKind();
    // The last game state entered (1 ... 11); the overlay screens return to it.
    unsigned LastGameState() const { return lastGameState_; }

    // Set when another layout was chosen: the next entry to a game deals a new game.
    void RequestNewDeal() { newDealRequested_ = true; }
    bool TakeNewDealRequest();

    // Loads the resolved layout into the board; false (after a message) when the layout is refused.
    bool LoadLayout();
    // Loads tile set and background for the choice record (see ChoiceRecord::ResolvePictures).
    void LoadPictures();
    // Fills the deck from set `k` of the layout's replayable file; false on any failure.
    bool LoadReplayableSet(int k);
    // Deals from set `k`, or a numbered deal when it cannot be read.
    void DealReplayable(int k);

    // Music: the intro piece, a random game piece.
    void PlayIntroMusic();
    void PlayRandomGameMusic();

    // --- BOARD::IBOARDHOST -------------------------------------------------------------------------------
    void RedrawArea(const LuRect& area) override;
    void QueueRedraw(int index) override;
    void Flip() override;
    void RefreshStatus() override;
    void PlaySound(const char* name) override;
    void StopMusic() override;
    void StartRemovalSprites(const ROVIZ_TILE& first, const ROVIZ_TILE& second) override;
    void ShowShuffleHighlight(bool show) override;
    void EnableButton(BOARD::BoardButton button, bool enable) override;
    void PushUndo() override;
    void ClearUndo() override;
    bool KeepsHistoryAtGameOver() const override;
    bool QualifiesForBestTimes() override;
    void PostStatisticsButton() override;
    void RecordGame() override;
    void UncountLoss() override;
    void ErrorMessage(const LuString& text) override;
    uint32_t Ticks() const override;
    void Trace(const LuString& text) override;

    // --- BOARD::ISAVEDGAMEHOST ---------------------------------------------------------------------------
    LuString GameTypeName() const override;
    BOARD::SAVED_CHOICES Choices() const override;
    bool ChoicesValid(const BOARD::SAVED_CHOICES& choices) const override;
    void ApplyChoices(const BOARD::SAVED_CHOICES& choices) override;
    void ClearRedrawQueue() override;
    void KeepPictures() override;
    void PlayGameMusic(int piece) override;

private:
    // The layout file's parameters, as the layout loader reads them.
    class LayoutParams : public BOARD::ILAYOUTPARAMS {
    public:
        explicit LayoutParams(Roviz& game) : game_(game) {}
        LuString GetParameter(const LuString& name, const LuString& def) override;
        LuString LayoutFile() const override;

    private:
        Roviz& game_;
    };

    void InstallScreens();
    // Global hooks that run before the current screen's handler.
    void GlobalMouseHook(int x, int y);
    // The current screen when it shows a game (the pause filters live there), else null.
    GameScreen* CurrentGameScreen();
    // Pauses the game on screen, if one is running.
    void PauseRunningGame();
    // Starts the game on screen again with deal `number`.
    void StartDeal(uint32_t number);

    GameSettings settings_;
    GameResources resources_;
    LayoutParams params_;
    BOARD::BoardGame game_;
    BOARD::SavedGames saves_;
    BOARD::GameStatistics statistics_;
    MainScreen main_;
    MessageLine messages_;
    std::vector<std::unique_ptr<RovizScreen>> screens_;
    bool wildcard_ = false;
    int32_t currentPuzzle_ = 0;
    bool newDealRequested_ = false;
    unsigned lastGameState_ = kStateEasyMatch;
    bool initialized_ = false;
    bool quitAtStart_ = false;
    // User setting: the game's actions and their keys, changed in place by the keyboard dialog.
    KEYDEF pauseKey_{"Pause", 'p'};
    KEYDEF replayKey_{"Replay this deal", 'r'};
    KEYDEF dealNumberKey_{"Play deal number", 'n'};
    PlayKeys playKeys_;
    // Interface state of the current screen without a board: the target the keys went to (-1: none).
    int screenFocus_ = -1;
    // Rules state of the deal: the number the next deal takes (0: a new one), the layout the board on
    // screen was loaded with (-1 before the first), and whether the player knew the board beforehand
    // (a replayed or chosen number), which keeps the game out of the best times.
    uint32_t waitingDeal_ = 0;
    int dealtLayout_ = -1;
    bool dealKnown_ = false;
    // Judges random deals while "WinnableDeals" is on, hint positions and the history after a loss;
    // made at its first use (Solver()).
    std::unique_ptr<SOLVER::Solver> dealSolver_;
    SOLVER::Solver& Solver();
    SOLVER::SolverOptions winnableSearch_{std::chrono::milliseconds(100)};
    SOLVER::SolverOptions hintSearch_{std::chrono::milliseconds(50)};
    ADVICE::LossBudget lossBudget_;
};
