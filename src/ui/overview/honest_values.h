#pragma once
// What the selected unit's pages show when its record holds no measurement (the unit is lost or
// has not answered since the port opened): a dash in place of every number, no pointer, no
// lit bar segment and no chart point, rather than zeros that read as an outage.
#include <vector>

#include "protocol/device_record.h"
#include "ui/main_window/value_format.h"

namespace pellor {

// Every number of the data page replaced by the dash.
void BlankDataPageValues(std::vector<DataPageValue>& values);

// A copy of the record whose measured values are not numbers (NaN), which the gauges, load
// bars and charts show as nothing.
DeviceRecord WithoutMeasurements(const DeviceRecord& rec);

}  // namespace pellor
