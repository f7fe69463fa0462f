// Renders the event log viewer (live log and an archive) and the export progress window, in
// English and Chinese, into PNG files for checking the look by eye:
//   log-window-shots [out-folder]            (default /tmp/pellor-shots)
//   QT_SCALE_FACTOR=2 log-window-shots ...   for a device pixel ratio of 2
//   log-window-shots out --home DIR           the logs of an app folder (a demo run's) instead
//                                             of the made-up morning
#include <QApplication>
#include <QComboBox>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <filesystem>

#include "state/user_params.h"
#include "log/event_log.h"
#include "platform/day_time.h"
#include "shot_helpers.h"
#include "ui/event_log/frm_event_log.h"
#include "ui/log_export/frm_progress.h"

using namespace pellor;

namespace {

QString g_out;

void Save(QWidget* w, const QString& name)
{
    shots::SavePng(w, g_out, name);
}

EventRecord Event(double time, uint8_t address, uint8_t kind, int32_t code, AlarmEntry alarm = {},
                  uint8_t raised = 255)
{
    EventRecord rec;
    rec.Time = time;
    rec.Address = address;
    rec.Kind = kind;
    rec.EventCode = code;
    rec.Alarm = alarm;
    rec.Raised = raised;
    return rec;
}

// A morning of a machine room: start, units found, a mains failure on unit 2 and its return.
void FillLog(TEventLog& log)
{
    const double start = Now() - 0.1;
    const double minute = 1.0 / 1440;
    const EventRecord events[] = {
        Event(start, 0, kEventKindComm, kEventProgramStarted),
        Event(start + minute, 1, kEventKindComm, kEventCommEstablished),
        Event(start + minute, 2, kEventKindComm, kEventCommEstablished),
        Event(start + 2 * minute, 1, kEventKindMode, 4),
        Event(start + 2 * minute, 2, kEventKindMode, 4),
        Event(start + 30 * minute, 2, kEventKindMode, 5),
        Event(start + 30 * minute, 2, kEventKindAlarm, 0, {385, 1}, 1),
        Event(start + 41 * minute, 2, kEventKindMode, 4),
        Event(start + 41 * minute, 2, kEventKindAlarm, 0, {385, 1}, 0),
        Event(start + 60 * minute, 3, kEventKindComm, kEventCommLost),
        Event(start + 75 * minute, 1, kEventKindAlarm, 0, {14, 3}, 1),
        Event(start + 90 * minute, 0, kEventKindComm, kEventCommLost),
        Event(start + 91 * minute, 0, kEventKindComm, kEventCommRecovered),
    };
    for (const EventRecord& e : events)
        log.AddEvent(e);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    g_out = shots::StartShots(app, QStringLiteral("/tmp/pellor-shots"), true);
    QTemporaryDir home;
    std::string dir = home.path().toStdString();
    const QStringList args = QApplication::arguments();
    const qsizetype given = args.indexOf(QStringLiteral("--home"));
    const bool madeUp = given < 0 || given + 1 >= args.size();
    if (!madeUp)
        dir = args[given + 1].toStdString();

    TEventLog log(dir + "/Record/", "EventLog.dat", dir + "/Backup/");
    if (madeUp) {
        FillLog(log);
        std::filesystem::create_directories(dir + "/Backup");
        std::filesystem::copy_file(log.FilePath(), dir + "/Backup/EventLog_000.dat");
        std::filesystem::copy_file(log.FilePath(), dir + "/Backup/EventLog1.dat");
    }

    for (uint8_t lang : {uint8_t(0), uint8_t(1)}) {
        Language = lang;
        const QString tag = lang == 1 ? QStringLiteral("zh") : QStringLiteral("en");
        TFrmEventLog viewer(log);
        viewer.show();
        Save(&viewer, QStringLiteral("event-log-month-") + tag);

        viewer.findChild<QRadioButton*>(QStringLiteral("rdViewModeAll"))->click();
        viewer.Search();
        Save(&viewer, QStringLiteral("event-log-all-") + tag);

        // Two events arrive while the viewer is open: the follow marks them.
        viewer.findChild<QTableView*>(QStringLiteral("grdEvntRec"))->selectRow(3);
        const std::vector<EventRecord> before = TEventLog::ReadRecords(log.FilePath());
        const double now = before.empty() ? 46000.0 : before.back().Time;
        log.AddEvent(Event(now + 1.0 / 1440, 3, kEventKindComm, kEventCommEstablished));
        log.AddEvent(Event(now + 2.0 / 1440, 1, kEventKindMode, 5));
        QMetaObject::invokeMethod(viewer.findChild<QTimer*>(QStringLiteral("tmr1")), "timeout");
        Save(&viewer, QStringLiteral("event-log-followed-") + tag);

        auto* files = viewer.findChild<QComboBox*>(QStringLiteral("cmbLogFile"));
        if (files->count() > 1) {
            files->setCurrentIndex(1);
            viewer.Search();
            Save(&viewer, QStringLiteral("event-log-archive-") + tag);
        }

        TfrmProgress progress;
        progress.show();
        progress.UpdateProgress(4200, 10001);
        Save(&progress, QStringLiteral("export-progress-") + tag);
    }
    return 0;
}
