/*
 * Reduces one history field to what a chart can draw. Snapshots in and just around the view are
 * grouped by pixel column in a Bucket that keeps the lowest and highest value. FlushBucket emits
 * those in time order into the current run, and EndRun closes a run wherever two neighbouring
 * snapshots lie further apart than the gap threshold. HistoryGapThreshold derives that threshold
 * from the median snapshot spacing and the logging interval, and HistoryGaps lists the same gaps
 * as time pairs.
 */
#include "log/history_buckets.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pellor {

namespace {

constexpr double kSecondsPerDay = 86400.0;
constexpr double kTickSeconds = 0.1;

// One pixel column's lowest and highest snapshot so far.
struct Bucket
{
    long Column = 0;
    bool Any = false;
    HistoryPoint Low;
    HistoryPoint High;
};

void FlushBucket(Bucket& bucket, HistoryRun& run)
{
    if (!bucket.Any)
        return;
    // A bucket holding a single snapshot has the same point as Low and High and gives one point,
    // not two.
    if (bucket.Low.Time == bucket.High.Time && bucket.Low.Value == bucket.High.Value) {
        run.push_back(bucket.Low);
    } else if (bucket.Low.Time <= bucket.High.Time) {
        run.push_back(bucket.Low);
        run.push_back(bucket.High);
    } else {
        run.push_back(bucket.High);
        run.push_back(bucket.Low);
    }
    bucket.Any = false;
}

void EndRun(HistoryRun& run, std::vector<HistoryRun>& runs)
{
    if (!run.empty())
        runs.push_back(std::move(run));
    // A moved-from vector is valid but unspecified, so clear makes sure the next run starts empty.
    run.clear();
}

} // namespace

double LoggingIntervalDays(int32_t recInterval)
{
    if (recInterval <= 0)
        return 0;
    // One more than recInterval ticks: 9 gives 10 ticks of 0.1 s, which is 1 s or about 1.157e-5
    // days.
    return (static_cast<double>(recInterval) + 1) * kTickSeconds / kSecondsPerDay;
}

double HistoryGapThreshold(const std::vector<double>& times, double settingDays)
{
    double median = 0;
    if (times.size() >= 2) {
        std::vector<double> spacing;
        spacing.reserve(times.size() - 1);
        for (size_t i = 1; i < times.size(); ++i)
            spacing.push_back(times[i] - times[i - 1]);
        // For an even count this takes the upper of the two middle spacings, not their average.
        auto middle = spacing.begin() + static_cast<ptrdiff_t>(spacing.size() / 2);
        std::nth_element(spacing.begin(), middle, spacing.end());
        median = *middle;
    }
    // For example, snapshots 60 s apart with a 10 s setting give an expected interval of 60 s and
    // a threshold of 180 s.
    const double expected = std::max(median, settingDays);
    if (expected <= 0)
        return std::numeric_limits<double>::infinity();
    return kGapIntervals * expected;
}

std::vector<HistoryRun> BucketHistory(const UnitHistory& history, int field, double from, double to, int columns,
                                      double gapDays)
{
    std::vector<HistoryRun> runs;
    const std::vector<double>& times = history.Time;
    if (field < 0 || field >= kHistoryFieldCount || columns <= 0 || !(from < to) || times.empty())
        return runs;
    const std::vector<double>& values = history.Values[static_cast<size_t>(field)];

    size_t lo = static_cast<size_t>(std::lower_bound(times.begin(), times.end(), from) - times.begin());
    size_t hi = static_cast<size_t>(std::upper_bound(times.begin(), times.end(), to) - times.begin());
    // Widening by one on each side brings in the neighbours just outside the view, so lines reach
    // the edge.
    if (lo > 0)
        --lo;
    if (hi < times.size())
        ++hi;

    const double perColumn = (to - from) / columns;
    HistoryRun run;
    Bucket bucket;
    for (size_t i = lo; i < hi; ++i) {
        // The gap is checked before the non-finite skip, so a gap is still found when a value on
        // either side is not a number.
        if (i > lo && times[i] - times[i - 1] > gapDays) {
            FlushBucket(bucket, run);
            EndRun(run, runs);
        }
        const double value = values[i];
        if (!std::isfinite(value))
            continue;
        // The snapshots beyond the view take the columns just outside it.
        const long column = std::clamp(static_cast<long>(std::floor((times[i] - from) / perColumn)), -1L,
                                       static_cast<long>(columns));
        if (bucket.Any && column != bucket.Column)
            FlushBucket(bucket, run);
        const HistoryPoint point{times[i], value};
        if (!bucket.Any) {
            bucket = {column, true, point, point};
        } else {
            if (value < bucket.Low.Value)
                bucket.Low = point;
            if (value > bucket.High.Value)
                bucket.High = point;
        }
    }
    FlushBucket(bucket, run);
    EndRun(run, runs);
    return runs;
}

std::vector<HistoryGap> HistoryGaps(const std::vector<double>& times, double from, double to, double gapDays)
{
    std::vector<HistoryGap> gaps;
    const auto first = std::lower_bound(times.begin(), times.end(), from) - times.begin();
    for (size_t i = static_cast<size_t>(std::max<ptrdiff_t>(first, 1)); i < times.size(); ++i) {
        if (times[i - 1] > to)
            break;
        if (times[i] - times[i - 1] > gapDays)
            gaps.push_back({times[i - 1], times[i]});
    }
    return gaps;
}

} // namespace pellor
