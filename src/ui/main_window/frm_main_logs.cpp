// The main window's commands that open the log viewers.
#include "log/data_log.h"
#include "log/event_log.h"
#include "ui/data_log/frm_data_log.h"
#include "ui/data_log/frm_data_log_set.h"
#include "ui/event_log/frm_event_log.h"
#include "ui/main_window/frm_main.h"

namespace pellor {

void TFrmMain::mni201Click()
{
    if (EventLog == nullptr)
        return;
    if (FFrmEventLog == nullptr)
        FFrmEventLog = new TFrmEventLog(*EventLog, this);
    FFrmEventLog->show();
    FFrmEventLog->raise();
    FFrmEventLog->activateWindow();
}

// The data log viewer is modal and made anew for every opening, so it always starts at today.
void TFrmMain::mni202Click()
{
    if (DataLog == nullptr)
        return;
    TFrmDataLog viewer(DataLog->Dir(), this);
    viewer.exec();
}

void TFrmMain::mni203Click()
{
    TFrmDataLogSet dialog(this);
    dialog.exec();
}

} // namespace pellor
