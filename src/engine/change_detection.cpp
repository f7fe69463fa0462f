/*
 * Turns device state into log entries. A mode change is logged once enough replies have armed it.
 * Alarms are diffed against the previous list to log raised and cleared codes. A tick countdown
 * writes one batched data snapshot of the linked devices.
 */
#include "engine/change_detection.h"

#include "equipment/equipment_list.h"
#include "log/data_log.h"
#include "log/event_log.h"
#include "log/event_triggers.h"
#include "platform/day_time.h"
#include "protocol/device_table.h"
#include "protocol/link_state.h"
#include "state/user_params.h"

#include <algorithm>
#include <vector>

namespace pellor {

namespace {

constexpr int32_t kRepliesBeforeModeLog = 6;

bool HasCode(const std::array<AlarmEntry, kMaxAlarms>& list, int count, int32_t code)
{
    return std::any_of(list.begin(), list.begin() + count,
                       [code](const AlarmEntry& e) { return e.Code == code; });
}

void LogAlarm(const DeviceRecord& rec, const AlarmEntry& alarm, uint8_t raised)
{
    EventRecord ev;
    ev.Time = Now();
    ev.Address = rec.Address;
    ev.Kind = kEventKindAlarm;
    ev.Alarm = alarm;
    ev.Raised = raised;
    EventLog->AddEvent(ev);
}

// A count byte beyond the list would read past it; the list never holds more than its size.
int ValidCount(uint8_t count)
{
    return std::min<int>(count, kMaxAlarms);
}

} // namespace

void CheckModeChange(DeviceRecord& rec)
{
    if (rec.Address == 0)
        return;
    // Arming needs kRepliesBeforeModeLog replies. Once armed it stays armed, and the first armed
    // call logs if Mode already differs from LoggedMode.
    if (rec.Status.ModeArmed == 0 && rec.ReplyCount < kRepliesBeforeModeLog)
        return;
    rec.Status.ModeArmed = 1;
    if (rec.Mode != rec.LoggedMode) {
        rec.LoggedMode = rec.Mode;
        if (EventLog != nullptr)
            EventLog->AddDeviceEvent(kTriggerModeChange, rec.Address);
    }
}

void CheckAlarmChanges(DeviceRecord& rec)
{
    if (rec.Address == 0)
        return;
    // Both counts are clamped so a bad count byte cannot index past either list.
    const int current = ValidCount(rec.AlarmCount);
    const int previous = ValidCount(rec.PrevAlarmCount);
    if (EventLog != nullptr) {
        // Alarms are matched by code only. A code that is now present but was absent is logged as
        // raised (1); the second loop logs codes that have gone as cleared (0).
        for (int i = 0; i < current; ++i)
            if (!HasCode(rec.PrevAlarmList, previous, rec.AlarmList[static_cast<std::size_t>(i)].Code))
                LogAlarm(rec, rec.AlarmList[static_cast<std::size_t>(i)], 1);
        for (int i = 0; i < previous; ++i)
            if (!HasCode(rec.AlarmList, current, rec.PrevAlarmList[static_cast<std::size_t>(i)].Code))
                LogAlarm(rec, rec.PrevAlarmList[static_cast<std::size_t>(i)], 0);
    }
    // The previous list is copied even without an event log, so a log attached later diffs against
    // current state.
    rec.PrevAlarmList = rec.AlarmList;
    rec.PrevAlarmCount = rec.AlarmCount;
}

void DataLogTick(const TSnapshotGate& gate)
{
    // With RecInterval 3, a countdown at 0 logs and reloads to 3, and three ticks count down, so
    // logs come every fourth tick. With RecInterval 0, nothing is logged once the countdown
    // reaches 0.
    if (RecordCountdown > 0) {
        RecordCountdown -= 1;
    } else if (RecInterval > 0) {
        RecordCountdown = RecInterval;
        LogDataRecords(gate);
    }
}

// True when no data log exists or nothing qualifies. False when AddRecords stores fewer records
// than the snapshot holds.
bool LogDataRecords(const TSnapshotGate& gate)
{
    if (DataLog == nullptr)
        return true;
    // One batch with one flush per month file: 252 units flushed one by one froze the window.
    std::vector<DataLogRecord> snapshot;
    snapshot.reserve(EquipmentList.Count);
    const double now = Now();
    for (int i = 0; i < EquipmentList.Count; ++i) {
        const uint8_t address = EquipmentList.Entries[static_cast<std::size_t>(i)].Address;
        const DeviceRecord& dev = DeviceAt(address);
        // Only devices with a good link that the gate reports as heard are recorded.
        if (dev.LinkState != kLinkOk || !gate.Heard(address))
            continue;
        DataLogRecord rec;
        rec.Time = now;
        rec.Address = address;
        rec.Meas = dev.Meas;
        snapshot.push_back(rec);
    }
    if (snapshot.empty())
        return true;
    return DataLog->AddRecords(snapshot) == static_cast<int>(snapshot.size());
}

} // namespace pellor
