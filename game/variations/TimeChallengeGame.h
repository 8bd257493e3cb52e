// TIME_CHALLENGE: classic solitaire against a countdown. The allowance depends on the difficulty and
// grows by a bonus with every pair but the one that clears the board; when the game clock reaches it
// the game is lost. A difficulty dialog (easy, medium, hard, Play, and a check box that keeps it from
// opening before each new game) comes before a game and again with the Level button; a board without
// a free pair is not lost, the player shuffles at the cost of time.
//
// Fairness: the countdown runs only while the board is on screen and playable. It stands still while
// the dialog hides the tiles and while any other screen is current; the statistics and load-game
// screens, drawn over this one, find the board hidden; and the part of a second already played before
// a pause counts (the game clock keeps it), so going away and back again and again gains nothing.
//
// Lifetimes: the countdown (allowance, bonus, pairs, difficulty) is rules state, saved with the game;
// the chosen difficulty and the check box are user settings; the dialog, the hidden board and the
// resume flags are interface state of this screen; the texts last shown are a draw cache.
#pragma once

#include <cstdint>

#include "board/TimeChallenge.h"
#include "common/LuString.h"
#include "kernel/Button.h"
#include "kernel/Overlay.h"
#include "kernel/TiledOverlay.h"
#include "variations/GameScreen.h"

class TimeChallengeGame : public GameScreen {
public:
    TimeChallengeGame(Roviz& game, const VARIATION& variation);

    void ScreenInit() override;
    // A resumed game goes on (one without a free pair runs the game-over test first); otherwise the
    // dialog opens (when the setting asks for it, or it was open when the player went to the
    // statistics or load-game screen), or a new game starts at once.
    void ScreenEnter() override;
    // Board and clock (not while the dialog is shown), the texts when they changed, the time-out test
    // and the low-timer warning.
    void ScreenFrame() override;
    void ScreenRedraw() override;
    // Escape unselects; "C" removes a pair when cheats are allowed (not while the dialog is shown).
    void ScreenKey(unsigned key) override;
    // Tiles while playing; the check box while the dialog is shown.
    void ScreenLeftClick(CPoint point) override;
    void ScreenButton(LuButton* button) override;
    void ScreenLeave(unsigned nextState) override;
    // While the dialog is shown: its difficulties, the check box and Play.
    bool KeysOnButtons() const override { return dialogShown_; }
    std::vector<KEY_TARGET> KeyTargets() override;

    const BOARD::TimeState& Countdown() const { return state_; }
    // The difficulty the dialog holds down (0 easy, 1 medium, 2 hard).
    int32_t Difficulty() const { return difficulty_; }
    bool DialogShown() const { return dialogShown_; }
    bool TimedOut() const { return timedOut_; }
    bool BoardHidden() { return TilesHidden(); }
    // The texts under the board as last drawn.
    const LuString& ShownPairs() const { return shownPairs_; }
    const LuString& ShownTime() const { return shownTime_; }
    LuButton& DifficultyButton(int32_t difficulty) { return difficultyButtons_[difficulty]; }
    LuButton& PlayButton() { return play_; }
    LuTiledOverlay& BigClock() { return bigClock_; }
    LuTiledOverlay& CheckBox() { return checkBox_; }

protected:
    void InstallHooks() override;
    // Layout, faces and countdown of a new game at the chosen difficulty; the clock starts.
    void NewGame() override;

private:
    // After a pair was removed: the bonus and the count, the game-over test, the time-out test.
    void OnPairRemoved() override;
    // Holds the difficulty's button down, sets allowance and bonus, stores the setting.
    void ApplyDifficulty(int32_t difficulty);
    void HoldDown(int32_t difficulty);
    void ShowDialog();
    void HideDialog();
    // Ends the game when the clock reached the allowance (unless it ends for another reason).
    void CheckTimeOut();
    // The common game-over test with a rescue; a game that ends is counted with the time left.
    bool CheckOver();
    void RecordResult(bool cleared);
    // After a load: the saved difficulty becomes the setting and the loaded game is resumed.
    void OnLoaded();
    // The end-of-game picture (the status hook).
    void DrawEndPicture();
    // "PAIRS MATCHED" and "TIME" over their erasers, into the back buffer.
    void DrawTexts();
    // Background, board (unless hidden), column, status and texts, in both pages.
    void Redraw();
    bool TilesHidden();
    uint32_t Elapsed();

    BOARD::TimeState state_;
    int32_t difficulty_ = BOARD::kTimeEasy;
    bool dialogShown_ = false;
    bool fromLevel_ = false;      // the dialog was opened by Level: Play resumes the game
    bool timedOut_ = false;
    bool resumeOnEnter_ = false;  // a game was left running, or a game was loaded
    bool reopenDialog_ = false;   // the dialog was open when the player went to an overlay screen
    bool hideBoard_ = false;
    uint32_t warnedSecond_ = UINT32_MAX;  // the clock second of the last low-timer warning
    LuString shownPairs_;                 // the texts both pages show
    LuString shownTime_;

    LuOverlay dialog_;
    LuButton difficultyButtons_[BOARD::kTimeDifficulties];
    LuButton play_;
    LuTiledOverlay bigClock_;
    LuTiledOverlay checkBox_;
    LuOverlay timeOut_;
    LuOverlay erasePairs_;
    LuOverlay eraseTimer_;
};
