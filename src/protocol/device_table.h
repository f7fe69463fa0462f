#pragma once
// The table of all 253 device records, indexed by bus address. The link bookkeeping that
// counts transmissions and replies lives with the engine (engine/link_bookkeeping.h).
#include "protocol/device_record.h"

namespace pellor {

extern std::array<DeviceRecord, kDeviceCount> DeviceTable;

// Address = index, LinkState 2, Mode and LoggedMode -1, everything else zero.
void InitDeviceTable();
// The record of an address. An address of 253 or more never reaches outside the table: it gets
// a scratch record, reset on every such call, that looks like the empty address 0 (lost, no
// mode, replies count nothing); whatever is written to it is lost at the next call.
DeviceRecord& DeviceAt(unsigned address);
// The same record read-only: what the windows and feeds show. Only the codecs and the engine's
// bookkeeping write a record.
const DeviceRecord& DeviceView(unsigned address);

void ResetDeviceLink(DeviceRecord& rec);
void ResetDeviceStats();                 // ResetDeviceLink on all 253 records

}  // namespace pellor
