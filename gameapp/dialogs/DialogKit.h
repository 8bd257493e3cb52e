// Small helpers the framework's dialogs share: text between LuString and Qt, and controls made with
// the id of their dialog resource. Internal to the dialogs.
#pragma once

#include "common/LuString.h"
#include "kernel/Dialog.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QString>

namespace GAMEAPP::dialogs {

inline QString ToQt(const LuString& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline LuString FromQt(const QString& text) { return LuString(text.toStdString()); }

// A push button with the resource's caption and id.
inline QPushButton* MakeButton(QWidget* parent, const char* caption, int id) {
    auto* button = new QPushButton(caption, parent);
    LuDirectXDialog::SetControlId(button, id);
    return button;
}

// A plain-text label; wrapped when `wrap`.
inline QLabel* MakeLabel(QWidget* parent, const LuString& text, int id = 0, bool wrap = false) {
    auto* label = new QLabel(ToQt(text), parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(wrap);
    if (id) LuDirectXDialog::SetControlId(label, id);
    return label;
}

// The dialog running now, as the parent of one opened from it (null when none runs).
inline QWidget* RunningDialog() {
    MIVOR::detail::EnsureQtApplication();
    return QApplication::activeModalWidget();
}

}  // namespace GAMEAPP::dialogs
