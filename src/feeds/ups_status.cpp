#include "feeds/ups_status.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "protocol/alarm_names.h"
#include "protocol/operating_mode.h"

namespace pellor {

namespace {

// InputSupply and UpsSupply values.
constexpr uint8_t kInputMains = 1;
constexpr uint8_t kInputBattery = 2;
constexpr uint8_t kInputJoint = 3;
constexpr uint8_t kUpsBypass = 2;

constexpr uint16_t kRecDischargingBits = 0x003C;   // RecState1 bits 2-5

// BAT Low Pre-warning, Battery EOD, Battery Voltage low, Battery under voltage.
constexpr std::array<int32_t, 4> kLowBatteryAlarms{260, 262, 263, 388};
// Inverter Overload, Parallel Overload, Bypass Overload.
constexpr std::array<int32_t, 3> kOverloadAlarms{293, 323, 324};
// No Battery, Battery Fault: the battery must be fitted or replaced.
constexpr std::array<int32_t, 2> kReplaceBatteryAlarms{264, 385};
// Mains Freq. Abnormal, Mains Volt. Abnormal, No Main.
constexpr std::array<int32_t, 3> kMainsAlarms{267, 268, 270};

// Below this on any input phase the mains is taken to be gone.
constexpr double kMainsPresentVolts = 50.0;

bool OneOf(int32_t mode, std::initializer_list<int32_t> modes)
{
    return std::find(modes.begin(), modes.end(), mode) != modes.end();
}

template <size_t N> bool In(const std::array<int32_t, N>& codes, int32_t code)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

}  // namespace

bool IsLowBatteryAlarm(int32_t code)
{
    return In(kLowBatteryAlarms, code);
}

bool IsOverloadAlarm(int32_t code)
{
    return In(kOverloadAlarms, code);
}

UpsCondition DeriveUpsCondition(const DeviceRecord& rec)
{
    UpsCondition c;
    bool mainsAlarm = false;
    for (const ActiveAlarm& alarm : NamedAlarms(rec)) {
        c.Alarm = true;
        c.LowBattery = c.LowBattery || IsLowBatteryAlarm(alarm.Code);
        c.Overload = c.Overload || IsOverloadAlarm(alarm.Code);
        c.ReplaceBattery = c.ReplaceBattery || In(kReplaceBatteryAlarms, alarm.Code);
        mainsAlarm = mainsAlarm || In(kMainsAlarms, alarm.Code);
    }
    const bool mainsPresent =
        !mainsAlarm && std::min({rec.Meas.InputVoltA, rec.Meas.InputVoltB, rec.Meas.InputVoltC}) >= kMainsPresentVolts;
    // A battery test runs the load from the battery while the mains stands by: OL, never OB, so
    // no client takes the test for a mains failure and LB near the end of a test shuts no host
    // down. It gets no CAL token: upsmon 2.8.0 (Debian 12) never clears CAL once seen and from then
    // on ignores OB with LB on that unit, so one test would disarm every later shutdown. Should
    // the mains fail during the test, the unit is on battery for real: OB.
    c.BatteryTest = rec.Mode == kModeBatteryTest;
    const bool testOnMains = c.BatteryTest && mainsPresent;
    c.OnBattery =
        !testOnMains && (OneOf(rec.Mode, {kModeBattery, kModeBatteryTest}) || rec.InputSupply == kInputBattery);
    c.Off = OneOf(rec.Mode, {kModeStandby, kModeNoOutput, kModeSoftStart, kModeEpo});
    // A unit that reports no input supply but feeds its output is taken to run from the mains.
    c.OnLine = testOnMains || (!c.OnBattery && (rec.InputSupply == kInputMains || rec.InputSupply == kInputJoint ||
                                                  (rec.InputSupply == 0 && !c.Off)));
    // ECO runs the load on the bypass on purpose: that is normal operation, not a transfer.
    c.Bypass = OneOf(rec.Mode, {kModeBypass, kModeMaintBypass}) ||
               (rec.UpsSupply == kUpsBypass && rec.Mode != kModeEco);
    c.Discharging = c.OnBattery || c.BatteryTest || (rec.Status.RecState1 & kRecDischargingBits) != 0;
    // No status word tells a charger's bulk or boost phase from its float: a charge current into a
    // battery below full capacity is charging, one into a full battery is floating.
    const bool chargeCurrent = !c.Discharging && rec.Meas.BattChargeCurr > 0;
    c.Charging = chargeCurrent && rec.Meas.BattCapacity < 100;
    c.Floating = chargeCurrent && rec.Meas.BattCapacity >= 100;
    return c;
}

std::array<std::pair<const char*, bool>, kStatusTokenCount> StatusTokens(const UpsCondition& c)
{
    return {{
        {"OL", c.OnLine},
        {"OB", c.OnBattery},
        {"LB", c.LowBattery},
        {"RB", c.ReplaceBattery},
        {"BYPASS", c.Bypass},
        {"CHRG", c.Charging},
        {"DISCHRG", c.Discharging},
        {"OFF", c.Off},
        {"OVER", c.Overload},
        {"ALARM", c.Alarm},
    }};
}

std::string UpsStatusText(const UpsCondition& c)
{
    std::string out;
    for (const auto& [token, set] : StatusTokens(c)) {
        if (!set)
            continue;
        if (!out.empty())
            out += ' ';
        out += token;
    }
    return out;
}

std::string ChargerStatusText(const UpsCondition& c)
{
    if (c.Discharging)
        return "discharging";
    if (c.Charging)
        return "charging";
    return c.Floating ? "floating" : "resting";
}

std::vector<ActiveAlarm> NamedAlarms(const DeviceRecord& rec)
{
    std::vector<ActiveAlarm> out;
    const int count = std::min<int>(rec.AlarmCount, kMaxAlarms);
    for (int i = 0; i < count; ++i) {
        const AlarmEntry& entry = rec.AlarmList[static_cast<size_t>(i)];
        const AlarmName* name = FindAlarmName(entry.Code);
        if (entry.Code == 0 || name == nullptr)
            continue;
        out.push_back({entry.Code, entry.Mask, name->English});
    }
    return out;
}

std::string EnglishAlarmText(const ActiveAlarm& alarm)
{
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "%03X-%02X ", static_cast<unsigned>(alarm.Code),
                  static_cast<unsigned>(alarm.Mask));
    return prefix + alarm.English;
}

}  // namespace pellor
