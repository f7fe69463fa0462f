// The main window's commands that open the log viewers.
#include "log/event_log.h"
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

} // namespace pellor
