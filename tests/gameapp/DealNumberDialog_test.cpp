// The deal number question through its Qt-free entry point, driven with QTest: a number the reader
// takes comes back, a refused one shows the reader's reason and comes back as nothing, as does Cancel.
#include "SmallDialogs.h"
#include "DialogDriver.h"

#include "gameapp/DealNumber.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace dialogtest;

// Takes "42" (with the number 42) and refuses everything else, naming the text.
bool ReadFortyTwo(const std::string& text, uint32_t& number, std::string& why) {
    if (text != "42") {
        why = "There is no deal \"" + text + "\".";
        return false;
    }
    number = 42;
    return true;
}

TEST(DealNumberDialog, AnswersOnlyANumberTheReaderTakes) {
    struct Case {
        const char* name;
        const char* typed;      // nullptr: Cancel
        bool taken;
        const char* message;    // the refusal shown, "" for none
    };
    const Case cases[] = {
        {"taken", "42", true, ""},
        {"taken, blanks trimmed", "  42 ", true, ""},
        {"refused", "4x2", false, "There is no deal \"4x2\"."},
        {"cancelled", nullptr, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string prompt, message;
        DialogSteps steps;
        if (c.typed) {
            steps.Then(Answer(c.typed, &prompt));
        } else {
            steps.Then(Press(LuDirectXDialog::IDCANCEL, &prompt, LuQuestionDlg::kPromptId));
        }
        if (*c.message) steps.Then(Press(LuDirectXDialog::IDOK, &message, MessageDlg::kTextId));
        uint32_t number = 7;
        EXPECT_EQ(RunDealNumberDialog("Deal number (1 to 99):", ReadFortyTwo, number), c.taken);
        EXPECT_EQ(number, c.taken ? 42u : 7u);
        EXPECT_EQ(prompt, "Deal number (1 to 99):");
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(steps.Left(), 0u);
        EXPECT_EQ(steps.Titles().front(), "Play Deal Number");
    }
    EXPECT_FALSE(LuDirectXDialog::FullScreenSupportEnabled());
}

}  // namespace
