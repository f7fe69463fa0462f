#include "protocol/device_table.h"

#include "protocol/operating_mode.h"

#include <cstdint>

namespace pellor {

std::array<DeviceRecord, kDeviceCount> DeviceTable;

namespace {

DeviceRecord FreshRecord(uint8_t address)
{
    DeviceRecord rec;
    rec.Address = address;
    rec.LinkState = kLinkLost;
    rec.FailCount = 0;
    rec.Meas.BattCapacity = 0;
    rec.Mode = kModeNotRead;
    rec.LoggedMode = kModeNotRead;
    return rec;
}

}  // namespace

void InitDeviceTable()
{
    for (int i = 0; i < kDeviceCount; ++i)
        DeviceTable[i] = FreshRecord(static_cast<uint8_t>(i));
}

const DeviceRecord& DeviceView(unsigned address)
{
    return DeviceAt(address);
}

DeviceRecord& DeviceAt(unsigned address)
{
    if (address < static_cast<unsigned>(kDeviceCount))
        return DeviceTable[address];
    // No caller should get here. Rather than touch memory past the table, hand out a scratch
    // record, freshly reset on every such call, that behaves like the empty address 0: lost,
    // no mode, and a reply to it counts nothing. Writes to it are thrown away.
    static DeviceRecord scratch;
    scratch = FreshRecord(0);
    return scratch;
}

void ResetDeviceLink(DeviceRecord& rec)
{
    rec.RequestCount = 0;
    rec.ReceptionCount = 0;
    rec.ReplyCount = 0;
    rec.Status.ModeArmed = 0;
    rec.Mode = kModeNotRead;
    rec.LoggedMode = kModeNotRead;
}

void ResetDeviceStats()
{
    for (auto& rec : DeviceTable)
        ResetDeviceLink(rec);
}

}  // namespace pellor
