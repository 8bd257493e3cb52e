// The framework's three small dialogs: a prompt with a text field (LuQuestionDlg), a yes/no question
// (YesNoDlg) and a message with an OK button (MessageDlg). The player commands of the options dialog
// ask and report through them.
#pragma once

#include "common/LuString.h"
#include "kernel/Dialog.h"

class QLabel;
class QLineEdit;

// Resource 186 x 85: prompt text 1013, text field 1012, "OK" (1), "Cancel" (2).
class LuQuestionDlg : public LuDirectXDialog {
public:
    static constexpr int kPromptId = 1013;
    static constexpr int kFieldId = 1012;

    LuQuestionDlg(const LuString& title, const LuString& prompt, QWidget* parent = nullptr);

    // The text entered (blanks around it removed).
    LuString Answer() const;

    // Runs the question; true (with the text in `answer`) when confirmed with OK.
    static bool Ask(const LuString& title, const LuString& prompt, LuString& answer, QWidget* parent = nullptr);

private:
    QLineEdit* field_;
};

// Resource 186 x 70: the title, text 1036, "Yes" (1), "No" (2).
class YesNoDlg : public LuDirectXDialog {
public:
    static constexpr int kTextId = 1036;

    YesNoDlg(const LuString& title, const LuString& text, QWidget* parent = nullptr);

    // True when answered Yes.
    static bool Ask(const LuString& title, const LuString& text, QWidget* parent = nullptr);
};

// Resource "Message", 186 x 66: text 1013, "OK" (1).
class MessageDlg : public LuDirectXDialog {
public:
    static constexpr int kTextId = 1013;

    explicit MessageDlg(const LuString& text, QWidget* parent = nullptr);

    static void Show(const LuString& text, QWidget* parent = nullptr);
};
