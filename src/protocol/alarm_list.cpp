#include "protocol/alarm_list.h"

#include <algorithm>

namespace pellor {

namespace {

// The fault and alarm words in the order the list is built, each with the key of its bit 0.
struct AlarmWord
{
    uint16_t StatusBlock::*Word;
    int32_t LastKey;
};

constexpr std::array<AlarmWord, 19> kAlarmWords = {{
    {&StatusBlock::RecFaultA1, 16},  {&StatusBlock::RecFaultA2, 32},  {&StatusBlock::RecFaultB1, 48},
    {&StatusBlock::RecFaultB2, 64},  {&StatusBlock::INVFaultA1, 80},  {&StatusBlock::INVFaultA2, 96},
    {&StatusBlock::INVFaultB1, 112}, {&StatusBlock::INVFaultB2, 128}, {&StatusBlock::ECUFaultA1, 144},
    {&StatusBlock::ECUFaultA2, 160}, {&StatusBlock::ECUFaultB1, 176}, {&StatusBlock::ECUFaultB2, 192},
    {&StatusBlock::RecAlarm1, 272},  {&StatusBlock::RecAlarm2, 288},  {&StatusBlock::INVAlarm1, 304},
    {&StatusBlock::INVAlarm2, 320},  {&StatusBlock::ECUAlarm1, 336},  {&StatusBlock::ECUAlarm2, 352},
    {&StatusBlock::SysAlarm, 400},
}};

// Fills list with the alarms of the set bits and returns their number. A full list keeps
// its first entries; nothing is written past it.
int CollectAlarms(const StatusBlock& status, std::array<AlarmEntry, kMaxAlarms>& list)
{
    int count = 0;
    for (const AlarmWord& w : kAlarmWords) {
        const uint16_t word = status.*w.Word;
        for (int bit = 15; bit >= 0; --bit) {
            if (((word >> bit) & 1u) == 0)
                continue;
            // A set bit without a row still counts as an alarm, with code 0 and no name.
            const AlarmBitRow* row = LookupAlarmBit(w.LastKey - bit);
            const int32_t code = row ? row->Code : 0;
            const uint8_t mask = row ? row->Mask : 0;
            if (count > 0 && list[count - 1].Code == code) {
                // The bits of one alarm are distinct powers of two, so OR equals their sum.
                list[count - 1].Mask |= mask;
            } else if (count == kMaxAlarms) {
                return count;
            } else {
                list[count++] = AlarmEntry{code, mask};
            }
        }
    }
    return count;
}

}  // namespace

const AlarmBitRow* LookupAlarmBit(int32_t key)
{
    const auto it = std::lower_bound(AlarmBitTable.begin(), AlarmBitTable.end(), key,
                                     [](const AlarmBitRow& row, int32_t k) { return row.Key < k; });
    if (it == AlarmBitTable.end() || it->Key != key)
        return nullptr;
    return &*it;
}

void BuildAlarmList(DeviceRecord& rec)
{
    std::array<AlarmEntry, kMaxAlarms> list{};
    const int count = CollectAlarms(rec.Status, list);
    rec.AlarmList = list;
    rec.AlarmCount = static_cast<uint8_t>(count);
}

}  // namespace pellor
