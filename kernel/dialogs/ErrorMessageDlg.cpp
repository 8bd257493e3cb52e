// The kernel's error dialog and MIVOR::ErrorMessage.
#include "kernel/Dialog.h"

#include "../platform/Platform.h"
#include "kernel/Mivor.h"
#include "kernel/MivorApp.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ErrorMessageDlg::ErrorMessageDlg(const char* text, QWidget* parent) : LuDirectXDialog(parent) {
    setWindowTitle("Error");
    QString message = QString::fromUtf8(text ? text : "");
    message.truncate(static_cast<int>(kMaxText));
    auto* label = new QLabel(message, this);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    SetControlId(label, kMessageId);
    auto* ok = new QPushButton("OK", this);
    ok->setDefault(true);
    SetControlId(ok, IDOK);
    connect(ok, &QPushButton::clicked, this, &LuDirectXDialog::accept);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addLayout(buttons);
}

namespace MIVOR {

void ErrorMessage(const char* text) {
    DebugTrace("ErrorMessage: %s\n", text ? text : "");
    const bool cursorWasShown = platform::CursorShown();
    platform::ShowCursor(true);
    LuDirectXDialog::EnableFullScreenSupport(true);
    {
        ErrorMessageDlg dialog(text);
        dialog.DoModal();
    }
    LuDirectXDialog::EnableFullScreenSupport(false);
    platform::ShowCursor(cursorWasShown);
}

}  // namespace MIVOR
