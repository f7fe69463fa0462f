// The main window's modal dialogs that belong to the communication core: software parameters
// and About.
#include "ui/frm_about.h"
#include "ui/frm_software_para.h"
#include "ui/main_window/frm_main.h"

namespace pellor {

void TFrmMain::RunSoftwareParaDialog()
{
    if (FPort == nullptr)
        return;
    TFrmSoftwarePara dialog(
        *FPort, [this] { ApplyProtocolLayout(); }, this);
    dialog.exec();
}

void TFrmMain::RunAboutDialog()
{
    TFrmAbout dialog(FTraceConsole, this);
    dialog.exec();
}

} // namespace pellor
