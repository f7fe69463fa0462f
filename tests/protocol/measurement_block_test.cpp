/*
 * Checks the byte image that WriteMeasurementBlock writes and ReadMeasurementBlock reads,
 * kMeasurementBlockSize bytes in all. The image holds seventeen little-endian doubles, then
 * BattCapacity as four bytes, BattBackupTime as two, two reserved bytes, and three more doubles.
 * kFixture gives the expected bytes with their offsets, and FixtureValues gives the same values as
 * a struct. The write is compared byte for byte with the fixture, and the read is compared field
 * by field through ExpectSame.
 */
#include "protocol/measurement_block.h"

#include <gtest/gtest.h>

#include <array>

#include "support/hex_bytes.h"

namespace pellor {
namespace {

// Each leading double is a different power of two (1, 2, 4 ... 65536), so a field written at
// another field's offset shows; BattTemp 0.1 has every mantissa byte set, so byte order shows.
constexpr const char* kFixture = "00 00 00 00 00 00 F0 3F"  //   0 InputVoltA      1
                                 "00 00 00 00 00 00 00 40"  //   8 InputVoltB      2
                                 "00 00 00 00 00 00 10 40"  //  16 InputVoltC      4
                                 "00 00 00 00 00 00 20 40"  //  24 InputCurrA      8
                                 "00 00 00 00 00 00 30 40"  //  32 InputCurrB     16
                                 "00 00 00 00 00 00 40 40"  //  40 InputCurrC     32
                                 "00 00 00 00 00 00 50 40"  //  48 OutputVoltA    64
                                 "00 00 00 00 00 00 60 40"  //  56 OutputVoltB   128
                                 "00 00 00 00 00 00 70 40"  //  64 OutputVoltC   256
                                 "00 00 00 00 00 00 80 40"  //  72 OutputCurrA   512
                                 "00 00 00 00 00 00 90 40"  //  80 OutputCurrB  1024
                                 "00 00 00 00 00 00 A0 40"  //  88 OutputCurrC  2048
                                 "00 00 00 00 00 00 B0 40"  //  96 LoadPctA     4096
                                 "00 00 00 00 00 00 C0 40"  // 104 LoadPctB     8192
                                 "00 00 00 00 00 00 D0 40"  // 112 LoadPctC    16384
                                 "00 00 00 00 00 00 E0 40"  // 120 OutputFreq  32768
                                 "00 00 00 00 00 00 F0 40"  // 128 BattVolt    65536
                                 "9C FF FF FF"              // 136 BattCapacity -100
                                 "CD AB"                    // 140 BattBackupTime 0xABCD
                                 "00 00"                    // 142 reserved
                                 "9A 99 99 99 99 99 B9 3F"  // 144 BattTemp      0.1
                                 "00 00 00 00 00 00 F0 BF"  // 152 BattCurr     -1
                                 "00 00 00 00 00 C0 6C 40"; // 160 BattChargeCurr 230

// The values match kFixture line for line. The powers of two are exact doubles, and 0.1 is the
// same literal on both sides, so EXPECT_EQ needs no tolerance.
MeasurementBlock FixtureValues()
{
    MeasurementBlock m;
    m.InputVoltA = 1;
    m.InputVoltB = 2;
    m.InputVoltC = 4;
    m.InputCurrA = 8;
    m.InputCurrB = 16;
    m.InputCurrC = 32;
    m.OutputVoltA = 64;
    m.OutputVoltB = 128;
    m.OutputVoltC = 256;
    m.OutputCurrA = 512;
    m.OutputCurrB = 1024;
    m.OutputCurrC = 2048;
    m.LoadPctA = 4096;
    m.LoadPctB = 8192;
    m.LoadPctC = 16384;
    m.OutputFreq = 32768;
    m.BattVolt = 65536;
    // -100 is stored as 9C FF FF FF and 0xABCD as CD AB, both with the low byte first.
    m.BattCapacity = -100;
    m.BattBackupTime = 0xABCD;
    m.BattTemp = 0.1;
    m.BattCurr = -1;
    m.BattChargeCurr = 230;
    return m;
}

// Comparing field by field means a failure names the field, and struct padding never takes part.
void ExpectSame(const MeasurementBlock& a, const MeasurementBlock& b)
{
    EXPECT_EQ(a.InputVoltA, b.InputVoltA);
    EXPECT_EQ(a.InputVoltB, b.InputVoltB);
    EXPECT_EQ(a.InputVoltC, b.InputVoltC);
    EXPECT_EQ(a.InputCurrA, b.InputCurrA);
    EXPECT_EQ(a.InputCurrB, b.InputCurrB);
    EXPECT_EQ(a.InputCurrC, b.InputCurrC);
    EXPECT_EQ(a.OutputVoltA, b.OutputVoltA);
    EXPECT_EQ(a.OutputVoltB, b.OutputVoltB);
    EXPECT_EQ(a.OutputVoltC, b.OutputVoltC);
    EXPECT_EQ(a.OutputCurrA, b.OutputCurrA);
    EXPECT_EQ(a.OutputCurrB, b.OutputCurrB);
    EXPECT_EQ(a.OutputCurrC, b.OutputCurrC);
    EXPECT_EQ(a.LoadPctA, b.LoadPctA);
    EXPECT_EQ(a.LoadPctB, b.LoadPctB);
    EXPECT_EQ(a.LoadPctC, b.LoadPctC);
    EXPECT_EQ(a.OutputFreq, b.OutputFreq);
    EXPECT_EQ(a.BattVolt, b.BattVolt);
    EXPECT_EQ(a.BattCapacity, b.BattCapacity);
    EXPECT_EQ(a.BattBackupTime, b.BattBackupTime);
    EXPECT_EQ(a.BattTemp, b.BattTemp);
    EXPECT_EQ(a.BattCurr, b.BattCurr);
    EXPECT_EQ(a.BattChargeCurr, b.BattChargeCurr);
}

TEST(MeasurementBlockBytes, WritesEveryFieldAtItsOffsetAndZeroesTheReserve)
{
    const auto expected = test::HexBytes(kFixture);
    // This guards the fixture text itself: a missing or extra byte pair would shift every later
    // offset.
    ASSERT_EQ(expected.size(), kMeasurementBlockSize);
    std::array<uint8_t, kMeasurementBlockSize> out;
    // Every byte is prefilled with 0xEE, so any byte the writer skips, including the reserve at
    // 142 and 143, fails against the fixture's zeros.
    out.fill(0xEE);
    WriteMeasurementBlock(FixtureValues(), out);
    EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.end()), expected);
}

TEST(MeasurementBlockBytes, ReadsEveryFieldAndIgnoresTheReserve)
{
    auto bytes = test::HexBytes(kFixture);
    // A nonzero pattern in the reserve shows that the reader does not take those bytes into any
    // field.
    bytes[142] = 0x5A;
    bytes[143] = 0xA5;
    // The fixed-extent span carries the block size in its type, and the fixture holds exactly that
    // many bytes, as the write test asserts.
    const auto m =
        ReadMeasurementBlock(std::span<const uint8_t, kMeasurementBlockSize>(bytes.data(), bytes.size()));
    ExpectSame(m, FixtureValues());
}

}  // namespace
}  // namespace pellor
