#include "ui/overview/unit_watch.h"

#include "ui/main_window/refresh_rules.h"
#include "ui/common/pick_text.h"

namespace pellor {

void TUnitWatch::Observe(uint8_t address, UnitState state, const DeviceRecord& rec, const QDateTime& now)
{
    if (address >= FUnits.size())
        return;
    UnitMemory& m = FUnits[address];
    // The time the unit really answered, not the time of this look: a unit that has gone quiet
    // keeps the time of its last reply.
    if (rec.RepliedAt != 0)
        m.lastAnswer = QDateTime::fromSecsSinceEpoch(rec.RepliedAt);
    if (state == UnitState::Lost) {
        if (!m.lostSince.isValid())
            m.lostSince = now;
    } else {
        m.lostSince = QDateTime();
    }
    if (ValuesAreCurrent(state)) {
        m.alarms = AlarmBoxLines(rec);
        m.alarmsAsOf = now;
    }
    m.state = state;
    m.seen = true;
}

QString AlarmsAsOfText(const QDateTime& asOf, TLanguage language)
{
    const QString time = asOf.time().toString(QStringLiteral("hh:mm:ss"));
    return PickText({"as of %1", "截至 %1"}, language).arg(time);
}

}  // namespace pellor
