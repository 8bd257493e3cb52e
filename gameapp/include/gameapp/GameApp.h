// LuGameApp: the game-application framework between the kernel application and the game. It adds a
// numbered application state with a change protocol (the old state is left, the new one entered) and a
// stack of states, the start-up with a splash picture, the sound and music settings, the start and
// options dialogs, the version and build lines of fatal-error reports, stored high-score tables and the
// keyboard layout of the game's actions.
//
// Who calls what: the game constructs it, sets the splash picture, calls DisplayStartDialog, Init,
// ChangeState (and the stack operations), Uninit. The framework calls the game back through the slots
// below: OnLeaveState and OnEnterState on every change, the dialog factories and the three questions
// when a dialog is built. Main thread only.
//
// State numbers mean nothing here; the game gives them their meaning. A change takes effect when
// OnEnterState returns; a change requested from inside OnLeaveState or OnEnterState wins over the one
// that was running. The top of the stack is always the current state once a change has completed.
#pragma once

#include "common/Inifile.h"
#include "common/Lists.h"
#include "common/LuString.h"
#include "gameapp/HighScores.h"
#include "gameapp/Keyboard.h"
#include "kernel/MivorApp.h"

#include <cstdint>
#include <optional>

class LuDirectXDialog;

class LuGameApp : public LuMivorApp {
public:
    // A state number no state has: the current, previous and return states before the first change.
    static constexpr unsigned kNoState = 0xFFFFFFFFu;
    // The build-number file in the data folder: its first line is the build text.
    static constexpr const char* kBuildFile = "build.txt";

    explicit LuGameApp(const char* name);
    ~LuGameApp() override;

    // --- LuWinApp / LuMivorApp -----------------------------------------------------------------
    // Adds "Game Version: <version>\n" and "Build Number: <build>\n\n", then the kernel's report.
    [[noreturn]] void OnAbort(const LuString& message) override;
    // The kernel, then the sound settings, then the splash picture (shown once). False when the kernel
    // does not start.
    bool Init() override;
    void Uninit() override;
    // Relative names lie in the data folder's "Pictures"; absolute ones stay.
    LuString GraphicsFilename(const LuString& name) override;

    // --- Slots the game may replace ----------------------------------------------------------------
    // The dialogs DisplayStartDialog and DisplayOptionsDialog run; the caller deletes them. By default
    // the framework's start dialog (LuStartDlg) and options dialog (CBasicOptionsDlg). A game may
    // answer null: the start then goes ahead, the options change nothing.
    virtual LuDirectXDialog* GetStartDialog();
    virtual LuDirectXDialog* GetOptionsDialog();
    // False: the start dialog forces the 2D engine and the options dialog hides the engine choice.
    virtual bool OffersEngineChoice();
    // The state `oldState` is being left for `nextState`; the current state is still the old one.
    virtual void OnLeaveState(unsigned oldState, unsigned nextState);
    // `nextState` is being entered; the current state is still the old one.
    virtual void OnEnterState(unsigned nextState);
    // True: the options dialog shows its "Advanced ..." button, which calls OnAdvanced.
    virtual bool ShowsAdvancedButton();
    // The keyboard dialog (DisplayKeyboardOptionsDialog).
    virtual void OnAdvanced();
    // True: the start dialog hides its Instructions button.
    virtual bool HidesInstructionsButton();
    // The game's version as fatal-error reports and the start dialog show it.
    virtual LuString VersionText();

    // --- States --------------------------------------------------------------------------------
    // Leaves the current state (not on the very first change) and enters `n`; see the top of the file.
    // Waiting keyboard and mouse input is dropped when the change completes.
    void ChangeState(unsigned n);
    // Enters `n` on top of the current state, which PopState returns to.
    void PushState(unsigned n);
    // Back to the state below the top; nothing when there is none.
    void PopState();
    void SetReturnState(unsigned n) { returnState_ = n; }
    // Changes to the return state; nothing while none was set.
    void StateReturn();

    unsigned CurrentState() const { return currentState_; }
    unsigned PreviousState() const { return previousState_; }
    unsigned ReturnState() const { return returnState_; }
    // Top first.
    const LIST<unsigned>& StateStack() const { return stateStack_; }

    // --- Start-up, dialogs, settings ---------------------------------------------------------------
    void SetSplashPicture(const LuString& name) { splashPicture_ = name; }
    const LuString& SplashPicture() const { return splashPicture_; }
    // Runs the start dialog: 1 to play, 2 to quit.
    unsigned DisplayStartDialog();
    // Runs the options dialog and applies the sound settings when it is confirmed. Answers 0.
    unsigned DisplayOptionsDialog();
    // Music and effects from the settings "EnableMusic", "MusicVolume", "EnableSounds" and
    // "DisabledSounds" (written with their defaults when absent).
    void ApplySoundSettings();
    // The first line of the build-number file, read once; "N/A" when it cannot be read.
    const LuString& BuildText();

    // --- High-score tables (settings subkey "HighScores", one value per table; see HighScores.h) -----
    // Stores the entries before the first one with score 0 (at most `count`).
    void SaveHighScoreTable(const LuString& table, const HIGHSCORE* entries, unsigned count);
    // Fills `entries` from the stored text (none stored: nothing filled); the entries after the last one
    // stored keep their contents.
    void LoadHighScoreTable(const LuString& table, HIGHSCORE* entries, unsigned count) const;
    // Loads the table into `entries`, puts `entry` before the first entry with a lower score (an equal
    // score ranks below the older one; the last entry drops out), stores the table and answers the
    // place. GAMEAPP::kNotPlaced (-1) when it ranks below every entry, or for a score of 0 (then
    // nothing is loaded or stored).
    unsigned AddHighScore(const LuString& table, HIGHSCORE entry, HIGHSCORE* entries, unsigned count);

    // --- Keyboard layout (see Keyboard.h) --------------------------------------------------------
    // The game's actions and where their keys are stored; the records are changed in place from then on.
    void InitializeKeyboardLayout(LIST<KEYDEF*> defs, const LuInifile& ini, const char* section);
    // Runs the keyboard dialog (over the full-screen display too).
    void DisplayKeyboardOptionsDialog();
    LuKeyboardLayout& KeyboardLayout() { return keyboard_; }

private:
    // Running state: what the change protocol works on.
    unsigned currentState_ = kNoState;
    unsigned previousState_ = kNoState;
    unsigned returnState_ = kNoState;
    LIST<unsigned> stateStack_;
    bool firstChange_ = true;
    uint64_t completedChanges_ = 0;  // tells a change that a nested one completed inside its callbacks
    // Set up once.
    LuString splashPicture_;
    std::optional<LuString> buildText_;
    // User settings the game hands over.
    LuKeyboardLayout keyboard_;
};
