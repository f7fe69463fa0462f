// Renders the data log viewer, the log settings dialog and the month deletion dialog in English
// and Chinese into PNG files for checking the look by eye:
//   data-log-shots [out-folder]   (default /tmp/pellor-shots)
#include <QApplication>
#include <QDate>
#include <QHeaderView>
#include <QListWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <cmath>

#include "log/data_log.h"
#include "platform/day_time.h"
#include "shot_helpers.h"
#include "state/user_params.h"
#include "ui/data_log/frm_data_log.h"
#include "ui/data_log/frm_data_log_set.h"
#include "ui/data_log/frm_del_data_rec.h"

using namespace pellor;

namespace {

// Three units every minute over the last hours of today, unit 3 on battery for a while.
void FillToday(TDataLog& log)
{
    // The records are dated from the current day, so the data moves with the day the tool runs.
    const QDate today = QDate::currentDate();
    const double start = *EncodeDateTime({today.year(), today.month(), today.day(), 0, 0, 0});
    std::vector<DataLogRecord> recs;
    for (int minute = 0; minute < 120; ++minute) {
        for (uint8_t unit = 1; unit <= 3; ++unit) {
            DataLogRecord rec;
            // Times are day fractions: minute 0 lands at 480/1440 of a day, 08:00, and minute 119
            // at 09:59, so all records fall in two hours.
            rec.Time = start + (480 + minute) / 1440.0;
            rec.Address = unit;
            MeasurementBlock& m = rec.Meas;
            // Only unit 3 is on battery, for minutes 30 to 44 (08:30 to 08:44), with its input
            // voltages at zero.
            const bool onBattery = unit == 3 && minute >= 30 && minute < 45;
            m.InputVoltA = onBattery ? 0 : 229.94 + std::sin(minute / 7.0) * 2;
            m.InputVoltB = onBattery ? 0 : 231.2;
            m.InputVoltC = onBattery ? 0 : 228.7;
            m.OutputVoltA = m.OutputVoltB = m.OutputVoltC = 230.0;
            // Unit 1 gets 42.6, unit 2 gets 47.6 and unit 3 gets 52.6, so the units' rows differ.
            m.LoadPctA = 37.6 + unit * 5;
            m.LoadPctB = 41.2;
            m.LoadPctC = 39.5;
            m.OutputFreq = 50.0;
            m.BattVolt = onBattery ? 396.4 : 409.6;
            // While on battery the capacity falls by 2 per minute, from 100 at 08:30 to 72 at
            // 08:44. Outside that span unit 2 reports 0 capacity and 0 backup time, and the others
            // report full values.
            m.BattCapacity = onBattery ? 100 - (minute - 30) * 2 : (unit == 2 ? 0 : 100);
            m.BattBackupTime = onBattery ? 45 : (unit == 2 ? 0 : 60);
            recs.push_back(rec);
        }
    }
    log.AddRecords(recs);
    // Two earlier months for the deletion list.
    for (int month : {1, 2}) {
        // Each extra record copies the first one (unit 1 at 08:00) and only gets a new time, on
        // day 3 of January and February of the previous year.
        DataLogRecord rec = recs[0];
        rec.Time = *EncodeDateTime({today.year() - 1, month, 3, 8, 0, 0});
        log.AddRecord(rec);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString out = shots::StartShots(app, QStringLiteral("/tmp/pellor-shots"), true);
    // The log is written under Record/ in a temporary folder that is removed when main returns.
    QTemporaryDir home;
    const std::string dir = home.path().toStdString() + "/Record/";
    TDataLog log(dir);
    FillToday(log);

    for (uint8_t lang : {uint8_t(0), uint8_t(1)}) {
        Language = lang;
        const QString tag = lang == 1 ? QStringLiteral("zh") : QStringLiteral("en");
        {
            TFrmDataLog viewer(dir);
            viewer.show();
            shots::SavePng(&viewer, out, QStringLiteral("data-log-month-") + tag);
            // The second viewer shot is taken after sorting by column 2, descending.
            viewer.SortColumn = 2;
            viewer.SortDescending = true;
            viewer.SortGrid();
            shots::SavePng(&viewer, out, QStringLiteral("data-log-sorted-") + tag);
        }
        {
            // RecInterval is set before each dialog is built: 600 for the on shot and 0 for the
            // off shot.
            RecInterval = 600;
            TFrmDataLogSet on;
            on.show();
            shots::SavePng(&on, out, QStringLiteral("data-log-setting-on-") + tag);
            RecInterval = 0;
            TFrmDataLogSet off;
            off.show();
            shots::SavePng(&off, out, QStringLiteral("data-log-setting-off-") + tag);
        }
        {
            TFrmDelDataRec del(dir);
            del.show();
            // Selecting the first month row first makes the shot show a selection.
            del.findChild<QListWidget*>(QStringLiteral("ListBox1"))->setCurrentRow(0);
            shots::SavePng(&del, out, QStringLiteral("data-log-delete-") + tag);
        }
    }
    std::printf("shots in %s\n", qPrintable(out));
    return 0;
}
