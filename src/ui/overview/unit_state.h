#pragma once
// What one listed unit is doing, in one word, for the tree, the overview, the banner and the
// notifications: the rule that decides it, its rank among the others and how it reads.
#include <QString>
#include <array>
#include <cstdint>

#include "protocol/device_record.h"
#include "state/language.h"

namespace pellor {

// Listed in the order of severity, the one needing the operator first.
enum class UnitState : uint8_t {
    Lost,          // answered before, answers no more (or the port is closed)
    OnBattery,     // the load runs from the battery
    Alarm,         // an alarm is active or the unit is in its fault mode
    CommError,     // replies are failing, not yet lost
    OutputOff,     // standby, no output or emergency power off: the load is not fed
    OnBypass,      // the load runs on the bypass (also the maintenance bypass)
    BatteryTest,   // the operator's battery self-test
    NotYetRead,    // nothing known since the port opened
    Online,        // inverter or economy operation, no alarm
};
constexpr int kUnitStateCount = 9;

// Failed requests in a row after which the link bookkeeping calls a unit lost; below it a unit
// that has not answered since the port opened is still waiting for its first reply.
constexpr int32_t kFailuresUntilLost = 10;

UnitState UnitStateOf(bool portOpen, const DeviceRecord& rec);

// 0 for the most severe; sorting by it puts lost and on-battery units on top.
constexpr int Severity(UnitState state) { return static_cast<int>(state); }

// Whether the record's values are measurements: not for a unit lost or not yet read, whose
// record holds zeros or what it said before it went quiet.
bool ValuesAreCurrent(UnitState state);

// Whether the state is one the operator must know about (the banner, the notifications).
bool StateIsTrouble(UnitState state);

enum class StateTone { Normal, Warning, Alarm, Unknown, Info };
StateTone ToneOf(UnitState state);

// The state in the current language ("On battery" / "电池供电").
QString UnitStateText(UnitState state);
QString UnitStateText(UnitState state, TLanguage language);

// The number of the unit's alarms that have a name (those the alarm box shows).
int NamedAlarmCount(const DeviceRecord& rec);

}  // namespace pellor
