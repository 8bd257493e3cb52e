// Drives the framework's dialogs with QTest as a person would: one step for each dialog that runs, in
// the order they open (nested ones included), and the clicks and keys a step needs.
#pragma once

#include "kernel/Dialog.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QListWidget>
#include <QString>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace dialogtest {

using Step = std::function<void(LuDirectXDialog& dialog)>;

// Installs itself as the dialog driver for its lifetime. A dialog that runs with no step left fails the
// test and is cancelled, so a test never hangs on a dialog it did not expect.
class DialogSteps {
public:
    DialogSteps();
    ~DialogSteps();
    DialogSteps(const DialogSteps&) = delete;
    DialogSteps& operator=(const DialogSteps&) = delete;

    DialogSteps& Then(Step step);
    size_t Left() const { return steps_.size(); }
    // The title of every dialog that ran, in order.
    const std::vector<std::string>& Titles() const { return titles_; }

private:
    std::deque<Step> steps_;
    std::vector<std::string> titles_;
};

// The control with that resource id, as its Qt class; fails the test (and answers null) when there is
// none of that class.
template <class T>
T* Control(const LuDirectXDialog& dialog, int id) {
    T* control = qobject_cast<T*>(dialog.GetDlgItem(id));
    if (!control) ADD_FAILURE() << "no control " << id << " of the expected kind";
    return control;
}

// A left click in the middle of a button.
void Click(QAbstractButton* button);
// A left click on a check box's (or radio button's) indicator, where a person clicks it.
void ClickIndicator(QAbstractButton* box);
// A left click on the list item with that text.
void ClickItem(QListWidget* list, const QString& text);
// A left click on the check box of the list item with that text.
void ClickItemCheckBox(QListWidget* list, const QString& text);
// The text of a label or a line edit.
std::string TextOf(const LuDirectXDialog& dialog, int id);
// Step helpers: type the text into the question dialog's field and confirm; click a button by id.
Step Answer(const std::string& text, std::string* prompt = nullptr);
Step Press(int id, std::string* text = nullptr, int textId = 0);

}  // namespace dialogtest
