/*
 * Pins the 96-byte on-disk layout of an event record using one hand-written alarm record, checked
 * in both directions. Writing must set every byte, the reserved ones included, and reading must
 * ignore the reserved bytes. A further test covers the default Raised value of a fresh record.
 */
#include "log/event_record.h"

#include <gtest/gtest.h>

#include <array>

#include "support/hex_bytes.h"

namespace pellor {
namespace {

// An alarm record of unit 42 at day 40000.25 (2009-07-06 06:00), with one status word and
// ModeArmed set in its snapshot.
constexpr const char* kAlarmRecord =
    "00 00 00 00 08 88 E3 40"                         //  0 Time 40000.25
    "2A"                                              //  8 Address 42
    "02"                                              //  9 Kind 2
    "00 00"                                           // 10 reserved
    "FE FF FF FF"                                     // 12 EventCode -2
    "05 01 00 00"                                     // 16 Alarm.Code 0x105
    "14 00 00 00"                                     // 20 Alarm.Mask 0x14, three unused bytes
    "01"                                              // 24 Raised
    "00"                                              // 25 reserved
    "EF BE 00 00 00 00 00 00 00 00 00 00 00 00 00 00" // 26 snapshot: RecState1 0xBEEF
    "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
    "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
    "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
    "00 01"        //    ... ModeArmed 1 at 91
    "00 00 00 00"; // 92 reserved

// The field values that kAlarmRecord encodes; both directions are compared against this one
// layout.
EventRecord AlarmRecordValues()
{
    EventRecord rec;
    rec.Time = 40000.25;
    rec.Address = 42;
    rec.Kind = 2;
    rec.EventCode = -2;
    rec.Alarm = {0x105, 0x14};
    rec.Raised = 1;
    rec.StatusSnapshot.RecState1 = 0xBEEF;
    rec.StatusSnapshot.ModeArmed = 1;
    return rec;
}

TEST(EventRecordBytes, WritesTheNinetySixBytesOfAnAlarmRecord)
{
    const auto expected = test::HexBytes(kAlarmRecord);
    // Checks the hex text itself first, so a missing or extra byte there is not mistaken for a
    // layout fault.
    ASSERT_EQ(expected.size(), kEventRecordSize);
    std::array<uint8_t, kEventRecordSize> out;
    // Pre-filled with 0xEE, so any byte WriteEventRecord leaves unwritten, reserved ones included,
    // makes the comparison fail.
    out.fill(0xEE);
    WriteEventRecord(AlarmRecordValues(), out);
    EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.end()), expected);
}

TEST(EventRecordBytes, ReadsAnAlarmRecordIgnoringUnownedBytes)
{
    auto bytes = test::HexBytes(kAlarmRecord);
    // Offsets of the reserved and unused bytes; overwriting them must not change any field that is
    // read back.
    for (size_t at : {10, 11, 21, 22, 23, 25, 92, 93, 94, 95})
        bytes[at] = 0xEE;
    const auto rec = ReadEventRecord(std::span<const uint8_t, kEventRecordSize>(bytes.data(), bytes.size()));
    EXPECT_EQ(rec.Time, 40000.25);
    EXPECT_EQ(rec.Address, 42);
    EXPECT_EQ(rec.Kind, 2);
    EXPECT_EQ(rec.EventCode, -2);
    EXPECT_EQ(rec.Alarm.Code, 0x105);
    EXPECT_EQ(rec.Alarm.Mask, 0x14);
    EXPECT_EQ(rec.Raised, 1);
    EXPECT_EQ(rec.StatusSnapshot.RecState1, 0xBEEF);
    EXPECT_EQ(rec.StatusSnapshot.RecState2, 0);
    EXPECT_EQ(rec.StatusSnapshot.ModeArmed, 1);
}

// A default record writes 0xFF at offset 24 (Raised) and puts the code's low byte at offset 12,
// little-endian as in the layout above.
TEST(EventRecordBytes, ProgramEventDefaultsToRaisedUnset)
{
    std::array<uint8_t, kEventRecordSize> out{};
    EventRecord rec;
    rec.EventCode = 20;
    WriteEventRecord(rec, out);
    EXPECT_EQ(out[24], 0xFF);
    EXPECT_EQ(out[12], 20);
}

}  // namespace
}  // namespace pellor
