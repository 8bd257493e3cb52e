// The keyboard dialog, opened by the default "Advanced ..." action and driven with QTest: keys are
// captured as they are pressed, assigned, refused when in use, and put back to their defaults.
#include "AppHarness.h"
#include "DialogDriver.h"
#include "KeyboardDlg.h"

#include "common/Inifile.h"
#include "gameapp/GameApp.h"
#include "TestFiles.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

using namespace dialogtest;

// Moves a virtual-key number into the upper 16 bits, the form the layout uses for keys that are
// not characters. For example, Vk(46) = 46 * 65536 = 3014656, the value stored for "Undo".
constexpr uint32_t Vk(uint32_t vk) { return vk << 16; }

class KeyboardDialog : public ::testing::Test {
protected:
    // The ini file is cut down to an empty [Keys] section, so every test starts from the three
    // defaults. The layout holds pointers to the KEYDEF members and changes their key fields in
    // place.
    void SetUp() override {
        apptest::PrepareSettings();
        path_ = testfiles::ScratchPath("dialog-keys.ini");
        std::ofstream(path_, std::ios::trunc) << "[Keys]\n";
        app_.InitializeKeyboardLayout({&hint_, &undo_, &scroll_}, LuInifile(path_), "Keys");
    }
    LuString Stored(const char* action) const { return LuInifile(path_).GetValue("Keys", action); }

    apptest::VirtualTime time_;
    LuGameApp app_{"Sorvaly Test"};
    std::string path_;
    KEYDEF hint_{"Hint", 'h'};
    KEYDEF undo_{"Undo", Vk(46)};
    KEYDEF scroll_{"Scroll", Vk(34)};
};

TEST_F(KeyboardDialog, TheKeyPressedIsShownByItsName) {
    struct Case {
        Qt::Key key;
        const char* shown;
    };
    const Case cases[] = {
        {Qt::Key_PageDown, "Pgdn"}, {Qt::Key_Left, "Left"},    {Qt::Key_Control, "Ctrl"},
        {Qt::Key_Tab, "Tab"},       {Qt::Key_Escape, "Esc"},   {Qt::Key_Return, "Return"},
        {Qt::Key_Space, "Space"},   {Qt::Key_U, "u"},          {Qt::Key_1, "1"},
        {Qt::Key_Shift, ""},        // a modifier alone is no key
    };
    std::vector<std::string> shown;
    bool stillOpen = false;
    DialogSteps steps;
    steps.Then([&](LuDirectXDialog& d) {
        // The capture field must be disabled until an action is picked. Each key is then pressed
        // into a cleared field, and its shown name is recorded.
        auto* capture = Control<QLineEdit>(d, CAdvanced::kCaptureId);
        EXPECT_FALSE(capture->isEnabled()) << "no action selected yet";
        ClickItem(Control<QListWidget>(d, CAdvanced::kActionListId), "Undo");
        EXPECT_TRUE(capture->isEnabled());
        for (const Case& c : cases) {
            capture->clear();
            QTest::keyClick(capture, c.key, Qt::NoModifier);
            shown.push_back(capture->text().toStdString());
        }
        // The dialog must still be open after Escape and Return. That proves the capture field
        // took those keys instead of the dialog closing.
        stillOpen = d.isVisible();
        Click(Control<QPushButton>(d, LuDirectXDialog::IDOK));
    });
    // The default OnAdvanced opens the keyboard dialog, which the step above drives.
    app_.OnAdvanced();
    ASSERT_EQ(shown.size(), std::size(cases));
    for (size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i], cases[i].shown) << i;
    EXPECT_TRUE(stillOpen) << "Escape and Return are captured, not taken by the dialog";
}

TEST_F(KeyboardDialog, AssignStoresTheKeyAndRefusesOneInUse) {
    std::string current, refusal, afterRefusal, afterAssign, afterRestore;
    bool assignEnabledEmpty = true;
    DialogSteps steps;
    steps.Then([&](LuDirectXDialog& d) {
             auto* capture = Control<QLineEdit>(d, CAdvanced::kCaptureId);
             auto* assign = Control<QPushButton>(d, CAdvanced::kAssignId);
             ClickItem(Control<QListWidget>(d, CAdvanced::kActionListId), "Undo");
             // "Undo" starts with its default Vk(46), shown as "Del". With the capture field still
             // empty, Assign must be disabled.
             current = TextOf(d, CAdvanced::kCurrentKeyId);
             assignEnabledEmpty = assign->isEnabled();

             QTest::keyClick(capture, Qt::Key_PageDown);
             // PageDown belongs to "Scroll", so the assignment is refused. The second step below
             // closes the error box that appears. After the refusal the key is unchanged ("Del")
             // and the capture field is cleared.
             Click(assign);  // Scroll has it: refused with the kernel's error message
             afterRefusal = TextOf(d, CAdvanced::kCurrentKeyId) + "|" + capture->text().toStdString();

             QTest::keyClick(capture, Qt::Key_U, Qt::NoModifier);
             Click(assign);
             afterAssign = TextOf(d, CAdvanced::kCurrentKeyId) + "|" + capture->text().toStdString();

             // Restore puts "Undo" back to "Del" after 'u' was assigned. So after OK, both the
             // record and the stored value must be the default 3014656.
             Click(Control<QPushButton>(d, CAdvanced::kRestoreId));
             afterRestore = TextOf(d, CAdvanced::kCurrentKeyId);
             Click(Control<QPushButton>(d, LuDirectXDialog::IDOK));
         })
        .Then(Press(LuDirectXDialog::IDOK, &refusal, ErrorMessageDlg::kMessageId));
    app_.DisplayKeyboardOptionsDialog();
    EXPECT_EQ(current, "Del");
    EXPECT_FALSE(assignEnabledEmpty) << "Assign waits for a key";
    EXPECT_EQ(refusal, "Pgdn is used as the 'Scroll' key");
    EXPECT_EQ(afterRefusal, "Del|");
    EXPECT_EQ(afterAssign, "u|");
    EXPECT_EQ(afterRestore, "Del");
    EXPECT_EQ(undo_.key, Vk(46));
    EXPECT_EQ(Stored("Undo"), "3014656");
    EXPECT_EQ(steps.Titles().front(), "Keyboard Settings");
}

// Home is Vk(36). The new key must be in the game's own record and stored as 36 * 65536 = 2359296.
TEST_F(KeyboardDialog, AnAssignedKeyStaysAfterDone) {
    DialogSteps steps;
    steps.Then([](LuDirectXDialog& d) {
        ClickItem(Control<QListWidget>(d, CAdvanced::kActionListId), "Hint");
        QTest::keyClick(Control<QLineEdit>(d, CAdvanced::kCaptureId), Qt::Key_Home);
        Click(Control<QPushButton>(d, CAdvanced::kAssignId));
        Click(Control<QPushButton>(d, LuDirectXDialog::IDOK));
    });
    app_.DisplayKeyboardOptionsDialog();
    EXPECT_EQ(hint_.key, Vk(36)) << "the game's own record holds the new key";
    EXPECT_EQ(Stored("Hint"), "2359296");
}

}  // namespace
