#include "protocol/modbus_codec.h"

#include "equipment/equipment_list.h"
#include "protocol/alarm_list.h"
#include "protocol/device_table.h"
#include "protocol/modbus_frame.h"
#include "protocol/setting_values.h"
#include "protocol/switch_states.h"
#include "state/command_queue.h"
#include "state/engine_state.h"
#include "state/model_name.h"

#include <array>

namespace pellor {

namespace {

constexpr std::array<ModbusReadStep, 6> kReadCycle{{
    {4, 30001, 17}, // voltages, currents, output frequency
    {4, 30021, 19}, // load, battery
    {4, 30071, 40}, // mode and status words
    {3, 40001, 28}, // settings
    {3, 40101, 10}, // setting flags
    {3, 40029, 1},  // operation mode
}};

constexpr ModbusReadStep kSearchProbe{4, 30001, 14};

uint8_t LowByte(uint16_t v)
{
    return static_cast<uint8_t>(v & 0xFF);
}
double Tenths(uint16_t v)
{
    return v / 10.0;
}

// Status words 30081..30108 by register, in the order the device numbers them.
uint16_t* StatusWord(StatusBlock& s, uint32_t reg)
{
    std::array<uint16_t*, 8> rec{&s.RecState1,  &s.RecState2,  &s.RecAlarm1,  &s.RecAlarm2,
                                 &s.RecFaultA1, &s.RecFaultA2, &s.RecFaultB1, &s.RecFaultB2};
    std::array<uint16_t*, 8> inv{&s.INVState1,  &s.INVState2,  &s.INVAlarm1,  &s.INVAlarm2,
                                 &s.INVFaultA1, &s.INVFaultA2, &s.INVFaultB1, &s.INVFaultB2};
    std::array<uint16_t*, 8> ecu{&s.ECUState1,  &s.ECUState2,  &s.ECUAlarm1,  &s.ECUAlarm2,
                                 &s.ECUFaultA1, &s.ECUFaultA2, &s.ECUFaultB1, &s.ECUFaultB2};
    if (reg >= 30081 && reg <= 30088)
        return rec[reg - 30081];
    if (reg >= 30091 && reg <= 30098)
        return inv[reg - 30091];
    if (reg >= 30101 && reg <= 30108)
        return ecu[reg - 30101];
    return nullptr;
}

// The 16-bit settings 40013..40022 in register order.
uint16_t* WideSetting(SettingsBlock& s, uint32_t reg)
{
    std::array<uint16_t*, 10> words{&s.BpsVMin,    &s.OutputVFine, &s.BattNum, &s.Reg40016, &s.BattGroup,
                                    &s.BattBoostV, &s.BattFloat,   &s.EodV,    &s.BattCap,  &s.PreAlarm};
    if (reg >= 40013 && reg <= 40022)
        return words[reg - 40013];
    return nullptr;
}

// The byte-wide settings by register.
uint8_t* ByteSetting(SettingsBlock& s, uint32_t reg)
{
    switch (reg) {
    case 40002:
        return &s.SysID;
    case 40003:
        return &s.Reg40003;
    case 40005:
        return &s.VoltLevel;
    case 40006:
        return &s.FreqLevel;
    case 40007:
        return &s.ParaNum;
    case 40008:
        return &s.RedunNum;
    case 40009:
        return &s.BpChg;
    case 40011:
        return &s.BpsFreq;
    case 40012:
        return &s.BpsVMax;
    case 40029:
        return &s.OptVolt;
    default:
        return nullptr;
    }
}

// The remaining whole-word settings by register (40023 is scaled and handled apart).
uint16_t* OtherWordSetting(SettingsBlock& s, uint32_t reg)
{
    switch (reg) {
    case 40025:
        return &s.BoostLast;
    case 40027:
        return &s.Reg40027;
    case 40028:
        return &s.Reg40028;
    case 40101:
        return &s.Reg40101;
    case 40102:
        return &s.SwitchFlags;
    case 40103:
        return &s.Reg40103;
    case 40105:
        return &s.BpsFRate;
    default:
        return nullptr;
    }
}

} // namespace

const ModbusReadStep& ModbusCycleStep(int step)
{
    return kReadCycle.at(static_cast<std::size_t>(step - 1));
}

int TMModbus::CycleLengthFor(const DeviceRecord& rec) const
{
    if (rec.LinkState == 2)
        return 1;
    return ModelHasOperationMode(ModelName) ? 6 : 5;
}

void TMModbus::BuildRequest()
{
    // A request that is not built must not leave the previous frame's length behind for resending.
    TxLength = 0;
    if (SearchMode != 0) {
        Address = SearchAddress;
        TxAddress = static_cast<uint8_t>(Address);
        Function = kSearchProbe.Function;
        Register = kSearchProbe.Register;
        Count = kSearchProbe.Count;
        BuildFrame();
        return;
    }
    if (ManualMode != 0)
        return;

    if (const PendingCommand* cmd = TakePendingCommand()) {
        TxAddress = cmd->Address;
        Function = cmd->Function;
        Register = static_cast<uint32_t>(cmd->Register);
        Count = cmd->Count;
        Address = cmd->Address;
        EquipmentList.PollAddress = cmd->Address;
        BuildFrame();
        return;
    }

    CycleLength = static_cast<uint8_t>(CycleLengthFor(DeviceAt(Address)));
    ++CycleStep;
    // Address 0 is the broadcast address, never a unit: start at once with the first listed one.
    if (CycleStep > CycleLength || Address == 0) {
        CycleStep = 1;
        AdvancePollCursor();
        Address = EquipmentList.PollAddress;
    }
    const ModbusReadStep& step = ModbusCycleStep(CycleStep);
    TxAddress = static_cast<uint8_t>(Address);
    Function = step.Function;
    Register = step.Register;
    Count = step.Count;
    BuildFrame();
}

void TMModbus::BuildFrame()
{
    TxLength = 0;
    TargetAddress = static_cast<uint8_t>(Address);
    const ModbusRequest req{TxAddress, Function, Register, Count};
    TxLength = pellor::BuildFrame(req, &TMModbus::GetWriteValue, TxBuffer, kTxBufferSize);
}

uint16_t TMModbus::GetWriteValue(uint32_t reg)
{
    if (reg >= 20001 && reg <= 20003)
        return static_cast<uint16_t>(ControlValue);
    SettingsBlock& s = SettingValues;
    if (reg == 40004)
        return static_cast<uint16_t>(s.SetMode);
    if (reg == 40023)
        return static_cast<uint16_t>(s.MaxChgCurr * 10);
    // 40028 is read back but not one of the registers a setting write may carry.
    if (reg == 40028)
        return 0;
    if (const uint8_t* b = ByteSetting(s, reg))
        return *b;
    if (const uint16_t* w = WideSetting(s, reg))
        return *w;
    if (const uint16_t* o = OtherWordSetting(s, reg))
        return *o;
    return 0;
}

void TMModbus::DecodeRegister(uint32_t reg, uint16_t v)
{
    DeviceRecord& rec = DeviceAt(Address);
    MeasurementBlock& m = rec.Meas;
    StatusBlock& st = rec.Status;
    SettingsBlock& set = rec.Settings;

    switch (reg) {
    case 30001:
        m.InputVoltA = Tenths(v);
        break;
    case 30002:
        m.InputVoltB = Tenths(v);
        break;
    case 30003:
        m.InputVoltC = Tenths(v);
        break;
    case 30005:
        m.InputCurrA = Tenths(v);
        break;
    case 30006:
        m.InputCurrB = Tenths(v);
        break;
    case 30007:
        m.InputCurrC = Tenths(v);
        break;
    case 30011:
        m.OutputVoltA = Tenths(v);
        break;
    case 30012:
        m.OutputVoltB = Tenths(v);
        break;
    case 30013:
        m.OutputVoltC = Tenths(v);
        break;
    case 30014:
        m.OutputFreq = Tenths(v);
        break;
    case 30015:
        m.OutputCurrA = Tenths(v);
        break;
    case 30016:
        m.OutputCurrB = Tenths(v);
        break;
    case 30017:
        m.OutputCurrC = Tenths(v);
        break;
    case 30021:
        m.LoadPctA = v;
        break;
    case 30022:
        m.LoadPctB = v;
        break;
    case 30023:
        m.LoadPctC = v;
        break;
    case 30031:
        rec.BattVoltP = Tenths(v);
        break;
    case 30032:
        rec.BattVoltN = Tenths(v);
        m.BattVolt = rec.BattVoltP + rec.BattVoltN;
        break;
    case 30033:
        rec.BattCurrP = Tenths(v);
        break;
    case 30034:
        rec.BattCurrN = Tenths(v);
        m.BattCurr = rec.BattCurrP + rec.BattCurrN;
        break;
    case 30035:
        rec.BattChargeCurrP = Tenths(v);
        break;
    case 30036:
        rec.BattChargeCurrN = Tenths(v);
        m.BattChargeCurr = rec.BattChargeCurrP + rec.BattChargeCurrN;
        break;
    case 30037:
        m.BattCapacity = v;
        break;
    case 30038:
        m.BattBackupTime = v;
        break;
    case 30039:
        m.BattTemp = v;
        break;
    case 30071:
        st.UpsState = LowByte(v);
        break;
    case 30072:
        st.SysState = v;
        break;
    case 30073:
        st.SysAlarm = v;
        break;
    case 40004:
        set.SetMode = v;
        break;
    case 40023:
        set.MaxChgCurr = static_cast<uint16_t>(v / 10);
        break;
    default:
        if (uint16_t* w = StatusWord(st, reg))
            *w = v;
        else if (uint8_t* b = ByteSetting(set, reg))
            *b = LowByte(v);
        else if (uint16_t* ws = WideSetting(set, reg))
            *ws = v;
        else if (uint16_t* o = OtherWordSetting(set, reg))
            *o = v;
        break;
    }

    // Every reply that reaches into the status words carries the mode register with it.
    if (reg >= 30071 && reg <= 30108) {
        rec.Mode = st.UpsState;
        st.ModeArmed = 1;
    }
}

bool TMModbus::DecodeReply(const uint8_t* frame, int length)
{
    // Address, function and the two CRC bytes are the least any reply has.
    if (length < 4)
        return false;
    if (frame[0] != Address)
        return false;
    if (Crc16(frame, length) != 0)
        return false;
    if (SearchMode != 0)
        return true;

    bool result = true;
    const uint8_t f = frame[1];
    if (f == 3 || f == 4) {
        const int n = frame[2] / 2;
        if (n != Count)
            result = false;
        // Register words stop where the CRC begins, so a byte count larger than the reply never
        // turns the CRC into a register value.
        const int dataEnd = length - 2;
        for (int i = 0; i < n && 4 + 2 * i < dataEnd; ++i)
            DecodeRegister(Register + static_cast<uint32_t>(i),
                           static_cast<uint16_t>(frame[3 + 2 * i] << 8 | frame[4 + 2 * i]));
        DeviceRecord& rec = DeviceAt(Address);
        DeriveSwitchStates(rec);
        BuildAlarmList(rec);
    }
    if (f & 0x80)
        return false;
    return result;
}

} // namespace pellor
