/*
 * Checks the 66-byte status block layout in both directions: WriteStatusBlock turns a StatusBlock
 * into the byte array and ReadStatusBlock parses one back. Words are stored low byte first, so
 * bytes n and n+1 form the word at offset n. The word fields fill offsets 0..49 and 52..59,
 * UpsState is the single byte at 60 and ModeArmed the byte at 65. The word at 50 and bytes 61..64
 * belong to no field.
 */
#include "protocol/status_block.h"

#include <gtest/gtest.h>

#include <array>

#include "support/hex_bytes.h"

namespace pellor {
namespace {

// Byte n holds n, so every word reads as its own offset: the word at 6 is 0x0706. The reserved
// word at 50 and the reserved bytes 61..64 are zero.
constexpr const char* kFixture = "00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F"
                                 "10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F"
                                 "20 21 22 23 24 25 26 27 28 29 2A 2B 2C 2D 2E 2F"
                                 "30 31 00 00 34 35 36 37 38 39 3A 3B 3C 00 00 00"
                                 "00 41";

// Builds the struct the fixture encodes, each word taking its two offset bytes low first:
// RecState1 at offset 0 is 0x0100, YdtState at 48 is 0x3130, and YdtAlarm1 is 0x3534 because it
// sits at 52, past the reserved word.
StatusBlock FixtureValues()
{
    StatusBlock s;
    s.RecState1 = 0x0100;
    s.RecState2 = 0x0302;
    s.RecAlarm1 = 0x0504;
    s.RecAlarm2 = 0x0706;
    s.RecFaultA1 = 0x0908;
    s.RecFaultA2 = 0x0B0A;
    s.RecFaultB1 = 0x0D0C;
    s.RecFaultB2 = 0x0F0E;
    s.INVState1 = 0x1110;
    s.INVState2 = 0x1312;
    s.INVAlarm1 = 0x1514;
    s.INVAlarm2 = 0x1716;
    s.INVFaultA1 = 0x1918;
    s.INVFaultA2 = 0x1B1A;
    s.INVFaultB1 = 0x1D1C;
    s.INVFaultB2 = 0x1F1E;
    s.ECUState1 = 0x2120;
    s.ECUState2 = 0x2322;
    s.ECUAlarm1 = 0x2524;
    s.ECUAlarm2 = 0x2726;
    s.ECUFaultA1 = 0x2928;
    s.ECUFaultA2 = 0x2B2A;
    s.ECUFaultB1 = 0x2D2C;
    s.ECUFaultB2 = 0x2F2E;
    s.YdtState = 0x3130;
    s.YdtAlarm1 = 0x3534;
    s.YdtAlarm2 = 0x3736;
    s.SysState = 0x3938;
    s.SysAlarm = 0x3B3A;
    // UpsState and ModeArmed are single bytes, so they take only the values of offsets 60 and 65.
    s.UpsState = 0x3C;
    s.ModeArmed = 0x41;
    return s;
}

TEST(StatusBlockBytes, WritesEveryWordAtItsOffsetAndZeroesTheReserve)
{
    const auto expected = test::HexBytes(kFixture);
    ASSERT_EQ(expected.size(), kStatusBlockSize);
    std::array<uint8_t, kStatusBlockSize> out;
    // Filling with 0xEE first means the reserved bytes match the fixture's zeros only if the
    // writer actually sets them.
    out.fill(0xEE);
    WriteStatusBlock(FixtureValues(), out);
    EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.end()), expected);
}

TEST(StatusBlockBytes, ReadsEveryWordAndIgnoresTheReserve)
{
    auto bytes = test::HexBytes(kFixture);
    // Poisoning the reserved word and bytes shows that the reader never lets them into a field,
    // while the expected values still come from the unchanged FixtureValues.
    for (size_t at : {50, 51, 61, 62, 63, 64})
        bytes[at] = 0xEE;
    // The fixed-extent span needs the vector to hold exactly kStatusBlockSize bytes, which the
    // fixture string provides.
    const auto s = ReadStatusBlock(std::span<const uint8_t, kStatusBlockSize>(bytes.data(), bytes.size()));
    const auto want = FixtureValues();
    // Comparing the serialised forms would hide a reader that mixes fields up the same way the
    // writer does, so compare field by field.
    const std::pair<uint16_t, uint16_t> words[] = {
        {s.RecState1, want.RecState1},   {s.RecState2, want.RecState2},   {s.RecAlarm1, want.RecAlarm1},
        {s.RecAlarm2, want.RecAlarm2},   {s.RecFaultA1, want.RecFaultA1}, {s.RecFaultA2, want.RecFaultA2},
        {s.RecFaultB1, want.RecFaultB1}, {s.RecFaultB2, want.RecFaultB2}, {s.INVState1, want.INVState1},
        {s.INVState2, want.INVState2},   {s.INVAlarm1, want.INVAlarm1},   {s.INVAlarm2, want.INVAlarm2},
        {s.INVFaultA1, want.INVFaultA1}, {s.INVFaultA2, want.INVFaultA2}, {s.INVFaultB1, want.INVFaultB1},
        {s.INVFaultB2, want.INVFaultB2}, {s.ECUState1, want.ECUState1},   {s.ECUState2, want.ECUState2},
        {s.ECUAlarm1, want.ECUAlarm1},   {s.ECUAlarm2, want.ECUAlarm2},   {s.ECUFaultA1, want.ECUFaultA1},
        {s.ECUFaultA2, want.ECUFaultA2}, {s.ECUFaultB1, want.ECUFaultB1}, {s.ECUFaultB2, want.ECUFaultB2},
        {s.YdtState, want.YdtState},     {s.YdtAlarm1, want.YdtAlarm1},   {s.YdtAlarm2, want.YdtAlarm2},
        {s.SysState, want.SysState},     {s.SysAlarm, want.SysAlarm},
    };
    // The index in the failure message is the position in the words table, which follows field
    // order rather than byte offset.
    for (size_t i = 0; i < std::size(words); ++i)
        EXPECT_EQ(words[i].first, words[i].second) << "word " << i;
    EXPECT_EQ(s.UpsState, 0x3C);
    EXPECT_EQ(s.ModeArmed, 0x41);
}

}  // namespace
}  // namespace pellor
