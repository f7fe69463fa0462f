#pragma once
// A UPS's holding registers (Modbus only): as a unit reported them in its DeviceRecord, and as
// the operator wants them written in SettingValues.
#include <cstdint>

namespace pellor {

struct SettingsBlock
{
    uint8_t SysID = 0;
    uint8_t Reg40003 = 0;
    int32_t SetMode = 0;
    uint8_t VoltLevel = 0, FreqLevel = 0, ParaNum = 0, RedunNum = 0, BpChg = 0, BpsFreq = 0, BpsVMax = 0;
    uint16_t BpsVMin = 0, OutputVFine = 0, BattNum = 0, Reg40016 = 0, BattGroup = 0, BattBoostV = 0;
    uint16_t BattFloat = 0, EodV = 0, BattCap = 0, PreAlarm = 0, MaxChgCurr = 0, BoostLast = 0;
    uint16_t Reg40027 = 0, Reg40028 = 0, Reg40101 = 0, SwitchFlags = 0, Reg40103 = 0;
    uint16_t BpsFRate = 0;
    uint8_t OptVolt = 0;
};

} // namespace pellor
