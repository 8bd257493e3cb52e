// CAdvanced: the keyboard dialog. It lists the game's actions, shows the key of the one selected,
// captures a new key as it is pressed and assigns it, refusing a key another action already has, and
// puts every key back to its default. Changes are stored at once; "Done" closes it.
#pragma once

#include "common/LuString.h"
#include "kernel/Dialog.h"

#include <QLineEdit>

class LuKeyboardLayout;
class QListWidget;
class QPushButton;

// The field that shows the key pressed in it, by its key name, instead of taking text.
class LuKeyCaptureEdit : public QLineEdit {
public:
    explicit LuKeyCaptureEdit(QWidget* parent = nullptr);

    // The kernel key code of a Qt key press: a listed navigation key as its virtual-key number << 16,
    // Tab, Escape, Return and Space as their characters, any other key as the character it types; 0
    // for a key the game cannot be given.
    static uint32_t KernelKey(int qtKey, const QString& text);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

// Dialog resource "Keyboard Settings".
class CAdvanced : public LuDirectXDialog {
public:
    static constexpr int kActionListId = 1007;
    static constexpr int kCurrentKeyId = 1016;
    static constexpr int kCaptureId = 1009;
    static constexpr int kAssignId = 1012;
    static constexpr int kRestoreId = 1014;

    explicit CAdvanced(LuKeyboardLayout& layout, QWidget* parent = nullptr);

protected:
    bool OnInitDialog() override;

private:
    LuString SelectedAction() const;
    void ShowCurrentKey();
    void OnActionSelected();
    void OnAssign();
    void OnRestoreDefaults();

    LuKeyboardLayout& layout_;
    QListWidget* actions_;
    QLineEdit* currentKey_;
    LuKeyCaptureEdit* capture_;
    QPushButton* assign_;
};
