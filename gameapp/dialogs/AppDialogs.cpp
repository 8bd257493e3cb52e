// The dialogs the framework's applications make and run: the start, options and keyboard dialogs.
#include "KeyboardDlg.h"
#include "OptionsDlg.h"
#include "StartDlg.h"

#include "DialogKit.h"
#include "gameapp/GameApp.h"
#include "gameapp/SinglePlayerGameApp.h"

#include <memory>

using namespace GAMEAPP::dialogs;

LuDirectXDialog* LuGameApp::GetStartDialog() { return new LuStartDlg(*this); }

LuDirectXDialog* LuGameApp::GetOptionsDialog() { return new CBasicOptionsDlg(*this, CBasicOptionsDlg::kResourceId); }

LuDirectXDialog* LuSinglePlayerGameApp::GetStartDialog() { return new LuStartDlg(*this); }

LuDirectXDialog* LuSinglePlayerGameApp::GetOptionsDialog() { return new LuOptionsDlg(*this); }

unsigned LuGameApp::DisplayStartDialog() {
    std::unique_ptr<LuDirectXDialog> dialog(GetStartDialog());
    if (!dialog) return LuDirectXDialog::IDOK;
    const int result = dialog->DoModal();
    return static_cast<unsigned>(result);
}

unsigned LuGameApp::DisplayOptionsDialog() {
    LuDirectXDialog::EnableFullScreenSupport(true);
    std::unique_ptr<LuDirectXDialog> dialog(GetOptionsDialog());
    if (dialog && dialog->DoModal() == LuDirectXDialog::IDOK) ApplySoundSettings();
    LuDirectXDialog::EnableFullScreenSupport(false);
    // Deleted last: a confirmed options dialog switches the window mode as it goes.
    dialog.reset();
    return 0;
}

void LuGameApp::DisplayKeyboardOptionsDialog() {
    LuDirectXDialog::EnableFullScreenSupport(true);
    {
        CAdvanced dialog(keyboard_, RunningDialog());
        dialog.DoModal();
    }
    LuDirectXDialog::EnableFullScreenSupport(false);
}
