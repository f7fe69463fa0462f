// The creation steps of the main window, after its widgets exist.
#include <QStackedWidget>
#include <QStatusBar>
#include <QLabel>
#include <QTabWidget>
#include <QTimer>

#include "comm/engine_state.h"
#include "comm/user_params.h"
#include "platform/version.h"
#include "protocol/device_table.h"
#include "ui/main_window/frm_main.h"
#include "ui/main_window/value_panel.h"

namespace pellor {

void TFrmMain::FormCreate()
{
    // Floating-point exceptions never trap on this platform: a division by zero gives an
    // infinity or NaN, which the value formats show as such.
    CommDebug.DebugShow = false;
    // TODO(merge): RecordDir and BackupDir in the app folder, created when missing.

    // The switch rows are hidden already; the backup time waits for the protocol layout.
    Panels[QStringLiteral("stBattLivingTime")]->setVisible(false);

    LoadUserParams();
    ApplyLanguage();
    ApplyProtocolLayout();

    // TODO(merge): create the event log and data log stores.

    FSelDevAddr = 0;
    // TODO(merge): load the equipment list from its file, then RebuildTree.
    RebuildTree();

    StatusPanels[3]->setText(QStringLiteral("Version ") + QString::fromStdString(GetVersionString("FileVersion")));
    bsSkinPageControl1->setCurrentIndex(0);
    bsSkinPageControl2->setCurrentIndex(0);
    Timer1->start(10);

    InitDeviceTable();
}

}  // namespace pellor
