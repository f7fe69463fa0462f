#include "feeds/ups_status.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "protocol/alarm_names.h"

namespace pellor {

namespace {

// Mode codes as units report them.
constexpr int32_t kModeStandby = 1;
constexpr int32_t kModeNonOutput = 2;
constexpr int32_t kModeBypass = 3;
constexpr int32_t kModeBattery = 5;
constexpr int32_t kModeBatteryTest = 6;
constexpr int32_t kModeSoftStart = 7;
constexpr int32_t kModeEco = 8;
constexpr int32_t kModeEpo = 9;
constexpr int32_t kModeMaintBypass = 10;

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

bool OneOf(int32_t mode, std::initializer_list<int32_t> modes)
{
    return std::find(modes.begin(), modes.end(), mode) != modes.end();
}

}  // namespace

bool IsLowBatteryAlarm(int32_t code)
{
    return std::find(kLowBatteryAlarms.begin(), kLowBatteryAlarms.end(), code) != kLowBatteryAlarms.end();
}

bool IsOverloadAlarm(int32_t code)
{
    return std::find(kOverloadAlarms.begin(), kOverloadAlarms.end(), code) != kOverloadAlarms.end();
}

UpsCondition DeriveUpsCondition(const DeviceRecord& rec)
{
    UpsCondition c;
    c.OnBattery = OneOf(rec.Mode, {kModeBattery, kModeBatteryTest}) || rec.InputSupply == kInputBattery;
    c.Off = OneOf(rec.Mode, {kModeStandby, kModeNonOutput, kModeSoftStart, kModeEpo});
    // A unit that reports no input supply but feeds its output is taken to run from the mains.
    c.OnLine = !c.OnBattery && (rec.InputSupply == kInputMains || rec.InputSupply == kInputJoint ||
                                (rec.InputSupply == 0 && !c.Off));
    // ECO runs the load on the bypass on purpose: that is normal operation, not a transfer.
    c.Bypass = OneOf(rec.Mode, {kModeBypass, kModeMaintBypass}) ||
               (rec.UpsSupply == kUpsBypass && rec.Mode != kModeEco);
    c.Discharging = c.OnBattery || (rec.Status.RecState1 & kRecDischargingBits) != 0;
    c.Charging = !c.Discharging && rec.Meas.BattChargeCurr > 0;
    for (const ActiveAlarm& alarm : NamedAlarms(rec)) {
        c.Alarm = true;
        c.LowBattery = c.LowBattery || IsLowBatteryAlarm(alarm.Code);
        c.Overload = c.Overload || IsOverloadAlarm(alarm.Code);
    }
    return c;
}

std::array<std::pair<const char*, bool>, 9> StatusTokens(const UpsCondition& c)
{
    return {{
        {"OL", c.OnLine},
        {"OB", c.OnBattery},
        {"LB", c.LowBattery},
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
    return c.Charging ? "charging" : "resting";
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
