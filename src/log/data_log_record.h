#pragma once
// One snapshot of a device's measurements: the 184-byte record of the monthly data log files
// and the argument of AddRecord.
#include <cstddef>
#include <cstdint>
#include <span>

#include "protocol/device_record.h"

namespace pellor {

constexpr size_t kDataLogRecordSize = 184;

struct DataLogRecord
{
    double Time = 0; // local days since 1899-12-30, fraction = time of day
    uint8_t Address = 0;
    MeasurementBlock Meas;
};

// Fills all 184 bytes; the reserved bytes 9..15 and 158..159 are written as zero.
void WriteDataLogRecord(const DataLogRecord& rec, std::span<uint8_t, kDataLogRecordSize> out);
// Reserved bytes are ignored.
DataLogRecord ReadDataLogRecord(std::span<const uint8_t, kDataLogRecordSize> in);

}  // namespace pellor
