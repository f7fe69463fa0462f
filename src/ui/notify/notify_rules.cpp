#include "ui/notify/notify_rules.h"

namespace pellor {

std::vector<NotifyEvent> NotifyEvents(const UnitSnapshot& before, const UnitSnapshot& now)
{
    std::vector<NotifyEvent> events;
    const bool wasRead = ValuesAreCurrent(before.state);
    const bool isRead = ValuesAreCurrent(now.state);
    if (now.state == UnitState::Lost && before.state != UnitState::Lost && wasRead)
        events.push_back({NotifyKind::Lost, {}});
    if (before.state == UnitState::Lost && isRead)
        events.push_back({NotifyKind::Found, {}});
    if (now.state == UnitState::OnBattery && before.state != UnitState::OnBattery && before.state != UnitState::Lost &&
        before.state != UnitState::NotYetRead)
        events.push_back({NotifyKind::OnBattery, {}});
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
    QDateTime& last = FLast[{address, kind}];
    if (last.isValid() && last.msecsTo(now) < kPeriodMs && last.msecsTo(now) >= 0)
        return false;
    last = now;
    return true;
}

QString NotifySummary(const QString& unitName, uint8_t address, uint8_t language)
{
    return language == 1 ? QString::fromUtf8("%1（地址 %2）").arg(unitName).arg(address)
                         : QStringLiteral("%1 (address %2)").arg(unitName).arg(address);
}

QString NotifyBody(const NotifyEvent& event, uint8_t language)
{
    const bool chinese = language == 1;
    switch (event.kind) {
    case NotifyKind::OnBattery:
        return chinese ? QString::fromUtf8("电池供电") : QStringLiteral("On battery");
    case NotifyKind::BackOnMains:
        return chinese ? QString::fromUtf8("恢复市电供电") : QStringLiteral("Back on mains");
    case NotifyKind::NewAlarm:
        return (chinese ? QString::fromUtf8("新告警：") : QStringLiteral("New alarm: ")) + event.detail;
    case NotifyKind::Lost:
        return chinese ? QString::fromUtf8("通讯中断") : QStringLiteral("Communication lost");
    case NotifyKind::Found:
        break;
    }
    return chinese ? QString::fromUtf8("通讯恢复") : QStringLiteral("Communication recovered");
}

}  // namespace pellor
