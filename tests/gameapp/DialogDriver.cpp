// The dialog driver of the framework's dialog tests.
#include "DialogDriver.h"

#include "SmallDialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionViewItem>
#include <QTest>
#include <gtest/gtest.h>

namespace dialogtest {

DialogSteps::DialogSteps() {
    MIVOR::detail::SetDialogDriver([this](LuDirectXDialog& dialog) {
        titles_.push_back(dialog.windowTitle().toStdString());
        if (steps_.empty()) {
            ADD_FAILURE() << "a dialog no step expected: \"" << titles_.back() << "\"";
            dialog.EndDialog(LuDirectXDialog::IDCANCEL);
            return;
        }
        // Taken first: the step may open the next dialog.
        Step step = std::move(steps_.front());
        steps_.pop_front();
        step(dialog);
    });
}

DialogSteps::~DialogSteps() {
    MIVOR::detail::SetDialogDriver({});
    EXPECT_TRUE(steps_.empty()) << steps_.size() << " dialog step(s) never ran";
}

DialogSteps& DialogSteps::Then(Step step) {
    steps_.push_back(std::move(step));
    return *this;
}

void Click(QAbstractButton* button) {
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isVisible() && button->isEnabled()) << button->text().toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
}

void ClickIndicator(QAbstractButton* box) {
    ASSERT_NE(box, nullptr);
    QStyleOptionButton option;
    option.initFrom(box);
    const QStyle::SubElement indicator =
        qobject_cast<QCheckBox*>(box) ? QStyle::SE_CheckBoxIndicator : QStyle::SE_RadioButtonIndicator;
    const QRect rect = box->style()->subElementRect(indicator, &option, box);
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, rect.center());
}

namespace {

// The one item with that text, scrolled into view; null (and a failure) when there is not exactly one.
QListWidgetItem* ShownItem(QListWidget* list, const QString& text) {
    if (!list) {
        ADD_FAILURE() << "no list";
        return nullptr;
    }
    const QList<QListWidgetItem*> items = list->findItems(text, Qt::MatchExactly);
    if (items.size() != 1) {
        ADD_FAILURE() << items.size() << " items read \"" << text.toStdString() << '"';
        return nullptr;
    }
    list->scrollToItem(items.front());
    return items.front();
}

}  // namespace

void ClickItem(QListWidget* list, const QString& text) {
    QListWidgetItem* item = ShownItem(list, text);
    if (!item) return;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(item).center());
}

void ClickItemCheckBox(QListWidget* list, const QString& text) {
    QListWidgetItem* item = ShownItem(list, text);
    if (!item) return;
    // Where the style draws the item's check box, worked out as the item's delegate does.
    QStyleOptionViewItem option;
    option.initFrom(list->viewport());
    option.rect = list->visualItemRect(item);
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    option.checkState = item->checkState();
    option.text = text;
    const QRect box = list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
}

std::string TextOf(const LuDirectXDialog& dialog, int id) {
    QWidget* control = dialog.GetDlgItem(id);
    if (auto* label = qobject_cast<QLabel*>(control)) return label->text().toStdString();
    if (auto* edit = qobject_cast<QLineEdit*>(control)) return edit->text().toStdString();
    ADD_FAILURE() << "no text control " << id;
    return {};
}

Step Answer(const std::string& text, std::string* prompt) {
    return [text, prompt](LuDirectXDialog& d) {
        if (prompt) *prompt = TextOf(d, LuQuestionDlg::kPromptId);
        auto* field = Control<QLineEdit>(d, LuQuestionDlg::kFieldId);
        if (!field) return d.EndDialog(LuDirectXDialog::IDCANCEL);
        QTest::keyClicks(field, QString::fromStdString(text));
        QTest::keyClick(field, Qt::Key_Return);
    };
}

Step Press(int id, std::string* text, int textId) {
    return [id, text, textId](LuDirectXDialog& d) {
        if (text) *text = TextOf(d, textId);
        auto* button = Control<QAbstractButton>(d, id);
        if (!button) return d.EndDialog(LuDirectXDialog::IDCANCEL);
        Click(button);
    };
}

}  // namespace dialogtest
