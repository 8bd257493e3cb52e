// TIME_CHALLENGE.
//
// Index: pieces and hooks · entering and leaving · the frame and drawing · input · the dialog ·
// the countdown's end.
#include "variations/TimeChallengeGame.h"

#include "app/Roviz.h"
#include "common/Registry.h"
#include "kernel/Mivor.h"
#include "places/ScreenPlaces.h"

namespace {

// The status line under the board, where the main screen keeps its clock and counters.
constexpr int kPairsTextX = 398;
constexpr int kTimeTextX = 630;
constexpr int kStatusTextY = 577;
constexpr int kEraserY = 578;
// Behind the dialog's buttons, big clock and check box.
constexpr int kDialogDepth = 20;
constexpr int kDialogPieceDepth = 10;

const PLACES::Point kDifficultyAt[BOARD::kTimeDifficulties] = {PLACES::kEasyAt, PLACES::kMediumAt, PLACES::kHardAt};
const char* const kDifficultyPicture[BOARD::kTimeDifficulties] = {"time\\easy_btn.bmp", "time\\medium_btn.bmp",
                                                                   "time\\hard_btn.bmp"};

bool ShowsOverThisScreen(unsigned state) { return state == kStateStatistics || state == kStateLoadGame; }

}  // namespace

TimeChallengeGame::TimeChallengeGame(Roviz& game, const VARIATION& variation) : GameScreen(game, variation) {}

// ---- Pieces and hooks ----------------------------------------------------------------------------------

void TimeChallengeGame::ScreenInit() {
    dialog_.Init("time\\dialog.bmp", true);
    dialog_.SetScreenPos(PLACES::kTimeDialogAt.x, PLACES::kTimeDialogAt.y);
    dialog_.SetZPos(kDialogDepth);
    for (int d = 0; d < BOARD::kTimeDifficulties; ++d) {
        difficultyButtons_[d].Init(kDifficultyPicture[d], true, LuButton::kToggle);
        difficultyButtons_[d].SetScreenPos(kDifficultyAt[d].x, kDifficultyAt[d].y);
    }
    play_.Init("time\\play_btn.bmp", true, LuButton::kHover);
    play_.SetScreenPos(PLACES::kTimePlayAt.x, PLACES::kTimePlayAt.y);
    bigClock_.Init("time\\bigtime.bmp", true, BOARD::kTimeDifficulties, 1, BOARD::kTimeDifficulties);
    bigClock_.SetScreenPos(PLACES::kBigClockAt.x, PLACES::kBigClockAt.y);
    bigClock_.SetZPos(kDialogPieceDepth);
    bigClock_.Hide();
    checkBox_.Init("time\\anim_checkbox.bmp", true, 2, 1, 2);
    checkBox_.SetScreenPos(PLACES::kCheckBoxAt.x, PLACES::kCheckBoxAt.y);
    checkBox_.SetZPos(kDialogPieceDepth);
    checkBox_.Hide();
    timeOut_.Init("time\\endgametimeout.bmp", true);
    timeOut_.SetScreenPos(PLACES::kTimeOutAt.x, PLACES::kTimeOutAt.y);
    erasePairs_.Init("buttons\\erasepairsmatched.bmp", false);
    erasePairs_.SetScreenPos(kPairsTextX, kEraserY);
    eraseTimer_.Init("buttons\\erasetimer.bmp", false);
    eraseTimer_.SetScreenPos(kTimeTextX, kEraserY);
}

void TimeChallengeGame::InstallHooks() {
    GameScreen::InstallHooks();
    Roviz& game = Game();
    BOARD::SavedGames& saves = game.Saves();
    saves.SetSaveExtraHook(BOARD::TimeChallengeSaveHook(saves, state_));
    saves.SetLoadExtraHook(BOARD::TimeChallengeLoadHook(saves, state_, [this] { OnLoaded(); }));
    game.Play().SetStatusHook([this] { DrawEndPicture(); });
}

void TimeChallengeGame::OnLoaded() {
    // The load-game screen is current: the loaded game goes on when this screen is entered again.
    difficulty_ = state_.difficulty;
    Game().Settings().timeChallengeType = static_cast<uint32_t>(difficulty_);
    LuReg().PutDword("TimeChallengeDefaultType", static_cast<uint32_t>(difficulty_));
    Game().Main().Button(MainScreen::kShuffle).Enable(true);
    reopenDialog_ = false;
    resumeOnEnter_ = true;
    timedOut_ = false;
    warnedSecond_ = UINT32_MAX;
}

// ---- Entering and leaving ---------------------------------------------------------------------------

void TimeChallengeGame::ScreenEnter() {
    Roviz& game = Game();
    const bool resume = BeginEntry();
    fromLevel_ = false;
    hideBoard_ = false;
    difficulty_ = BOARD::TimeDifficulty(game.Settings().timeChallengeType);
    if (!resume) {
        game.Play().ResetClock(true);
        timedOut_ = false;
        resumeOnEnter_ = false;
    }
    MainScreen& main = game.Main();
    main.Button(MainScreen::kLevel).Enable(true);
    main.RegisterButtons(Buttons());
    if (resumeOnEnter_) {
        resumeOnEnter_ = false;
        // A loaded board may have no pair free: the player hears it and sees Shuffle lit at once.
        if (!game.Play().GameOver() && game.Board().FreePairCount() == 0) CheckOver();
        Redraw();
        if (!game.Play().GameOver()) game.Play().PauseClock(false);
    } else if (game.Settings().showTimeDialog || reopenDialog_) {
        ShowDialog();
        ApplyDifficulty(difficulty_);
        bigClock_.SetCurrentImage(BOARD::kTimePresets[difficulty_].clockFrame);
        Redraw();
    } else {
        NewGame();
    }
    reopenDialog_ = false;
}

void TimeChallengeGame::ScreenLeave(unsigned nextState) {
    Roviz& game = Game();
    if (dialogShown_) {
        if (ShowsOverThisScreen(nextState)) reopenDialog_ = true;
    } else if (!game.Play().GameOver()) {
        resumeOnEnter_ = true;
        // Those two screens stand over this one: the player must not study the board meanwhile.
        if (ShowsOverThisScreen(nextState)) {
            hideBoard_ = true;
            Redraw();
        }
    }
    HideDialog();
    GameScreen::ScreenLeave(nextState);
}

void TimeChallengeGame::NewGame() {
    Roviz& game = Game();
    HideDialog();
    if (Variation().music == kRandomGameMusic) {
        game.PlayRandomGameMusic();
    } else {
        game.PlayGameMusic(Variation().music);
    }
    MIVOR::NewSpriteBackground();
    GameScreen::NewGame();
    state_ = BOARD::TimeStateFor(difficulty_);
    game.Play().ResetClock(true);
    timedOut_ = false;
    warnedSecond_ = UINT32_MAX;
    ApplyDifficulty(difficulty_);
    game.Main().Button(MainScreen::kLevel).Enable(true);
    Redraw();
    game.Play().PauseClock(false);
}

// ---- The frame and drawing --------------------------------------------------------------------------

uint32_t TimeChallengeGame::Elapsed() { return Game().Play().Clock().Seconds(); }

bool TimeChallengeGame::TilesHidden() {
    return hideBoard_ || (dialogShown_ && !Game().Play().GameOver());
}

void TimeChallengeGame::ScreenFrame() {
    Roviz& game = Game();
    if (!dialogShown_) game.Main().Frame();
    // The texts go into both pages when they change (every frame would keep the loop from resting).
    if (PairsText(state_) != shownPairs_ || TimeLeftText(state_, Elapsed()) != shownTime_) {
        for (int page = 0; page < 2; ++page) {
            DrawTexts();
            MIVOR::SpriteFlip();
        }
    }
    CheckTimeOut();
    const uint32_t elapsed = Elapsed();
    if (!game.Play().GameOver() && !dialogShown_ && BOARD::LowTime(state_, elapsed) && elapsed != warnedSecond_) {
        warnedSecond_ = elapsed;
        game.Resources().PlaySound("Low Timer Warning.tgw");
    }
}

void TimeChallengeGame::ScreenRedraw() { Redraw(); }

void TimeChallengeGame::DrawTexts() {
    GameResources& pictures = Game().Resources();
    shownPairs_ = PairsText(state_);
    shownTime_ = TimeLeftText(state_, Elapsed());
    erasePairs_.DrawToBack();
    pictures.StatusText(shownPairs_.c_str(), kPairsTextX, kStatusTextY);
    eraseTimer_.DrawToBack();
    pictures.StatusText(shownTime_.c_str(), kTimeTextX, kStatusTextY);
}

void TimeChallengeGame::Redraw() {
    Roviz& game = Game();
    MainScreen& main = game.Main();
    MIVOR::NewSpriteBackground();
    for (int page = 0; page < 2; ++page) {
        MIVOR::SetPlayfield(MIVOR::kDisplayRect);
        game.Resources().Background().DrawToBack();
        if (!TilesHidden()) main.RedrawBoard(0, game.Board().Count());
        main.DrawColumnPicture();
        main.DrawStatus();
        DrawTexts();
        // The dialog's pieces and the buttons are in the scene: the flip draws them over the board.
        MIVOR::ForceRedrawAll();
        MIVOR::SpriteFlip();
    }
}

void TimeChallengeGame::DrawEndPicture() {
    if (timedOut_) {
        timeOut_.DrawToBack();
    } else if (Game().Board().BoardCleared()) {
        Game().Resources().EndWin().DrawToBack();
    } else {
        Game().Resources().EndLose().DrawToBack();
    }
}

// ---- Input --------------------------------------------------------------------------------------------

void TimeChallengeGame::ScreenKey(unsigned key) {
    if ((key == 'C' || key == 'c') && (dialogShown_ || Game().Play().GameOver())) return;
    GameScreen::ScreenKey(key);
}

void TimeChallengeGame::ScreenLeftClick(CPoint point) {
    Roviz& game = Game();
    if (!dialogShown_) {
        if (!game.Play().GameOver()) game.Play().ClickTile(point.x, point.y);
        return;
    }
    if (!checkBox_.ScreenRect().PtInRect(point)) return;
    GameSettings& settings = game.Settings();
    settings.showTimeDialog = !settings.showTimeDialog;
    checkBox_.SetCurrentImage(settings.showTimeDialog ? 0 : 1);
    LuReg().PutDword("ShowTimeDialog", settings.showTimeDialog ? 1u : 0u);
}

void TimeChallengeGame::ScreenButton(LuButton* button) {
    Roviz& game = Game();
    MainScreen& main = game.Main();
    const MainScreen::ButtonId id = main.Identify(button);
    if (main.HandleButton(button)) {
        // The common shuffle redraws the board without this screen's texts.
        if (id == MainScreen::kShuffle) Redraw();
        return;
    }
    if (button == &play_ && dialogShown_) {
        if (fromLevel_) {
            fromLevel_ = false;
            HideDialog();
            Redraw();
            if (!game.Play().GameOver()) game.Play().PauseClock(false);
        } else {
            NewGame();
        }
        return;
    }
    for (int32_t d = 0; d < BOARD::kTimeDifficulties; ++d) {
        if (button != &difficultyButtons_[d] || !dialogShown_) continue;
        HoldDown(d);
        if (d == difficulty_) return;
        // Another difficulty is another game: Play deals it.
        fromLevel_ = false;
        difficulty_ = d;
        ApplyDifficulty(d);
        bigClock_.SetCurrentImage(BOARD::kTimePresets[d].clockFrame);
        game.Play().ResetClock(true);
        Redraw();
        return;
    }
    if (id == MainScreen::kLevel && !dialogShown_ && !timedOut_) {
        ShowDialog();
        bigClock_.SetCurrentImage(BOARD::kTimePresets[difficulty_].clockFrame);
        Redraw();
        fromLevel_ = true;
    }
}

// ---- The dialog --------------------------------------------------------------------------------------

void TimeChallengeGame::HoldDown(int32_t difficulty) {
    for (int32_t d = 0; d < BOARD::kTimeDifficulties; ++d) {
        difficultyButtons_[d].SetCurrentImage(d == difficulty ? LuButton::kPressedFrame : LuButton::kUpFrame);
    }
}

void TimeChallengeGame::ApplyDifficulty(int32_t difficulty) {
    HoldDown(difficulty);
    const BOARD::TimeState preset = BOARD::TimeStateFor(difficulty);
    state_.allowance = preset.allowance;
    state_.bonus = preset.bonus;
    state_.difficulty = preset.difficulty;
    Game().Settings().timeChallengeType = static_cast<uint32_t>(difficulty);
    LuReg().PutDword("TimeChallengeDefaultType", static_cast<uint32_t>(difficulty));
}

void TimeChallengeGame::ShowDialog() {
    if (dialogShown_) return;
    dialogShown_ = true;
    // The clock stands while the tiles are hidden; the part of a second already played is kept.
    Game().Play().PauseClock(true);
    dialog_.Show();
    dialog_.RegisterThis();
    checkBox_.SetCurrentImage(Game().Settings().showTimeDialog ? 0 : 1);
    checkBox_.Show();
    checkBox_.RegisterThis();
    bigClock_.Show();
    bigClock_.RegisterThis();
    for (LuButton& button : difficultyButtons_) button.RegisterButton("DEFAULT_BUTTON");
    play_.RegisterButton("DEFAULT_BUTTON");
    // End Game, Stats, Load and Help stay; the rest would act on the hidden game.
    MainScreen& main = Game().Main();
    main.Button(MainScreen::kLevel).Enable(false);
    main.UnregisterButtons();
    main.RegisterButtons(MainScreen::kMaskEndGame);
    main.UnregisterButton(MainScreen::kSave);
}

void TimeChallengeGame::HideDialog() {
    if (!dialogShown_) return;
    dialogShown_ = false;
    for (LuOverlay* piece : {static_cast<LuOverlay*>(&dialog_), static_cast<LuOverlay*>(&checkBox_),
                             static_cast<LuOverlay*>(&bigClock_)}) {
        piece->UnregisterThis();
        piece->Hide();
    }
    for (LuButton& button : difficultyButtons_) button.UnregisterButton();
    play_.UnregisterButton();
    MainScreen& main = Game().Main();
    main.Button(MainScreen::kLevel).Enable(true);
    main.UnregisterButtons();
    main.RegisterButtons(Buttons());
}

// ---- The countdown's end ----------------------------------------------------------------------------

void TimeChallengeGame::OnPairRemoved() {
    if (dialogShown_) return;
    BOARD::CountPair(state_, Game().Board().BoardCleared());
    CheckOver();
    CheckTimeOut();
}

bool TimeChallengeGame::CheckOver() {
    BOARD::BoardPlay& play = Game().Play();
    const bool wasOver = play.GameOver();
    // Counted here rather than by the common test: this game's score is the time left.
    if (!play.CheckGameOver(true, false)) return false;
    if (!wasOver) RecordResult(Game().Board().BoardCleared());
    return true;
}

void TimeChallengeGame::RecordResult(bool cleared) {
    Roviz& game = Game();
    BOARD::GAME_KIND kind = game.GameKind();
    kind.difficulty = state_.difficulty;
    const uint32_t score = BOARD::TimeScore(state_, Elapsed());
    BOARD::GameStatistics& statistics = game.Statistics();
    if (statistics.QualifiesForBestTimes(kind, true, cleared, score)) game.PostStatisticsButton();
    statistics.RecordGame(kind, cleared, score);
}

void TimeChallengeGame::CheckTimeOut() {
    Roviz& game = Game();
    BOARD::BoardPlay& play = game.Play();
    if (play.GameOver() || !BOARD::TimeUp(state_, Elapsed())) return;
    if (CheckOver()) return;
    play.SetGameOver(true);
    RecordResult(false);
    HideDialog();
    play.PauseClock(true);
    timedOut_ = true;
    MainScreen& main = game.Main();
    main.Button(MainScreen::kShuffle).Enable(false);
    main.Button(MainScreen::kLevel).Enable(false);
    main.ShowShuffleHighlight(false);
    game.Board().DeselectAll();
    Redraw();
    game.StopMusic();
    game.Resources().PlaySound("Player Loses.tgw");
}

std::vector<KEY_TARGET> TimeChallengeGame::KeyTargets() {
    if (!dialogShown_) return GameScreen::KeyTargets();
    std::vector<KEY_TARGET> targets;
    for (LuButton& button : difficultyButtons_) AddTarget(targets, button);
    AddTarget(targets, checkBox_);
    AddTarget(targets, play_);
    return targets;
}
