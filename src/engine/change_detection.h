#pragma once
// Log entries the communication core makes by itself: a mode change or an alarm raised or
// cleared after an accepted reply, and the periodic data-log snapshot of the communicating units.
#include "engine/snapshot_gate.h"
#include "protocol/device_record.h"
#include "state/engine_state.h"   // RecordCountdown, the ticks left to the next snapshot

#include <cstdint>

namespace pellor {

// Logs the device's mode once it has settled (a status reply decoded, or six replies since the
// last link reset) and whenever it differs from the mode last logged.
void CheckModeChange(DeviceRecord& rec);
// Logs every alarm that appeared and then every alarm that went away since the last check,
// matched by code, and remembers the current list for the next check.
void CheckAlarmChanges(DeviceRecord& rec);
// Once per engine tick: counts down and takes a snapshot every RecInterval + 1 ticks.
void DataLogTick(const TSnapshotGate& gate);
// One data-log record per listed unit that is communicating and whose measurements were read
// since the port opened, in list order, written as one batch. True when every record was written.
bool LogDataRecords(const TSnapshotGate& gate);

} // namespace pellor
