/*
 * Decides which desktop notifications a change between two refreshes of one unit calls for. It
 * limits each to once per unit and kind in 30 s and builds the titles and texts in the chosen
 * language.
 */
#include "ui/notify/notify_rules.h"
#include "ui/common/pick_text.h"

namespace pellor {

std::vector<NotifyEvent> NotifyEvents(const UnitSnapshot& before, const UnitSnapshot& now)
{
    std::vector<NotifyEvent> events;
    const bool wasRead = ValuesAreCurrent(before.state);
    const bool isRead = ValuesAreCurrent(now.state);
    // Lost is reported only on the change into Lost, and only if the values were current before.
    if (now.state == UnitState::Lost && before.state != UnitState::Lost && wasRead)
        events.push_back({NotifyKind::Lost, {}});
    if (before.state == UnitState::Lost && isRead)
        events.push_back({NotifyKind::Found, {}});
    // Coming from Lost or NotYetRead does not count as going on battery, so a unit that is first
    // read or found again already on battery raises no battery event.
    if (now.state == UnitState::OnBattery && before.state != UnitState::OnBattery && before.state != UnitState::Lost &&
        before.state != UnitState::NotYetRead)
        events.push_back({NotifyKind::OnBattery, {}});
    // Moving into a battery test is not counted as back on mains.
    if (before.state == UnitState::OnBattery && isRead && now.state != UnitState::OnBattery &&
        now.state != UnitState::BatteryTest)
        events.push_back({NotifyKind::BackOnMains, {}});
    // Alarms are new only against a list read before: a unit found again brings its list back.
    if (wasRead && isRead)
        for (const QString& alarm : now.alarms)
            if (!before.alarms.contains(alarm))
                events.push_back({NotifyKind::NewAlarm, alarm});
    return events;
}

bool TNotifyLimiter::Allow(uint8_t address, NotifyKind kind, const QDateTime& now)
{
    // The first call for a unit and kind creates an invalid time, which always lets the event
    // through.
    QDateTime& last = FLast[{address, kind}];
    // With the last event at 10:00:00, an event at 10:00:20 is refused and one at 10:00:31 is
    // allowed. A negative gap, as when the clock goes back, is allowed. A refused call leaves the
    // stored time unchanged.
    if (last.isValid() && last.msecsTo(now) < kPeriodMs && last.msecsTo(now) >= 0)
        return false;
    last = now;
    return true;
}

QString NotifySummary(const QString& unitName, uint8_t address, TLanguage language)
{
    return PickText({"%1 (address %2)", "%1（地址 %2）"}, language).arg(unitName).arg(address);
}

QString NotifyBody(const NotifyEvent& event, TLanguage language)
{
    switch (event.kind) {
    case NotifyKind::OnBattery:
        return PickText({"On battery", "电池供电"}, language);
    case NotifyKind::BackOnMains:
        return PickText({"Back on mains", "恢复市电供电"}, language);
    case NotifyKind::NewAlarm:
        return (PickText({"New alarm: ", "新告警："}, language)) + event.detail;
    case NotifyKind::Lost:
        return PickText({"Communication lost", "通讯中断"}, language);
    // Found shares the default return below, which is also what any other kind value gets.
    case NotifyKind::Found:
        break;
    }
    return PickText({"Communication recovered", "通讯恢复"}, language);
}

}  // namespace pellor
