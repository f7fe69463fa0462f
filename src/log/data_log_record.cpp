/*
 * Encodes and decodes the 184-byte data log record at fixed offsets. The time is a little-endian
 * double at 0, the address a byte at 8, bytes 9..15 are zero, and the measurement block runs from
 * 16 to the end.
 */
#include "log/data_log_record.h"

#include <algorithm>

#include "protocol/little_endian.h"
#include "protocol/measurement_block.h"

namespace pellor {

namespace {

constexpr size_t kTimeAt = 0;
constexpr size_t kAddressAt = 8;
constexpr size_t kReservedAt = 9;
constexpr size_t kMeasAt = 16;
// A change to the measurement block size that breaks the 184-byte layout stops the build here.
static_assert(kMeasAt + kMeasurementBlockSize == kDataLogRecordSize);

}  // namespace

void WriteDataLogRecord(const DataLogRecord& rec, std::span<uint8_t, kDataLogRecordSize> out)
{
    le::PutF64(out, kTimeAt, rec.Time);
    le::PutU8(out, kAddressAt, rec.Address);
    // Zeroing the reserved bytes keeps stale bytes of a reused output buffer out of the file.
    std::fill(out.begin() + kReservedAt, out.begin() + kMeasAt, uint8_t{0});
    WriteMeasurementBlock(rec.Meas, out.subspan<kMeasAt, kMeasurementBlockSize>());
}

DataLogRecord ReadDataLogRecord(std::span<const uint8_t, kDataLogRecordSize> in)
{
    DataLogRecord rec;
    rec.Time = le::GetF64(in, kTimeAt);
    rec.Address = le::GetU8(in, kAddressAt);
    rec.Meas = ReadMeasurementBlock(in.subspan<kMeasAt, kMeasurementBlockSize>());
    return rec;
}

}  // namespace pellor
