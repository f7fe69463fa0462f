#pragma once
// What the event log viewer shows of a log file: the filter, the numbering (newest = 1), the
// event text of a record and the row order for a sort column, all without any widget.
#include <cstdint>
#include <string>
#include <vector>

#include "log/event_record.h"

namespace pellor {

// 0 in a field means "any". Day needs Month and Year, Month needs Year to have a meaning.
struct EventLogFilter
{
    uint16_t Year = 0;
    uint16_t Month = 0;
    uint16_t Day = 0;
    uint16_t Address = 0;
};

// The columns of the viewer's grid.
enum EventLogColumn : int {
    kEventColIndex = 0,
    kEventColTime = 1,
    kEventColAddress = 2,
    kEventColEvent = 3,
    kEventColumnCount = 4,
};

// One shown record; its texts are made when they are needed, in the language of that moment.
struct EventLogEntry
{
    int32_t Index = 0; // 1 = the newest record with a valid date
    EventRecord Record;
    int32_t Position = 0; // place in the file, 0 = the oldest; kept while records are only appended
};

// The text of the event column in the current language: the event, mode or alarm text, alarms
// that cleared prefixed with "Recover from: ". Empty when the record's code has no text.
std::string EventEntryText(const EventRecord& rec);

// The records of a file (oldest first) that pass the filter, numbered from the newest. Records
// whose time is no date are skipped and take no number; records without a text are numbered but
// not shown, so the numbers do not depend on the filter or on the language.
std::vector<EventLogEntry> SelectEventLogEntries(const std::vector<EventRecord>& records,
                                                 const EventLogFilter& filter);

// The order of the rows when sorted by a column: positions into entries. Ties keep the file
// order, so sorting again gives the same rows.
std::vector<int> SortEventLogEntries(const std::vector<EventLogEntry>& entries, int column, bool descending);

} // namespace pellor
