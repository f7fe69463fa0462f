/*
 * Converts an EventRecord to and from its fixed 96-byte little-endian layout, each field at a
 * fixed offset, with the device status block copied into the tail.
 */
#include "log/event_record.h"

#include <algorithm>

#include "protocol/little_endian.h"
#include "protocol/status_block.h"

namespace pellor {

namespace {

// Bytes 10–11, 21–23, 25 and the four after the status block belong to no field.
constexpr size_t kTimeAt = 0;
constexpr size_t kAddressAt = 8;
constexpr size_t kKindAt = 9;
constexpr size_t kEventCodeAt = 12;
constexpr size_t kAlarmCodeAt = 16;
constexpr size_t kAlarmMaskAt = 20;
constexpr size_t kRaisedAt = 24;
constexpr size_t kStatusAt = 26;
// Compilation fails if a change to the status block size no longer leaves exactly four spare bytes
// at the end.
static_assert(kStatusAt + kStatusBlockSize + 4 == kEventRecordSize);

}  // namespace

void WriteEventRecord(const EventRecord& rec, std::span<uint8_t, kEventRecordSize> out)
{
    // Zeroing first is what keeps the unowned bytes at zero, since each Put call writes only its
    // own field.
    std::fill(out.begin(), out.end(), uint8_t{0});
    le::PutF64(out, kTimeAt, rec.Time);
    le::PutU8(out, kAddressAt, rec.Address);
    le::PutU8(out, kKindAt, rec.Kind);
    le::PutI32(out, kEventCodeAt, rec.EventCode);
    le::PutI32(out, kAlarmCodeAt, rec.Alarm.Code);
    le::PutU8(out, kAlarmMaskAt, rec.Alarm.Mask);
    le::PutU8(out, kRaisedAt, rec.Raised);
    WriteStatusBlock(rec.StatusSnapshot, out.subspan<kStatusAt, kStatusBlockSize>());
}

EventRecord ReadEventRecord(std::span<const uint8_t, kEventRecordSize> in)
{
    EventRecord rec;
    rec.Time = le::GetF64(in, kTimeAt);
    rec.Address = le::GetU8(in, kAddressAt);
    rec.Kind = le::GetU8(in, kKindAt);
    rec.EventCode = le::GetI32(in, kEventCodeAt);
    rec.Alarm.Code = le::GetI32(in, kAlarmCodeAt);
    rec.Alarm.Mask = le::GetU8(in, kAlarmMaskAt);
    rec.Raised = le::GetU8(in, kRaisedAt);
    rec.StatusSnapshot = ReadStatusBlock(in.subspan<kStatusAt, kStatusBlockSize>());
    return rec;
}

}  // namespace pellor
