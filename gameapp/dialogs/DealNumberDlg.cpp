// The deal number question, built from the framework's small dialogs.
#include "gameapp/DealNumber.h"

#include "DialogKit.h"
#include "SmallDialogs.h"

using namespace GAMEAPP::dialogs;

bool RunDealNumberDialog(const std::string& prompt, const DealNumberReader& read, uint32_t& number) {
    LuDirectXDialog::EnableFullScreenSupport(true);
    LuString answer;
    bool taken = false;
    if (LuQuestionDlg::Ask("Play Deal Number", prompt, answer, RunningDialog())) {
        std::string why;
        uint32_t typed = 0;
        if (read(answer, typed, why)) {
            number = typed;
            taken = true;
        } else {
            MessageDlg::Show(why, RunningDialog());
        }
    }
    LuDirectXDialog::EnableFullScreenSupport(false);
    return taken;
}
