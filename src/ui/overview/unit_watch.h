#pragma once
// What the window remembers of each unit between refreshes, because the record forgets it: when
// the unit last answered, since when it is lost, and the alarm list it had before it went quiet
// (a lost unit's record is cleared on every refresh).
#include <QDateTime>
#include <QStringList>
#include <array>
#include <cstdint>

#include "protocol/device_record.h"
#include "ui/overview/unit_state.h"
#include "state/language.h"

namespace pellor {

struct UnitMemory
{
    QDateTime lastAnswer;   // invalid until the unit answers
    QDateTime lostSince;    // valid while the unit is lost
    QStringList alarms;     // the alarm box lines when last read
    QDateTime alarmsAsOf;   // when they were read; invalid before the first reading
    UnitState state = UnitState::NotYetRead;
    bool seen = false;      // observed at least once
};

class TUnitWatch
{
public:
    // One listed unit at a full refresh, before a lost unit's values are cleared.
    void Observe(uint8_t address, UnitState state, const DeviceRecord& rec, const QDateTime& now);
    const UnitMemory& At(uint8_t address) const { return FUnits[address]; }

private:
    std::array<UnitMemory, kDeviceCount> FUnits{};
};

// "as of 14:02:11" / "14:02:11 时的告警": the caption of an alarm list kept from before a loss.
QString AlarmsAsOfText(const QDateTime& asOf, TLanguage language);

}  // namespace pellor
