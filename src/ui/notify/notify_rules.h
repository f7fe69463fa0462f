#pragma once
// When a unit's change is worth a desktop notification, and how often: the decisions behind the
// notifier, without D-Bus.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "ui/overview/unit_state.h"
#include "state/language.h"

namespace pellor {

enum class NotifyKind : uint8_t { OnBattery, BackOnMains, NewAlarm, Lost, Found };

// What a unit was at one refresh, as far as notifications care.
struct UnitSnapshot
{
    UnitState state = UnitState::NotYetRead;
    QStringList alarms;   // the alarm box lines while read
};

struct NotifyEvent
{
    NotifyKind kind;
    QString detail;   // the new alarm's text, for NewAlarm
};

// The events between two refreshes of one unit. A unit never heard from has nothing to lose.
std::vector<NotifyEvent> NotifyEvents(const UnitSnapshot& before, const UnitSnapshot& now);

// At most one notification per unit and kind in a period (30 s).
class TNotifyLimiter
{
public:
    static constexpr qint64 kPeriodMs = 30'000;
    // True when this one may go, and counts it.
    bool Allow(uint8_t address, NotifyKind kind, const QDateTime& now);

private:
    std::map<std::pair<uint8_t, NotifyKind>, QDateTime> FLast;
};

// The notification's title ("Hall A (address 3)") and text ("On battery").
QString NotifySummary(const QString& unitName, uint8_t address, TLanguage language);
QString NotifyBody(const NotifyEvent& event, TLanguage language);

}  // namespace pellor
