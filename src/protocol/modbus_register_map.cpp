/*
 * Ties every five-digit Modbus register to the record field it fills, with its scaling, sign and
 * access. The one table serves both to decode replies and to fetch the words that writes carry.
 * Each row holds a member pointer in the RegisterField variant: std::visit recovers its exact
 * type, FieldOf splits it into owning block and value type, and BlockOf picks that block out of
 * the record. The compile-time checks keep the table sorted, free of duplicates and writable only
 * through settings fields, which FindModbusRegister and ModbusSettingWord rely on.
 */
#include "protocol/modbus_register_map.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <type_traits>

namespace pellor {

namespace {

using M = MeasurementBlock;
using R = DeviceRecord;
using S = StatusBlock;
using Set = SettingsBlock;
using enum RegisterScale;
using enum RegisterSign;
using enum RegisterAccess;

// From the device family's register list; every word is unsigned.
constexpr ModbusRegister kMap[] = {
    {30001, &M::InputVoltA, Tenths, Unsigned, Read},
    {30002, &M::InputVoltB, Tenths, Unsigned, Read},
    {30003, &M::InputVoltC, Tenths, Unsigned, Read},
    {30005, &M::InputCurrA, Tenths, Unsigned, Read},
    {30006, &M::InputCurrB, Tenths, Unsigned, Read},
    {30007, &M::InputCurrC, Tenths, Unsigned, Read},
    {30011, &M::OutputVoltA, Tenths, Unsigned, Read},
    {30012, &M::OutputVoltB, Tenths, Unsigned, Read},
    {30013, &M::OutputVoltC, Tenths, Unsigned, Read},
    {30014, &M::OutputFreq, Tenths, Unsigned, Read},
    {30015, &M::OutputCurrA, Tenths, Unsigned, Read},
    {30016, &M::OutputCurrB, Tenths, Unsigned, Read},
    {30017, &M::OutputCurrC, Tenths, Unsigned, Read},
    {30021, &M::LoadPctA, Whole, Unsigned, Read},
    {30022, &M::LoadPctB, Whole, Unsigned, Read},
    {30023, &M::LoadPctC, Whole, Unsigned, Read},
    {30031, &R::BattVoltP, Tenths, Unsigned, Read},
    {30032, &R::BattVoltN, Tenths, Unsigned, Read},
    {30033, &R::BattCurrP, Tenths, Unsigned, Read},
    {30034, &R::BattCurrN, Tenths, Unsigned, Read},
    {30035, &R::BattChargeCurrP, Tenths, Unsigned, Read},
    {30036, &R::BattChargeCurrN, Tenths, Unsigned, Read},
    {30037, &M::BattCapacity, Whole, Unsigned, Read},
    {30038, &M::BattBackupTime, Whole, Unsigned, Read},
    {30039, &M::BattTemp, Whole, Unsigned, Read}, // stays in tenths of a degree
    {30071, &S::UpsState, LowByte, Unsigned, Read},
    {30072, &S::SysState, Whole, Unsigned, Read},
    {30073, &S::SysAlarm, Whole, Unsigned, Read},
    {30081, &S::RecState1, Whole, Unsigned, Read},
    {30082, &S::RecState2, Whole, Unsigned, Read},
    {30083, &S::RecAlarm1, Whole, Unsigned, Read},
    {30084, &S::RecAlarm2, Whole, Unsigned, Read},
    {30085, &S::RecFaultA1, Whole, Unsigned, Read},
    {30086, &S::RecFaultA2, Whole, Unsigned, Read},
    {30087, &S::RecFaultB1, Whole, Unsigned, Read},
    {30088, &S::RecFaultB2, Whole, Unsigned, Read},
    {30091, &S::INVState1, Whole, Unsigned, Read},
    {30092, &S::INVState2, Whole, Unsigned, Read},
    {30093, &S::INVAlarm1, Whole, Unsigned, Read},
    {30094, &S::INVAlarm2, Whole, Unsigned, Read},
    {30095, &S::INVFaultA1, Whole, Unsigned, Read},
    {30096, &S::INVFaultA2, Whole, Unsigned, Read},
    {30097, &S::INVFaultB1, Whole, Unsigned, Read},
    {30098, &S::INVFaultB2, Whole, Unsigned, Read},
    {30101, &S::ECUState1, Whole, Unsigned, Read},
    {30102, &S::ECUState2, Whole, Unsigned, Read},
    {30103, &S::ECUAlarm1, Whole, Unsigned, Read},
    {30104, &S::ECUAlarm2, Whole, Unsigned, Read},
    {30105, &S::ECUFaultA1, Whole, Unsigned, Read},
    {30106, &S::ECUFaultA2, Whole, Unsigned, Read},
    {30107, &S::ECUFaultB1, Whole, Unsigned, Read},
    {30108, &S::ECUFaultB2, Whole, Unsigned, Read},
    {40002, &Set::SysID, LowByte, Unsigned, ReadWrite},
    {40003, &Set::Reg40003, LowByte, Unsigned, ReadWrite},
    {40004, &Set::SetMode, Whole, Unsigned, ReadWrite},
    {40005, &Set::VoltLevel, LowByte, Unsigned, ReadWrite},
    {40006, &Set::FreqLevel, LowByte, Unsigned, ReadWrite},
    {40007, &Set::ParaNum, LowByte, Unsigned, ReadWrite},
    {40008, &Set::RedunNum, LowByte, Unsigned, ReadWrite},
    {40009, &Set::BpChg, LowByte, Unsigned, ReadWrite},
    {40011, &Set::BpsFreq, LowByte, Unsigned, ReadWrite},
    {40012, &Set::BpsVMax, LowByte, Unsigned, ReadWrite},
    {40013, &Set::BpsVMin, Whole, Unsigned, ReadWrite},
    {40014, &Set::OutputVFine, Whole, Unsigned, ReadWrite},
    {40015, &Set::BattNum, Whole, Unsigned, ReadWrite},
    {40016, &Set::Reg40016, Whole, Unsigned, ReadWrite},
    {40017, &Set::BattGroup, Whole, Unsigned, ReadWrite},
    {40018, &Set::BattBoostV, Whole, Unsigned, ReadWrite},
    {40019, &Set::BattFloat, Whole, Unsigned, ReadWrite},
    {40020, &Set::EodV, Whole, Unsigned, ReadWrite},
    {40021, &Set::BattCap, Whole, Unsigned, ReadWrite},
    {40022, &Set::PreAlarm, Whole, Unsigned, ReadWrite},
    {40023, &Set::MaxChgCurr, DivTen, Unsigned, ReadWrite},
    {40025, &Set::BoostLast, Whole, Unsigned, ReadWrite},
    {40027, &Set::Reg40027, Whole, Unsigned, ReadWrite},
    {40028, &Set::Reg40028, Whole, Unsigned, Read}, // read back, never written
    {40029, &Set::OptVolt, LowByte, Unsigned, ReadWrite},
    {40101, &Set::Reg40101, Whole, Unsigned, ReadWrite},
    {40102, &Set::SwitchFlags, Whole, Unsigned, ReadWrite},
    {40103, &Set::Reg40103, Whole, Unsigned, ReadWrite},
    {40105, &Set::BpsFRate, Whole, Unsigned, ReadWrite},
};

// A row added out of order fails the build here rather than making lookups miss registers.
static_assert(std::is_sorted(std::begin(kMap), std::end(kMap),
                             [](const ModbusRegister& a, const ModbusRegister& b) {
                                 return a.Register < b.Register;
                             }),
              "FindModbusRegister searches the map by halves");
// With duplicates, lower_bound would return only the first row, and the second field would never
// be filled.
static_assert(std::adjacent_find(std::begin(kMap), std::end(kMap),
                                 [](const ModbusRegister& a, const ModbusRegister& b) {
                                     return a.Register == b.Register;
                                 }) == std::end(kMap),
              "a register has one field");

// A battery pair is reported as two halves; the measurement block keeps their sum, updated when
// the second half arrives.
struct BatteryPair
{
    // The arrival of this register triggers the sum, so the first half must already be stored by
    // then.
    uint32_t SecondRegister;
    double R::*First;
    double R::*Second;
    double M::*Sum;
};

// Battery voltage, current and charge current each come as P and N halves. After 30032, BattVolt =
// BattVoltP + BattVoltN, so halves of 200.5 and 201.0 give 401.5.
constexpr BatteryPair kBatteryPairs[] = {
    {30032, &R::BattVoltP, &R::BattVoltN, &M::BattVolt},
    {30034, &R::BattCurrP, &R::BattCurrN, &M::BattCurr},
    {30036, &R::BattChargeCurrP, &R::BattChargeCurrN, &M::BattChargeCurr},
};

// Every reply that reaches into the status words carries the mode register with it.
constexpr uint32_t kFirstStatusRegister = 30071;
constexpr uint32_t kLastStatusRegister = 30108;

// The class a field pointer points into and the field's type.
template <class P> struct FieldOf;
// Matches only pointers to data members: FieldOf<uint8_t SettingsBlock::*> gives SettingsBlock and
// uint8_t, and any other argument has no definition and fails to compile.
template <class Block, class Value> struct FieldOf<Value Block::*>
{
    using BlockType = Block;
    using ValueType = Value;
};

// The block is chosen at compile time. The battery halves point straight into DeviceRecord and
// take the last branch; a pointer into any other type would not compile there.
template <class Block> Block& BlockOf(DeviceRecord& rec)
{
    if constexpr (std::is_same_v<Block, MeasurementBlock>)
        return rec.Meas;
    else if constexpr (std::is_same_v<Block, StatusBlock>)
        return rec.Status;
    else if constexpr (std::is_same_v<Block, SettingsBlock>)
        return rec.Settings;
    else
        return rec;
}

template <class T> T Decoded(const ModbusRegister& row, uint16_t word)
{
    // Signed takes the word as two's complement: 0xFFF6 is -10 signed and 65526 unsigned. Every
    // row in kMap is Unsigned.
    const int32_t v = row.Sign == Signed ? static_cast<int16_t>(word) : static_cast<int32_t>(word);
    switch (row.Scale) {
    case Tenths:
        // Tenths divides in floating point: 2301 becomes 230.1.
        return static_cast<T>(v / 10.0);
    case LowByte:
        // LowByte uses the raw word, not the signed value: 0x1234 gives 0x34, which is 52.
        return static_cast<T>(word & 0xFF);
    case DivTen:
        // DivTen divides in integers and truncates: 125 gives 12.
        return static_cast<T>(v / 10);
    case Whole:
        break;
    }
    return static_cast<T>(v);
}

// A write takes its value from SettingValues, so only a settings field can be writable, and no
// writable register is scaled to tenths of a double.
constexpr bool IsSettingsField(const RegisterField& field)
{
    return std::holds_alternative<uint8_t Set::*>(field) || std::holds_alternative<uint16_t Set::*>(field) ||
           std::holds_alternative<int32_t Set::*>(field);
}
constexpr bool WritableRowsAreSettings()
{
    // Runs at compile time over all rows; one writable row outside SettingsBlock, or one scaled to
    // tenths, fails the build below.
    for (const ModbusRegister& row : kMap)
        if (row.Access == ReadWrite && (!IsSettingsField(row.Field) || row.Scale == Tenths))
            return false;
    return true;
}
static_assert(WritableRowsAreSettings());

} // namespace

std::span<const ModbusRegister> ModbusRegisterMap()
{
    return kMap;
}

const ModbusRegister* FindModbusRegister(uint32_t reg)
{
    // Binary search for the first row not below reg. A register in a gap, such as 30004, lands on
    // 30005, fails the equality test and gives nullptr.
    const auto* it = std::lower_bound(std::begin(kMap), std::end(kMap), reg,
                                      [](const ModbusRegister& row, uint32_t r) { return row.Register < r; });
    return it != std::end(kMap) && it->Register == reg ? it : nullptr;
}

void StoreModbusRegister(DeviceRecord& rec, uint32_t reg, uint16_t word)
{
    if (const ModbusRegister* row = FindModbusRegister(reg)) {
        std::visit(
            [&](auto field) {
                using Field = FieldOf<decltype(field)>;
                // The field's own type picks both Decoded's target and BlockOf's block. So a
                // Tenths word of 2301 into a double keeps 230.1, while an integer field would get
                // 230.
                BlockOf<typename Field::BlockType>(rec).*field =
                    Decoded<typename Field::ValueType>(*row, word);
            },
            row->Field);
    }
    // This runs whether or not the register was in the map. The sum uses both halves as stored at
    // this moment, so a P half decoded after its N half is not included until the next N.
    for (const BatteryPair& pair : kBatteryPairs)
        if (pair.SecondRegister == reg)
            rec.Meas.*pair.Sum = rec.*pair.First + rec.*pair.Second;
    if (reg >= kFirstStatusRegister && reg <= kLastStatusRegister) {
        // Mode is copied from whatever UpsState is stored, so decoding 30072 alone also refreshes
        // Mode from the last UpsState read.
        rec.Mode = rec.Status.UpsState;
        rec.Status.ModeArmed = 1;
    }
}

uint16_t ModbusSettingWord(const SettingsBlock& settings, uint32_t reg)
{
    const ModbusRegister* row = FindModbusRegister(reg);
    // Unknown registers and the read-only 40028 give 0 rather than a value.
    if (row == nullptr || row->Access != ReadWrite)
        return 0;
    return std::visit(
        [&](auto field) -> uint16_t {
            // std::visit instantiates this lambda for every alternative of RegisterField, and
            // settings.*field compiles only for SettingsBlock pointers, hence the compile-time
            // split.
            if constexpr (std::is_same_v<typename FieldOf<decltype(field)>::BlockType, SettingsBlock>) {
                const int32_t value = settings.*field;
                // DivTen is undone by multiplying: a stored MaxChgCurr of 12 goes out as 120, so a
                // 125 read earlier returns as 120. Values wider than 16 bits keep only their low
                // 16 bits.
                return static_cast<uint16_t>(row->Scale == DivTen ? value * 10 : value);
            } else {
                return 0; // never: only settings registers are writable
            }
        },
        row->Field);
}

} // namespace pellor
