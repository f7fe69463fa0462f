#pragma once
// Periodic measurement snapshots of the communicating devices, one file of 184-byte records per
// calendar month ("DataLog2013_05.dat") in the record folder.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "log/data_log_record.h"
#include "log/snapshot_journal.h"
#include "log/write_health.h"

#include "log/log_stores.h"   // DataLog, the program's one data log

namespace pellor {

class TDataLog
{
public:
    // Touches no file.
    explicit TDataLog(const std::string& Dir);
    virtual ~TDataLog() = default;

    // Appends the record to the file of the month of its own Time, creating folder and file
    // when missing. True when written and flushed; a failed write leaves no partial record.
    // False too for a Time that names no date of years 1..9999. Write failures, a folder or
    // file that cannot be created included, give false and go to Health.
    virtual bool AddRecord(DataLogRecord rec);

    // AddRecord for the records of one snapshot with one flush per month file instead of one
    // per record. Returns how many were written; a month file's share is written whole or not at
    // all, and readers never see part of it, even when the writer is killed halfway: the
    // journal beside the month files (TSnapshotJournal) hides it, and the next AddRecords cuts
    // it back.
    virtual int AddRecords(std::span<const DataLogRecord> recs);

    // Whole records in a month file (full path); creates the file empty when it is missing.
    static int64_t DataLogCount(const std::string& fileName);

    // "DataLog" + four-digit year + "_" + two-digit month + ".dat", without the folder.
    static std::string MonthFileName(int year, int month);
    // Full path of the month file a record of this Time goes to; empty for a Time that names
    // no date of years 1..9999.
    std::string MonthFilePath(double time) const;

    // Up to `count` whole records from record number `first` on (all when count is negative).
    // A missing file gives none; a partial tail is not read, nor a snapshot being written or
    // left unfinished. Throws on read errors.
    static std::vector<DataLogRecord> ReadRecords(const std::string& fileName, int64_t first = 0,
                                                  int64_t count = -1);

    const std::string& Dir() const { return FDir; }

    // The failure of the latest write, until one succeeds.
    TWriteHealth Health;

private:
    std::string FDir;
    TSnapshotJournal FJournal;
};

}  // namespace pellor
