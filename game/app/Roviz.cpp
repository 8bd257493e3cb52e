// The application object: start-up and shutdown, the event dispatch to the screen of the current
// state, and the layout and picture loading every game starts with. The board host and saved-game
// host services are in RovizHost.cpp; the screens are in variations/.
#include "app/Roviz.h"

#include <chrono>
#include <cstdio>

#include "common/Files.h"
#include "common/Inifile.h"
#include "common/Registry.h"
#include "common/Random.h"
#include "gameapp/AdvancedOptions.h"
#include "gameapp/DealNumber.h"
#include "kernel/Input.h"
#include "kernel/Mivor.h"
#include "variations/GameScreen.h"
#include "variations/ScreenTable.h"

// Answers true for exactly these five states; every other state, including the intro, the puzzle
// selection and the level writer, answers false.
bool IsOverlayState(unsigned state) {
    return state == kStateOptions || state == kStateInstructions || state == kStateSelection ||
           state == kStateLoadGame || state == kStateStatistics;
}

// Members are built in declaration order, not in the order of this list. params_ is therefore
// built before game_, which takes it by reference, and game_ is built before saves_, which takes
// game_.
Roviz::Roviz()
    : LuLattraGame("Sorvaly"),
      params_(*this),
      game_(*this, params_),
      saves_(game_, *this, *this),
      statistics_(*this),
      main_(*this) {
    // Every state gets its screen object here, before Init runs.
    InstallScreens();
    // The chooser hands the solver's winning pair back through a and b and returns its bool to the
    // play. The solver itself is made at the first hint, and each search is limited by
    // hintSearch_.
    game_.Play().SetHintChooser([this](int& a, int& b) {
        return ADVICE::WinningPair(Solver(), SOLVER::PositionFromBoard(game_.Board()), hintSearch_, a, b);
    });
}

Roviz::~Roviz() = default;

void Roviz::InstallScreens() {
    // The table is as long as ScreenStateCount asks, which can be more than kStateCount. A slot
    // can stay null, which is why Screen, Uninit and OnRestore check the pointer.
    screens_.resize(ScreenStateCount());
    for (unsigned state = 0; state < screens_.size(); ++state) screens_[state] = MakeScreen(*this, state);
}

// ---- Start-up and shutdown -----------------------------------------------------------------------

bool Roviz::Init() {
    // A replacement cut short by a crash or a kill leaves its temporary file beside the old one.
    COMMON::RemoveLeftoverTemporaries(COMMON::UserDir());
    // When the config folder is the user folder, the sweep above has already covered it, so it
    // runs only once.
    if (COMMON::ConfigDir() != COMMON::UserDir()) COMMON::RemoveLeftoverTemporaries(COMMON::ConfigDir());
    MIVOR::SetDispMode(MIVOR::DISPLAY_800_600_16);
    settings_.ReadSwitches();
    game_.Play().SetAllowCheats(settings_.allowCheats);
    // Apart from settings.ini: the layout keeps a copy of its file and writes it back whole.
    PlayKeys& k = playKeys_;
    // The keyboard layout fills these KEYDEFs in place. From here on, the pause, replay,
    // deal-number and play keys hold the user's bindings, and the later calls to KeyMatches read
    // them.
    InitializeKeyboardLayout({&pauseKey_, &replayKey_, &dealNumberKey_, &k.left, &k.right, &k.up, &k.down, &k.cycle,
                              &k.choose, &k.hint, &k.undo, &k.redo, &k.shuffle},
                             LuInifile(COMMON::ConfigDir() + "keyboard.ini"), "Keys");
    // An answer of 2 from the start dialog ends Init before LuLattraGame::Init. initialized_ then
    // stays false, so Uninit skips ScreenUninit.
    if (DisplayStartDialog() == 2) {
        quitAtStart_ = true;
        return false;
    }

    SetSplashPicture("lumvanelogo.png");
    // A framework failure also leaves initialized_ false.
    if (!LuLattraGame::Init()) return false;
    initialized_ = true;

    game_.Play().SetGameOver(false);
    MIVOR::SetPlayfield(MIVOR::kDisplayRect);
    settings_.ReadRest();

    resources_.LoadPictures();
    LoadPictures();
    resources_.LoadMusic();
    resources_.LoadSounds();
    // The message line takes its font from resources_ only after all the loads above.
    messages_.Init(resources_.BlackFont());

    main_.SetupButtonColumn();
    ChangeState(kStateIntro);
    // Uninit sets these global sounds back to null.
    LuButton::SetGlobalSounds(resources_.Sound("Button Click.tgw"), resources_.Sound("Button Mouseover.tgw"));
    return true;
}

// After a full Init, every non-null screen gets ScreenUninit, whether or not it was ever entered.
void Roviz::Uninit() {
    if (initialized_) {
        for (auto& screen : screens_) {
            if (screen) screen->ScreenUninit();
        }
    }
    LuButton::SetGlobalSounds(nullptr, nullptr);
    initialized_ = false;
    LuLattraGame::Uninit();
}

LuString Roviz::LogDirectory() const {
    LuConstReg reg;
    LuString value;
    // A missing LogDir value leaves an empty string, and LogFolder decides from that and the user
    // folder.
    if (!reg.Get("LogDir", value)) value.clear();
    return LogFolder(value, COMMON::UserDir());
}

// ---- Dispatch ------------------------------------------------------------------------------------

void Roviz::OnRestore(bool afterModeSwitch) {
    LuLattraGame::OnRestore(afterModeSwitch);
    // The button column is rebuilt after the framework's restore, and then the current screen
    // redraws over it.
    main_.SetupButtonColumn();
    if (RovizScreen* screen = CurrentScreen()) screen->ScreenRedraw();
    MIVOR::ForceRedrawAll();
}

GameScreen* Roviz::CurrentGameScreen() {
    RovizScreen* screen = CurrentScreen();
    // IsGameScreen is checked before the cast, so null comes back for no screen and for any screen
    // without a board.
    return screen && screen->IsGameScreen() ? dynamic_cast<GameScreen*>(screen) : nullptr;
}

void Roviz::PauseRunningGame() {
    if (GameScreen* screen = CurrentGameScreen()) screen->Pause();
}

void Roviz::OnActivate(bool active) {
    LuLattraGame::OnActivate(active);
    // Only losing activation pauses. Gaining it resumes nothing here.
    if (!active) PauseRunningGame();
}

void Roviz::OnWindowHidden() {
    LuLattraGame::OnWindowHidden();
    PauseRunningGame();
}

bool Roviz::KeyMatches(unsigned key, uint32_t bound) {
    // Only A to Z are folded. 'R' typed matches a bound 'r', while every other character must
    // match exactly.
    auto lower = [](uint32_t c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
    return lower(key) == lower(bound);
}

// A key goes down this chain until one taker says yes: the game screen's own TakeKey, then the
// button column, then the board, then the replay and deal-number keys, and last the current
// screen.
void Roviz::OnKey(unsigned key, bool) {
    GameScreen* game = CurrentGameScreen();
    if (game && game->TakeKey(key)) return;
    const bool onButtons = game && game->KeysOnButtons();
    if (game && (onButtons || game->InColumn())) {
        // The board lies to the right of every button of the column.
        if (!onButtons && (KeyMatches(key, playKeys_.right.key) || key == MIVOR::kKeyEscape)) {
            game->LeaveColumn();
            screenFocus_ = -1;
            return;
        }
        if (TakeScreenKey(*game, key)) return;
        // No button that way: the arrows stay with the buttons.
        if (BOARD::FocusDirection dir; ArrowDirection(key, dir)) return;
    }
    if (game && game->TakeBoardKey(key)) return;
    // The board took no key, yet the game is in the column. With screenFocus_ at -1, the down key
    // sent below reaches the first-arrow path of TakeScreenKey, which points at target 0.
    if (game && game->InColumn()) {
        // The left arrow went past the board's edge: the column's first button.
        TakeScreenKey(*game, playKeys_.down.key);
        return;
    }
    // The replay and deal-number keys work only on a game screen.
    if (game && KeyMatches(key, replayKey_.key)) {
        ReplayDeal();
        return;
    }
    if (game && KeyMatches(key, dealNumberKey_.key)) {
        PlayDealNumber();
        return;
    }
    RovizScreen* screen = CurrentScreen();
    if (!screen) return;
    // A game screen has already been offered to TakeScreenKey above, so only screens without a
    // board go through it here.
    if (!game && TakeScreenKey(*screen, key)) return;
    screen->ScreenKey(key);
}

bool Roviz::ArrowDirection(unsigned key, BOARD::FocusDirection& dir) const {
    const struct {
        const KEYDEF& def;
        BOARD::FocusDirection dir;
    } arrows[] = {{playKeys_.left, BOARD::FocusDirection::Left},
                  {playKeys_.right, BOARD::FocusDirection::Right},
                  {playKeys_.up, BOARD::FocusDirection::Up},
                  {playKeys_.down, BOARD::FocusDirection::Down}};
    // The arrows are tried left, right, up, down. If two arrows share a key, the earlier one wins.
    for (const auto& arrow : arrows) {
        if (KeyMatches(key, arrow.def.key)) {
            dir = arrow.dir;
            return true;
        }
    }
    return false;
}

bool Roviz::TakeScreenKey(RovizScreen& screen, unsigned key) {
    // The targets are fetched anew on each key.
    const std::vector<KEY_TARGET> targets = screen.KeyTargets();
    if (targets.empty()) return false;
    const int count = static_cast<int>(targets.size());
    // If the screen's list has shrunk below the remembered focus, the focus is dropped rather than
    // indexing past the end.
    if (screenFocus_ >= count) screenFocus_ = -1;
    // Integer halves: a rect from 10 to 21 centres at 15.
    auto centre = [](const CRect& r) { return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2); };
    auto pointAt = [&](int target) {
        screenFocus_ = target;
        const CPoint p = centre(targets[static_cast<size_t>(target)].rect);
        MIVOR::SetCursorPos(p);
        // The mouse is moved with no buttons held, so hover looks and messages follow the key
        // focus without a click.
        OnMouse(p.x, p.y, false, false);
        return true;
    };
    if (BOARD::FocusDirection dir; ArrowDirection(key, dir)) {
        // With no focus yet, any arrow goes to target 0, whatever its direction.
        if (screenFocus_ < 0) return pointAt(0);
        std::vector<BOARD::FocusPlace> places;
        for (const KEY_TARGET& t : targets) places.push_back({centre(t.rect).x, centre(t.rect).y});
        const CPoint from = centre(targets[static_cast<size_t>(screenFocus_)].rect);
        // A negative answer means no target that way. False is then returned and the screen gets
        // the key.
        const int next = BOARD::NearestPlaceInDirection(places, {from.x, from.y}, dir);
        // Nothing that way: the screen may use the key itself (a list's Up and Down).
        return next >= 0 && pointAt(next);
    }
    if (KeyMatches(key, playKeys_.cycle.key)) {
        const bool back = IsKeyDown(PlayKeys::kShift);
        if (screenFocus_ < 0) return pointAt(back ? count - 1 : 0);
        // With 4 targets, Shift from focus 0 gives (0+3)%4 = 3, and the cycle key without Shift
        // from 3 gives 0.
        return pointAt((screenFocus_ + (back ? count - 1 : 1)) % count);
    }
    // On a board's button column the board's choose key presses too.
    const bool choose = key == MIVOR::kKeyReturn || (screen.IsGameScreen() && KeyMatches(key, playKeys_.choose.key));
    // A choose key with no focus returns false, so Return reaches the screen's own handler.
    if (choose && screenFocus_ >= 0) {
        const KEY_TARGET& target = targets[static_cast<size_t>(screenFocus_)];
        if (target.button) {
            PostButton(target.button);
        } else {
            // A target without a button gets a click at its centre through OnLeftClick, so the
            // game screen's pointer filter still applies.
            OnLeftClick(centre(target.rect));
        }
        return true;
    }
    return false;
}

void Roviz::GlobalMouseHook(int x, int y) {
    main_.PointerMoved(x, y);
}

void Roviz::OnMouse(int x, int y, bool left, bool right) {
    // The main screen follows the pointer even while the board is paused.
    GlobalMouseHook(x, y);
    // A paused board shows nothing under the pointer (the memory game would peek).
    if (GameScreen* game = CurrentGameScreen(); game && game->Paused()) return;
    if (RovizScreen* screen = CurrentScreen()) screen->ScreenMouse(x, y, left, right);
}

void Roviz::OnLeftClick(CPoint point) {
    // When the game screen takes the pointer, the click stops here, before the free pairs are
    // invalidated.
    if (GameScreen* game = CurrentGameScreen(); game && game->TakePointer()) return;
    game_.Play().InvalidateFreePairs();
    if (RovizScreen* screen = CurrentScreen()) screen->ScreenLeftClick(point);
}

void Roviz::OnRightClick(CPoint point) {
    if (GameScreen* game = CurrentGameScreen(); game && game->TakePointer()) return;
    if (RovizScreen* screen = CurrentScreen()) screen->ScreenRightClick(point);
}

void Roviz::OnFrame() {
    if (RovizScreen* screen = CurrentScreen()) screen->ScreenFrame();
    LuLattraGame::OnFrame();
}

void Roviz::OnButton(LuButton* button) {
    GameScreen* game = CurrentGameScreen();
    if (game && game->TakePointer()) return;
    game_.Play().InvalidateFreePairs();
    // Whatever the press does, the advice about the position before it is out of date.
    if (game) game->DropLossNotice();
    if (RovizScreen* screen = CurrentScreen()) screen->ScreenButton(button);
    // The undo resume runs only if the press left the same game screen current. A button that
    // changed state skips it.
    if (game && CurrentGameScreen() == game && main_.Identify(button) == MainScreen::kUndo) game->ResumeAfterUndo();
}

void Roviz::OnWindowMoved(int, int) {}

void Roviz::OnLeaveState(unsigned oldState, unsigned nextState) {
    // CurrentGameScreen still answers for the old state here, so its pause is dropped before that
    // screen's ScreenLeave.
    if (GameScreen* game = CurrentGameScreen()) game->DropPause();
    if (RovizScreen* screen = Screen(oldState)) screen->ScreenLeave(nextState);
}

void Roviz::OnEnterState(unsigned nextState) {
    RovizScreen* screen = Screen(nextState);
    if (!screen) return;
    // Entering the state already current (StartDeal asks for that) keeps the screen's timer
    // running.
    if (nextState != CurrentState()) screen->RestartTimer();
    // ScreenInit runs once for the screen object's whole life. Later entries get only ScreenEnter.
    if (!screen->Initialized()) {
        screen->SetInitialized();
        screen->ScreenInit();
    }
    // lastGameState_ changes only on entering a game screen, so an overlay never overwrites it.
    if (screen->IsGameScreen()) lastGameState_ = nextState;
    screenFocus_ = -1;
    screen->ScreenEnter();
}

void Roviz::OnAdvanced() {
    ADVANCED_OPTIONS options;
    options.drawShadows = settings_.drawShadows;
    options.highlightShuffle = settings_.highlightShuffle;
    options.winnableDeals = settings_.winnableDeals;
    // The three callbacks are handed to the dialog as they are. Only the switches below wait for
    // its answer.
    options.clearStatistics = [this] { statistics_.ClearAllStatistics(); };
    options.clearSavedGames = [this] { saves_.DeleteAllSlotSections(); };
    options.editKeys = [this] { DisplayKeyboardOptionsDialog(); };
    // A cancelled dialog leaves the settings and the switches file untouched.
    if (!RunAdvancedOptionsDialog(options)) return;
    settings_.drawShadows = options.drawShadows;
    settings_.highlightShuffle = options.highlightShuffle;
    settings_.winnableDeals = options.winnableDeals;
    settings_.WriteSwitches();
}

bool Roviz::TakeNewDealRequest() {
    // The request is read and cleared together, so it answers true once per RequestNewDeal.
    const bool was = newDealRequested_;
    newDealRequested_ = false;
    return was;
}

BOARD::GAME_KIND Roviz::GameKind() {
    BOARD::GAME_KIND kind;
    kind.type = GameType();
    kind.wildcard = wildcard_;
    kind.difficulty = static_cast<int32_t>(settings_.timeChallengeType);
    kind.puzzle = currentPuzzle_;
    // The title comes from the level only when a level is current, and otherwise stays as built.
    if (!CurrentLevel().IsNone()) kind.title = GetParameter("Title", "");
    return kind;
}

// ---- Layouts and pictures ----------------------------------------------------------------------------

void Roviz::AddLayoutTile(const SECTION& section) { game_.Loader().AddLayoutTile(section); }

bool Roviz::LoadLayout() {
    BOARD::LayoutLoader& loader = game_.Loader();
    loader.BeginLayout();
    // A waiting deal number names a board of the layout on screen.
    const int layout = waitingDeal_ != 0 && dealtLayout_ >= 0 ? dealtLayout_ : settings_.choices.ResolveLayout();
    dealtLayout_ = layout;
    const bool read = Load(LEVEL{1, layout + 1});
    const bool taken = loader.EndLayout();
    MIVOR::SetPlayfield(MIVOR::kDisplayRect);
    if (!taken) {
        LuString text = loader.Error();
        // The loader's error is shown, unless Load itself failed and the framework has its own
        // error text.
        if (!read && !LastError().empty()) text = LastError();
        MIVOR::DebugTrace("%s\n", text.c_str());
        ErrorMessage(text);
    }
    // Hint and Shuffle are enabled whether or not the layout was taken.
    EnableButton(BOARD::BoardButton::Hint, true);
    EnableButton(BOARD::BoardButton::Shuffle, true);
    return taken;
}

void Roviz::LoadPictures() {
    settings_.choices.ResolvePictures();
    resources_.LoadTileSet(settings_.choices.ResolvedTileSet());
    resources_.LoadBackground(settings_.choices.ResolvedBackground());
}

bool Roviz::LoadReplayableSet(int k) {
    BOARD::BoardDealer& dealer = game_.Dealer();
    // The deck is emptied first, so any failure below leaves it empty.
    dealer.Deck().Clear();
    const LuString name = GetParameter("Replayable", "");
    // An empty parameter, a negative k or an unreadable file fails without a message. Only a bad
    // set inside the file reports, with k shown counted from 1.
    if (name.empty() || k < 0) return false;
    const LuString path = COMMON::ResolvePath(name, RootDir());
    std::string file;
    if (!COMMON::ReadFile(path, file)) return false;
    if (BOARD::ReadReplayableSet(file, k, game_.Board().Count(), dealer.Deck())) return true;
    char text[1024];
    std::snprintf(text, sizeof text, "Failed to load replayable tile set %d from file %s. Defaulting to random set...",
                  k + 1, path.c_str());
    ErrorMessage(text);
    return false;
}

void Roviz::DealReplayable(int k) {
    // On failure, DealNumbered still takes a waiting number, if there is one.
    if (LoadReplayableSet(k)) {
        game_.Dealer().DealDeckInOrder();
        dealKnown_ = false;
        // A set has no number: one chosen meanwhile must not wait for the next game of another kind.
        waitingDeal_ = 0;
    } else {
        DealNumbered();
    }
}

// ---- Numbered deals ------------------------------------------------------------------------------------

void Roviz::DealNumbered() {
    BOARD::BoardDealer& dealer = game_.Dealer();
    // A waiting number is dealt as it is, even with WinnableDeals on, and marks the board as
    // known.
    dealKnown_ = waitingDeal_ != 0;
    if (dealKnown_) {
        dealer.DealNumbered(waitingDeal_);
    } else if (settings_.winnableDeals) {
        const auto winnable = [this](const BOARD::RovizBoard& board) {
            const SOLVER::SolverAnswer answer = Solver().Solve(SOLVER::PositionFromBoard(board), winnableSearch_);
            // Only a Winnable verdict accepts the deal. An undecided answer counts as a loss.
            return answer.verdict == SOLVER::Verdict::Winnable;
        };
        // At most kWinnableDealTries (20) boards are drawn.
        const BOARD::DealSearch search = dealer.DealRandomAccepted(winnable, kWinnableDealTries);
        if (!search.accepted) {
            MIVOR::DebugTrace("No winnable deal found in %d tries: deal %u stands as dealt\n", search.tries, search.number);
        } else if (search.tries > 1) {
            MIVOR::DebugTrace("Winnable deal after %d tries\n", search.tries);
        }
    } else {
        dealer.DealRandom();
    }
    // The waiting number is cleared on every path, so it serves one deal only.
    waitingDeal_ = 0;
    MIVOR::DebugTrace("Deal %u\n", dealer.Number());
}

SOLVER::Solver& Roviz::Solver() {
    // One solver, made on first use, serves hints, winnable deals and loss advice.
    if (!dealSolver_) dealSolver_ = std::make_unique<SOLVER::Solver>();
    return *dealSolver_;
}

// ---- The solver's advice -------------------------------------------------------------------------------

LuString Roviz::LossAdvice() {
    // The timing feeds only the trace lines below.
    const auto start = std::chrono::steady_clock::now();
    const std::vector<SOLVER::Position> positions = ADVICE::HistoryPositions(game_.History(), game_.Board());
    ADVICE::LossAdvice advice;
    // With no positions, the advice stays default-constructed, and LossMessage gets it unchanged.
    if (!positions.empty()) {
        advice = ADVICE::AdviseAfterLoss(Solver(), positions, game_.History().CurrentIndex(), lossBudget_);
    }
    const long ms = static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
    switch (advice.finding) {
        case ADVICE::LossFinding::UndoPresses:
            MIVOR::DebugTrace("Loss advice: %d Undo presses back to a winnable position (%ld ms)\n", advice.presses, ms);
            break;
        case ADVICE::LossFinding::UndoPressesAtMost:
            MIVOR::DebugTrace("Loss advice: at most %d Undo presses back to a winnable position (%ld ms)\n", advice.presses, ms);
            break;
        case ADVICE::LossFinding::NeverWinnable: MIVOR::DebugTrace("Loss advice: the deal was never winnable (%ld ms)\n", ms); break;
        case ADVICE::LossFinding::NothingWinnable: MIVOR::DebugTrace("Loss advice: nothing in the history winnable (%ld ms)\n", ms); break;
        case ADVICE::LossFinding::Undecided: MIVOR::DebugTrace("Loss advice: undecided after %ld ms\n", ms); break;
    }
    return ADVICE::LossMessage(advice);
}

void Roviz::StartDeal(uint32_t number) {
    waitingDeal_ = number;
    // Asking again for the current state leaves the number in waitingDeal_ for the next
    // DealNumbered.
    ChangeState(CurrentState());
}

void Roviz::ReplayDeal() {
    // Deal number 0 means the board has no number, so nothing starts.
    if (const uint32_t number = game_.Dealer().Number()) StartDeal(number);
}

void Roviz::PlayDealNumber() {
    const uint32_t current = game_.Dealer().Number();
    std::string prompt = LuString::format("Deal number (%u to %u):", BOARD::kFirstDealNumber, BOARD::kLastDealNumber);
    // With current deal 42, the prompt reads "This is deal 42. " followed by the range question.
    if (current != 0) prompt = LuString::format("This is deal %u. ", current) + prompt;
    uint32_t number = 0;
    // The number is used only when the dialog returns true, so a refused entry changes nothing.
    if (RunDealNumberDialog(prompt, BOARD::ParseDealNumber, number)) StartDeal(number);
}

void Roviz::PlayIntroMusic() { resources_.PlayIntroMusic(); }

void Roviz::PlayRandomGameMusic() { resources_.PlayGameMusic(COMMON::RandomRange(0, 6)); }
