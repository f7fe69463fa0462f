#pragma once
// A unit's state in the words every UPS client understands: the standard ups.status tokens
// (OL OB LB RB BYPASS CHRG DISCHRG OFF OVER ALARM), derived from mode, supply path, alarms and
// the battery's charge.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "protocol/device_record.h"

namespace pellor {

struct UpsCondition
{
    bool OnLine = false;         // OL: the mains feeds the unit, or stands by during a battery test
    bool OnBattery = false;      // OB: the battery carries the load because the mains is gone
    bool LowBattery = false;     // LB: battery pre-warning, end of discharge or low voltage
    bool ReplaceBattery = false; // RB: battery fault or no battery
    bool Bypass = false;         // BYPASS: the load is on the bypass
    bool BatteryTest = false;    // the unit tests its battery (OL while the mains is at hand; no token)
    bool Charging = false;       // CHRG: charge current into a battery below full capacity
    bool Floating = false;       // a float current into a full battery: no token of its own
    bool Discharging = false;    // DISCHRG
    bool Off = false;            // OFF: the unit feeds no output
    bool Overload = false;       // OVER: an overload alarm
    bool Alarm = false;          // ALARM: at least one named alarm is active
};

constexpr size_t kStatusTokenCount = 10;

UpsCondition DeriveUpsCondition(const DeviceRecord& rec);
// Every token with whether it is set, in the order ups.status lists them.
std::array<std::pair<const char*, bool>, kStatusTokenCount> StatusTokens(const UpsCondition& condition);
// "OB DISCHRG LB": the set tokens in the order above, blank-separated.
std::string UpsStatusText(const UpsCondition& condition);
// The battery.charger.status value: "charging", "discharging", "floating" or "resting".
std::string ChargerStatusText(const UpsCondition& condition);

// True for the alarm codes that mean the battery is about to run out; upsmon shuts hosts down
// on them, so they are named once here.
bool IsLowBatteryAlarm(int32_t code);
bool IsOverloadAlarm(int32_t code);

struct ActiveAlarm
{
    int32_t Code = 0;
    uint8_t Mask = 0;
    std::string English;   // the alarm's English name
};

// The active alarms that have a name, in list order (code-0 entries have none).
std::vector<ActiveAlarm> NamedAlarms(const DeviceRecord& rec);
// "104-01 BAT Low Pre-warning": the code in three hexadecimal digits, the mask, the English name.
std::string EnglishAlarmText(const ActiveAlarm& alarm);

}  // namespace pellor
