// The main menu's control commands: battery test and output on/off, each behind the password
// prompt, each in a window made for this use and freed after it.
#include "ui/commands/frm_psw.h"
#include "ui/commands/frm_test.h"
#include "ui/commands/frm_turn_on.h"
#include "ui/main_window/frm_main.h"

namespace pellor {

void TFrmMain::mni301Click()
{
    if (!TfrmPSW::Ask(this))
        return;
    TFrmTest test(this);
    test.exec();
}

void TFrmMain::mniTurnOnClick()
{
    if (!TfrmPSW::Ask(this))
        return;
    TfrmTrunOn control(this);
    control.exec();
}

} // namespace pellor
