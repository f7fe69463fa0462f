// The whole Modbus register map, one row per register: every register of the read cycle gets a
// value of its own, and every field of the record must hold the value of its own register. A
// swapped pair of registers, or a register decoded into the wrong field, fails here by name.
#include "protocol/modbus_codec.h"

#include "state/command_queue.h"
#include "state/engine_state.h"
#include "state/model_name.h"
#include "protocol/device_table.h"
#include "protocol/modbus_frame.h"
#include "protocol/setting_values.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace pellor {
namespace {

// How the codec is expected to turn a register word into its field.
enum class Conv {
    Tenths,  // v / 10 as a double
    Whole,   // v
    LowByte, // v & 0xFF
    DivTen,  // v / 10, integer division
};

// Everything is returned as a double so it compares directly with the getters; DivTen truncates,
// so 125 gives 12.
double Expected(Conv conv, uint16_t v)
{
    switch (conv) {
    case Conv::Tenths:
        return v / 10.0;
    case Conv::Whole:
        return v;
    case Conv::LowByte:
        return v & 0xFF;
    case Conv::DivTen:
        return v / 10;
    }
    // Reached only for a value outside the enum; no field is expected to read -1.
    return -1;
}

// One register: its one-based number, the field's name for failure messages, a getter for that
// field, and its conversion.
struct MapRow
{
    uint32_t reg;
    const char* field;
    double (*get)(const DeviceRecord&);
    Conv conv;
};

// Supplies both the name and the getter from one expression; the captureless lambda converts to
// the plain function pointer MapRow holds.
#define FIELD(expr) #expr, [](const DeviceRecord& r) -> double { return r.expr; }

// Written from the device's register list, not from the codec.
const MapRow kDecodeMap[] = {
    {30001, FIELD(Meas.InputVoltA), Conv::Tenths},     {30002, FIELD(Meas.InputVoltB), Conv::Tenths},
    {30003, FIELD(Meas.InputVoltC), Conv::Tenths},     {30005, FIELD(Meas.InputCurrA), Conv::Tenths},
    {30006, FIELD(Meas.InputCurrB), Conv::Tenths},     {30007, FIELD(Meas.InputCurrC), Conv::Tenths},
    {30011, FIELD(Meas.OutputVoltA), Conv::Tenths},    {30012, FIELD(Meas.OutputVoltB), Conv::Tenths},
    {30013, FIELD(Meas.OutputVoltC), Conv::Tenths},    {30014, FIELD(Meas.OutputFreq), Conv::Tenths},
    {30015, FIELD(Meas.OutputCurrA), Conv::Tenths},    {30016, FIELD(Meas.OutputCurrB), Conv::Tenths},
    {30017, FIELD(Meas.OutputCurrC), Conv::Tenths},    {30021, FIELD(Meas.LoadPctA), Conv::Whole},
    {30022, FIELD(Meas.LoadPctB), Conv::Whole},        {30023, FIELD(Meas.LoadPctC), Conv::Whole},
    {30031, FIELD(BattVoltP), Conv::Tenths},           {30032, FIELD(BattVoltN), Conv::Tenths},
    {30033, FIELD(BattCurrP), Conv::Tenths},           {30034, FIELD(BattCurrN), Conv::Tenths},
    {30035, FIELD(BattChargeCurrP), Conv::Tenths},     {30036, FIELD(BattChargeCurrN), Conv::Tenths},
    {30037, FIELD(Meas.BattCapacity), Conv::Whole},    {30038, FIELD(Meas.BattBackupTime), Conv::Whole},
    {30039, FIELD(Meas.BattTemp), Conv::Whole},        {30071, FIELD(Status.UpsState), Conv::LowByte},
    {30072, FIELD(Status.SysState), Conv::Whole},      {30073, FIELD(Status.SysAlarm), Conv::Whole},
    {30081, FIELD(Status.RecState1), Conv::Whole},     {30082, FIELD(Status.RecState2), Conv::Whole},
    {30083, FIELD(Status.RecAlarm1), Conv::Whole},     {30084, FIELD(Status.RecAlarm2), Conv::Whole},
    {30085, FIELD(Status.RecFaultA1), Conv::Whole},    {30086, FIELD(Status.RecFaultA2), Conv::Whole},
    {30087, FIELD(Status.RecFaultB1), Conv::Whole},    {30088, FIELD(Status.RecFaultB2), Conv::Whole},
    {30091, FIELD(Status.INVState1), Conv::Whole},     {30092, FIELD(Status.INVState2), Conv::Whole},
    {30093, FIELD(Status.INVAlarm1), Conv::Whole},     {30094, FIELD(Status.INVAlarm2), Conv::Whole},
    {30095, FIELD(Status.INVFaultA1), Conv::Whole},    {30096, FIELD(Status.INVFaultA2), Conv::Whole},
    {30097, FIELD(Status.INVFaultB1), Conv::Whole},    {30098, FIELD(Status.INVFaultB2), Conv::Whole},
    {30101, FIELD(Status.ECUState1), Conv::Whole},     {30102, FIELD(Status.ECUState2), Conv::Whole},
    {30103, FIELD(Status.ECUAlarm1), Conv::Whole},     {30104, FIELD(Status.ECUAlarm2), Conv::Whole},
    {30105, FIELD(Status.ECUFaultA1), Conv::Whole},    {30106, FIELD(Status.ECUFaultA2), Conv::Whole},
    {30107, FIELD(Status.ECUFaultB1), Conv::Whole},    {30108, FIELD(Status.ECUFaultB2), Conv::Whole},
    {40002, FIELD(Settings.SysID), Conv::LowByte},     {40003, FIELD(Settings.Reg40003), Conv::LowByte},
    {40004, FIELD(Settings.SetMode), Conv::Whole},     {40005, FIELD(Settings.VoltLevel), Conv::LowByte},
    {40006, FIELD(Settings.FreqLevel), Conv::LowByte}, {40007, FIELD(Settings.ParaNum), Conv::LowByte},
    {40008, FIELD(Settings.RedunNum), Conv::LowByte},  {40009, FIELD(Settings.BpChg), Conv::LowByte},
    {40011, FIELD(Settings.BpsFreq), Conv::LowByte},   {40012, FIELD(Settings.BpsVMax), Conv::LowByte},
    {40013, FIELD(Settings.BpsVMin), Conv::Whole},     {40014, FIELD(Settings.OutputVFine), Conv::Whole},
    {40015, FIELD(Settings.BattNum), Conv::Whole},     {40016, FIELD(Settings.Reg40016), Conv::Whole},
    {40017, FIELD(Settings.BattGroup), Conv::Whole},   {40018, FIELD(Settings.BattBoostV), Conv::Whole},
    {40019, FIELD(Settings.BattFloat), Conv::Whole},   {40020, FIELD(Settings.EodV), Conv::Whole},
    {40021, FIELD(Settings.BattCap), Conv::Whole},     {40022, FIELD(Settings.PreAlarm), Conv::Whole},
    {40023, FIELD(Settings.MaxChgCurr), Conv::DivTen}, {40025, FIELD(Settings.BoostLast), Conv::Whole},
    {40027, FIELD(Settings.Reg40027), Conv::Whole},    {40028, FIELD(Settings.Reg40028), Conv::Whole},
    {40029, FIELD(Settings.OptVolt), Conv::LowByte},   {40101, FIELD(Settings.Reg40101), Conv::Whole},
    {40102, FIELD(Settings.SwitchFlags), Conv::Whole}, {40103, FIELD(Settings.Reg40103), Conv::Whole},
    {40105, FIELD(Settings.BpsFRate), Conv::Whole},
};

#undef FIELD

// Fields no Modbus register feeds; they must stay as they were.
const std::pair<const char*, double (*)(const DeviceRecord&)> kUntouched[] = {
    {"Status.YdtState", [](const DeviceRecord& r) -> double { return r.Status.YdtState; }},
    {"Status.YdtAlarm1", [](const DeviceRecord& r) -> double { return r.Status.YdtAlarm1; }},
    {"Status.YdtAlarm2", [](const DeviceRecord& r) -> double { return r.Status.YdtAlarm2; }},
};

// A value of its own for the i-th mapped register: high and low bytes both distinct from every
// other row's, none of them 0.
uint16_t ValueOfRow(std::size_t i)
{
    // Row 0 gets 0x1101 and row 1 gets 0x1202; the low byte is the row number plus one, and the
    // high byte is that plus 0x10.
    return static_cast<uint16_t>(0x1000 + (i + 1) * 0x0101);
}
// Registers inside a step's range but with no row get this value, so a field decoded from a
// neighbouring register shows it instead of its own row's value.
constexpr uint16_t kUnmappedValue = 0xEEEE;

std::vector<uint8_t> ReadReply(uint8_t address, const ModbusReadStep& step,
                               const std::map<uint32_t, uint16_t>& values)
{
    // Header of a read reply: address, function, and a byte count of two per register.
    std::vector<uint8_t> frame{address, step.Function, static_cast<uint8_t>(2 * step.Count)};
    for (int k = 0; k < step.Count; ++k) {
        // step.Register is one-based, like the map keys, so the k-th word of the reply is register
        // step.Register + k.
        const auto it = values.find(step.Register + static_cast<uint32_t>(k));
        const uint16_t v = it != values.end() ? it->second : kUnmappedValue;
        frame.push_back(static_cast<uint8_t>(v >> 8));
        frame.push_back(static_cast<uint8_t>(v & 0xFF));
    }
    const uint16_t crc = Crc16(frame.data(), static_cast<int>(frame.size()));
    // The CRC goes out low byte first, the order DecodeReply checks.
    frame.push_back(static_cast<uint8_t>(crc & 0xFF));
    frame.push_back(static_cast<uint8_t>(crc >> 8));
    return frame;
}

TEST(ModbusRegisterMap, EveryRegisterOfTheReadCycleLandsInItsOwnField)
{
    // The checks below expect the kUntouched fields and device 2 to read 0 after this.
    InitDeviceTable();
    SearchMode = 0;
    std::map<uint32_t, uint16_t> values;
    for (std::size_t i = 0; i < std::size(kDecodeMap); ++i)
        values[kDecodeMap[i].reg] = ValueOfRow(i);

    TMModbus codec{TxBuffer.data(), RxBuffer.data()};
    codec.Address = 1;
    // The codec fields are set directly for each step, so all six steps are decoded whatever the
    // model is, and each reply must be accepted.
    for (int step = 1; step <= 6; ++step) {
        const ModbusReadStep& s = ModbusCycleStep(step);
        codec.Function = s.Function;
        codec.Register = s.Register;
        codec.Count = s.Count;
        const auto reply = ReadReply(1, s, values);
        ASSERT_TRUE(codec.DecodeReply(reply.data(), static_cast<int>(reply.size()))) << "step " << step;
    }

    const DeviceRecord& rec = DeviceAt(1);
    for (const MapRow& row : kDecodeMap)
        EXPECT_EQ(row.get(rec), Expected(row.conv, values[row.reg])) << row.reg << " -> " << row.field;
    for (const auto& [field, get] : kUntouched)
        EXPECT_EQ(get(rec), 0) << field;

    // What is derived from the registers.
    const auto tenths = [&](uint32_t reg) { return values[reg] / 10.0; };
    EXPECT_EQ(rec.Meas.BattVolt, tenths(30031) + tenths(30032));
    EXPECT_EQ(rec.Meas.BattCurr, tenths(30033) + tenths(30034));
    EXPECT_EQ(rec.Meas.BattChargeCurr, tenths(30035) + tenths(30036));
    EXPECT_EQ(rec.Mode, values[30071] & 0xFF);
    EXPECT_EQ(rec.Status.ModeArmed, 1);
    // Other devices keep nothing of it.
    EXPECT_EQ(DeviceAt(2).Meas.InputVoltA, 0);
}

struct WriteRow
{
    uint32_t reg;
    const char* field;
    void (*set)(SettingsBlock&, uint32_t);
    uint16_t (*expect)(uint32_t stored);
};

// The stored value is cast to the field's own type, so a field narrower than 32 bits keeps only
// what fits.
#define SET(name) #name, [](SettingsBlock & s, uint32_t v) { s.name = static_cast<decltype(s.name)>(v); }

// For registers sent as the full low 16 bits of the field.
uint16_t AsIs(uint32_t v)
{
    return static_cast<uint16_t>(v);
}
// For registers sent as only the field's low byte.
uint16_t Byte(uint32_t v)
{
    return static_cast<uint16_t>(v & 0xFF);
}

// Expected write value per setting register, each computed from the value stored in its field.
const WriteRow kWriteMap[] = {
    {40002, SET(SysID), Byte},
    {40003, SET(Reg40003), Byte},
    {40004, SET(SetMode), AsIs}, // low 16 bits of the 32-bit field
    {40005, SET(VoltLevel), Byte},
    {40006, SET(FreqLevel), Byte},
    {40007, SET(ParaNum), Byte},
    {40008, SET(RedunNum), Byte},
    {40009, SET(BpChg), Byte},
    {40011, SET(BpsFreq), Byte},
    {40012, SET(BpsVMax), Byte},
    {40013, SET(BpsVMin), AsIs},
    {40014, SET(OutputVFine), AsIs},
    {40015, SET(BattNum), AsIs},
    {40016, SET(Reg40016), AsIs},
    {40017, SET(BattGroup), AsIs},
    {40018, SET(BattBoostV), AsIs},
    {40019, SET(BattFloat), AsIs},
    {40020, SET(EodV), AsIs},
    {40021, SET(BattCap), AsIs},
    {40022, SET(PreAlarm), AsIs},
    {40023, SET(MaxChgCurr), [](uint32_t v) { return static_cast<uint16_t>(v * 10); }},
    {40025, SET(BoostLast), AsIs},
    {40027, SET(Reg40027), AsIs},
    {40028, SET(Reg40028), [](uint32_t) { return uint16_t{0}; }}, // read back, never written
    {40029, SET(OptVolt), Byte},
    {40101, SET(Reg40101), AsIs},
    {40102, SET(SwitchFlags), AsIs},
    {40103, SET(Reg40103), AsIs},
    {40105, SET(BpsFRate), AsIs},
};

#undef SET

TEST(ModbusRegisterMap, EveryWritableRegisterCarriesItsOwnSettingValue)
{
    SettingValues = SettingsBlock{};
    std::vector<uint32_t> stored;
    for (std::size_t i = 0; i < std::size(kWriteMap); ++i) {
        // MaxChgCurr is sent times ten; keep it small enough for 16 bits.
        uint32_t v = kWriteMap[i].reg == 40023 ? 1000 + i : ValueOfRow(i);
        if (kWriteMap[i].reg == 40004)
            v = 0x50000 + ValueOfRow(i);
        kWriteMap[i].set(SettingValues, v);
        stored.push_back(v);
    }
    // Control registers 20001–20003 send ControlValue rather than any setting field.
    ControlValue = 0x2468;
    for (std::size_t i = 0; i < std::size(kWriteMap); ++i) {
        const WriteRow& row = kWriteMap[i];
        EXPECT_EQ(TMModbus::GetWriteValue(row.reg), row.expect(stored[i])) << row.reg << " <- " << row.field;
    }
    for (uint32_t reg : {20001u, 20002u, 20003u})
        EXPECT_EQ(TMModbus::GetWriteValue(reg), 0x2468) << reg;
    // Registers with no setting field, including neighbours of mapped ones, must give 0.
    for (uint32_t reg : {20004u, 30001u, 40001u, 40010u, 40024u, 40026u, 40030u, 40104u, 40106u})
        EXPECT_EQ(TMModbus::GetWriteValue(reg), 0) << reg;
    // Restored so the values set here do not reach other tests that read SettingValues or
    // ControlValue.
    SettingValues = SettingsBlock{};
    ControlValue = 0;
}

} // namespace
} // namespace pellor
