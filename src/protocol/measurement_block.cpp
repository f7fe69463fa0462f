/*
 * Maps a MeasurementBlock to and from its fixed file layout. The layout is seventeen doubles at
 * offsets 0..135, the capacity as a 32-bit integer at 136, the backup time as 16 bits at 140, two
 * reserved bytes, then three doubles at 144, 152 and 160. Both directions walk the same
 * LeadingDoubles list, so the list's order is the order of the doubles in the file. Reordering it
 * changes where every stored value lands, and old records would read back into the wrong fields.
 */
#include "protocol/measurement_block.h"

#include <array>

#include "protocol/little_endian.h"

namespace pellor {

namespace {

// Byte offsets within the block.
constexpr size_t kBattCapacityAt = 136;
constexpr size_t kBattBackupTimeAt = 140;
constexpr size_t kReservedAt = 142;
constexpr size_t kBattTempAt = 144;
constexpr size_t kBattCurrAt = 152;
constexpr size_t kBattChargeCurrAt = 160;
static_assert(kBattChargeCurrAt + 8 == kMeasurementBlockSize);

// The seventeen doubles from InputVoltA to BattVolt lie back to back from offset 0.
constexpr int kLeadingDoubles = 17;
static_assert(kLeadingDoubles * 8 == kBattCapacityAt);

// The template is deduced as const for writing and non-const for reading, so one ordered list
// serves both directions.
template <typename Block> auto LeadingDoubles(Block& m)
{
    return std::array{&m.InputVoltA,  &m.InputVoltB,  &m.InputVoltC,  &m.InputCurrA,  &m.InputCurrB,
                      &m.InputCurrC,  &m.OutputVoltA, &m.OutputVoltB, &m.OutputVoltC, &m.OutputCurrA,
                      &m.OutputCurrB, &m.OutputCurrC, &m.LoadPctA,    &m.LoadPctB,    &m.LoadPctC,
                      &m.OutputFreq,  &m.BattVolt};
}

}  // namespace

void WriteMeasurementBlock(const MeasurementBlock& meas, std::span<uint8_t, kMeasurementBlockSize> out)
{
    const auto doubles = LeadingDoubles(meas);
    static_assert(doubles.size() == kLeadingDoubles);
    for (size_t i = 0; i < doubles.size(); ++i)
        le::PutF64(out, i * 8, *doubles[i]);
    le::PutI32(out, kBattCapacityAt, meas.BattCapacity);
    le::PutU16(out, kBattBackupTimeAt, meas.BattBackupTime);
    // The reserved bytes are zeroed so that every byte of the 168-byte record is defined.
    le::PutU16(out, kReservedAt, 0);
    le::PutF64(out, kBattTempAt, meas.BattTemp);
    le::PutF64(out, kBattCurrAt, meas.BattCurr);
    le::PutF64(out, kBattChargeCurrAt, meas.BattChargeCurr);
}

MeasurementBlock ReadMeasurementBlock(std::span<const uint8_t, kMeasurementBlockSize> in)
{
    MeasurementBlock meas;
    const auto doubles = LeadingDoubles(meas);
    for (size_t i = 0; i < doubles.size(); ++i)
        *doubles[i] = le::GetF64(in, i * 8);
    meas.BattCapacity = le::GetI32(in, kBattCapacityAt);
    meas.BattBackupTime = le::GetU16(in, kBattBackupTimeAt);
    meas.BattTemp = le::GetF64(in, kBattTempAt);
    meas.BattCurr = le::GetF64(in, kBattCurrAt);
    meas.BattChargeCurr = le::GetF64(in, kBattChargeCurrAt);
    return meas;
}

}  // namespace pellor
