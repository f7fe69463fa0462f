// A data-log snapshot is whole or absent for readers, also when its writer dies halfway: the
// writer here is a child that the kernel kills at a file-size limit in the middle of a
// 252-record snapshot, as kill -9 can.
#include "log/data_log.h"
#include "log/data_log_rows.h"
#include "log/snapshot_journal.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/day_time.h"
#include "support/temp_folder.h"

namespace pellor {
namespace {

namespace fs = std::filesystem;

constexpr double kSecond = 1.0 / 86400.0;

std::vector<DataLogRecord> Snapshot(double time, int units)
{
    std::vector<DataLogRecord> recs(static_cast<size_t>(units));
    for (int k = 0; k < units; ++k) {
        recs[static_cast<size_t>(k)].Time = time;
        recs[static_cast<size_t>(k)].Address = static_cast<uint8_t>(k + 1);
    }
    return recs;
}

// Runs a writer in a child whose files may not grow past limitBytes: the write that would
// pass it stops there, and the next one kills the child (SIGXFSZ), mid-snapshot.
int WriteUntilKilled(const std::string& dir, const std::vector<DataLogRecord>& recs, off_t limitBytes)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        const rlimit size{static_cast<rlim_t>(limitBytes), static_cast<rlim_t>(limitBytes)};
        ::setrlimit(RLIMIT_FSIZE, &size);
        std::signal(SIGXFSZ, SIG_DFL);
        TDataLog writer(dir);
        writer.AddRecords(recs);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

TEST(DataLogSnapshot, AWriterKilledHalfwayLeavesNothingForReadersAndTheNextWriterCutsItBack)
{
    test::TempFolder home;
    const std::string dir = (home / "Record").string();
    TDataLog log(dir);
    const double t0 = *EncodeDateTime({2026, 12, 13, 10, 0, 0});
    ASSERT_EQ(log.AddRecords(Snapshot(t0, 10)), 10);
    const std::string file = log.MonthFilePath(t0);

    // Killed after 134 whole records and part of the 135th of a 252-record snapshot.
    const off_t tornAt = (10 + 134) * static_cast<off_t>(kDataLogRecordSize) + 100;
    const int status = WriteUntilKilled(dir, Snapshot(t0 + kSecond, 252), tornAt);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer was not killed: " << status;
    ASSERT_EQ(fs::file_size(file), static_cast<uintmax_t>(tornAt)) << "the snapshot was not torn";

    // Every reader sees the whole snapshot before it, and nothing of the torn one.
    const auto recs = TDataLog::ReadRecords(file);
    EXPECT_EQ(recs.size(), 10u);
    const auto table = LoadDataLogTable(file, DataLogFilter{});
    ASSERT_TRUE(table.has_value());
    EXPECT_EQ(table->Size(), 10u);

    // The next snapshot follows the last whole one directly.
    ASSERT_EQ(log.AddRecords(Snapshot(t0 + 2 * kSecond, 5)), 5);
    EXPECT_EQ(fs::file_size(file), 15 * kDataLogRecordSize);
    const auto after = TDataLog::ReadRecords(file);
    ASSERT_EQ(after.size(), 15u);
    EXPECT_DOUBLE_EQ(after[9].Time, t0);
    EXPECT_DOUBLE_EQ(after[10].Time, t0 + 2 * kSecond);
    EXPECT_EQ(after[14].Address, 5);
    EXPECT_EQ(LoadDataLogTable(file, DataLogFilter{})->Size(), 15u);
}

// The journal only ever hides the snapshot it names: a finished one, one that reached its end
// before the writer died, or a month file made anew since, are read and kept whole.
TEST(DataLogSnapshot, OnlyAnUnfinishedSnapshotOfTheSameFileIsHidden)
{
    test::TempFolder home;
    const fs::path dir = home / "Record";
    TDataLog log(dir.string());
    const double t0 = *EncodeDateTime({2026, 12, 13, 10, 0, 0});
    ASSERT_EQ(log.AddRecords(Snapshot(t0, 4)), 4);
    const fs::path file = log.MonthFilePath(t0);
    ASSERT_TRUE(fs::exists(dir / kSnapshotJournalName));
    EXPECT_EQ(TDataLog::ReadRecords(file.string()).size(), 4u) << "a finished snapshot is read";

    // A writer that died after its last byte but before calling the snapshot finished.
    TSnapshotJournal journal(dir);
    struct stat st
    {
    };
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    ASSERT_TRUE(journal.Begin(file, st, 2 * kDataLogRecordSize, 2 * kDataLogRecordSize));
    EXPECT_EQ(TDataLog::ReadRecords(file.string()).size(), 2u) << "under way: hidden";
    journal.Repair();
    EXPECT_EQ(fs::file_size(file), 4 * kDataLogRecordSize) << "whole: kept";
    EXPECT_EQ(TDataLog::ReadRecords(file.string()).size(), 4u);

    // The month file replaced by another under its name (the old one kept alive, so its inode
    // cannot be reused): the journal names the old one and must not touch the new.
    ASSERT_TRUE(journal.Begin(file, st, 0, 9 * kDataLogRecordSize));
    const auto bytes = test::ReadBytes(file);
    fs::rename(file, dir / "old.keep");
    test::WriteBytes(file, bytes);
    EXPECT_EQ(TDataLog::ReadRecords(file.string()).size(), 4u);
    journal.Repair();
    EXPECT_EQ(fs::file_size(file), 4 * kDataLogRecordSize);
    EXPECT_EQ(fs::file_size(dir / "old.keep"), 4 * kDataLogRecordSize);
}

} // namespace
} // namespace pellor
