#pragma once
// Clears what the main window shows of a unit that stopped communicating or whose port is
// closed; the link counters, settings, battery currents and logged mode stay.
#include "protocol/device_record.h"

namespace pellor {

void ClearDeviceValues(DeviceRecord& rec);

}  // namespace pellor
