// The creation steps of the main window after its widgets exist, and the freeing of what
// they made.
#include <QDialog>
#include <QLabel>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <filesystem>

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
#include "ui/main_window/panel_grid.h"
#include "ui/main_window/value_panel.h"

namespace pellor {

namespace {

// Empty when the folder exists or was made, otherwise what went wrong with it.
QString FolderProblem(const std::string& path)
{
    if (CreateFolder(path))
        return {};
    std::error_code ec;
    std::string reason;
    std::filesystem::path entry(path);
    if (!entry.has_filename())
        entry = entry.parent_path();   // "Record/" names no entry of its own
    if (std::filesystem::exists(entry, ec) && !std::filesystem::is_directory(entry, ec))
        reason = "a file has its name";   // "File exists" would read as if all were well
    else {
        std::filesystem::create_directories(path, ec);
        reason = ec ? ec.message() : std::string("not a folder");
    }
    return QStringLiteral("Cannot create the folder %1: %2")
        .arg(QString::fromLocal8Bit(entry.c_str()), QString::fromLocal8Bit(reason.c_str()));
}

}  // namespace

QStringList TFrmMain::FormCreate()
{
    QStringList problems;
    // Floating-point exceptions never trap on this platform: a division by zero gives an
    // infinity or NaN, which the value formats show as such.
    CommDebug.DebugShow = false;
    const std::string recordDir = RecordDir();
    const std::string backupDir = BackupDir();
    // Without the folders the monitor still watches the units; the logs report their failures.
    for (const std::string& folder : {recordDir, backupDir})
        if (const QString problem = FolderProblem(folder); !problem.isEmpty())
            problems << problem;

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
    errno = 0;
    if (LoadEquipmentFile(EquipmentList, EquipmentSelection, recordDir)) {
        RebuildTree();
    } else {
        const int error = errno;
        const std::string file = (std::filesystem::path(recordDir) / kEquipmentFileName).string();
        problems << QStringLiteral("Cannot read the equipment list %1: %2")
                        .arg(QString::fromLocal8Bit(file.c_str()),
                             QString::fromLocal8Bit(error != 0 ? std::strerror(error) : "read failed"));
    }

    StatusPanels[3]->setText(QStringLiteral("Version ") + QString::fromStdString(GetVersionString("FileVersion")));
    bsSkinPageControl1->setCurrentIndex(0);
    bsSkinPageControl2->setCurrentIndex(0);
    Timer1->start(kWorkTickMs);

    InitDeviceTable();
    return problems;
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
