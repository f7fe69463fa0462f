#pragma once
// The marks of a history chart's time axis: the events one unit logged in a time range.
#include <cstdint>
#include <vector>

#include "log/event_record.h"

namespace pellor {

// The records of `address` whose time lies in [from, to): its mode changes, alarms raised and
// cleared, and its link lost, in error, established and recovered. Oldest first (ties in file
// order). Program events (address 0) and records whose time is no number are left out.
std::vector<EventRecord> SelectHistoryEvents(const std::vector<EventRecord>& records, uint8_t address, double from,
                                             double to);

} // namespace pellor
