#pragma once
// What a history chart draws of one field: at most two points per pixel column (the lowest and
// the highest snapshot of the column, in time order), broken into runs wherever the unit has a
// gap in its snapshots. Pure functions over the columns of a UnitHistory.
#include <cstdint>
#include <vector>

#include "log/unit_history.h"

namespace pellor {

// Snapshots are due every logging interval; one or two may go missing (a reply late, a tick
// slept through), but a longer silence means the link was lost or the monitor was stopped.
// Two neighbouring snapshots further apart than kGapIntervals expected intervals have a gap
// between them. The expected interval is the larger of the interval set now and the median
// spacing of the unit's snapshots, so history logged at a longer interval than today's is not
// all gaps.
constexpr double kGapIntervals = 3.0;

// Days between two snapshots beyond which they have a gap between them. settingDays: the
// logging interval set now in days, 0 when logging is off. Infinite for fewer than two snapshots
// and no interval set.
double HistoryGapThreshold(const std::vector<double>& times, double settingDays);

// The logging interval of RecInterval engine ticks (100 ms each), in days; 0 when logging is off.
double LoggingIntervalDays(int32_t recInterval);

struct HistoryPoint
{
    double Time = 0;
    double Value = 0;
};

// Points joined by lines; a run of one point is drawn as a dot.
using HistoryRun = std::vector<HistoryPoint>;

// The runs that draw `field` over the view [from, to] on `columns` pixel columns. Each column
// gives the lowest and the highest finite value of its snapshots at their own times (one point
// when they are the same snapshot); values that are not numbers are left out. The nearest
// snapshot before and after the view join in, so a line runs to the edge, unless a gap lies
// between. A gap wider than gapDays ends a run, within a column too.
std::vector<HistoryRun> BucketHistory(const UnitHistory& history, int field, double from, double to, int columns,
                                      double gapDays);

// The gaps of [from, to]: pairs of times (last snapshot before, first after) further apart than
// gapDays, with at least one end inside the view.
struct HistoryGap
{
    double From = 0;
    double To = 0;
};
std::vector<HistoryGap> HistoryGaps(const std::vector<double>& times, double from, double to, double gapDays);

} // namespace pellor
