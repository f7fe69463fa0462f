// The creation steps of the main window after its widgets exist, and the freeing of what
// they made.
#include <QDialog>
#include <QLabel>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <stdexcept>

#include "equipment/equipment_file.h"
#include "equipment/equipment_selection.h"
#include "log/data_log.h"
#include "log/event_log.h"
#include "platform/app_folder.h"
#include "platform/file_system.h"
#include "platform/version.h"
#include "protocol/device_table.h"
#include "state/engine_state.h"
#include "state/user_params.h"
#include "ui/event_log/frm_event_log.h"
#include "ui/main_window/frm_main.h"
#include "ui/main_window/value_panel.h"

namespace pellor {

namespace {

void CreateFolderOrThrow(const std::string& path)
{
    if (!CreateFolder(path))
        throw std::runtime_error("Cannot create the folder " + path);
}

}  // namespace

void TFrmMain::FormCreate()
{
    // Floating-point exceptions never trap on this platform: a division by zero gives an
    // infinity or NaN, which the value formats show as such.
    CommDebug.DebugShow = false;
    const std::string recordDir = RecordDir();
    const std::string backupDir = BackupDir();
    CreateFolderOrThrow(recordDir);
    CreateFolderOrThrow(backupDir);

    // The switch rows are hidden already; the backup time waits for the protocol layout.
    Panels[QStringLiteral("stBattLivingTime")]->setVisible(false);

    LoadUserParams();
    ApplyLanguage();
    ApplyProtocolLayout();

    // The communication window logs the program start while it is created, so the stores
    // exist before it.
    EventLog = new TEventLog(recordDir, "EventLog.dat", backupDir);
    DataLog = new TDataLog(recordDir);
    FOwnsLogs = true;

    EquipmentSelection = TEquipmentSelection{};
    if (LoadEquipmentFile(EquipmentList, EquipmentSelection, recordDir))
        RebuildTree();

    StatusPanels[3]->setText(QStringLiteral("Version ") + QString::fromStdString(GetVersionString("FileVersion")));
    bsSkinPageControl1->setCurrentIndex(0);
    bsSkinPageControl2->setCurrentIndex(0);
    Timer1->start(10);

    InitDeviceTable();
}

TFrmMain::~TFrmMain()
{
    // An open dialog goes first, while the port access it may unregister from is still valid.
    delete FEquipDialog;
    // The viewer reads the event log store, so it goes before the store.
    delete FFrmEventLog;
    FFrmEventLog = nullptr;
    if (FOwnsLogs) {
        delete EventLog;
        EventLog = nullptr;
        delete DataLog;
        DataLog = nullptr;
    }
}

}  // namespace pellor
