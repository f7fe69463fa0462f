/*
 * Checks the unit history reader and the chart helpers built on it. The tests cover which monthly
 * data log files a time range touches, how one unit's snapshots are read from them, how the gap
 * threshold and the min/max buckets for each chart column come out, which events are marked, and
 * how a view becomes an export table. All times are in days, as EncodeDateTime gives them.
 * Snapshot and WriteMonth build log files byte for byte as the data log writes them, while
 * HistoryOf builds a history in memory, so the reading tests and the charting tests stand apart.
 */
#include "log/unit_history.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>

#include "log/data_log.h"
#include "log/history_buckets.h"
#include "log/history_events.h"
#include "platform/day_time.h"
#include "support/temp_folder.h"

namespace pellor {
namespace {

// One minute in days, since every time in these tests counts in days.
constexpr double kMinute = 1.0 / 1440;

double Day(int y, int m, int d, int h = 0, int min = 0, int s = 0)
{
    // The optional is dereferenced at once, so only real calendar dates are passed in.
    return *EncodeDateTime({y, m, d, h, min, s});
}

// A snapshot whose every charted field has a value of its own, derived from `base`.
DataLogRecord Snapshot(double time, uint8_t address, double base)
{
    DataLogRecord rec;
    rec.Time = time;
    rec.Address = address;
    MeasurementBlock& m = rec.Meas;
    m.InputVoltA = base + 1;
    m.InputVoltB = base + 2;
    m.InputVoltC = base + 3;
    // Currents and the battery's temperature and currents get fixed negatives that no charted
    // value in these tests equals, so a column that picked them up would fail the field check in
    // the reading test.
    m.InputCurrA = m.InputCurrB = m.InputCurrC = -1;
    m.OutputVoltA = base + 4;
    m.OutputVoltB = base + 5;
    m.OutputVoltC = base + 6;
    m.OutputCurrA = m.OutputCurrB = m.OutputCurrC = -2;
    m.LoadPctA = base + 7;
    m.LoadPctB = base + 8;
    m.LoadPctC = base + 9;
    m.OutputFreq = base + 10;
    m.BattVolt = base + 11;
    // Capacity and backup time are integers in the record, so the base is cast; the bases used
    // here are whole numbers, so nothing is lost.
    m.BattCapacity = static_cast<int32_t>(base) + 12;
    m.BattBackupTime = static_cast<uint16_t>(base + 13);
    m.BattTemp = m.BattCurr = m.BattChargeCurr = -3;
    return rec;
}

// The file as the data log writes it, record after record, plus `tail` stray bytes.
void WriteMonth(const std::filesystem::path& file, const std::vector<DataLogRecord>& recs, size_t tail = 0)
{
    // The buffer is filled with 0xAB so the stray tail bytes are not zeros; each record then
    // overwrites its own slot of kDataLogRecordSize bytes, in the order given.
    std::vector<uint8_t> bytes(recs.size() * kDataLogRecordSize + tail, 0xAB);
    for (size_t i = 0; i < recs.size(); ++i)
        WriteDataLogRecord(recs[i], std::span<uint8_t, kDataLogRecordSize>(bytes.data() + i * kDataLogRecordSize,
                                                                           kDataLogRecordSize));
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
}

// Builds a history for unit 3 in memory: every column and the backup times are zero except the one
// field that gets the values, and the times are taken as given, sorted or not.
UnitHistory HistoryOf(std::vector<double> times, std::vector<double> values, int field = kHistInputVoltA)
{
    UnitHistory h;
    h.Address = 3;
    h.Time = times;
    for (auto& column : h.Values)
        column.assign(times.size(), 0);
    h.Values[static_cast<size_t>(field)] = values;
    h.BackupTime.assign(times.size(), 0);
    return h;
}

// Ranges are half open, with the end itself outside. A range ending at midnight on 1 May therefore
// needs no May file, and an empty or NaN range needs no file at all.
TEST(HistoryMonthFiles, MonthsOfARange)
{
    struct Case
    {
        const char* name;
        double from, to;
        std::vector<std::string> months;
    };
    const Case cases[] = {
        {"one day", Day(2026, 5, 3), Day(2026, 5, 4), {"DataLog2026_05.dat"}},
        {"ends at midnight of the 1st", Day(2026, 4, 25), Day(2026, 5, 1), {"DataLog2026_04.dat"}},
        {"across a month end", Day(2026, 4, 30, 12), Day(2026, 5, 1, 12), {"DataLog2026_04.dat", "DataLog2026_05.dat"}},
        {"across a year end",
         Day(2025, 11, 20),
         Day(2026, 2, 2),
         {"DataLog2025_11.dat", "DataLog2025_12.dat", "DataLog2026_01.dat", "DataLog2026_02.dat"}},
        {"empty range", Day(2026, 5, 3), Day(2026, 5, 3), {}},
        {"not a date", std::nan(""), Day(2026, 5, 3), {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> names;
        // Only the file names are compared, so the root "/r/" need not exist.
        for (const std::string& path : HistoryMonthFiles("/r/", c.from, c.to))
            names.push_back(std::filesystem::path(path).filename().string());
        EXPECT_EQ(names, c.months) << c.name;
    }
}

TEST(ReadUnitHistory, TakesOneUnitsFieldsAcrossAMonthBoundary)
{
    test::TempFolder dir;
    const double lastOfApril = Day(2026, 4, 30, 23, 58);
    const double firstOfMay = Day(2026, 5, 1, 0, 1);
    // April holds a snapshot before the range, unit 4's snapshot and a 100-byte partial record at
    // the end; none of these may reach the result.
    WriteMonth(dir / "DataLog2026_04.dat",
               {Snapshot(Day(2026, 4, 29, 12), 3, 900),   // before the range
                Snapshot(lastOfApril, 3, 100), Snapshot(lastOfApril, 4, 500), Snapshot(lastOfApril + kMinute, 3, 200)},
               100);   // a partial record at the end
    // May is written out of time order, and it also holds unit 7's snapshot and one at exactly the
    // range's end.
    WriteMonth(dir / "DataLog2026_05.dat",
               {Snapshot(firstOfMay + kMinute, 3, 400),
                Snapshot(firstOfMay, 3, 300),   // the clock was set back
                Snapshot(firstOfMay, 7, 600), Snapshot(Day(2026, 5, 1, 12), 3, 800)});   // at the range's end: out

    DataLogProgress progress;
    // The range is [30 April 00:00, 1 May 12:00), and only unit 3 is wanted.
    const auto h = ReadUnitHistory(dir.Path(), 3, Day(2026, 4, 30), Day(2026, 5, 1, 12), &progress);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->Address, 3);
    ASSERT_EQ(h->Size(), 4u);
    // The result is sorted by time across both files, so the May snapshot written second comes
    // first.
    EXPECT_EQ(h->Time, (std::vector<double>{lastOfApril, lastOfApril + kMinute, firstOfMay, firstOfMay + kMinute}));
    const double bases[] = {100, 200, 300, 400};
    for (size_t i = 0; i < 4; ++i) {
        // Field f holds base + 1 + f, which is the order in which Snapshot fills the charted
        // fields; the backup time is base + 13.
        for (int f = 0; f < kHistoryFieldCount; ++f)
            EXPECT_EQ(h->Values[static_cast<size_t>(f)][i], bases[i] + 1 + f) << "snapshot " << i << " field " << f;
        EXPECT_EQ(h->BackupTime[i], bases[i] + 13);
    }
    // Total counts every byte of both files, eight records plus the 100 stray bytes, and not just
    // unit 3's records; Done reaching Total shows that both files were read through.
    EXPECT_EQ(progress.Total.load(), int64_t(8 * kDataLogRecordSize + 100));
    EXPECT_EQ(progress.Done.load(), progress.Total.load());
}

TEST(ReadUnitHistory, MissingMonthsGiveNothingAndCancelGivesNullopt)
{
    test::TempFolder dir;
    // Having no month file at all gives an empty history, not a failure.
    const auto none = ReadUnitHistory(dir.Path(), 3, Day(2026, 1, 1), Day(2026, 3, 1));
    ASSERT_TRUE(none);
    EXPECT_EQ(none->Size(), 0u);

    WriteMonth(dir / "DataLog2026_01.dat", {Snapshot(Day(2026, 1, 2), 3, 100)});
    DataLogProgress progress;
    // Once there is a file to read, a read that is cancelled from the start gives nullopt, unlike
    // the empty result above.
    progress.Cancel = true;
    EXPECT_FALSE(ReadUnitHistory(dir.Path(), 3, Day(2026, 1, 1), Day(2026, 3, 1), &progress));
}

TEST(HistoryGapThreshold, ExpectedSpacingTimesThree)
{
    // One second in days.
    const double s = 1.0 / 86400;
    struct Case
    {
        const char* name;
        std::vector<double> times;
        double setting;
        double threshold;
    };
    // Each expected threshold is three times the larger of the median spacing and the logging
    // setting. For example, spacings of 10, 10, 4980 and 10 seconds with no setting have a median
    // of 10, which gives 30 seconds. A single snapshot with no setting has no spacing to go by, so
    // the result is infinity.
    const Case cases[] = {
        {"spacing as set", {0, 60 * s, 120 * s, 180 * s}, 60 * s, 180 * s},
        {"logged slower than set now", {0, 60 * s, 120 * s, 180 * s}, 1 * s, 180 * s},
        {"logged faster than set now", {0, 10 * s, 20 * s}, 60 * s, 180 * s},
        {"one outage does not move the median", {0, 10 * s, 20 * s, 5000 * s, 5010 * s}, 0, 30 * s},
        {"logging off, one snapshot", {0}, 0, std::numeric_limits<double>::infinity()},
    };
    for (const Case& c : cases) {
        const double threshold = HistoryGapThreshold(c.times, c.setting);
        // Infinity cannot be compared with EXPECT_NEAR, so it is checked on its own.
        if (std::isinf(c.threshold))
            EXPECT_TRUE(std::isinf(threshold)) << c.name;
        else
            EXPECT_NEAR(threshold, c.threshold, 1e-12) << c.name;
    }
    // A setting of 599 is expected to give one minute in days, and a setting of 0 gives 0.
    EXPECT_DOUBLE_EQ(LoggingIntervalDays(599), 60 * s);
    EXPECT_EQ(LoggingIntervalDays(0), 0);
}

// Flattens each run into (time, value) pairs so that whole results compare with ==.
std::vector<std::vector<std::pair<double, double>>> Runs(const std::vector<HistoryRun>& runs)
{
    std::vector<std::vector<std::pair<double, double>>> out;
    for (const HistoryRun& run : runs) {
        out.emplace_back();
        for (const HistoryPoint& p : run)
            out.back().emplace_back(p.Time, p.Value);
    }
    return out;
}

TEST(BucketHistory, MinAndMaxPerColumnBrokenAtGaps)
{
    using R = std::vector<std::vector<std::pair<double, double>>>;
    const double nan = std::nan("");
    struct Case
    {
        const char* name;
        std::vector<double> times, values;
        double from, to;
        int columns;
        double gap;
        R runs;
    };
    // In the first case, the view 0..8 split into two columns makes each column 4 wide. Times 0..3
    // carry 5, 9, 1 and 4, so that column gives its high of 9 at time 1 and then its low of 1 at
    // time 2, in time order; times 4..7 give 8 at time 4, then 2 at time 5.
    const Case cases[] = {
        {"low and high of each column in time order",
         {0, 1, 2, 3, 4, 5, 6, 7}, {5, 9, 1, 4, 8, 2, 7, 3}, 0, 8, 2, 10,
         {{{1, 9}, {2, 1}, {4, 8}, {5, 2}}}},
        {"one snapshot in a column gives one point", {0, 4}, {1, 2}, 0, 8, 2, 10, {{{0, 1}, {4, 2}}}},
        {"a gap ends the run", {0, 1, 2, 6, 7}, {1, 1, 1, 2, 2}, 0, 8, 8, 1.5,
         {{{0, 1}, {1, 1}, {2, 1}}, {{6, 2}, {7, 2}}}},
        {"a gap within one column splits it", {0, 1, 5, 6}, {1, 3, 7, 5}, 0, 8, 1, 2,
         {{{0, 1}, {1, 3}}, {{5, 7}, {6, 5}}}},
        {"a lone snapshot between gaps is a run of its own", {0, 5, 10}, {1, 2, 3}, 0, 10, 10, 2,
         {{{0, 1}}, {{5, 2}}, {{10, 3}}}},
        {"neighbours outside the view join in", {-3, 1, 2, 12}, {4, 5, 6, 7}, 0, 10, 10, 20,
         {{{-3, 4}, {1, 5}, {2, 6}, {12, 7}}}},
        {"a neighbour behind a gap does not", {-30, 1, 2}, {4, 5, 6}, 0, 10, 10, 5, {{{-30, 4}}, {{1, 5}, {2, 6}}}},
        {"values that are no number are left out", {0, 1, 2}, {1, nan, 3}, 0, 3, 3, 5, {{{0, 1}, {2, 3}}}},
        {"nothing in the view and no neighbours", {20, 21}, {1, 1}, 0, 10, 10, 0.5, {{{20, 1}}}},
    };
    // The later cases show four things. Points just outside the view join the run when they lie
    // within the gap of the nearest point inside. A neighbour farther off stands as a run of its
    // own. NaN values are dropped without breaking the run. With nothing inside the view, only the
    // first snapshot after it is kept.
    for (const Case& c : cases) {
        // Every case charts the kHistLoadB column, so the zeros in the other columns must not
        // show.
        const UnitHistory h = HistoryOf(c.times, c.values, kHistLoadB);
        EXPECT_EQ(Runs(BucketHistory(h, kHistLoadB, c.from, c.to, c.columns, c.gap)), c.runs) << c.name;
    }
}

TEST(BucketHistory, AtMostTwoPointsAColumn)
{
    std::vector<double> times, values;
    // 100000 snapshots one apart, with the gap set at 2, form a single run.
    for (int i = 0; i < 100000; ++i) {
        times.push_back(i);
        values.push_back(std::sin(i * 0.37) * 100);
    }
    const UnitHistory h = HistoryOf(times, values);
    const auto runs = BucketHistory(h, kHistInputVoltA, 0, 100000, 500, 2);
    ASSERT_EQ(runs.size(), 1u);
    // The limit is two points for each of the 500 columns, plus at most one neighbour on each
    // side.
    EXPECT_LE(runs[0].size(), 2u * 500 + 2);
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    double seenLow = 1e9, seenHigh = -1e9;
    for (const HistoryPoint& p : runs[0]) {
        seenLow = std::min(seenLow, p.Value);
        seenHigh = std::max(seenHigh, p.Value);
    }
    // Bucketing thins out the points but must keep the overall low and high.
    EXPECT_EQ(seenLow, *low);
    EXPECT_EQ(seenHigh, *high);
}

TEST(HistoryGaps, GapsTouchingTheView)
{
    const std::vector<double> times = {0, 1, 5, 6, 20, 21, 40};
    // With threshold 2 over times 0, 1, 5, 6, 20, 21 and 40, the gaps are 1 to 5, 6 to 20 and 21
    // to 40, and each reaches into the view 3..22; 0 to 1 and 20 to 21 are not gaps.
    const auto gaps = HistoryGaps(times, 3, 22, 2);
    ASSERT_EQ(gaps.size(), 3u);
    EXPECT_EQ(gaps[0].From, 1);
    EXPECT_EQ(gaps[0].To, 5);
    EXPECT_EQ(gaps[1].From, 6);
    EXPECT_EQ(gaps[1].To, 20);
    EXPECT_EQ(gaps[2].From, 21);
    EXPECT_EQ(gaps[2].To, 40);
    EXPECT_EQ(HistoryGaps(times, 21.5, 22, 2).size(), 1u);   // 21 .. 40 reaches into the view
}

TEST(SelectHistoryEvents, TheUnitsEventsOfTheRangeInTimeOrder)
{
    auto event = [](double time, uint8_t address, uint8_t kind, int32_t code) {
        EventRecord rec;
        rec.Time = time;
        rec.Address = address;
        rec.Kind = kind;
        rec.EventCode = code;
        return rec;
    };
    // The log is not in time order. It holds other units, an address-0 entry, a kind outside the
    // known ones and a NaN time.
    const std::vector<EventRecord> log = {
        event(10, 3, kEventKindComm, kEventCommLost),
        event(5, 3, kEventKindMode, 5),   // written late: a clock set back
        event(11, 0, kEventKindComm, kEventProgramClosed),
        event(12, 4, kEventKindAlarm, 0),
        event(13, 3, kEventKindAlarm, 0),
        event(14, 3, 9, 0),   // no kind the program writes
        event(20, 3, kEventKindComm, kEventCommEstablished),   // at the range's end: out
        event(std::nan(""), 3, kEventKindComm, kEventCommLost),
    };
    const auto marks = SelectHistoryEvents(log, 3, 5, 20);
    std::vector<double> times;
    for (const EventRecord& rec : marks)
        times.push_back(rec.Time);
    // Only unit 3's events of known kinds in [5, 20) remain, sorted, so the one written late at
    // time 5 comes first.
    EXPECT_EQ(times, (std::vector<double>{5, 10, 13}));
    // Address 0 selects nothing, not even the address-0 entry at time 11.
    EXPECT_TRUE(SelectHistoryEvents(log, 0, 0, 100).empty());
}

TEST(HistoryExportTable, TheViewsSnapshotsAsViewerRows)
{
    UnitHistory h = HistoryOf({1, 2, 3, 4}, {10, 20, 30, 40}, kHistInputVoltB);
    h.Values[kHistBattCapacity] = {50, 60, 70, 80};
    h.BackupTime = {5, 6, 7, 8};
    // The range 2..3 takes the snapshots at both 2 and 3, so its end is inside, unlike
    // ReadUnitHistory's.
    const DataLogTable table = HistoryExportTable(h, 2, 3);
    ASSERT_EQ(table.Size(), 2u);
    EXPECT_EQ(table.Time(0), 2);
    EXPECT_EQ(table.Address(1), 3);
    // The InputVoltB values sit one column after kDataColFirstValue.
    EXPECT_EQ(table.Value(0, kDataColFirstValue + 1), 20);
    EXPECT_EQ(table.Capacity(1), 70);
    EXPECT_EQ(table.BackupTime(1), 7);
}

} // namespace
} // namespace pellor
