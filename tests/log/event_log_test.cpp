/*
 * Exercises TEventLog against real files in a temporary folder. It checks appending fixed-size
 * records to the live file, and moving the whole live file into a numbered backup when an append
 * finds 5001 records already there. It also checks clearing into a plainly numbered backup, and
 * mapping program and device triggers to event codes. Helpers build and parse raw record images
 * with WriteEventRecord and ReadEventRecord, so tests can check the bytes on disk directly.
 * Construction touches no file; the first count or append creates the record folder and live file.
 */
#include "log/event_log.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "log/event_triggers.h"
#include "platform/day_time.h"
#include "protocol/device_table.h"
#include "support/temp_folder.h"

namespace pellor {
namespace {

namespace fs = std::filesystem;

// Builds count back-to-back records, record i at offset i * kEventRecordSize with Time 40000 + i
// and code firstCode + i; RecordsImage(3, 1000) is a 288-byte image with codes 1000 to 1002.
std::vector<uint8_t> RecordsImage(int count, int firstCode)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(count) * kEventRecordSize);
    for (int i = 0; i < count; ++i) {
        EventRecord rec;
        rec.Time = 40000 + i;
        rec.EventCode = firstCode + i;
        WriteEventRecord(
            rec, std::span<uint8_t, kEventRecordSize>(&bytes[i * kEventRecordSize], kEventRecordSize));
    }
    return bytes;
}

// Parses whole records only: the loop stops when fewer than kEventRecordSize bytes remain, so a
// torn tail such as the 961-byte file below reads as 10 records.
std::vector<EventRecord> ReadRecords(const fs::path& file)
{
    const auto bytes = test::ReadBytes(file);
    std::vector<EventRecord> out;
    for (size_t at = 0; at + kEventRecordSize <= bytes.size(); at += kEventRecordSize)
        out.push_back(
            ReadEventRecord(std::span<const uint8_t, kEventRecordSize>(&bytes[at], kEventRecordSize)));
    return out;
}

// A record with a fixed Time and the given code; every other field keeps its EventRecord default.
EventRecord Event(int code)
{
    EventRecord rec;
    rec.Time = 41000;
    rec.EventCode = code;
    return rec;
}

// Each test gets a fresh temporary folder, with the log at Record/EventLog.dat and backups in
// Backup beneath it.
class EventLogStore : public ::testing::Test
{
protected:
    // Initialises the device table before each test; the device-event tests then edit it through
    // DeviceAt.
    void SetUp() override { InitDeviceTable(); }

    fs::path RecordDir() const { return FFolder / "Record"; }
    fs::path BackupDir() const { return FFolder / "Backup"; }
    fs::path Live() const { return RecordDir() / "EventLog.dat"; }

    // A live file already holding `count` records with codes 1000, 1001, ...
    void PrepareLive(int count)
    {
        fs::create_directories(RecordDir());
        test::WriteBytes(Live(), RecordsImage(count, 1000));
    }

    test::TempFolder FFolder;
    // Declared after FFolder because members are initialised in declaration order, and this
    // initialiser reads FFolder's path.
    TEventLog FLog{(FFolder / "Record").string(), "EventLog.dat", (FFolder / "Backup").string()};
};

// Construction only records paths: FilePath joins folder and name, and Changed starts at 0.
TEST_F(EventLogStore, ConstructionTouchesNoFile)
{
    EXPECT_FALSE(fs::exists(RecordDir()));
    EXPECT_EQ(FLog.FilePath(), Live().string());
    EXPECT_EQ(FLog.Changed, 0);
}

// The first count creates the missing folder and a zero-length live file, and reports 0 records.
TEST_F(EventLogStore, CountInFreshFolderCreatesFolderAndEmptyFile)
{
    EXPECT_EQ(FLog.EventLogCount(), 0);
    EXPECT_TRUE(fs::is_regular_file(Live()));
    EXPECT_EQ(fs::file_size(Live()), 0u);
}

// Every successful append sets Changed to 255, even after it was cleared in between, and records
// land in call order; two records make 2 * 96 = 192 bytes.
TEST_F(EventLogStore, AppendsAtTheEndAndSetsChanged)
{
    ASSERT_TRUE(FLog.AddEvent(Event(20)));
    EXPECT_EQ(FLog.Changed, 255);
    FLog.Changed = 0;
    ASSERT_TRUE(FLog.AddEvent(Event(21)));
    EXPECT_EQ(FLog.Changed, 255);
    const auto recs = ReadRecords(Live());
    ASSERT_EQ(recs.size(), 2u);
    EXPECT_EQ(recs[0].EventCode, 20);
    EXPECT_EQ(recs[1].EventCode, 21);
    EXPECT_EQ(fs::file_size(Live()), 192u);
}

// Counting rounds down to whole records, and the next append writes at offset count * size, 10 *
// 96 = 960. The torn byte is replaced, and the file ends at exactly 11 * 96 = 1056 bytes.
TEST_F(EventLogStore, PartialTailIsOverwrittenByTheNextRecord)
{
    auto bytes = RecordsImage(10, 1000);
    bytes.push_back(0x77); // 961 bytes: a record torn after its first byte
    fs::create_directories(RecordDir());
    test::WriteBytes(Live(), bytes);

    EXPECT_EQ(FLog.EventLogCount(), 10);
    ASSERT_TRUE(FLog.AddEvent(Event(22)));

    const auto after = test::ReadBytes(Live());
    ASSERT_EQ(after.size(), 1056u);
    EXPECT_TRUE(std::equal(after.begin(), after.begin() + 960, bytes.begin()));
    EXPECT_EQ(after[960], 0x00); // first byte of the new Time 41000.0, not the torn byte
    EXPECT_EQ(ReadRecords(Live()).back().EventCode, 22);
}

// Appending to 5000 records gives 5001 with no archive. The next append first moves all 5001
// records to EventLog_000.dat byte for byte, then writes its own record into an emptied live file.
TEST_F(EventLogStore, GrowsToFiveThousandAndOneThenArchives)
{
    PrepareLive(5000);
    ASSERT_TRUE(FLog.AddEvent(Event(1)));
    EXPECT_EQ(FLog.EventLogCount(), 5001);
    EXPECT_FALSE(fs::exists(BackupDir() / "EventLog_000.dat"));
    const auto full = test::ReadBytes(Live());

    ASSERT_TRUE(FLog.AddEvent(Event(2)));

    EXPECT_EQ(test::ReadBytes(BackupDir() / "EventLog_000.dat"), full);
    const auto live = ReadRecords(Live());
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live[0].EventCode, 2);
}

// With 001 taken and 000 freed, the archive takes 000, the lowest unused number, not the one after
// the highest; 001 stays as it was, no 002 appears, and the live file is left empty.
TEST_F(EventLogStore, ArchiveTakesTheFirstFreeNumber)
{
    fs::create_directories(BackupDir());
    test::WriteBytes(BackupDir() / "EventLog_000.dat", {1});
    test::WriteBytes(BackupDir() / "EventLog_001.dat", {2});
    fs::remove(BackupDir() / "EventLog_000.dat");
    PrepareLive(3);

    ASSERT_TRUE(FLog.ArchiveEventLog());

    EXPECT_EQ(fs::file_size(BackupDir() / "EventLog_000.dat"), 3 * kEventRecordSize);
    EXPECT_EQ(test::ReadBytes(BackupDir() / "EventLog_001.dat"), std::vector<uint8_t>{2});
    EXPECT_FALSE(fs::exists(BackupDir() / "EventLog_002.dat"));
    EXPECT_EQ(fs::file_size(Live()), 0u);
}

// Archiving creates the Backup folder when it is missing; all 5001 records go to 000 before the
// new record is written.
TEST_F(EventLogStore, ArchiveCreatesAMissingBackupFolder)
{
    PrepareLive(5001);
    ASSERT_FALSE(fs::exists(BackupDir()));
    ASSERT_TRUE(FLog.AddEvent(Event(3)));
    EXPECT_EQ(fs::file_size(BackupDir() / "EventLog_000.dat"), 5001 * kEventRecordSize);
    EXPECT_EQ(FLog.EventLogCount(), 1);
}

// With every one of the kArchiveNames names in use, the file with the oldest modification time is
// overwritten; the folder still holds 1000 entries, so nothing is added.
TEST_F(EventLogStore, ArchiveReplacesTheOldestWhenEveryNameIsTaken)
{
    fs::create_directories(BackupDir());
    const auto base = fs::file_time_type::clock::now() - std::chrono::hours(2000);
    for (int n = 0; n < TEventLog::kArchiveNames; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "EventLog_%03d.dat", n);
        test::WriteBytes(BackupDir() / name, {static_cast<uint8_t>(n)});
        // Number 437 is the oldest; the rest grow older with their number, so neither the first
        // nor the last name is the right pick.
        const auto age = n == 437 ? std::chrono::hours(1500) : std::chrono::hours(n);
        // Name n is base minus n hours, so 999 would be the oldest of the rest at 999 hours, but
        // 437 at 1500 hours is older still.
        fs::last_write_time(BackupDir() / name, base - age);
    }
    PrepareLive(5001);
    const auto full = test::ReadBytes(Live());

    ASSERT_TRUE(FLog.AddEvent(Event(4)));

    EXPECT_EQ(test::ReadBytes(BackupDir() / "EventLog_437.dat"), full);
    // 999 % 256 matches the uint8_t truncation used when the file was written.
    EXPECT_EQ(test::ReadBytes(BackupDir() / "EventLog_999.dat"), std::vector<uint8_t>{999 % 256});
    EXPECT_EQ(test::ReadBytes(BackupDir() / "EventLog_000.dat"), std::vector<uint8_t>{0});
    EXPECT_EQ(std::distance(fs::directory_iterator(BackupDir()), fs::directory_iterator()), 1000);
    EXPECT_EQ(FLog.EventLogCount(), 1);
}

// Each obstacle makes archiving fail in its own way. In every case the append still reaches the
// live file and the failure is reported once through Health. The archive then succeeds on the
// first append after the obstacle is removed.
TEST_F(EventLogStore, FailedArchiveKeepsEveryEventAndRetriesOnTheNextAppend)
{
    // A plain function pointer works because none of the lambdas capture anything.
    struct Obstacle
    {
        const char* name;
        void (*make)(const fs::path& backup);
    };
    const Obstacle obstacles[] = {
        {"backup path is a plain file", [](const fs::path& backup) { test::WriteBytes(backup, {0}); }},
        {"first free name is a dangling link",
         [](const fs::path& backup) {
             fs::create_directories(backup);
             fs::create_symlink(backup / "gone" / "x", backup / "EventLog_000.dat");
         }},
        {"every name taken, the oldest by a folder",
         [](const fs::path& backup) {
             fs::create_directories(backup);
             for (int n = 0; n < TEventLog::kArchiveNames; ++n) {
                 char name[32];
                 std::snprintf(name, sizeof name, "EventLog_%03d.dat", n);
                 if (n == 0)
                     fs::create_directories(backup / name / "keep");
                 else
                     test::WriteBytes(backup / name, {1});
             }
             fs::last_write_time(backup / "EventLog_000.dat",
                                 fs::file_time_type::clock::now() - std::chrono::hours(100));
         }},
    };
    for (const auto& obstacle : obstacles) {
        SCOPED_TRACE(obstacle.name);
        test::TempFolder folder;
        const fs::path backup = folder / "Backup";
        // A separate log in a separate folder for each obstacle, so no state carries from one case
        // into the next.
        TEventLog log((folder / "Record").string(), "EventLog.dat", backup.string());
        std::vector<std::string> told;
        // Records every change of health state: the failure text when it starts, and an empty
        // string when it ends.
        log.Health.OnChange = [&told](const std::string& failure) { told.push_back(failure); };
        fs::create_directories(folder / "Record");
        test::WriteBytes(log.FilePath(), RecordsImage(5001, 1000));
        obstacle.make(backup);

        // A direct archive call returns false; together with the append below it leads to a single
        // notification.
        EXPECT_FALSE(log.ArchiveEventLog());
        ASSERT_TRUE(log.AddEvent(Event(5)));
        // Kept, but said: the operator learns that the live log is growing past its size.
        ASSERT_EQ(told.size(), 1u);
        EXPECT_NE(told[0].find("archive"), std::string::npos) << told[0];
        EXPECT_NE(told[0].find(backup.string()), std::string::npos) << told[0];
        EXPECT_TRUE(log.Health.Failing());
        EXPECT_TRUE(log.LastEventWritten());
        // This append fails to archive with the same text, so OnChange is not called again; the
        // live file now holds 5003 records.
        ASSERT_TRUE(log.AddEvent(Event(5)));
        EXPECT_EQ(told.size(), 1u) << "a repeat of the same failure is not news";
        // Resets the live file to 5001 records so the counts below start from a known size: one
        // more append makes 5002, and recs[5000] has code 1000 + 5000 = 6000.
        test::WriteBytes(log.FilePath(), RecordsImage(5001, 1000));
        ASSERT_TRUE(log.AddEvent(Event(5)));
        const auto recs = ReadRecords(log.FilePath());
        ASSERT_EQ(recs.size(), 5002u);
        EXPECT_EQ(recs.front().EventCode, 1000);
        EXPECT_EQ(recs[5000].EventCode, 6000);
        EXPECT_EQ(recs.back().EventCode, 5);
        // A failed archive leaves no .tmp entry in the backup folder; the check only runs where
        // the folder exists, since the first obstacle makes Backup a plain file.
        if (fs::is_directory(backup)) {
            for (const auto& entry : fs::directory_iterator(backup))
                EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
        }

        // With the obstacle gone the next append archives all of them.
        fs::remove_all(backup);
        // With the path clear, this append archives all 5002 records to 000 and starts the live
        // file with event 6; the recovery is told once, as an empty string.
        ASSERT_TRUE(log.AddEvent(Event(6)));
        EXPECT_EQ(fs::file_size(backup / "EventLog_000.dat"), 5002 * kEventRecordSize);
        EXPECT_EQ(log.EventLogCount(), 1);
        EXPECT_EQ(told, (std::vector<std::string>{told[0], ""})) << "the end is told once";
    }
}

// Clear copies the live file to EventLogN.dat in the backup folder, here 2 because 1 exists, then
// empties the live file and leaves Changed as it was; the following clear uses 3 for its one
// record.
TEST_F(EventLogStore, ClearKeepsABackupUnderTheNextPlainNumber)
{
    fs::create_directories(BackupDir());
    test::WriteBytes(BackupDir() / "EventLog1.dat", {9});
    PrepareLive(3);
    const auto before = test::ReadBytes(Live());
    FLog.Changed = 255;

    FLog.ClearEventLog();

    EXPECT_EQ(test::ReadBytes(BackupDir() / "EventLog2.dat"), before);
    EXPECT_EQ(test::ReadBytes(BackupDir() / "EventLog1.dat"), std::vector<uint8_t>{9});
    EXPECT_EQ(fs::file_size(Live()), 0u);
    EXPECT_EQ(FLog.Changed, 255);

    ASSERT_TRUE(FLog.AddEvent(Event(7)));
    FLog.ClearEventLog();
    EXPECT_EQ(fs::file_size(BackupDir() / "EventLog3.dat"), kEventRecordSize);
}

// Clearing with nothing to keep still creates the backup folder, but writes no backup file.
TEST_F(EventLogStore, ClearingAnEmptyLogLeavesNoBackup)
{
    FLog.ClearEventLog();
    EXPECT_TRUE(fs::is_directory(BackupDir()));
    EXPECT_TRUE(fs::is_empty(BackupDir()));
    EXPECT_EQ(FLog.EventLogCount(), 0);
}

// A dangling link at EventLog1.dat blocks the backup, so Clear throws runtime_error without
// emptying the live file, and its bytes stay the same.
TEST_F(EventLogStore, ClearThrowsAndKeepsTheLogWhenNoBackupCanBeMade)
{
    PrepareLive(3);
    const auto before = test::ReadBytes(Live());
    fs::create_directories(BackupDir());
    fs::create_symlink(BackupDir() / "gone" / "x", BackupDir() / "EventLog1.dat");

    EXPECT_THROW(FLog.ClearEventLog(), std::runtime_error);
    EXPECT_EQ(test::ReadBytes(Live()), before);
}

// The same holds when Backup is a plain file and cannot become a folder.
TEST_F(EventLogStore, ClearThrowsAndKeepsTheLogWhenTheBackupFolderCannotBeMade)
{
    PrepareLive(3);
    const auto before = test::ReadBytes(Live());
    test::WriteBytes(BackupDir(), {0});

    EXPECT_THROW(FLog.ClearEventLog(), std::runtime_error);
    EXPECT_EQ(test::ReadBytes(Live()), before);
}

// Program triggers map to fixed codes, for example 0 to 20 and 16 to 40, while unmapped triggers
// write nothing and leave Changed at 0. Written records carry Address 0, Kind 0, Raised 255, and a
// Time between two Now() readings taken around the call.
TEST_F(EventLogStore, ProgramEventsFollowTheTriggerTable)
{
    struct Case
    {
        uint8_t trigger;
        int code; // -1: nothing is written
    };
    const Case cases[] = {{0, 20}, {1, 21}, {3, 18}, {4, 23}, {16, 40}, {2, -1}, {5, -1}, {255, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.trigger));
        const auto before = FLog.EventLogCount();
        FLog.Changed = 0;
        // Brackets the call so the record's Time can be checked without a fixed clock.
        const double earliest = Now();
        FLog.AddProgramEvent(c.trigger);
        const double latest = Now();
        if (c.code < 0) {
            EXPECT_EQ(FLog.EventLogCount(), before);
            EXPECT_EQ(FLog.Changed, 0);
            continue;
        }
        EXPECT_EQ(FLog.Changed, 255);
        const auto rec = ReadRecords(Live()).back();
        EXPECT_EQ(rec.EventCode, c.code);
        EXPECT_EQ(rec.Address, 0);
        EXPECT_EQ(rec.Kind, 0);
        EXPECT_EQ(rec.Raised, 255);
        EXPECT_GE(rec.Time, earliest);
        EXPECT_LE(rec.Time, latest);
    }
}

// Device triggers map to a kind and a code: trigger 6 gives kind 1 and the rest kind 0. Each
// record carries the device's address and a copy of the status fields set on it before the call.
TEST_F(EventLogStore, DeviceEventsFollowTheTriggerTableAndCarryTheStatusBlock)
{
    // Recognisable values on device 12, so the snapshot fields in the record can be matched.
    DeviceRecord& dev = DeviceAt(12);
    dev.Mode = 5;
    dev.Status.ECUState1 = 0x0A0B;
    dev.Status.UpsState = 3;

    struct Case
    {
        uint8_t trigger;
        int kind; // -1: nothing is written
        int code;
    };
    const Case cases[] = {{2, 0, 22}, {3, 0, 18}, {4, 0, 23}, {5, 0, 19},
                          {6, 1, 5},  {7, -1, 0}, {0, -1, 0}, {1, -1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.trigger));
        const auto before = FLog.EventLogCount();
        FLog.Changed = 0;
        FLog.AddDeviceEvent(c.trigger, 12);
        if (c.kind < 0) {
            EXPECT_EQ(FLog.EventLogCount(), before);
            EXPECT_EQ(FLog.Changed, 0);
            continue;
        }
        const auto rec = ReadRecords(Live()).back();
        EXPECT_EQ(rec.Address, 12);
        EXPECT_EQ(rec.Kind, c.kind);
        EXPECT_EQ(rec.EventCode, c.code);
        EXPECT_EQ(rec.Raised, 255);
        EXPECT_EQ(rec.StatusSnapshot.ECUState1, 0x0A0B);
        EXPECT_EQ(rec.StatusSnapshot.UpsState, 3);
    }
}

// Addresses 253 to 255 lie outside the device table, so even a mapped trigger writes nothing.
TEST_F(EventLogStore, DeviceEventForAnAddressOutsideTheTableWritesNothing)
{
    for (uint8_t address : {253, 254, 255})
        FLog.AddDeviceEvent(kTriggerLost, address);
    EXPECT_EQ(FLog.EventLogCount(), 0);
}

// A failed write returns false and leaves Changed alone, so a failed append is not reported as new
// data.
TEST(EventLogWriteFailure, FailedWriteReturnsFalseAndLeavesChangedAlone)
{
    // Skipped where the system has no /dev/full.
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full here";
    // Every write to /dev/full fails with "no space left".
    TEventLog log("/dev", "full", "/nonexistent-backup");
    EXPECT_FALSE(log.AddEvent(Event(20)));
    EXPECT_EQ(log.Changed, 0);
}

}  // namespace
}  // namespace pellor
