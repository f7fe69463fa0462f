#pragma once
// The time range a history view reads for the span the operator picks at a date.
#include <QDate>
#include <utility>

namespace pellor {

enum class HistorySpan : int { Day = 0, Week = 1, Month = 2, FromTo = 3 };

// [from, to) as day numbers. Day: that day. Week: the seven days ending with the date. Month:
// the calendar month of the date. FromTo: from the first date's midnight to the end of the
// second date (the two swapped when the second comes first). {0, 0} for an invalid date.
std::pair<double, double> HistoryRangeOf(HistorySpan span, const QDate& date, const QDate& until = {});

} // namespace pellor
