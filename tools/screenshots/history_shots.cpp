// Renders the history view of a unit over a day with an outage in English and Chinese into PNG
// files for checking the look by eye: the whole day, a zoom around the outage and a mark's tooltip.
//   history-shots [out-folder]   (default /tmp/pellor-shots)
#include <QApplication>
#include <QDate>
#include <QTemporaryDir>
#include <cmath>
#include <fstream>

#include "log/data_log.h"
#include "log/event_record.h"
#include "platform/day_time.h"
#include "shot_helpers.h"
#include "state/user_params.h"
#include "ui/history/frm_history.h"

using namespace pellor;

namespace {

// A fixed day makes every run produce the same images.
const QDate kDay(2026, 5, 3);

// Dereferences the optional that EncodeDateTime returns, so At only suits valid times of kDay.
double At(int h, int min, int s = 0)
{
    return *EncodeDateTime({kDay.year(), kDay.month(), kDay.day(), h, min, s});
}

// Unit 3 every minute: the mains fails at 09:30 and the unit runs on battery until the battery
// is exhausted at 10:05; the link is lost until 11:40, when mains and link come back and the
// battery charges. Unit 4 logs beside it throughout.
void FillDay(TDataLog& log)
{
    std::vector<DataLogRecord> recs;
    for (int minute = 0; minute < 1440; ++minute) {
        // Minute m becomes a fraction m/1440 of the day, so minute 570 is 09:30.
        const double t = At(0, 0) + minute / 1440.0;
        // onBattery covers minutes 570 to 604 (09:30 to 10:04) and lost covers 605 to 699 (10:05
        // to 11:39). During the lost span unit 3 writes no records at all, which leaves a gap in
        // its data.
        const bool onBattery = minute >= 570 && minute < 605;
        const bool lost = minute >= 605 && minute < 700;
        for (uint8_t unit : {uint8_t(3), uint8_t(4)}) {
            if (unit == 3 && lost)
                continue;
            DataLogRecord rec;
            rec.Time = t;
            rec.Address = unit;
            MeasurementBlock& m = rec.Meas;
            const double wave = std::sin(minute / 45.0);
            const double mains = unit == 3 && onBattery ? 0 : 1;
            m.InputVoltA = mains * (229.5 + 2.5 * wave);
            m.InputVoltB = mains * (231.0 + 2.0 * std::sin(minute / 51.0));
            m.InputVoltC = mains * (228.4 + 2.2 * std::sin(minute / 39.0));
            m.OutputVoltA = 230.0 + 0.3 * wave;
            m.OutputVoltB = 229.8;
            m.OutputVoltC = 230.2;
            // A daily load curve: at minute 420 (07:00) day is 0.5, and it peaks at 1 at minute
            // 780 (13:00), because (780 - 420)/1440 is a quarter turn. LoadPctA then reaches 60
            // plus the ripple.
            const double day = 0.5 + 0.5 * std::sin((minute - 420) / 1440.0 * 2 * M_PI);
            m.LoadPctA = 35 + 25 * day + 3 * std::sin(minute / 13.0);
            m.LoadPctB = 32 + 22 * day;
            m.LoadPctC = 38 + 20 * day;
            m.OutputFreq = 50.0 + 0.02 * std::sin(minute / 17.0);
            const int sinceMains = minute - 700;
            // Battery voltage falls 1.1 V a minute from 408 and capacity falls 2 a minute, so at
            // minute 604 they are 370.6 V and 32.
            if (unit == 3 && onBattery) {
                m.BattVolt = 408 - (minute - 570) * 1.1;
                m.BattCapacity = 100 - (minute - 570) * 2;
            } else if (unit == 3 && sinceMains >= 0 && sinceMains < 240) {
                m.BattVolt = 395 + sinceMains * 0.06;
                m.BattCapacity = std::min(100, 30 + sinceMains / 3);
            } else {
                m.BattVolt = 409.6;
                m.BattCapacity = 100;
            }
            m.BattBackupTime = 60;
            recs.push_back(rec);
        }
    }
    log.AddRecords(recs);
}

void WriteEvents(const std::string& file)
{
    // Every event belongs to unit 3. Events other than alarms keep alarm code 0 and raised 255.
    auto event = [](double time, uint8_t kind, int32_t code, int32_t alarm = 0, uint8_t raised = 255) {
        EventRecord rec;
        rec.Time = time;
        rec.Address = 3;
        rec.Kind = kind;
        rec.EventCode = code;
        rec.Alarm.Code = alarm;
        rec.Raised = raised;
        return rec;
    };
    // The comm lost and established times match the gap in unit 3's data, from 10:05 to 11:40.
    const EventRecord events[] = {
        event(At(9, 30, 12), kEventKindMode, 5),
        event(At(9, 58, 40), kEventKindAlarm, 0, 260, 1),
        event(At(10, 4, 50), kEventKindAlarm, 0, 262, 1),
        event(At(10, 5, 20), kEventKindComm, kEventCommLost),
        event(At(11, 40, 5), kEventKindComm, kEventCommEstablished),
        event(At(11, 40, 30), kEventKindMode, 4),
    };
    // Each record is serialised into kEventRecordSize bytes, and the records are written one after
    // another to a binary file.
    std::ofstream out(file, std::ios::binary);
    for (const EventRecord& e : events) {
        uint8_t bytes[kEventRecordSize];
        WriteEventRecord(e, std::span<uint8_t, kEventRecordSize>(bytes));
        out.write(reinterpret_cast<const char*>(bytes), kEventRecordSize);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString out = shots::StartShots(app, QStringLiteral("/tmp/pellor-shots"), true);
    QTemporaryDir home;
    const std::string dir = home.path().toStdString() + "/Record/";
    TDataLog log(dir);
    FillDay(log);
    // The event file is placed in the Record folder and is passed to the view beside that folder.
    WriteEvents(dir + "EventLog.dat");
    RecInterval = 599;

    for (uint8_t lang : {uint8_t(0), uint8_t(1)}) {
        Language = lang;
        const QString tag = lang == 1 ? QStringLiteral("zh") : QStringLiteral("en");
        TFrmHistory view({dir, dir + "EventLog.dat"}, 3, QStringLiteral("UPS-3"));
        view.resize(1100, 860);
        view.show();
        // The whole-day shot comes first. SetView then zooms to 09:00 to 12:30, which spans the
        // battery run, the link loss and the return.
        view.ShowRange(HistorySpan::Day, kDay);
        shots::SavePng(&view, out, QStringLiteral("history-day-") + tag);
        view.SetView(At(9, 0), At(12, 30));
        shots::SavePng(&view, out, QStringLiteral("history-outage-") + tag);
    }
    std::printf("shots in %s\n", qPrintable(out));
    return 0;
}
