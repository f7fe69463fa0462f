/*
 * Tests how event records become numbered, filtered and sortable rows with text.
 * SelectEventLogEntries numbers records from the end of the list, 1 for the last. Records without
 * a valid date take no number, and records without text take one but are not returned. Filters
 * keep each row's full-list number. EventEntryText picks wording by record kind and the global
 * Language, and SortEventLogEntries returns entry positions in a stable order per column. The
 * fixture sets Language to 0 and restores it afterwards.
 */
#include "log/event_log_rows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "state/user_params.h"
#include "platform/day_time.h"

namespace pellor {
namespace {

// The optional from EncodeDateTime is dereferenced unchecked, so only valid dates are passed.
double At(int year, int month, int day, int hour = 12, int minute = 0)
{
    return *EncodeDateTime({year, month, day, hour, minute, 0});
}

EventRecord Comm(double time, uint8_t address, int32_t code)
{
    EventRecord rec;
    rec.Time = time;
    rec.Address = address;
    rec.Kind = kEventKindComm;
    rec.EventCode = code;
    return rec;
}

EventRecord Alarm(double time, uint8_t address, int32_t code, uint8_t mask, uint8_t raised)
{
    EventRecord rec;
    rec.Time = time;
    rec.Address = address;
    rec.Kind = kEventKindAlarm;
    rec.Alarm = {code, mask};
    rec.Raised = raised;
    return rec;
}

std::vector<int32_t> Indexes(const std::vector<EventLogEntry>& entries)
{
    std::vector<int32_t> out;
    for (const EventLogEntry& e : entries)
        out.push_back(e.Index);
    return out;
}

// Sorting yields positions into entries; these are mapped back to row numbers so expectations read
// as numbers.
std::vector<int32_t> SortedIndexes(const std::vector<EventLogEntry>& entries, int column, bool descending)
{
    std::vector<int32_t> out;
    for (int i : SortEventLogEntries(entries, column, descending))
        out.push_back(entries[i].Index);
    return out;
}

class EventLogRowsTest : public ::testing::Test
{
protected:
    void SetUp() override { Language = 0; }
    void TearDown() override { Language = FSaved; }
    // Initialised from Language at construction, before SetUp overwrites it, so TearDown restores
    // whatever value the test found.
    uint8_t FSaved = Language;
};

// Five events over three days from two units and the program, oldest first.
std::vector<EventRecord> FiveEvents()
{
    return {
        Comm(At(2026, 12, 11, 8), 0, kEventProgramStarted),
        Comm(At(2026, 12, 12, 9), 2, kEventCommEstablished),
        Comm(At(2026, 12, 12, 10), 3, kEventCommEstablished),
        Comm(At(2026, 12, 13, 7), 3, kEventCommLost),
        Comm(At(2026, 12, 13, 11), 2, kEventCommLost),
    };
}

TEST_F(EventLogRowsTest, NewestIsOneAndFiltersKeepTheNumbers)
{
    const auto records = FiveEvents();
    // Five records get numbers 5 down to 1 and come back in that order; filtering by address 2
    // keeps 4 and 1 without renumbering them.
    EXPECT_EQ(Indexes(SelectEventLogEntries(records, {})), (std::vector<int32_t>{5, 4, 3, 2, 1}));
    EXPECT_EQ(Indexes(SelectEventLogEntries(records, {.Address = 2})), (std::vector<int32_t>{4, 1}));
    EXPECT_EQ(Indexes(SelectEventLogEntries(records, {.Year = 2026, .Month = 12, .Day = 12})),
              (std::vector<int32_t>{4, 3}));
    EXPECT_EQ(Indexes(SelectEventLogEntries(records, {.Year = 2026, .Month = 12, .Day = 13, .Address = 3})),
              (std::vector<int32_t>{2}));
}

TEST_F(EventLogRowsTest, DateFilterComparesOnlyTheFieldsItSets)
{
    const std::vector<EventRecord> records = {
        Comm(At(2025, 12, 13), 1, kEventCommLost), // 4
        Comm(At(2026, 11, 13), 1, kEventCommLost), // 3
        Comm(At(2026, 12, 12), 1, kEventCommLost), // 2
        Comm(At(2026, 12, 13), 1, kEventCommLost), // 1
    };
    struct Case
    {
        EventLogFilter Filter;
        std::vector<int32_t> Expected;
    };
    // An unset field is 0 and matches anything; every set field must match, so a year and a month
    // that never occur together give nothing.
    const Case cases[] = {
        {{}, {4, 3, 2, 1}},
        {{.Year = 2026}, {3, 2, 1}},
        {{.Year = 2025}, {4}},
        {{.Year = 2026, .Month = 12}, {2, 1}},
        {{.Year = 2025, .Month = 11}, {}}, // month of one year, year of another: nothing
        {{.Year = 2026, .Month = 12, .Day = 13}, {1}},
        {{.Year = 2026, .Month = 11, .Day = 31}, {}},
        {{.Address = 1}, {4, 3, 2, 1}},
        {{.Address = 254}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Indexes(SelectEventLogEntries(records, c.Filter)), c.Expected)
            << c.Filter.Year << "-" << c.Filter.Month << "-" << c.Filter.Day << " @" << c.Filter.Address;
}

TEST_F(EventLogRowsTest, RecordsWithoutADateTakeNoNumber)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<EventRecord> records = {
        Comm(At(2026, 12, 12), 1, kEventCommEstablished),
        Comm(nan, 1, kEventCommLost),
        Comm(1e12, 1, kEventCommLost), // far beyond year 9999
        Comm(At(2026, 12, 13), 1, kEventCommLost),
        Comm(-std::numeric_limits<double>::infinity(), 1, kEventCommLost),
    };
    const auto all = SelectEventLogEntries(records, {});
    // NaN, 1e12 and -infinity take no number, so the two dated records become 2 and 1, and the one
    // numbered 2 is the first in the list.
    EXPECT_EQ(Indexes(all), (std::vector<int32_t>{2, 1}));
    EXPECT_EQ(all[0].Record.EventCode, kEventCommEstablished);
    EXPECT_EQ(Indexes(SelectEventLogEntries(records, {.Year = 2026, .Month = 12, .Day = 13})),
              (std::vector<int32_t>{1}));
}

TEST_F(EventLogRowsTest, RowTextsByKindAndLanguage)
{
    EventRecord mode;
    mode.Kind = kEventKindMode;
    mode.EventCode = 4;
    EventRecord other;
    other.Kind = 3;
    other.EventCode = kEventCommLost;
    struct Case
    {
        uint8_t Lang;
        EventRecord Rec;
        const char* Expected;
    };
    // An alarm shows its code as three digits and its mask as two, then the name. Raised equal to
    // 1 reads as raised, and any other value as cleared with the "Recover from: " prefix. An
    // unknown event code or an unknown kind gives an empty text.
    const Case cases[] = {
        {0, Comm(0, 0, kEventProgramStarted), "Monitor software is open"},
        {1, Comm(0, 0, kEventProgramStarted), "监控软件开启"},
        {0, mode, "Online"},
        {1, mode, "市电状态"},
        {0, Alarm(0, 1, 5, 3, 1), "005-03 REC Power Fault"},
        {0, Alarm(0, 1, 5, 3, 0), "Recover from: 005-03 REC Power Fault"},
        {1, Alarm(0, 1, 5, 3, 0), "恢复于: 005-03 整流电源故障"},
        {0, Alarm(0, 1, 5, 3, 255), "Recover from: 005-03 REC Power Fault"}, // anything but 1 cleared
        {0, Alarm(0, 1, 1, 1, 0), ""}, // unknown alarm that cleared: not the prefix alone
        {0, Comm(0, 0, 99), ""},
        {0, other, ""},
    };
    for (const Case& c : cases) {
        Language = c.Lang;
        EXPECT_EQ(EventEntryText(c.Rec), c.Expected)
            << "kind " << int(c.Rec.Kind) << " code " << c.Rec.EventCode;
    }
}

TEST_F(EventLogRowsTest, RecordsWithoutTextAreNumberedButNotShown)
{
    const double day = At(2026, 12, 13);
    const std::vector<EventRecord> records = {
        Alarm(day, 1, 5, 3, 1), // 4
        Alarm(day, 1, 1, 1, 0), // 3: unknown alarm cleared
        Comm(day, 0, 99),       // 2: unknown event
        Alarm(day, 1, 5, 3, 0), // 1
    };
    // Records 3 and 2 have no text: they keep their numbers but are left out, so only 4 and 1 come
    // back.
    EXPECT_EQ(Indexes(SelectEventLogEntries(records, {})), (std::vector<int32_t>{4, 1}));
}

TEST_F(EventLogRowsTest, SortByEachColumnBothWays)
{
    // Times out of file order, addresses with a tie, texts in another order again.
    const std::vector<EventRecord> records = {
        Comm(At(2026, 12, 13, 9), 7, kEventCommLost),         // 4 "Communication lost"
        Comm(At(2026, 12, 13, 8), 0, kEventProgramStarted),   // 3 "Monitor software is open"
        Comm(At(2026, 12, 13, 10), 7, kEventCommEstablished), // 2 "Communication upbuilt"
        Comm(At(2026, 12, 13, 7), 12, kEventCommRecovered),   // 1 "Communication recovered"
    };
    const auto entries = SelectEventLogEntries(records, {});
    struct Case
    {
        int Column;
        bool Descending;
        std::vector<int32_t> Expected;
    };
    // Time sorts by time: 07:00 is 1, then 3, 4 and 2. Event sorts the English texts:
    // "Communication lost" before "recovered" and "upbuilt", then "Monitor...".
    const Case cases[] = {
        {kEventColIndex, false, {1, 2, 3, 4}},
        {kEventColIndex, true, {4, 3, 2, 1}},
        {kEventColTime, false, {1, 3, 4, 2}},
        {kEventColTime, true, {2, 4, 3, 1}},
        // Numbers, not texts: 12 after 7; equal addresses keep the file order both ways.
        {kEventColAddress, false, {3, 4, 2, 1}},
        {kEventColAddress, true, {1, 4, 2, 3}},
        {kEventColEvent, false, {4, 1, 2, 3}},
        {kEventColEvent, true, {3, 2, 1, 4}},
        {9, false, {4, 3, 2, 1}}, // no such column: file order
    };
    for (const Case& c : cases)
        EXPECT_EQ(SortedIndexes(entries, c.Column, c.Descending), c.Expected)
            << "column " << c.Column << (c.Descending ? " descending" : " ascending");
}

// With twelve rows a text sort would put 10, 11 and 12 before 2; the index column must sort by
// value.
TEST_F(EventLogRowsTest, IndexSortIsNumericBeyondNine)
{
    std::vector<EventRecord> records;
    for (int i = 0; i < 12; ++i)
        records.push_back(Comm(At(2026, 12, 13, 0, i), 1, kEventCommLost));
    const auto sorted = SortedIndexes(SelectEventLogEntries(records, {}), kEventColIndex, false);
    EXPECT_EQ(sorted.front(), 1);
    EXPECT_EQ(sorted[1], 2);
    EXPECT_EQ(sorted.back(), 12);
}

} // namespace
} // namespace pellor
