// LuDirectXDialog: the base of every dialog of the game and its framework, a Qt 6 QDialog that can
// appear while the game runs full screen, and ErrorMessageDlg, the kernel's error dialog.
//
// Who calls what: a dialog is made (controls built in code, each given the id of its dialog resource),
// then DoModal runs it on the main thread. While it runs the game window gets no input (what arrives
// is dropped when the dialog closes) and is kept alive by a short timer. Full screen, the game first
// allows dialogs with EnableFullScreenSupport(true); without that DoModal answers IDOK at once and
// shows nothing. Qt appears only in dialog code: users of this header link Qt6::Widgets themselves.
#pragma once

#include "common/Lists.h"

#include <QDialog>

#include <functional>

class LuDirectXDialog : public QDialog {
public:
    // Results, as the dialog resources number their buttons.
    static constexpr int IDOK = 1;
    static constexpr int IDCANCEL = 2;

    explicit LuDirectXDialog(QWidget* parent = nullptr);
    ~LuDirectXDialog() override;

    // Counted: every true needs a false. While enabled in full screen the game window steps aside
    // (minimised and hidden, the pointer shown) unless the engine can draw dialogs over it.
    static void EnableFullScreenSupport(bool on);
    static bool FullScreenSupportEnabled();
    // The dialogs running DoModal, innermost last.
    static const LIST<LuDirectXDialog*>& OpenDialogs();

    // Runs the dialog modally and answers its result: IDOK (accept, the OK button), IDCANCEL (reject,
    // Escape, closing the window) or the value given to EndDialog.
    virtual int DoModal();
    void EndDialog(int result) { done(result); }

    void accept() override;
    void reject() override;

    // Controls by the ids of the dialog resource.
    static void SetControlId(QWidget* control, int id);
    QWidget* GetDlgItem(int id) const;

protected:
    // Before the dialog is shown, its controls made: fill them in. Overrides call this one first.
    virtual bool OnInitDialog();
    virtual void OnMove(int x, int y);
    virtual void OnSize(int width, int height);
    // After the dialog closed. Overrides call this one last.
    virtual void OnDestroy();

    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
};

// Dialog resource 101: title "Error", the message centred (at most 20000 characters), an "OK" button.
class ErrorMessageDlg : public LuDirectXDialog {
public:
    static constexpr int kResourceId = 101;
    static constexpr int kMessageId = 1000;
    static constexpr size_t kMaxText = 20000;

    explicit ErrorMessageDlg(const char* text, QWidget* parent = nullptr);
};

namespace MIVOR::detail {

// Makes the process's QApplication, once, on the main thread (DoModal calls it; so may other code that
// needs Qt before the first dialog). The C numeric locale is set back to "C" afterwards.
void EnsureQtApplication();

// Tests: called on the main thread once each dialog runs (shown, inside DoModal's event loop), to
// drive it like a person would (QTest clicks and keys). Empty: dialogs wait for a person.
void SetDialogDriver(std::function<void(LuDirectXDialog& dialog)> driver);

}  // namespace MIVOR::detail
