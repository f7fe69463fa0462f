#pragma once
// Everything the program knows about one UPS: link counters, measurements, switches, mode,
// alarms, settings registers and raw status words. One record per bus address.
#include <array>
#include <cstdint>

#include "protocol/link_state.h"
#include "state/settings_block.h"

namespace pellor {

constexpr int kDeviceCount = 253;    // bus addresses 0..252; 0 is never a real device
constexpr int kMaxAlarms = 80;

// Measured values, already in V, A, Hz, % and minutes; BattTemp alone in tenths of a degree.
// Stored verbatim (168 bytes) in every data log record: see measurement_block.h for the bytes.
struct MeasurementBlock
{
    double InputVoltA = 0, InputVoltB = 0, InputVoltC = 0;
    double InputCurrA = 0, InputCurrB = 0, InputCurrC = 0;
    double OutputVoltA = 0, OutputVoltB = 0, OutputVoltC = 0;
    double OutputCurrA = 0, OutputCurrB = 0, OutputCurrC = 0;
    double LoadPctA = 0, LoadPctB = 0, LoadPctC = 0;
    double OutputFreq = 0;
    double BattVolt = 0;
    int32_t BattCapacity = 0;
    uint16_t BattBackupTime = 0;
    double BattTemp = 0;
    double BattCurr = 0;
    double BattChargeCurr = 0;
};

// Raw status words of the device; copied verbatim (66 bytes) into every device event record.
struct StatusBlock
{
    uint16_t RecState1 = 0, RecState2 = 0, RecAlarm1 = 0, RecAlarm2 = 0;
    uint16_t RecFaultA1 = 0, RecFaultA2 = 0, RecFaultB1 = 0, RecFaultB2 = 0;
    uint16_t INVState1 = 0, INVState2 = 0, INVAlarm1 = 0, INVAlarm2 = 0;
    uint16_t INVFaultA1 = 0, INVFaultA2 = 0, INVFaultB1 = 0, INVFaultB2 = 0;
    uint16_t ECUState1 = 0, ECUState2 = 0, ECUAlarm1 = 0, ECUAlarm2 = 0;
    uint16_t ECUFaultA1 = 0, ECUFaultA2 = 0, ECUFaultB1 = 0, ECUFaultB2 = 0;
    uint16_t YdtState = 0;
    uint16_t YdtAlarm1 = 0, YdtAlarm2 = 0;
    uint16_t SysState = 0, SysAlarm = 0;
    uint8_t UpsState = 0;
    uint8_t ModeArmed = 0;   // 1 once a status reply was decoded since the last link reset
};

struct AlarmEntry
{
    int32_t Code = 0;
    uint8_t Mask = 0;   // which bits of a multi-bit alarm are set (1, 2, 4, 8, 16 combined)

    friend bool operator==(const AlarmEntry&, const AlarmEntry&) = default;
};

struct DeviceRecord
{
    // Link and statistics
    uint8_t Address = 0;
    uint8_t LinkState = kLinkOk;   // kLinkOk, kLinkError or kLinkLost
    int32_t FailCount = 0;
    // A request's reply time ended without a valid reply since the unit last answered: what is
    // known of it may be out of date.
    bool Unanswered = false;
    // When the unit last gave a valid reply (Unix seconds; 0 never) and in which round of the
    // poll over the listed units (PollRounds), so a window can tell how old its values are.
    int64_t RepliedAt = 0;
    uint32_t RepliedRound = 0;
    int32_t RequestCount = 0;
    int32_t ReceptionCount = 0;
    int32_t ReplyCount = 0;
    int32_t SuccessRate = 0;

    MeasurementBlock Meas;

    // Switch and supply
    uint8_t InputSwitch = 0, OutputSwitch = 0, BypassSwitch = 0, MaintSwitch = 0, BattTestFlag = 0;
    uint8_t InputSupply = 0;   // 0 none, 1 mains, 2 battery, 3 joint
    uint8_t UpsSupply = 0;     // 0 none, 1 inverter, 2 bypass

    // Mode and alarms
    int32_t Mode = -1;
    int32_t LoggedMode = -1;
    std::array<AlarmEntry, kMaxAlarms> AlarmList{};
    uint8_t AlarmCount = 0;
    std::array<AlarmEntry, kMaxAlarms> PrevAlarmList{};
    uint8_t PrevAlarmCount = 0;

    SettingsBlock Settings;

    // Battery detail; a codec storing the second of a pair also stores the sum in Meas.
    double BattVoltP = 0, BattVoltN = 0;
    double BattCurrP = 0, BattCurrN = 0;
    double BattChargeCurrP = 0, BattChargeCurrN = 0;

    StatusBlock Status;

    // Link totals since the program started, for the counters the feeds export: unlike the
    // counts above they are never reset or rescaled.
    uint64_t TotalRequests = 0;
    uint64_t TotalReplies = 0;
    uint64_t TotalLinkLosses = 0;
};

}  // namespace pellor
