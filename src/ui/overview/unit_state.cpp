/*
 * Decides what each unit is doing from the port and its record, testing in a fixed order: a
 * battery test outranks battery mode, battery outranks an alarm, and an alarm outranks the output
 * modes. It also gives each state its tone and text, and counts the unit's named alarms.
 */
#include "ui/overview/unit_state.h"

#include "protocol/operating_mode.h"
#include "protocol/texts.h"
#include "state/user_params.h"
#include "ui/common/pick_text.h"

namespace pellor {

namespace {

constexpr uint8_t kInputFromBattery = 2;

}  // namespace

UnitState UnitStateOf(bool portOpen, const DeviceRecord& rec)
{
    // With the port closed every unit is lost, whatever its record still holds.
    if (!portOpen)
        return UnitState::Lost;
    switch (rec.LinkState) {
    case kLinkError:
        return UnitState::CommError;
    case kLinkOk:
        break;
    default:
        // Every record starts lost; one that has not failed often enough to be lost is still
        // waiting for its first answer on this port.
        return rec.FailCount >= kFailuresUntilLost ? UnitState::Lost : UnitState::NotYetRead;
    }
    // A battery test also runs the load from the battery, but the operator asked for it.
    if (rec.Mode == kModeBatteryTest)
        return UnitState::BatteryTest;
    // An input supply of 2 counts as battery even when the reported mode is not battery mode.
    if (rec.Mode == kModeBattery || rec.InputSupply == kInputFromBattery)
        return UnitState::OnBattery;
    // Only alarms with a name count, so an unknown alarm code alone does not make a unit Alarm.
    if (rec.Mode == kModeFault || NamedAlarmCount(rec) > 0)
        return UnitState::Alarm;
    switch (rec.Mode) {
    case kModeStandby:
    case kModeNoOutput:
    case kModeEpo:
        return UnitState::OutputOff;
    case kModeBypass:
    case kModeMaintBypass:
    case kModeSoftStart:   // the load stays on the bypass until the inverter has started
        return UnitState::OnBypass;
    // A mode of -1 on a working link is shown as not yet read.
    case -1:
        return UnitState::NotYetRead;
    default:
        return UnitState::Online;
    }
}

bool ValuesAreCurrent(UnitState state)
{
    return state != UnitState::Lost && state != UnitState::NotYetRead;
}

bool StateIsTrouble(UnitState state)
{
    // Severity is the enum's order, so Lost through OnBypass are trouble and BatteryTest,
    // NotYetRead and Online are not.
    return Severity(state) <= Severity(UnitState::OnBypass);
}

StateTone ToneOf(UnitState state)
{
    switch (state) {
    case UnitState::Lost:
    case UnitState::Alarm:
        return StateTone::Alarm;
    case UnitState::OnBattery:
    case UnitState::CommError:
    case UnitState::OutputOff:
    case UnitState::OnBypass:
        return StateTone::Warning;
    case UnitState::BatteryTest:
        return StateTone::Info;
    case UnitState::NotYetRead:
        return StateTone::Unknown;
    case UnitState::Online:
        break;
    }
    return StateTone::Normal;
}

QString UnitStateText(UnitState state, TLanguage language)
{
    // Indexed by the state's value, so the entries must stay in the enum's order.
    static constexpr std::array<TText, kUnitStateCount> kTexts{{
        {"Lost", "通讯中断"},
        {"On battery", "电池供电"},
        {"Alarm", "告警"},
        {"Communication error", "通讯异常"},
        {"Output off", "输出关闭"},
        {"On bypass", "旁路供电"},
        {"Battery test", "电池自检"},
        {"Not yet read", "尚未读取"},
        {"Online", "正常运行"},
    }};
    return PickText(kTexts[static_cast<size_t>(state)], language);
}

QString UnitStateText(UnitState state)
{
    return UnitStateText(state, CurrentLanguage());
}

int NamedAlarmCount(const DeviceRecord& rec)
{
    // The reported count is capped at kMaxAlarms, so a larger count never reads past the end of
    // AlarmList.
    const int count = std::min<int>(rec.AlarmCount, kMaxAlarms);
    int named = 0;
    for (int i = 0; i < count; ++i)
        if (!AlarmText(rec.AlarmList[i]).empty())
            ++named;
    return named;
}

}  // namespace pellor
