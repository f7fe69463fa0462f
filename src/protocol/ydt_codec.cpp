/*
 * Decodes the replies to the five read steps of the ASCII codec built with version byte kVersion.
 * StepCommand gives each step its command byte, and DecodeStep routes the parsed reply to a
 * decoder that reads hex fields at fixed character positions into the current unit's record. Every
 * store is guarded by the parser's optional result, so a field the reply does not carry leaves the
 * stored value as it was. The status and alarm steps also recompute the derived switch states and
 * the alarm list from the words they store.
 */
#include "protocol/ydt_codec.h"

#include "protocol/alarm_list.h"
#include "protocol/device_table.h"
#include "protocol/switch_states.h"

#include <iterator>

namespace pellor {

namespace {

constexpr uint8_t kVersion = 0x31;
// This is indexed by step minus one. StepCommand frames any step outside 1..kReadSteps with step
// 1's command.
constexpr uint8_t kStepCommands[] = {0x42, 0x43, 0x44, 0x80, 0x82};

// A measured value sent as four hex digits, divided down into the record's unit.
struct WordField
{
    int Pos;
    double MeasurementBlock::*Field;
    double Divisor;
};

// Positions are character offsets into the reply's info text, and each value takes four hex
// digits, so they step by four. With divisor 100, the digits 5A14 (23060) store 230.6.
constexpr WordField kAnalogFields[] = {
    {15, &MeasurementBlock::InputVoltA, 100},  {19, &MeasurementBlock::InputVoltB, 100},
    {23, &MeasurementBlock::InputVoltC, 100},  {27, &MeasurementBlock::OutputVoltA, 100},
    {31, &MeasurementBlock::OutputVoltB, 100}, {35, &MeasurementBlock::OutputVoltC, 100},
    {51, &MeasurementBlock::BattVolt, 100},    {55, &MeasurementBlock::OutputFreq, 100},
};

// Load percentages are stored as sent, with divisor 1.
constexpr WordField kLoadFields[] = {
    {95, &MeasurementBlock::LoadPctA, 1},
    {99, &MeasurementBlock::LoadPctB, 1},
    {103, &MeasurementBlock::LoadPctC, 1},
};

void StoreWords(const AsciiInfo& info, MeasurementBlock& meas, const WordField* first, const WordField* last)
{
    for (const WordField* f = first; f != last; ++f)
        if (auto v = info.Hex4(f->Pos))
            meas.*(f->Field) = *v / f->Divisor;
}

// Stores a battery current pair given in hundredths; the sum follows the second value.
void StorePair(const AsciiInfo& info, int pos, double& p, double& n, double& sum)
{
    // If the first value is missing, the old p stays and still feeds the sum. If the second is
    // missing, n and the sum keep their old values. For example, 01F4 and 0064 give 5.00 + 1.00 =
    // 6.00.
    if (auto v = info.Hex4(pos))
        p = *v / 100.0;
    if (auto v = info.Hex4(pos + 4)) {
        n = *v / 100.0;
        sum = p + n;
    }
}

void DecodeStatus(const AsciiInfo& info, DeviceRecord& rec)
{
    StatusBlock& s = rec.Status;
    // This is kept as an optional so that the mode is touched only when the reply reached this
    // byte.
    const auto upsState = info.Hex2(19);
    if (upsState)
        s.UpsState = static_cast<uint8_t>(*upsState);
    if (auto v = info.Hex4Prefix(21))
        s.YdtState = static_cast<uint16_t>(*v);
    if (auto v = info.Hex4Prefix(25))
        s.INVState1 = static_cast<uint16_t>(*v);
    if (auto v = info.Hex4Prefix(29))
        s.INVState2 = static_cast<uint16_t>(*v);
    // SysState is read from two hex digits only, unlike the four-digit words before it.
    if (auto v = info.Hex2(33))
        s.SysState = static_cast<uint16_t>(*v);
    // A reply cut off before the mode byte says nothing about the mode.
    if (upsState) {
        rec.Mode = s.UpsState;
        s.ModeArmed = 1;
    }
    // This runs even when nothing was parsed, and it works from whatever status words the record
    // now holds.
    DeriveSwitchStates(rec);
}

void DecodeAlarms(const AsciiInfo& info, DeviceRecord& rec)
{
    StatusBlock& s = rec.Status;
    if (auto v = info.Hex4Prefix(33))
        s.YdtAlarm1 = static_cast<uint16_t>(*v);
    if (auto v = info.Hex4Prefix(37))
        s.YdtAlarm2 = static_cast<uint16_t>(*v);
    if (auto v = info.Hex4Prefix(41))
        s.INVAlarm1 = static_cast<uint16_t>(*v);
    if (auto v = info.Hex4Prefix(45))
        s.INVAlarm2 = static_cast<uint16_t>(*v);
    if (auto v = info.Hex2(49))
        s.SysAlarm = static_cast<uint16_t>(*v);
    // The list is rebuilt from all the alarm words, including those this reply did not update.
    BuildAlarmList(rec);
}

void DecodeLoadAndCurrents(const AsciiInfo& info, DeviceRecord& rec)
{
    StoreWords(info, rec.Meas, std::begin(kLoadFields), std::end(kLoadFields));
    StorePair(info, 143, rec.BattCurrP, rec.BattCurrN, rec.Meas.BattCurr);
    StorePair(info, 151, rec.BattChargeCurrP, rec.BattChargeCurrN, rec.Meas.BattChargeCurr);
}

void DecodeBattery(const AsciiInfo& info, MeasurementBlock& meas)
{
    // Temperature, backup time and capacity are stored without scaling.
    if (auto v = info.Hex4(23))
        meas.BattTemp = *v;
    if (auto v = info.Hex4(35))
        meas.BattBackupTime = *v;
    if (auto v = info.Hex4(39))
        meas.BattCapacity = *v;
}

}  // namespace

TYdtV31Protocol::TYdtV31Protocol(uint8_t* txBuffer, const uint8_t* rxBuffer)
    : TAsciiCodec(txBuffer, rxBuffer, kVersion)
{
}

uint8_t TYdtV31Protocol::StepCommand(uint8_t step) const
{
    return step >= 1 && step <= kReadSteps ? kStepCommands[step - 1] : kStepCommands[0];
}

void TYdtV31Protocol::DecodeStep(uint8_t step, const AsciiInfo& info)
{
    // The record is that of the unit the codec is currently addressing.
    DeviceRecord& rec = DeviceAt(Address);
    switch (step) {
    case 1:
        StoreWords(info, rec.Meas, std::begin(kAnalogFields), std::end(kAnalogFields));
        break;
    case 2:
        DecodeStatus(info, rec);
        break;
    case 3:
        DecodeAlarms(info, rec);
        break;
    case 4:
        DecodeLoadAndCurrents(info, rec);
        break;
    case 5:
        DecodeBattery(info, rec.Meas);
        break;
    // An unknown step stores nothing and triggers no recomputation.
    default:
        break;
    }
}

}  // namespace pellor
