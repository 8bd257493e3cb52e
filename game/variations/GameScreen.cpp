// The common game screen.
#include "variations/GameScreen.h"

#include <algorithm>
#include <array>

#include "app/Roviz.h"
#include "board/BoardFocus.h"
#include "kernel/Input.h"
#include "kernel/Mivor.h"

namespace {

// The advice after a loss lies over the bottom of the board, just above the status line, in two
// lines at most.
const CRect kLossPlateRect{150, 531, 792, 575};
const CRect kLossTextRect{158, 536, 786, 574};

}  // namespace

GameScreen::GameScreen(Roviz& game, const VARIATION& variation)
    : RovizScreen(game), variation_(variation), lossNotice_(kLossPlateRect, kLossTextRect) {}

void GameScreen::InstallHooks() {
    Roviz& game = Game();
    game.Play().SetGameOverHook([this] {
        OnPairRemoved();
        AdviseIfLost();
    });
    game.Play().SetStatusHook(nullptr);
    game.Saves().SetSaveExtraHook(game.Saves().DefaultSaveHook());
    game.Saves().SetLoadExtraHook(game.Saves().DefaultLoadHook());
}

void GameScreen::OnPairRemoved() {
    Game().PushUndo();
    CheckBoard();
}

void GameScreen::CheckBoard() { Game().Play().CheckGameOver(Rescue(), true); }

// ---- Advice after a loss ---------------------------------------------------------------------------------

bool GameScreen::Lost() {
    BOARD::RovizBoard& board = Game().Board();
    return !board.BoardCleared() && board.FreePairCount() == 0;
}

void GameScreen::AdviseIfLost() {
    if ((Buttons() & MainScreen::kMaskUndo) == 0 || !Lost()) return;
    const LuString text = Game().LossAdvice();
    if (!text.empty()) lossNotice_.Show(Game().Messages(), text);
}

void GameScreen::DropLossNotice() {
    if (lossNotice_.Hide(Game().Messages())) Game().Main().FullRedraw();
}

void GameScreen::ResumeAfterUndo() {
    Roviz& game = Game();
    BOARD::BoardPlay& play = game.Play();
    if (!play.GameOver() || game.Board().BoardCleared() || !game.Game().History().CanRedo()) return;
    play.ResumeLostGame();
    game.EnableButton(BOARD::BoardButton::Shuffle, true);
    game.EnableButton(BOARD::BoardButton::Hint, true);
    OnResumed();
    play.PauseClock(false);
    MIVOR::DebugTrace("Lost game resumed after Undo\n");
    game.Main().FullRedraw();
}

void GameScreen::NewGame() {
    Roviz& game = Game();
    game.LoadLayout();
    game.DealNumbered();
    game.Game().History().ResetUndo();
}

bool GameScreen::BeginEntry() {
    Roviz& game = Game();
    const unsigned leaving = game.CurrentState();
    // Read and cleared at every entry, so a request never outlives the game it was meant for.
    bool newDeal = game.TakeNewDealRequest();
    if (game.Settings().choices.TakeLayoutChanged()) newDeal = true;
    game.SetGameType(static_cast<int32_t>(Type()));
    InstallHooks();
    MIVOR::SetPlayfield(MIVOR::kDisplayRect);
    game.LoadPictures();
    return IsOverlayState(leaving) && !newDeal;
}

void GameScreen::ScreenEnter() {
    Roviz& game = Game();
    const bool resume = BeginEntry();
    if (resume) {
        if (!game.Play().GameOver()) game.Play().PauseClock(false);
    } else {
        if (variation_.music == kRandomGameMusic) {
            game.PlayRandomGameMusic();
        } else {
            game.PlayGameMusic(variation_.music);
        }
        MIVOR::NewSpriteBackground();
        game.Main().SetFocusTile(-1);
        game.Play().ResetClock(false);
        NewGame();
    }
    MainScreen& main = game.Main();
    main.RegisterButtons(Buttons());
    game.Game().History().UpdateButtons();
    ShowExtras();
    if (!game.Play().GameOver() && game.Board().FreePairCount() == 0) CheckBoard();
    main.FullRedraw();
}

void GameScreen::ScreenFrame() { Game().Main().Frame(); }

void GameScreen::ScreenRedraw() { Game().Main().FullRedraw(); }

void GameScreen::ScreenKey(unsigned key) {
    if (key == MIVOR::kKeyEscape) {
        Game().Board().DeselectAll();
    } else if (key == 'C' || key == 'c') {
        Game().Play().CheatPair();
    }
}

void GameScreen::ScreenLeftClick(CPoint point) { Game().Play().ClickTile(point.x, point.y); }

void GameScreen::ScreenRightClick(CPoint) { Game().Board().DeselectAll(); }

void GameScreen::ScreenButton(LuButton* button) { Game().Main().HandleButton(button); }

// ---- Pause ---------------------------------------------------------------------------------------------

bool GameScreen::Paused() const { return Game().Main().BoardHidden(); }

bool GameScreen::Pause() {
    Roviz& game = Game();
    BOARD::BoardPlay& play = game.Play();
    if (Paused() || play.GameOver() || play.Clock().Paused()) return false;
    play.PauseClock(true);
    game.Main().HideBoard(true);
    MIVOR::DebugTrace("Game paused at %u s\n", play.Clock().Seconds());
    return true;
}

bool GameScreen::TakeKey(unsigned key) {
    if (TakePointer()) return true;
    if (!Roviz::KeyMatches(key, Game().PauseKey())) return false;
    return Pause();
}

bool GameScreen::TakePointer() {
    if (!Paused()) return false;
    Roviz& game = Game();
    game.Play().PauseClock(false);
    game.Main().HideBoard(false);
    MIVOR::DebugTrace("Game resumed at %u s\n", game.Play().Clock().Seconds());
    return true;
}

void GameScreen::DropPause() {
    if (!Paused()) return;
    Game().Play().PauseClock(false);
    // Nothing to redraw: the next state draws its own screen.
    Game().Main().HideBoard(false, false);
}

void GameScreen::ScreenLeave(unsigned nextState) {
    Roviz& game = Game();
    // Back from an overlay screen the keys are on the board again.
    inColumn_ = false;
    game.Resources().Pointer().SetCurrentImage(0);
    game.Main().UnregisterButtons();
    HideExtras();
    lossNotice_.Hide(game.Messages());
    for (int i = 0; i < 2; ++i) game.Resources().Removal(i).Park();
    // Time spent on the options, help, statistics and load screens does not count.
    if (IsOverlayState(nextState)) game.Play().PauseClock(true);
}

// ---- Play without a mouse ------------------------------------------------------------------------------

bool GameScreen::TakeBoardKey(unsigned key) {
    Roviz& game = Game();
    const PlayKeys& keys = game.Keys();
    MainScreen& main = game.Main();
    auto is = [key](const KEYDEF& def) { return Roviz::KeyMatches(key, def.key); };
    auto press = [&](MainScreen::ButtonId id) { return main.IsRegistered(id) && PressButton(main.Button(id)); };
    const int focus = main.FocusTile();
    if (BOARD::FocusDirection dir; game.ArrowDirection(key, dir)) {
        const int next = BOARD::NearestInDirection(game.Board(), FocusCandidates(), focus, dir);
        if (next < 0 && focus >= 0 && dir == BOARD::FocusDirection::Left) {
            inColumn_ = true;
            return false;  // the dispatcher points at the first button
        }
        return FocusOn(next);
    }
    if (is(keys.cycle)) {
        return FocusOn(
            BOARD::NextInReadingOrder(game.Board(), FocusCandidates(), focus, game.IsKeyDown(PlayKeys::kShift)));
    }
    if (is(keys.choose) || key == MIVOR::kKeyReturn) return ClickFocus();
    if (is(keys.hint)) return press(MainScreen::kHint);
    if (is(keys.undo) || key == PlayKeys::kCtrlZ) return press(MainScreen::kUndo);
    if (is(keys.redo) || key == PlayKeys::kCtrlY) return press(MainScreen::kRedo);
    if (is(keys.shuffle)) return press(MainScreen::kShuffle);
    if (key == PlayKeys::kCtrlS) return press(MainScreen::kSave);
    if (key == PlayKeys::kF1) return press(MainScreen::kHelp);
    if (key >= '1' && key <= '9') {
        const std::vector<LuButton*> own = OwnButtons();
        const size_t n = key - '1';
        return n < own.size() && own[n]->IsButtonRegistered() && PressButton(*own[n]);
    }
    if (key == MIVOR::kKeyEscape) {
        int selected = 0;
        if (!game.Board().FirstSelected(selected) && !ToolArmed()) return press(MainScreen::kEndGame);
        // What a right click on the board cancels: the selection and an armed tool.
        ScreenRightClick(CPoint(-1, -1));
        return true;
    }
    return false;
}

std::vector<int> GameScreen::FocusCandidates() {
    BOARD::RovizBoard& board = Game().Board();
    std::vector<int> out;
    if (ToolArmed()) {
        board.ScanAllNeighbours();
        for (int i = 0; i < board.Count(); ++i) {
            if (!board.Tile(i).removed && !board.Tile(i).covered) out.push_back(i);
        }
        return out;
    }
    std::array<int16_t, BOARD::kMaxTiles> free{};
    const int n = board.CollectFreeTiles(free);
    out.assign(free.begin(), free.begin() + n);
    return out;
}

bool GameScreen::FocusOn(int tile) {
    if (tile < 0) return true;  // nothing that way: the key is still the board's
    Game().Main().SetFocusTile(tile);
    int x = 0, y = 0;
    if (BOARD::PointOnTile(Game().Board(), tile, x, y)) ScreenMouse(x, y, false, false);
    return true;
}

bool GameScreen::ClickFocus() {
    Roviz& game = Game();
    BOARD::RovizBoard& board = game.Board();
    const int focus = game.Main().FocusTile();
    int x = 0, y = 0;
    if (focus < 0 || !BOARD::PointOnTile(board, focus, x, y)) {
        // No focus yet, or its tile has gone: the first press only shows where the focus is.
        return FocusOn(BOARD::NearestCandidate(board, FocusCandidates(), focus));
    }
    game.Play().InvalidateFreePairs();
    ScreenLeftClick(CPoint(x, y));
    if (board.Tile(focus).removed) FocusOn(BOARD::NearestCandidate(board, FocusCandidates(), focus));
    return true;
}

bool GameScreen::PressButton(LuButton& button) {
    if (!button.IsButtonRegistered() || !button.IsEnabled()) return false;
    Game().PostButton(&button);
    return true;
}

std::vector<KEY_TARGET> GameScreen::KeyTargets() {
    MainScreen& main = Game().Main();
    std::vector<KEY_TARGET> targets;
    for (int id = 0; id < MainScreen::kButtonCount; ++id) AddTarget(targets, main.Button(static_cast<MainScreen::ButtonId>(id)));
    for (LuButton* own : OwnButtons()) AddTarget(targets, *own);
    std::stable_sort(targets.begin(), targets.end(), [](const KEY_TARGET& a, const KEY_TARGET& b) {
        return a.rect.top != b.rect.top ? a.rect.top < b.rect.top : a.rect.left < b.rect.left;
    });
    return targets;
}
