/*
 * Tests TDataLog, which stores fixed-size binary records in one file per month. It checks the
 * exact byte layout against a hex fixture and month file names derived from day-count times. It
 * also covers appending over a torn tail, routing each record to the month of its own time, batch
 * writes that skip undated records, and range reads that stop at the last whole record. Each store
 * test starts from a temporary folder whose Record subfolder does not yet exist.
 */
#include "log/data_log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "support/hex_bytes.h"
#include "support/temp_folder.h"

namespace pellor {
namespace {

namespace fs = std::filesystem;

// Unit 7 at 2013-05-06 12:00 (day 41400.5): 230 V and 1 V on the first two inputs, 80 %
// capacity, 300 minutes backup, battery at 0.1 tenths of a degree, everything else zero.
constexpr const char* kMayRecord =
    "00 00 00 00 10 37 E4 40"                         //   0 Time 41400.5
    "07"                                              //   8 Address
    "00 00 00 00 00 00 00"                            //   9 reserved
    "00 00 00 00 00 C0 6C 40"                         //  16 InputVoltA 230
    "00 00 00 00 00 00 F0 3F"                         //  24 InputVoltB 1
    "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00" //  32 InputVoltC .. OutputFreq
    "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
    "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
    "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
    "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
    "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
    "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
    "00 00 00 00 00 00 00 00"  // 144 BattVolt
    "50 00 00 00"              // 152 BattCapacity 80
    "2C 01"                    // 156 BattBackupTime 300
    "00 00"                    // 158 reserved
    "9A 99 99 99 99 99 B9 3F"  // 160 BattTemp 0.1
    "00 00 00 00 00 00 00 00"  // 168 BattCurr
    "00 00 00 00 00 00 00 00"; // 176 BattChargeCurr

// Same values as kMayRecord, so writing this record must reproduce those bytes exactly.
DataLogRecord MayRecord()
{
    DataLogRecord rec;
    rec.Time = 41400.5;
    rec.Address = 7;
    rec.Meas.InputVoltA = 230;
    rec.Meas.InputVoltB = 1;
    rec.Meas.BattCapacity = 80;
    rec.Meas.BattBackupTime = 300;
    rec.Meas.BattTemp = 0.1;
    return rec;
}

TEST(DataLogRecordBytes, WritesTheFixtureAndReadsItBackIgnoringReserves)
{
    const auto expected = test::HexBytes(kMayRecord);
    ASSERT_EQ(expected.size(), kDataLogRecordSize);
    std::array<uint8_t, kDataLogRecordSize> out;
    // The buffer is prefilled with 0xEE, so equality proves the writer sets every byte, the
    // reserved ones included.
    out.fill(0xEE);
    WriteDataLogRecord(MayRecord(), out);
    EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.end()), expected);

    auto bytes = expected;
    // The reserved bytes after Address and after BattBackupTime are spoiled before reading; the
    // reader must ignore them.
    for (size_t at : {9, 12, 15, 158, 159})
        bytes[at] = 0xEE;
    const auto rec =
        ReadDataLogRecord(std::span<const uint8_t, kDataLogRecordSize>(bytes.data(), bytes.size()));
    EXPECT_EQ(rec.Time, 41400.5);
    EXPECT_EQ(rec.Address, 7);
    EXPECT_EQ(rec.Meas.InputVoltA, 230);
    EXPECT_EQ(rec.Meas.InputVoltB, 1);
    EXPECT_EQ(rec.Meas.BattCapacity, 80);
    EXPECT_EQ(rec.Meas.BattBackupTime, 300);
    EXPECT_EQ(rec.Meas.BattTemp, 0.1);
}

TEST(DataLogNames, MonthFileOfATime)
{
    struct Case
    {
        double time;
        const char* name;
    };
    // Midnight at 39814.0 opens January 2009, while a fraction of a second before it still falls
    // in December. Day 2.0 lies in January 1900 and day 0.0 in December 1899.
    const Case cases[] = {
        {41400.5, "DataLog2013_05.dat"},      {39813.99, "DataLog2008_12.dat"}, // 2008-12-31 23:45
        {39814.0, "DataLog2009_01.dat"},      // midnight starts the new month
        {39813.999999, "DataLog2008_12.dat"}, // 23:59:59.9 is still the last second of December
        {2.0, "DataLog1900_01.dat"},          {0.0, "DataLog1899_12.dat"},
    };
    const TDataLog log("/records");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        EXPECT_EQ(log.MonthFilePath(c.time), (fs::path("/records") / c.name).string());
    }
    // The year is padded to four digits and the month to two. A NaN or far out-of-range time
    // yields an empty path instead of a name.
    EXPECT_EQ(TDataLog::MonthFileName(999, 1), "DataLog0999_01.dat");
    EXPECT_EQ(log.MonthFilePath(std::numeric_limits<double>::quiet_NaN()), "");
    EXPECT_EQ(log.MonthFilePath(1e300), "");
}

class DataLogStore : public ::testing::Test
{
protected:
    fs::path Dir() const { return FFolder / "Record"; }

    test::TempFolder FFolder;
    TDataLog FLog{(FFolder / "Record").string()};
};

TEST_F(DataLogStore, MayRecordLandsInItsMonthFileWithTheFixtureBytes)
{
    // The folder is absent at first, so AddRecord must create it.
    ASSERT_FALSE(fs::exists(Dir()));
    ASSERT_TRUE(FLog.AddRecord(MayRecord()));
    EXPECT_EQ(test::ReadBytes(Dir() / "DataLog2013_05.dat"), test::HexBytes(kMayRecord));
}

TEST_F(DataLogStore, PartialTailIsOverwrittenByTheNextRecord)
{
    fs::create_directories(Dir());
    const fs::path file = Dir() / "DataLog2013_05.dat";
    // 400 bytes hold two whole records (2 × 184 = 368) and a 32-byte torn tail, and DataLogCount
    // counts only the whole ones. The append then writes over the tail, giving 552 = 3 × 184
    // bytes.
    std::vector<uint8_t> bytes(400, 0x33);
    test::WriteBytes(file, bytes);

    EXPECT_EQ(TDataLog::DataLogCount(file.string()), 2);
    ASSERT_TRUE(FLog.AddRecord(MayRecord()));

    const auto after = test::ReadBytes(file);
    ASSERT_EQ(after.size(), 552u);
    EXPECT_TRUE(std::equal(after.begin(), after.begin() + 368, bytes.begin()));
    const auto tail = test::HexBytes(kMayRecord);
    EXPECT_TRUE(std::equal(after.begin() + 368, after.end(), tail.begin()));
}

TEST_F(DataLogStore, EachRecordGoesToTheMonthOfItsOwnTime)
{
    DataLogRecord rec = MayRecord();
    // The last time goes back to December after January ones, and still lands in December's file
    // after the earlier December record.
    const double times[] = {39813.99, 39814.0, 39814.5, 39813.5}; // clock set back last
    for (double t : times) {
        rec.Time = t;
        ASSERT_TRUE(FLog.AddRecord(rec));
    }
    const auto dec = TDataLog::ReadRecords((Dir() / "DataLog2008_12.dat").string());
    const auto jan = TDataLog::ReadRecords((Dir() / "DataLog2009_01.dat").string());
    ASSERT_EQ(dec.size(), 2u);
    ASSERT_EQ(jan.size(), 2u);
    EXPECT_EQ(dec[0].Time, 39813.99);
    EXPECT_EQ(dec[1].Time, 39813.5);
    EXPECT_EQ(jan[0].Time, 39814.0);
}

TEST_F(DataLogStore, SnapshotOfSeveralRecordsSplitsAtTheMonthTurnAndSkipsUndatedOnes)
{
    std::vector<DataLogRecord> snapshot;
    // The NaN record (address 12) is skipped and AddRecords returns 4; addresses 10 and 11 go to
    // December, 13 and 14 to January.
    const double times[] = {39813.999, 39813.9995, std::nan(""), 39814.0001, 39814.0002};
    for (size_t i = 0; i < std::size(times); ++i) {
        DataLogRecord rec = MayRecord();
        rec.Time = times[i];
        rec.Address = static_cast<uint8_t>(10 + i);
        snapshot.push_back(rec);
    }
    EXPECT_EQ(FLog.AddRecords(snapshot), 4);

    auto addresses = [](const fs::path& file) {
        std::vector<int> out;
        for (const auto& r : TDataLog::ReadRecords(file.string()))
            out.push_back(r.Address);
        return out;
    };
    EXPECT_EQ(addresses(Dir() / "DataLog2008_12.dat"), (std::vector<int>{10, 11}));
    EXPECT_EQ(addresses(Dir() / "DataLog2009_01.dat"), (std::vector<int>{13, 14}));
    // January holds exactly two records, so the skipped entry leaves no placeholder.
    EXPECT_EQ(fs::file_size(Dir() / "DataLog2009_01.dat"), 2 * kDataLogRecordSize);
}

TEST_F(DataLogStore, CountCreatesAMissingFileEmpty)
{
    fs::create_directories(Dir());
    const auto file = (Dir() / "DataLog2020_02.dat").string();
    // Counting a missing file returns 0 and leaves an empty file behind.
    EXPECT_EQ(TDataLog::DataLogCount(file), 0);
    EXPECT_TRUE(fs::is_regular_file(file));
}

TEST_F(DataLogStore, RecordWithoutADateIsRefused)
{
    DataLogRecord rec = MayRecord();
    rec.Time = std::numeric_limits<double>::infinity();
    // An infinite time has no month file, so AddRecord returns false.
    EXPECT_FALSE(FLog.AddRecord(rec));
}

TEST_F(DataLogStore, ReadsRangesOfWholeRecords)
{
    DataLogRecord rec = MayRecord();
    for (int i = 1; i <= 5; ++i) {
        rec.Address = static_cast<uint8_t>(i);
        ASSERT_TRUE(FLog.AddRecord(rec));
    }
    const auto file = (Dir() / "DataLog2013_05.dat").string();
    {
        // Appends four stray bytes, leaving a torn last record that reads must leave out.
        std::ofstream torn(file, std::ios::binary | std::ios::app);
        torn << "half";
    }
    struct Case
    {
        int64_t first, count;
        std::vector<int> addresses;
    };
    // first is zero-based and count -1 reads to the end. A count past the end is cut to the
    // records present, and a start at or past the end gives nothing.
    const Case cases[] = {
        {0, -1, {1, 2, 3, 4, 5}}, {1, 2, {2, 3}}, {3, 10, {4, 5}}, {5, 1, {}}, {9, -1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << "+" << c.count);
        std::vector<int> got;
        for (const auto& r : TDataLog::ReadRecords(file, c.first, c.count))
            got.push_back(r.Address);
        EXPECT_EQ(got, c.addresses);
    }
    // Unlike DataLogCount, reading a missing file returns nothing and creates no file.
    EXPECT_TRUE(TDataLog::ReadRecords((Dir() / "DataLog1999_01.dat").string()).empty());
    EXPECT_FALSE(fs::exists(Dir() / "DataLog1999_01.dat"));
}

}  // namespace
}  // namespace pellor
