// Dialogs on Qt, run modally beside the game window and driven with QTest like a person would: the
// error dialog, results, full-screen support, and the game input that arrives meanwhile.
#include "AppHarness.h"

#include "kernel/Dialog.h"
#include "kernel/KernelDetail.h"
#include "kernel/Mivor.h"
#include "kernel/MivorApp.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using apptest::TestApp;

// A dialog with a button that ends it with 7.
class SevenDialog : public LuDirectXDialog {
public:
    // The button is registered under id 1007 with SetControlId, and clicking it ends the dialog
    // with 7, a value that no standard result code in these tests uses.
    SevenDialog() {
        seven = new QPushButton("Seven", this);
        SetControlId(seven, 1007);
        connect(seven, &QPushButton::clicked, this, [this] { EndDialog(7); });
    }
    QPushButton* seven;
    int initialised = 0;
    int destroyed = 0;

protected:
    // The base class runs first, then the call is counted, so a test can check that each DoModal
    // initialises the dialog exactly once.
    bool OnInitDialog() override {
        LuDirectXDialog::OnInitDialog();
        ++initialised;
        return true;
    }
    // The call is counted before the base class tears the dialog down.
    void OnDestroy() override {
        ++destroyed;
        LuDirectXDialog::OnDestroy();
    }
};

class DialogTest : public ::testing::Test {
protected:
    void Begin(bool windowed) {
        apptest::PrepareSettings(windowed);
        app_ = std::make_unique<TestApp>();
        ASSERT_TRUE(apptest::Start(*app_));
        app_->Forget();
    }
    // The driver is cleared first because its lambdas capture a finished test's locals by
    // reference. Finish runs only if Begin actually built an app.
    void TearDown() override {
        MIVOR::detail::SetDialogDriver({});
        if (app_) apptest::Finish(*app_);
        app_.reset();
    }

    apptest::VirtualTime time_;
    std::unique_ptr<TestApp> app_;
};

TEST_F(DialogTest, TheErrorDialogShowsTheMessageUntilOKIsClicked) {
    Begin(true);
    struct Case {
        std::string text;
        size_t shown;
    };
    // The second case gives 25000 characters: the label is expected to hold only the first 20000.
    const Case cases[] = {{"Cannot save game to disk", 24}, {std::string(25000, 'x'), 20000}};
    for (const Case& c : cases) {
        QString title, message;
        bool visible = false;
        // The driver gets the running dialog, reads its title, visibility and message label, and
        // then clicks OK, which ends the modal run and returns control to ErrorMessage.
        MIVOR::detail::SetDialogDriver([&](LuDirectXDialog& d) {
            title = d.windowTitle();
            visible = d.isVisible();
            message = static_cast<QLabel*>(d.GetDlgItem(ErrorMessageDlg::kMessageId))->text();
            QTest::mouseClick(static_cast<QPushButton*>(d.GetDlgItem(LuDirectXDialog::IDOK)), Qt::LeftButton);
        });
        MIVOR::ErrorMessage(c.text.c_str());
        EXPECT_TRUE(visible);
        EXPECT_EQ(title.toStdString(), "Error");
        EXPECT_EQ(static_cast<size_t>(message.size()), c.shown);
        EXPECT_EQ(message.toStdString(), c.text.substr(0, c.shown));
    }
    // The trace is checked only for the short message, since it holds every case's message.
    EXPECT_NE(apptest::TraceText().find("ErrorMessage: Cannot save game to disk\n"), std::string::npos);
}

TEST_F(DialogTest, DoModalAnswersWhatEndedTheDialog) {
    Begin(true);
    struct Case {
        const char* name;
        std::function<void(SevenDialog&)> end;
        int result;
    };
    const Case cases[] = {
        {"own button", [](SevenDialog& d) { QTest::mouseClick(d.seven, Qt::LeftButton); }, 7},
        {"Escape", [](SevenDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }, LuDirectXDialog::IDCANCEL},
        {"accept", [](SevenDialog& d) { d.accept(); }, LuDirectXDialog::IDOK},
    };
    for (const Case& c : cases) {
        SevenDialog dialog;
        bool listed = false;
        MIVOR::detail::SetDialogDriver([&](LuDirectXDialog& d) {
            // The dialog must be in the open list while it runs; after DoModal returns, the list
            // must be empty again.
            listed = LuDirectXDialog::OpenDialogs().Find(&d) >= 0;
            c.end(static_cast<SevenDialog&>(d));
        });
        // Escape maps to IDCANCEL and accept() maps to IDOK, whatever the dialog's own buttons do.
        EXPECT_EQ(dialog.DoModal(), c.result) << c.name;
        EXPECT_TRUE(listed) << c.name;
        EXPECT_EQ(dialog.initialised, 1);
        EXPECT_EQ(dialog.destroyed, 1);
        EXPECT_TRUE(LuDirectXDialog::OpenDialogs().IsEmpty());
    }
}

TEST_F(DialogTest, InFullScreenADialogRunsOnlyWithFullScreenSupport) {
    Begin(false);
    ASSERT_FALSE(MIVOR::Windowed());
    int runs = 0;
    MIVOR::detail::SetDialogDriver([&](LuDirectXDialog& d) {
        ++runs;
        QTest::mouseClick(static_cast<SevenDialog&>(d).seven, Qt::LeftButton);
    });
    {
        SevenDialog dialog;
        // Without full-screen support, DoModal answers IDOK at once: the driver never runs and
        // OnInitDialog is never called.
        EXPECT_EQ(dialog.DoModal(), LuDirectXDialog::IDOK);
        EXPECT_EQ(runs, 0) << "not shown";
        EXPECT_EQ(dialog.initialised, 0);
    }
    // Support is counted: two enables followed by one disable leave it on, so the next dialog
    // runs. The disable on 140 then turns it off.
    LuDirectXDialog::EnableFullScreenSupport(true);
    LuDirectXDialog::EnableFullScreenSupport(true);
    LuDirectXDialog::EnableFullScreenSupport(false);
    {
        SevenDialog dialog;
        EXPECT_EQ(dialog.DoModal(), 7);
        EXPECT_EQ(runs, 1);
    }
    LuDirectXDialog::EnableFullScreenSupport(false);
    EXPECT_FALSE(LuDirectXDialog::FullScreenSupportEnabled());
    const std::string trace = apptest::TraceText();
    const size_t enabled = trace.rfind("Fullscreen dialogs enabled\n");
    ASSERT_NE(enabled, std::string::npos);
    // Only the first enable is traced. Searching again after the last match must find nothing.
    EXPECT_EQ(trace.find("Fullscreen dialogs enabled\n", enabled + 1), std::string::npos) << "traced once";
    EXPECT_NE(trace.find("Fullscreen dialogs disabled\n", enabled), std::string::npos);
}

TEST_F(DialogTest, GameInputMadeWhileADialogRunsIsDropped) {
    Begin(true);
    MIVOR::detail::SetDialogDriver([&](LuDirectXDialog& d) {
        apptest::LeftClick(50, 50);
        apptest::Key(SDLK_DELETE, true);
        app_->PostKey('k');
        // Let the dialog's timer look after the window once.
        QTest::qWait(60);
        // Clicking Seven ends the dialog, so the mouse, Delete key and 'k' input above all arrive
        // while it runs.
        QTest::mouseClick(static_cast<SevenDialog&>(d).seven, Qt::LeftButton);
    });
    SevenDialog dialog;
    EXPECT_EQ(dialog.DoModal(), 7);
    app_->PostKey('m');
    apptest::Drain(*app_);
    // Only the 'm' posted after the dialog reaches the game (109 is 'm' in ASCII). The click,
    // Delete and 'k' made during the dialog leave no trace.
    EXPECT_EQ(app_->Story(), std::vector<std::string>{"OnKey 109"});
}

}  // namespace
