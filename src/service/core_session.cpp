#include "service/core_session.h"

#include <filesystem>
#include <memory>
#include <string>

#include "engine/polling_settings_check.h"
#include "equipment/equipment_file.h"
#include "equipment/equipment_list.h"
#include "equipment/equipment_selection.h"
#include "log/data_log.h"
#include "log/event_log.h"
#include "platform/app_folder.h"
#include "platform/file_system.h"
#include "protocol/device_table.h"
#include "state/engine_state.h"
#include "state/user_params.h"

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

TCoreSession::TCoreSession()
{
    // Floating-point exceptions never trap on this platform: a division by zero gives an
    // infinity or NaN, which the value formats show as such.
    CommDebug.DebugShow = false;
    const std::string recordDir = RecordDir();
    const std::string backupDir = BackupDir();
    // Without the folders the monitor still watches the units; the logs report their failures.
    for (const std::string& folder : {recordDir, backupDir})
        if (const QString problem = FolderProblem(folder); !problem.isEmpty())
            FProblems << problem;

    LoadUserParams();
    const QString settingsFile = QString::fromLocal8Bit(SettingsPath().c_str());
    if (!UserParams.FileProblem.empty())
        FProblems << QStringLiteral("Cannot read the settings file %1: %2. The monitor runs with the default "
                                    "settings and leaves the file as it is.")
                         .arg(settingsFile, QString::fromLocal8Bit(UserParams.FileProblem.c_str()));
    for (const std::string& problem : PollingSettingProblems(PortInfo))
        FProblems << QStringLiteral("Settings file %1: %2").arg(settingsFile, QString::fromLocal8Bit(problem.c_str()));

    // The communication host logs the program start while it is created, so the stores exist
    // before it.
    auto eventLog = std::make_unique<TEventLog>(recordDir, "EventLog.dat", backupDir);
    auto dataLog = std::make_unique<TDataLog>(recordDir);
    EventLog = eventLog.release();
    DataLog = dataLog.release();

    EquipmentSelection = TEquipmentSelection{};
    TEquipmentFileReport report;
    FEquipmentLoaded = LoadEquipmentFile(EquipmentList, EquipmentSelection, recordDir, &report);
    const QString equipmentFile =
        QString::fromLocal8Bit((std::filesystem::path(recordDir) / kEquipmentFileName).c_str());
    if (!FEquipmentLoaded)
        FProblems << QStringLiteral("Cannot read the equipment list %1: %2")
                         .arg(equipmentFile, QString::fromLocal8Bit(report.Error.c_str()));
    for (const std::string& skipped : report.Skipped)
        FProblems << QStringLiteral("Equipment list %1: %2").arg(equipmentFile, QString::fromLocal8Bit(skipped.c_str()));

    InitDeviceTable();
}

TCoreSession::~TCoreSession()
{
    delete EventLog;
    EventLog = nullptr;
    delete DataLog;
    DataLog = nullptr;
}

}  // namespace pellor
