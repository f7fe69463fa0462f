/*
 * Turns a span picked at a date into a half-open range of day numbers, each end a local midnight.
 */
#include "ui/history/history_range.h"

#include <algorithm>

#include "platform/day_time.h"

namespace pellor {

namespace {

double Midnight(const QDate& date)
{
    return EncodeDateTime({date.year(), date.month(), date.day(), 0, 0, 0}).value_or(0);
}

} // namespace

std::pair<double, double> HistoryRangeOf(HistorySpan span, const QDate& date, const QDate& until)
{
    if (!date.isValid())
        return {0, 0};
    switch (span) {
    case HistorySpan::Day:
        return {Midnight(date), Midnight(date.addDays(1))};
    case HistorySpan::Week:
        // The range covers six days back plus the date itself: for the 10th it runs from the 4th's
        // midnight to the 11th's.
        return {Midnight(date.addDays(-6)), Midnight(date.addDays(1))};
    case HistorySpan::Month: {
        const QDate first(date.year(), date.month(), 1);
        return {Midnight(first), Midnight(first.addMonths(1))};
    }
    case HistorySpan::FromTo: {
        if (!until.isValid())
            return {Midnight(date), Midnight(date.addDays(1))};
        // For the 12th to the 9th the dates are swapped, which gives the 9th's midnight to the
        // 13th's.
        const QDate a = std::min(date, until);
        const QDate b = std::max(date, until);
        return {Midnight(a), Midnight(b.addDays(1))};
    }
    }
    return {0, 0};
}

} // namespace pellor
