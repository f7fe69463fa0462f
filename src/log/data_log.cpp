/*
 * Writes and reads the monthly data log files. AddRecords groups consecutive records by month file
 * and encodes each group into one buffer with WriteDataLogRecord. It then appends the buffer with
 * AppendRecords, and the snapshot journal notes where that append starts, so readers and the next
 * writer can hide or cut back an unfinished group. Health hears of a batch's first failure, or of
 * success when nothing failed and something was written. Reads pass WholeSnapshotBytes so that
 * unfinished snapshots stay out of sight.
 */
#include "log/data_log.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "log/record_file.h"
#include "log/snapshot_journal.h"
#include "platform/day_time.h"

namespace pellor {

namespace fs = std::filesystem;

TDataLog::TDataLog(const std::string& Dir) : FDir(Dir), FJournal(Dir) {}

std::string TDataLog::MonthFileName(int year, int month)
{
    char name[32];
    // For example, year 2013 and month 5 give "DataLog2013_05.dat".
    std::snprintf(name, sizeof name, "DataLog%04d_%02d.dat", year, month);
    return name;
}

std::string TDataLog::MonthFilePath(double time) const
{
    // The month of the time as it is shown, cut to the second, so the file always matches
    // the date the viewer prints for its records.
    const auto parts = DecodeDateTime(time);
    // An empty path tells AddRecords to skip the record without counting it or reporting a
    // failure.
    if (!parts)
        return {};
    return (fs::path(FDir) / MonthFileName(parts->Year, parts->Month)).string();
}

int64_t TDataLog::DataLogCount(const std::string& fileName)
{
    return CountRecords(fileName, kDataLogRecordSize);
}

bool TDataLog::AddRecord(DataLogRecord rec)
{
    // A one-record span; a Time with no date gives false without touching Health.
    return AddRecords(std::span<const DataLogRecord>(&rec, 1)) == 1;
}

int TDataLog::AddRecords(std::span<const DataLogRecord> recs)
{
    try {
        // If the folder cannot be made, no record of the batch is tried and the journal is not
        // repaired.
        EnsureRecordFolder(FDir);
    } catch (const fs::filesystem_error& e) {
        Health.Failed(WriteFailureText("Cannot write the data log", FDir, e.code().value()));
        return 0;
    }
    // A snapshot a killed writer left half written goes before anything is added after it.
    FJournal.Repair();
    bool failed = false;
    int written = 0;
    std::vector<uint8_t> bytes;
    size_t i = 0;
    // Only adjacent records are grouped: times in May, May, June, May give three appends, two of
    // them to the May file.
    while (i < recs.size()) {
        // Consecutive records of the same month share a file and one flush.
        const std::string file = MonthFilePath(recs[i].Time);
        size_t end = i + 1;
        while (end < recs.size() && MonthFilePath(recs[end].Time) == file)
            ++end;
        if (!file.empty()) {
            // The buffer is reused across groups; assign resizes it and zero-fills it for each
            // group.
            bytes.assign((end - i) * kDataLogRecordSize, 0);
            for (size_t k = i; k < end; ++k)
                WriteDataLogRecord(recs[k], std::span<uint8_t, kDataLogRecordSize>(
                                                &bytes[(k - i) * kDataLogRecordSize], kDataLogRecordSize));
            try {
                EnsureRecordFile(file);
                // Handed to AppendRecords so the journal learns the file's stat, the offset `at`
                // and the group's length before the append lands.
                const auto noteStart = [&](const struct stat& st, off_t at) {
                    FJournal.Begin(file, st, at, static_cast<int64_t>(bytes.size()));
                };
                const bool appended = AppendRecords(file, kDataLogRecordSize, bytes, noteStart);
                // Saved at once, before FJournal.End() can change errno.
                const int error = errno;
                FJournal.End();
                if (appended)
                    written += static_cast<int>(end - i);
                else if (!failed) {
                    failed = true;
                    Health.Failed(WriteFailureText("Cannot write the data log", file, error));
                }
            } catch (const fs::filesystem_error& e) {
                if (!failed) {
                    failed = true;
                    Health.Failed(WriteFailureText("Cannot write the data log", file, e.code().value()));
                }
            }
        }
        i = end;
    }
    // A batch of only dateless records writes nothing and leaves Health as it was.
    if (!failed && written > 0)
        Health.Succeeded();
    return written;
}

std::vector<DataLogRecord> TDataLog::ReadRecords(const std::string& fileName, int64_t first, int64_t count)
{
    // WholeSnapshotBytes limits the read so that a snapshot being written or left unfinished is
    // not returned.
    const auto bytes = ReadRecordBytes(fileName, kDataLogRecordSize, first, count, WholeSnapshotBytes);
    std::vector<DataLogRecord> out;
    out.reserve(bytes.size() / kDataLogRecordSize);
    for (size_t at = 0; at < bytes.size(); at += kDataLogRecordSize)
        out.push_back(
            ReadDataLogRecord(std::span<const uint8_t, kDataLogRecordSize>(&bytes[at], kDataLogRecordSize)));
    return out;
}

}  // namespace pellor
