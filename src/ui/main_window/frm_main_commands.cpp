// The main menu's user settings view, and its control commands: battery test and output on/off,
// each behind the password prompt, each in a window made for this use and freed after it.
#include "equipment/equipment_selection.h"
#include "protocol/device_table.h"
#include "protocol/link_state.h"
#include "state/user_params.h"
#include "ui/commands/frm_psw.h"
#include "ui/commands/frm_test.h"
#include "ui/commands/frm_turn_on.h"
#include "ui/main_window/frm_main.h"
#include "ui/plain_message.h"
#include "ui/settings/frm_user_set.h"
#include "ui/settings/setting_texts.h"

namespace pellor {

void TFrmMain::mni101Click()
{
    if (DeviceAt(GetSelDevAddr()).LinkState != kLinkOk) {
        ShowPlainMessage(this, QString::fromUtf8(Pick(kSettingTexts).NotCommunicating));
        return;
    }
    if (FUserSet == nullptr)
        FUserSet = new TFrmUserSet([this] { return PortOpen(); }, this);
    FUserSet->show();
    FUserSet->raise();
    FUserSet->activateWindow();
    FUserSet->Timer1Timer();
}

void TFrmMain::mni301Click()
{
    if (!TfrmPSW::Ask(this))
        return;
    TFrmTest test([this] { return PortOpen(); }, this);
    test.exec();
}

void TFrmMain::mniTurnOnClick()
{
    if (!TfrmPSW::Ask(this))
        return;
    TfrmTrunOn control([this] { return PortOpen(); }, this);
    control.exec();
}

} // namespace pellor
