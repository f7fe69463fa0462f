#pragma once
// The event history in EventLog.dat: program, port, link, mode and alarm events as 96-byte
// records, archived into the backup folder when the file is full or cleared by the operator.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "log/event_record.h"
#include "log/write_health.h"

#include "log/log_stores.h"   // EventLog, the program's one event log

namespace pellor {

class TEventLog
{
public:
    // The live file holds at most this many records plus one; the append after that archives.
    static constexpr int64_t kArchiveAbove = 5000;
    static constexpr int kArchiveNames = 1000; // EventLog_000.dat .. EventLog_999.dat

    // Touches no file.
    TEventLog(const std::string& Dir, const std::string& FileName, const std::string& BackupDir);

    // Appends one record, archiving first when the file is full. True when the record was
    // written and flushed; a failed write leaves the file without a partial record. Every
    // failure, a folder or file that cannot be created included, gives false and goes to Health.
    // An archive that cannot be made goes to Health too, though the record is still appended
    // (true): it stays there until an append archives the full log.
    bool AddEvent(EventRecord rec);
    // Trigger 0 program started, 1 program closed, 3 port lost, 4 port recovered, 16 a network
    // feed cannot listen; others ignored.
    void AddProgramEvent(uint8_t trigger);
    // Trigger 2 established, 3 lost, 4 recovered, 5 error, 6 mode change; others ignored, as are
    // addresses outside the device table. Carries the device's status block.
    void AddDeviceEvent(uint8_t trigger, uint8_t address);

    // Whole records in the live file; creates the folder and an empty file when missing.
    int64_t EventLogCount();

    // Copies the live file to the next free EventLogN.dat in the backup folder (none for an empty
    // log), then empties it. Throws std::runtime_error, keeping the live file, when the backup
    // cannot be made.
    void ClearEventLog();

    // Copies the live file to the first free EventLog_NNN.dat (or over the oldest archive when
    // all names are taken) and empties it. When the copy fails the live file is kept as it is
    // and false is returned with errno telling why, so the next append tries again and no event
    // is lost.
    bool ArchiveEventLog();

    // Up to `count` whole records of an event log file from record number `first` on (all when
    // count is negative). A missing file gives none; a partial tail is not read.
    static std::vector<EventRecord> ReadRecords(const std::string& file, int64_t first = 0,
                                                int64_t count = -1);

    const std::string& FilePath() const { return FFilePath; }
    const std::string& Dir() const { return FDir; }
    const std::string& BackupDir() const { return FBackupDir; }

    // 255 after every successful append; the viewer reads it and sets it back to 0.
    uint8_t Changed = 0;
    // Whether the latest AddEvent wrote its record (Health may fail while records are still
    // written: a full log that cannot be archived).
    bool LastEventWritten() const { return FLastWritten; }
    // The failure of the latest append, until one succeeds.
    TWriteHealth Health;

private:
    std::filesystem::path ArchiveTarget(bool& replace) const;

    std::string FDir;
    std::string FFileName;
    std::string FFilePath;
    std::string FBackupDir;
    bool FLastWritten = true;
};

}  // namespace pellor
