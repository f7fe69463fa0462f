/*
 * Turns event records into the rows of the event log viewer. SelectEventLogEntries numbers the
 * records from the newest dated one down, filters them by date, address and text, and keeps each
 * record's file position. SortEventLogEntries then gives an index order for a column without
 * moving the entries. EventEntryText builds the event column text and is used both to filter and
 * to sort by that column.
 */
#include "log/event_log_rows.h"

#include <algorithm>
#include <numeric>

#include "state/language.h"
#include "platform/day_time.h"
#include "protocol/texts.h"

namespace pellor {

namespace {

// The most specific non-zero field decides: with Day set, Year and Month must match too, whatever
// they hold.
bool PassesDate(const DateTimeParts& d, const EventLogFilter& f)
{
    if (f.Day != 0)
        return d.Year == f.Year && d.Month == f.Month && d.Day == f.Day;
    if (f.Month != 0)
        return d.Year == f.Year && d.Month == f.Month;
    if (f.Year != 0)
        return d.Year == f.Year;
    return true;
}

} // namespace

std::string EventEntryText(const EventRecord& rec)
{
    switch (rec.Kind) {
    case kEventKindComm:
        return CommEventText(rec.EventCode);
    case kEventKindMode:
        return ModeText(rec.EventCode);
    case kEventKindAlarm: {
        std::string text = AlarmText(rec.Alarm);
        // An unknown alarm that cleared would otherwise show as the prefix alone.
        if (text.empty() || rec.Raised == 1)
            return text;
        return Pick(TText{"Recover from: ", "恢复于: "}) + text;
    }
    default:
        return {};
    }
}

std::vector<EventLogEntry> SelectEventLogEntries(const std::vector<EventRecord>& records,
                                                 const EventLogFilter& filter)
{
    // Counts down from size + 1, so each dated record takes the next lower number. For example, 5
    // records with one undated hand out 5..2, number ends at 2, and the shift of 1 makes them
    // 4..1.
    int32_t number = static_cast<int32_t>(records.size()) + 1;
    std::vector<EventLogEntry> out;
    out.reserve(records.size());
    // Position counts every record, undated ones included, so it stays the record's index in the
    // file.
    int32_t position = -1;
    for (const EventRecord& rec : records) {
        ++position;
        const auto date = DecodeDateTime(rec.Time);
        if (!date)
            continue;
        --number;
        if (!PassesDate(*date, filter))
            continue;
        if (filter.Address != 0 && filter.Address != rec.Address)
            continue;
        // The text check comes after numbering, so a record with no text still uses up its number.
        if (EventEntryText(rec).empty())
            continue;
        out.push_back({number, rec, position});
    }
    // Records with no date took no number, so the newest valid one must end at 1.
    const int32_t shift = number - 1;
    for (EventLogEntry& e : out)
        e.Index -= shift;
    return out;
}

std::vector<int> SortEventLogEntries(const std::vector<EventLogEntry>& entries, int column, bool descending)
{
    std::vector<int> order(entries.size());
    std::iota(order.begin(), order.end(), 0);
    auto sortBy = [&](auto key) {
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return descending ? key(b) < key(a) : key(a) < key(b); });
    };
    switch (column) {
    case kEventColIndex:
        sortBy([&](int i) { return entries[i].Index; });
        break;
    case kEventColTime:
        sortBy([&](int i) { return entries[i].Record.Time; });
        break;
    case kEventColAddress:
        sortBy([&](int i) { return entries[i].Record.Address; });
        break;
    case kEventColEvent: {
        // The texts are built once before sorting; otherwise the comparator would rebuild two
        // strings per comparison. The key returns a reference into this vector, which lives until
        // the sort is done.
        std::vector<std::string> texts(entries.size());
        for (size_t i = 0; i < entries.size(); ++i)
            texts[i] = EventEntryText(entries[i].Record);
        sortBy([&](int i) -> const std::string& { return texts[i]; });
        break;
    }
    default:
        break; // not a column: file order
    }
    return order;
}

} // namespace pellor
