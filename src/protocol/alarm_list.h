#pragma once
// The alarm bit table and the builder that turns fault and alarm words into the alarm list.
#include <array>

#include "protocol/device_record.h"

namespace pellor {

struct AlarmBitRow
{
    int32_t Key;
    int32_t Code;
    uint8_t Mask;
};

constexpr int kAlarmBitRows = 144;

// One row per bit that names an alarm, sorted by ascending key; keys of one alarm are consecutive.
extern const std::array<AlarmBitRow, kAlarmBitRows> AlarmBitTable;

// The row of a bit key, or null when the key has no row.
const AlarmBitRow* LookupAlarmBit(int32_t key);

// Rebuilds AlarmList/AlarmCount as a whole from the record's status words (at most 80 entries).
void BuildAlarmList(DeviceRecord& rec);

}  // namespace pellor
