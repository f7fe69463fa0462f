#include "ui/history/history_time_axis.h"

#include <cmath>
#include <cstdio>
#include <iterator>

#include "platform/day_time.h"

namespace pellor {

namespace {

constexpr double kSecondsPerDay = 86400.0;
constexpr long kSteps[] = {1,    2,    5,    10,    15,    30,    60,    120,    300,    600,     900,
                           1800, 3600, 7200, 10800, 21600, 43200, 86400, 172800, 604800, 1209600, 2419200};

std::string Label(double time, long step)
{
    const auto parts = DecodeDateTime(time);
    if (!parts)
        return {};
    char text[16];
    if (step >= 86400 || (parts->Hour == 0 && parts->Minute == 0 && parts->Second == 0))
        std::snprintf(text, sizeof text, "%02d-%02d", parts->Month, parts->Day);
    else if (step < 60)
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", parts->Hour, parts->Minute, parts->Second);
    else
        std::snprintf(text, sizeof text, "%02d:%02d", parts->Hour, parts->Minute);
    return text;
}

} // namespace

std::vector<HistoryTimeTick> HistoryTimeTicks(double from, double to, int maxTicks)
{
    std::vector<HistoryTimeTick> ticks;
    if (!(from < to) || maxTicks < 1 || !std::isfinite(from) || !std::isfinite(to))
        return ticks;
    const double fromS = from * kSecondsPerDay;
    const double toS = to * kSecondsPerDay;
    long step = kSteps[std::size(kSteps) - 1];
    for (long s : kSteps) {
        if ((toS - fromS) / static_cast<double>(s) <= maxTicks) {
            step = s;
            break;
        }
    }
    // Day numbers count local days, so whole multiples of a step are whole local hours and days;
    // steps of a week start at a day that is a whole multiple of seven (a Saturday).
    for (double s = std::ceil(fromS / static_cast<double>(step) - 1e-9) * static_cast<double>(step);
         s <= toS + 1e-6; s += static_cast<double>(step)) {
        const double time = std::round(s) / kSecondsPerDay;
        ticks.push_back({time, Label(time, step)});
        if (static_cast<int>(ticks.size()) > maxTicks + 1)
            break;
    }
    return ticks;
}

} // namespace pellor
