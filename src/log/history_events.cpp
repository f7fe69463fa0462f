/*
 * Picks one unit's event records within a time range for a chart's axis marks, keeping only the
 * three known kinds, and sorts them by time.
 */
#include "log/history_events.h"

#include <algorithm>

namespace pellor {

std::vector<EventRecord> SelectHistoryEvents(const std::vector<EventRecord>& records, uint8_t address, double from,
                                             double to)
{
    std::vector<EventRecord> out;
    if (address == 0)
        return out;
    for (const EventRecord& rec : records) {
        // The negated range test also drops a NaN time, since every comparison with NaN is false.
        if (rec.Address != address || !(rec.Time >= from && rec.Time < to))
            continue;
        if (rec.Kind != kEventKindComm && rec.Kind != kEventKindMode && rec.Kind != kEventKindAlarm)
            continue;
        out.push_back(rec);
    }
    // stable_sort keeps file order among records with equal times.
    std::stable_sort(out.begin(), out.end(),
                     [](const EventRecord& a, const EventRecord& b) { return a.Time < b.Time; });
    return out;
}

} // namespace pellor
