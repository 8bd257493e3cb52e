// The keyboard dialog and its key-capturing field.
#include "KeyboardDlg.h"

#include "DialogKit.h"
#include "common/WinApp.h"
#include "gameapp/Keyboard.h"
#include "kernel/Input.h"
#include "kernel/MivorApp.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QVBoxLayout>

using namespace GAMEAPP::dialogs;

namespace {

constexpr uint32_t Vk(uint32_t vk) { return vk << 16; }

}  // namespace

// ---- LuKeyCaptureEdit ----------------------------------------------------------------------------

LuKeyCaptureEdit::LuKeyCaptureEdit(QWidget* parent) : QLineEdit(parent) {}

uint32_t LuKeyCaptureEdit::KernelKey(int qtKey, const QString& text) {
    switch (qtKey) {
        case Qt::Key_Delete: return Vk(46);
        case Qt::Key_Insert: return Vk(45);
        case Qt::Key_Left: return Vk(37);
        case Qt::Key_Right: return Vk(39);
        case Qt::Key_Up: return Vk(38);
        case Qt::Key_Down: return Vk(40);
        case Qt::Key_PageUp: return Vk(33);
        case Qt::Key_PageDown: return Vk(34);
        case Qt::Key_Control: return Vk(17);
        case Qt::Key_Home: return Vk(36);
        case Qt::Key_End: return Vk(35);
        case Qt::Key_Tab: return MIVOR::kKeyTab;
        case Qt::Key_Escape: return MIVOR::kKeyEscape;
        case Qt::Key_Return:
        case Qt::Key_Enter: return MIVOR::kKeyReturn;
        case Qt::Key_Space: return 32;
        default: break;
    }
    // A printable character of the basic plane; control characters and modifiers alone give nothing.
    if (text.size() != 1) return 0;
    const char16_t c = text.at(0).unicode();
    if (c < 0x20 || c == 0x7F || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    return c;
}

bool LuKeyCaptureEdit::event(QEvent* event) {
    // Tab is a key to capture here, not a move to the next control.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QLineEdit::event(event);
}

void LuKeyCaptureEdit::keyPressEvent(QKeyEvent* event) {
    event->accept();
    // Backspace clears the field, so a wrong key can be taken back.
    if (event->key() == Qt::Key_Backspace) {
        clear();
        return;
    }
    const uint32_t code = KernelKey(event->key(), event->text());
    if (code != 0) setText(ToQt(GAMEAPP::KeyName(code)));
}

// ---- CAdvanced -----------------------------------------------------------------------------------

CAdvanced::CAdvanced(LuKeyboardLayout& layout, QWidget* parent) : LuDirectXDialog(parent), layout_(layout) {
    setWindowTitle("Keyboard Settings");
    auto* group = new QGroupBox("Keyboard Settings", this);
    actions_ = new QListWidget(group);
    SetControlId(actions_, kActionListId);
    currentKey_ = new QLineEdit(group);
    currentKey_->setReadOnly(true);
    currentKey_->setFocusPolicy(Qt::NoFocus);
    SetControlId(currentKey_, kCurrentKeyId);
    capture_ = new LuKeyCaptureEdit(group);
    SetControlId(capture_, kCaptureId);
    capture_->setEnabled(false);
    QLabel* captureLabel = MakeLabel(group, "Press &new value");
    captureLabel->setTextFormat(Qt::AutoText);
    captureLabel->setBuddy(capture_);
    assign_ = MakeButton(group, "&Assign", kAssignId);
    assign_->setEnabled(false);
    assign_->setAutoDefault(false);
    QPushButton* restore = MakeButton(group, "R&estore defaults", kRestoreId);
    restore->setAutoDefault(false);
    QPushButton* done = MakeButton(this, "Done", IDOK);
    done->setAutoDefault(false);

    // The actions on the left; the current key, the capture field and the commands on the right.
    auto* right = new QVBoxLayout();
    right->addWidget(MakeLabel(group, "Current Key"));
    right->addWidget(currentKey_);
    right->addWidget(captureLabel);
    right->addWidget(capture_);
    right->addWidget(assign_);
    right->addStretch();
    right->addWidget(restore);
    auto* left = new QVBoxLayout();
    left->addWidget(MakeLabel(group, "Action"));
    left->addWidget(actions_, 1);
    auto* groupLayout = new QHBoxLayout(group);
    groupLayout->addLayout(left, 3);
    groupLayout->addLayout(right, 2);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    buttons->addWidget(done);
    auto* body = new QVBoxLayout(this);
    body->addWidget(group, 1);
    body->addLayout(buttons);

    connect(actions_, &QListWidget::currentRowChanged, this, [this] { OnActionSelected(); });
    connect(capture_, &QLineEdit::textChanged, this,
            [this](const QString& text) { assign_->setEnabled(!text.isEmpty()); });
    connect(assign_, &QPushButton::clicked, this, [this] { OnAssign(); });
    connect(restore, &QPushButton::clicked, this, [this] { OnRestoreDefaults(); });
    connect(done, &QPushButton::clicked, this, &LuDirectXDialog::accept);
}

bool CAdvanced::OnInitDialog() {
    LuDirectXDialog::OnInitDialog();
    actions_->clear();
    for (const KEYDEF& def : layout_.Defaults()) actions_->addItem(ToQt(def.name));
    return true;
}

LuString CAdvanced::SelectedAction() const {
    const QListWidgetItem* item = actions_->currentItem();
    return item ? FromQt(item->text()) : LuString();
}

void CAdvanced::ShowCurrentKey() {
    uint32_t key = 0;
    if (layout_.CurrentKey(SelectedAction(), key)) {
        currentKey_->setText(ToQt(GAMEAPP::KeyName(key)));
    } else {
        currentKey_->clear();
    }
}

void CAdvanced::OnActionSelected() {
    ShowCurrentKey();
    capture_->setEnabled(actions_->currentItem() != nullptr);
    capture_->clear();
    capture_->setFocus();
}

void CAdvanced::OnAssign() {
    const LuString action = SelectedAction();
    const LuString text = FromQt(capture_->text());
    if (action.empty() || text.empty()) return;
    const LuString refusal = layout_.Assign(action, GAMEAPP::KeyCode(text));
    if (!refusal.empty()) {
        MIVOR::ErrorMessage(refusal.c_str());
        COMMON::ShowMouse(true);
        capture_->clear();
        return;
    }
    currentKey_->setText(ToQt(text));
    capture_->clear();
}

void CAdvanced::OnRestoreDefaults() {
    layout_.RestoreDefaults();
    ShowCurrentKey();
}
