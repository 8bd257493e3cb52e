// The application's side of modal dialogs: no game input while one runs, the window kept alive, and
// the full-screen window stepping aside for dialogs.
#include "AppState.h"

#include "kernel/Input.h"
#include "kernel/KernelDetail.h"
#include "kernel/Mivor.h"
#include "kernel/Surface.h"

namespace MIVOR::app {

void BeginModal() {
    ++App().modalDialogs;
    // A dialog needs the pointer.
    platform::ShowCursor(true);
}

void EndModal() {
    AppState& a = App();
    if (a.modalDialogs == 0 || --a.modalDialogs > 0) return;
    MIVOR::FlushInputQueue();
    platform::DropFocusChanges();
    a.idle = false;
}

void PumpWhileModal() {
    if (platform::PumpWhileModal(App().window)) RepaintWindow();
}

void StepAsideForDialogs(bool aside) {
    AppState& a = App();
    if (!a.initialized || a.windowed || a.supportsGdiClipping) return;
    if (aside) {
        if (a.cursorHidden) platform::ShowCursor(true);
        platform::MinimizeWindow(a.window);
        platform::ShowWindow(a.window, false);
    } else {
        if (a.cursorHidden) platform::ShowCursor(false);
        platform::ShowWindow(a.window, true);
        platform::RestoreWindow(a.window);
    }
}

}  // namespace MIVOR::app
