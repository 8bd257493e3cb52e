// The question, yes/no and message dialogs.
#include "SmallDialogs.h"

#include "DialogKit.h"
#include "kernel/Mivor.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

using namespace GAMEAPP::dialogs;

// A row of buttons centred under the text; the first is the default.
QHBoxLayout* ButtonRow(std::initializer_list<QPushButton*> buttons) {
    auto* row = new QHBoxLayout();
    row->addStretch();
    for (QPushButton* button : buttons) row->addWidget(button);
    row->addStretch();
    (*buttons.begin())->setDefault(true);
    return row;
}

}  // namespace

// ---- LuQuestionDlg -------------------------------------------------------------------------------

LuQuestionDlg::LuQuestionDlg(const LuString& title, const LuString& prompt, QWidget* parent) : LuDirectXDialog(parent) {
    setWindowTitle(ToQt(title));
    QLabel* label = MakeLabel(this, prompt, kPromptId, true);
    field_ = new QLineEdit(this);
    SetControlId(field_, kFieldId);
    QPushButton* ok = MakeButton(this, "OK", IDOK);
    QPushButton* cancel = MakeButton(this, "Cancel", IDCANCEL);
    connect(ok, &QPushButton::clicked, this, &LuDirectXDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &LuDirectXDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(field_);
    layout->addLayout(ButtonRow({ok, cancel}));
    setMinimumWidth(320);
    field_->setFocus();
}

LuString LuQuestionDlg::Answer() const {
    LuString answer = FromQt(field_->text());
    return answer.trim(" \t");
}

bool LuQuestionDlg::Ask(const LuString& title, const LuString& prompt, LuString& answer, QWidget* parent) {
    LuQuestionDlg dialog(title, prompt, parent);
    if (dialog.DoModal() != IDOK) return false;
    answer = dialog.Answer();
    return true;
}

// ---- YesNoDlg ------------------------------------------------------------------------------------

YesNoDlg::YesNoDlg(const LuString& title, const LuString& text, QWidget* parent) : LuDirectXDialog(parent) {
    setWindowTitle(ToQt(title));
    QLabel* label = MakeLabel(this, text, kTextId, true);
    QPushButton* yes = MakeButton(this, "Yes", IDOK);
    QPushButton* no = MakeButton(this, "No", IDCANCEL);
    connect(yes, &QPushButton::clicked, this, &LuDirectXDialog::accept);
    connect(no, &QPushButton::clicked, this, &LuDirectXDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addLayout(ButtonRow({yes, no}));
    setMinimumWidth(320);
}

bool YesNoDlg::Ask(const LuString& title, const LuString& text, QWidget* parent) {
    YesNoDlg dialog(title, text, parent);
    return dialog.DoModal() == IDOK;
}

// ---- MessageDlg ----------------------------------------------------------------------------------

MessageDlg::MessageDlg(const LuString& text, QWidget* parent) : LuDirectXDialog(parent) {
    setWindowTitle("Message");
    QLabel* label = MakeLabel(this, text, kTextId, true);
    QPushButton* ok = MakeButton(this, "OK", IDOK);
    connect(ok, &QPushButton::clicked, this, &LuDirectXDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addLayout(ButtonRow({ok}));
    setMinimumWidth(320);
}

void MessageDlg::Show(const LuString& text, QWidget* parent) {
    MIVOR::DebugTrace("Message: %s\n", text.c_str());
    MessageDlg dialog(text, parent);
    dialog.DoModal();
}
