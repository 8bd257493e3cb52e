// The framework's application: the state change protocol, start-up, sound settings and the fatal-error
// report. The dialogs it runs are made in dialogs/AppDialogs.cpp, the only part that needs Qt.
#include "gameapp/GameApp.h"

#include "common/Files.h"
#include "common/Registry.h"
#include "kernel/Input.h"
#include "kernel/Mivor.h"
#include "kernel/Overlay.h"
#include "sorvaly/Version.h"
#include "sound/Sound.h"

#include <algorithm>
#include <string>
#include <vector>

LuGameApp::LuGameApp(const char* name) : LuMivorApp(name) {}

LuGameApp::~LuGameApp() = default;

// ---- LuWinApp / LuMivorApp ----------------------------------------------------------------------

void LuGameApp::OnAbort(const LuString& message) {
    LuString text = message;
    text += "Game Version: " + VersionText() + "\n";
    text += "Build Number: " + BuildText() + "\n\n";
    LuMivorApp::OnAbort(text);
}

bool LuGameApp::Init() {
    if (!LuMivorApp::Init()) return false;
    ApplySoundSettings();
    if (!splashPicture_.empty()) {
        // Shown once while the game loads the rest; the overlay is not kept.
        LuOverlay splash(0);
        if (splash.Init(GraphicsFilename(splashPicture_).c_str(), false, false)) {
            splash.SetScreenPos(0, 0);
            splash.DrawToBack();
            MIVOR::Flip();
        }
    }
    return true;
}

void LuGameApp::Uninit() { LuMivorApp::Uninit(); }

LuString LuGameApp::GraphicsFilename(const LuString& name) {
    // The kernel's rule is the framework's: the game may replace it for its own folders.
    return LuMivorApp::GraphicsFilename(name);
}

// ---- Slots ---------------------------------------------------------------------------------------

bool LuGameApp::OffersEngineChoice() { return false; }
void LuGameApp::OnLeaveState(unsigned, unsigned) {}
void LuGameApp::OnEnterState(unsigned) {}
bool LuGameApp::ShowsAdvancedButton() { return false; }
void LuGameApp::OnAdvanced() { DisplayKeyboardOptionsDialog(); }
bool LuGameApp::HidesInstructionsButton() { return false; }
LuString LuGameApp::VersionText() { return SORVALY::kVersion; }

// ---- States --------------------------------------------------------------------------------------

void LuGameApp::ChangeState(unsigned n) {
    const unsigned old = currentState_;
    previousState_ = old;
    const uint64_t changesBefore = completedChanges_;
    if (!firstChange_) OnLeaveState(old, n);
    OnEnterState(n);
    // A change made inside the callbacks has completed and stands. Counting completions (rather than
    // comparing states) also catches a nested change back to the old state.
    if (completedChanges_ == changesBefore) {
        currentState_ = n;
        if (!stateStack_.IsEmpty()) stateStack_.RemoveAt(0);
        stateStack_.Prepend(n);
        ++completedChanges_;
        MIVOR::FlushInputQueue();
    }
    firstChange_ = false;
}

void LuGameApp::PushState(unsigned n) {
    stateStack_.Prepend(n);
    ChangeState(n);
}

void LuGameApp::PopState() {
    // The top is the current state: without a state below it there is nowhere to return to.
    if (stateStack_.Count() < 2) {
        MIVOR::DebugTrace("PopState with %d state(s) on the stack ignored\n", stateStack_.Count());
        return;
    }
    stateStack_.RemoveAt(0);
    ChangeState(stateStack_.Head());
}

void LuGameApp::StateReturn() {
    if (returnState_ == kNoState) {
        MIVOR::Log("StateReturn without a return state ignored\n");
        return;
    }
    ChangeState(returnState_);
}

// ---- Start-up, dialogs, settings -----------------------------------------------------------------

void LuGameApp::ApplySoundSettings() {
    LuReg settings;
    if (settings.GetPut("EnableMusic", 1u) != 0 && MIVOR::SupportsMusic()) {
        const uint32_t volume = std::min<uint32_t>(settings.GetPut("MusicVolume", 50u), 100u);
        LuMidi::SetDefaultVolume(static_cast<int>(volume));
        LuMidi::Enable();
    } else {
        LuMidi::Disable();
    }
    if (settings.GetPut("EnableSounds", 1u) != 0) {
        LuWave::Enable(true);
        if (!settings.Has("DisabledSounds")) settings.PutStrList("DisabledSounds", {});
        std::vector<LuString> ignored;
        LuConstReg().GetStrList("DisabledSounds", ignored);
        LuWave::SetIgnoreList(ignored);
    } else {
        LuWave::Enable(false);
    }
}

const LuString& LuGameApp::BuildText() {
    if (!buildText_) {
        std::string text;
        if (COMMON::ReadFile(LuWinApp::RootDir() + kBuildFile, text)) {
            LuString line(text.substr(0, text.find('\n')));
            buildText_ = line.trim(" \t\n\r");
        } else {
            buildText_ = LuString("N/A");
        }
    }
    return *buildText_;
}
