#include "ui/app_shell/termination_stop.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QWidget>

#include "ui/main_window/frm_main.h"

namespace pellor {

void CloseModalBoxes()
{
    // Each box is asked once; one that stays up must not keep us here.
    QWidget* previous = nullptr;
    while (QWidget* box = QApplication::activeModalWidget()) {
        if (box == previous)
            break;
        previous = box;
        if (auto* dialog = qobject_cast<QDialog*>(box))
            dialog->reject();
        else
            box->close();
    }
}

void StopOnTerminationSignal(TFrmMain& frmMain)
{
    CloseModalBoxes();
    frmMain.ShutdownWithoutAsking();
    // Ends the main loop and any loop a box that would not close still runs.
    QCoreApplication::exit(0);
}

} // namespace pellor
