#pragma once
// The time axis of the history charts: where its ticks go and what they read, for a view of any
// length from a minute to months. Ticks fall on whole local-time steps (a minute, an hour, a day).
#include <string>
#include <vector>

namespace pellor {

struct HistoryTimeTick
{
    double Time = 0;     // day number
    std::string Label;   // "hh:mm:ss", "hh:mm", or "mm-dd" at midnight and for steps of days
};

// The ticks in [from, to] of the smallest step that gives at most maxTicks of them.
std::vector<HistoryTimeTick> HistoryTimeTicks(double from, double to, int maxTicks);

} // namespace pellor
