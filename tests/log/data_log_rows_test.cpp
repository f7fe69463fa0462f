/*
 * Tests the table view of a monthly data log: how numbers and cells are formatted, loading a month
 * file filtered by day and address, stable sorting of rows by a column, cancelling through
 * DataLogProgress, and loads beyond 65535 rows. Records are first written through TDataLog into a
 * temporary folder, then read back with LoadDataLogTable, whose rows keep the file's order.
 */
#include "log/data_log_rows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "log/data_log.h"
#include "platform/day_time.h"
#include "support/temp_folder.h"

namespace pellor {
namespace {

// The optional from EncodeDateTime is dereferenced unchecked, so callers pass only valid dates.
double Day(int y, int m, int d, int h = 12, int min = 0, int s = 0)
{
    return *EncodeDateTime({y, m, d, h, min, s});
}

DataLogRecord Snapshot(double time, uint8_t address, double inputVoltA = 230, double loadA = 50)
{
    DataLogRecord rec;
    rec.Time = time;
    rec.Address = address;
    rec.Meas.InputVoltA = inputVoltA;
    rec.Meas.LoadPctA = loadA;
    rec.Meas.BattCapacity = 80;
    rec.Meas.BattBackupTime = 300;
    return rec;
}

// Formats one cell through AppendDataLogCell into an empty string, so the result is that cell's
// text alone.
std::string Cell(const DataLogTable& t, size_t row, int column)
{
    std::string out;
    AppendDataLogCell(t, row, column, out);
    return out;
}

TEST(DataLogCellText, NumberFormats)
{
    struct Case
    {
        double value;
        int precision, decimals;
        const char* text;
    };
    // Rounding goes half away from zero (2.5 to 3, -2.5 to -3), and -0.04 shows as 0.0 without a
    // sign. Once the integer part needs more digits than the precision, the format switches to
    // exponent form: 12345.6 fits five digits, while 123456 becomes 1.2346E+05.
    const Case cases[] = {
        {229.94, 5, 1, "229.9"},
        {229.96, 5, 1, "230.0"},
        {0, 5, 1, "0.0"},
        {-0.04, 5, 1, "0.0"},
        {49.95, 5, 1, "50.0"},
        {1234.56, 5, 1, "1234.6"},
        {12345.6, 5, 1, "12346.0"},
        {123456, 5, 1, "1.2346E+05"},
        {37.6, 4, 0, "38"},
        {37.4, 4, 0, "37"},
        {2.5, 4, 0, "3"},
        {-2.5, 4, 0, "-3"},
        {12346, 4, 0, "1.235E+04"},
        {std::numeric_limits<double>::quiet_NaN(), 5, 1, "NAN"},
        {-std::numeric_limits<double>::infinity(), 4, 0, "-INF"},
    };
    for (const Case& c : cases) {
        std::string out;
        AppendFixedNumber(c.value, c.precision, c.decimals, out);
        EXPECT_EQ(out, c.text) << c.value;
    }
}

TEST(DataLogCellText, ColumnsOfOneSnapshot)
{
    DataLogRecord rec = Snapshot(Day(2013, 5, 6, 8, 9, 10), 7, 229.94, 37.6);
    rec.Meas.OutputFreq = 49.96;
    rec.Meas.BattVolt = 408.04;
    rec.Meas.LoadPctC = 100.4;
    DataLogRecord empty = rec;
    empty.Meas.BattCapacity = 0;
    empty.Meas.BattBackupTime = 0;
    DataLogRecord negative = rec;
    negative.Meas.BattCapacity = -5;

    DataLogTable t;
    t.Append(rec);
    t.Append(empty);
    t.Append(negative);
    EXPECT_EQ(Cell(t, 0, kDataColTime), "2013-05-06 08:09:10");
    EXPECT_EQ(Cell(t, 0, kDataColAddress), "7");
    EXPECT_EQ(Cell(t, 0, 2), "229.9");
    EXPECT_EQ(Cell(t, 0, 8), "38");
    // Column 10 holds LoadPctC and, like column 8, shows no decimals, so 100.4 becomes "100".
    EXPECT_EQ(Cell(t, 0, 10), "100");
    EXPECT_EQ(Cell(t, 0, 11), "50.0");
    EXPECT_EQ(Cell(t, 0, 12), "408.0");
    EXPECT_EQ(Cell(t, 0, kDataColCapacity), "80");
    EXPECT_EQ(Cell(t, 0, kDataColBackupTime), "300");
    // A capacity of 0 or below and a backup time of 0 give empty cells; column kDataColumnCount
    // lies past the last column and gives an empty string too.
    EXPECT_EQ(Cell(t, 1, kDataColCapacity), "");
    EXPECT_EQ(Cell(t, 1, kDataColBackupTime), "");
    EXPECT_EQ(Cell(t, 2, kDataColCapacity), "");
    EXPECT_EQ(Cell(t, 2, kDataColumnCount), "");
}

class DataLogMonth : public ::testing::Test
{
protected:
    // The 15th record sits at 23:59:59, the last second of its day, so the day filter's end
    // boundary is exercised.
    void SetUp() override
    {
        // April 2013 (30 days): addresses 1 and 2 on the 1st and the 30th, address 2 late on the 15th.
        const DataLogRecord recs[] = {
            Snapshot(Day(2013, 4, 1, 0, 0, 0), 1, 230.0), Snapshot(Day(2013, 4, 1, 0, 0, 0), 2, 231.0),
            Snapshot(Day(2013, 4, 15, 23, 59, 59), 2, 229.0), Snapshot(Day(2013, 4, 30), 1, 231.0),
            Snapshot(Day(2013, 4, 30), 2, 228.0)};
        for (const DataLogRecord& r : recs)
            ASSERT_TRUE(FLog.AddRecord(r));
        FFile = DataLogFilePath(FFolder.Path(), 2013, 4);
    }

    // Loads the April file with the filter and returns each row's address in table order.
    std::vector<uint8_t> Addresses(const DataLogFilter& filter) const
    {
        const auto t = LoadDataLogTable(FFile, filter);
        std::vector<uint8_t> out;
        for (size_t i = 0; i < t->Size(); ++i)
            out.push_back(t->Address(i));
        return out;
    }

    test::TempFolder FFolder;
    TDataLog FLog{FFolder.Path()};
    std::string FFile;
};

TEST_F(DataLogMonth, FiltersByDayAndAddressInFileOrder)
{
    using V = std::vector<uint8_t>;
    // Day 0 and address 0 match any day and any address; a day April lacks and an address never
    // written both give empty tables.
    EXPECT_EQ(Addresses({2013, 4, 0, 0}), (V{1, 2, 2, 1, 2}));
    EXPECT_EQ(Addresses({2013, 4, 0, 2}), (V{2, 2, 2}));
    EXPECT_EQ(Addresses({2013, 4, 30, 0}), (V{1, 2}));
    EXPECT_EQ(Addresses({2013, 4, 30, 2}), (V{2}));
    EXPECT_EQ(Addresses({2013, 4, 15, 0}), (V{2}));
    EXPECT_EQ(Addresses({2013, 4, 16, 0}), V{});
    EXPECT_EQ(Addresses({2013, 4, 31, 0}), V{}); // April has no 31st
    EXPECT_EQ(Addresses({2013, 4, 0, 9}), V{});
}

TEST_F(DataLogMonth, MissingFileAndPartialTail)
{
    // A month with no file loads as an empty table rather than failing. The June file holds the
    // first April record plus 100 bytes of the next, so only one whole record is read.
    EXPECT_EQ(LoadDataLogTable(DataLogFilePath(FFolder.Path(), 2013, 5), {2013, 5, 0, 0})->Size(), 0u);
    FFolder.Write("DataLog2013_06.dat", FFolder.Read("DataLog2013_04.dat").substr(0, 184 + 100));
    const auto t = LoadDataLogTable(DataLogFilePath(FFolder.Path(), 2013, 6), {2013, 6, 0, 0});
    ASSERT_EQ(t->Size(), 1u);
    EXPECT_EQ(Cell(*t, 0, 2), "230.0");
}

TEST_F(DataLogMonth, SortsByValueKeepingFileOrderOnTies)
{
    const auto t = LoadDataLogTable(FFile, {2013, 4, 0, 0});
    using V = std::vector<uint32_t>;
    // input voltages 230, 231, 229, 231, 228
    EXPECT_EQ(*SortDataLogTable(*t, 2, false), (V{4, 2, 0, 1, 3}));
    // Descending still lists rows 1 and 3, which both hold 231, in file order, so ties are never
    // reversed.
    EXPECT_EQ(*SortDataLogTable(*t, 2, true), (V{1, 3, 0, 2, 4}));
    EXPECT_EQ(*SortDataLogTable(*t, kDataColAddress, false), (V{0, 3, 1, 2, 4}));
    EXPECT_EQ(*SortDataLogTable(*t, kDataColAddress, true), (V{1, 2, 4, 0, 3}));
    // The two rows of the 30th tie on time and stay 3 before 4; the column past the last returns
    // file order.
    EXPECT_EQ(*SortDataLogTable(*t, kDataColTime, true), (V{3, 4, 2, 0, 1}));
    EXPECT_EQ(*SortDataLogTable(*t, kDataColumnCount, true), (V{0, 1, 2, 3, 4}));
}

TEST_F(DataLogMonth, CancelledLoadAndSortGiveNothing)
{
    DataLogProgress progress;
    // With Cancel already set, the load returns a null table, and the sort of the 200000-row table
    // returns nothing as well.
    progress.Cancel = true;
    EXPECT_FALSE(LoadDataLogTable(FFile, {2013, 4, 0, 0}, &progress));
    DataLogTable big;
    for (int i = 0; i < 200000; ++i)
        big.Append(Snapshot(Day(2013, 4, 1), 1, i % 7));
    EXPECT_FALSE(SortDataLogTable(big, 2, false, &progress));
}

// Rows step 0.1 s apart (i / 864000 of a day), so 70000 rows span 7000 s within one day. Input
// voltage equals i and addresses alternate 1 and 2. Address 2 keeps 35000 rows, the last with i =
// 69999.
TEST(DataLogBigMonth, MoreThan65535MatchingRowsAreAllLoaded)
{
    test::TempFolder folder;
    TDataLog log(folder.Path());
    std::vector<DataLogRecord> recs;
    const int n = 70000;
    for (int i = 0; i < n; ++i)
        recs.push_back(Snapshot(Day(2013, 4, 2) + i / 86400.0 / 10, static_cast<uint8_t>(1 + i % 2), i));
    ASSERT_EQ(log.AddRecords(recs), n);
    const auto all = LoadDataLogTable(DataLogFilePath(folder.Path(), 2013, 4), {2013, 4, 0, 0});
    ASSERT_EQ(all->Size(), size_t(n));
    EXPECT_EQ(all->Value(n - 1, 2), n - 1);
    const auto one = LoadDataLogTable(DataLogFilePath(folder.Path(), 2013, 4), {2013, 4, 0, 2});
    ASSERT_EQ(one->Size(), size_t(n / 2));
    EXPECT_EQ(one->Value(n / 2 - 1, 2), n - 1);
}

} // namespace
} // namespace pellor
