#pragma once
// The 168-byte image of a device's measurements as every data log record stores it.
#include <cstddef>
#include <cstdint>
#include <span>

#include "protocol/device_record.h"

namespace pellor {

constexpr size_t kMeasurementBlockSize = 168;

// Fills all 168 bytes; the two reserved bytes after BattBackupTime are written as zero.
void WriteMeasurementBlock(const MeasurementBlock& meas, std::span<uint8_t, kMeasurementBlockSize> out);
// Reserved bytes are ignored.
MeasurementBlock ReadMeasurementBlock(std::span<const uint8_t, kMeasurementBlockSize> in);

}  // namespace pellor
