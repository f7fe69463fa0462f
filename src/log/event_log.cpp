/*
 * Keeps the event log as a live file of fixed-size records, archived into numbered copies in the
 * backup folder once it passes kArchiveAbove records. AddProgramEvent and AddDeviceEvent map a
 * trigger to an event kind and code through small tables and pass the record to AddEvent. AddEvent
 * archives first when needed, then appends and reports to Health. Archiving takes the first free
 * EventLog_NNN.dat name, or the oldest file when all are taken, copies durably and only then
 * empties the live file.
 */
#include "log/event_log.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <stdexcept>
#include <system_error>

#include "log/event_triggers.h"
#include "log/record_file.h"
#include "platform/day_time.h"
#include "platform/private_files.h"
#include "protocol/device_table.h"

namespace pellor {

namespace fs = std::filesystem;

namespace {

struct TriggerRow
{
    uint8_t trigger;
    uint8_t kind;
    int32_t code; // unused for mode changes, which carry the device's mode
};

// Program events are stored with address 0.
constexpr std::array<TriggerRow, 5> kProgramTriggers{{
    {kTriggerProgramStarted, kEventKindComm, kEventProgramStarted},
    {kTriggerProgramClosed, kEventKindComm, kEventProgramClosed},
    {kTriggerPortLost, kEventKindComm, kEventCommLost},
    {kTriggerPortRecovered, kEventKindComm, kEventCommRecovered},
    {kTriggerNetworkServerFailed, kEventKindComm, kEventNetworkServerFailed},
}};

constexpr std::array<TriggerRow, 5> kDeviceTriggers{{
    {kTriggerEstablished, kEventKindComm, kEventCommEstablished},
    {kTriggerLost, kEventKindComm, kEventCommLost},
    {kTriggerRecovered, kEventKindComm, kEventCommRecovered},
    {kTriggerError, kEventKindComm, kEventCommError},
    {kTriggerModeChange, kEventKindMode, 0},
}};

// Linear search for the first row with the trigger; an unknown trigger gives nullptr, and its
// event is dropped.
template <size_t N> const TriggerRow* FindTrigger(const std::array<TriggerRow, N>& table, uint8_t trigger)
{
    for (const auto& row : table)
        if (row.trigger == trigger)
            return &row;
    return nullptr;
}

std::string ArchiveName(int n)
{
    char name[32];
    // n = 7 gives "EventLog_007.dat".
    std::snprintf(name, sizeof name, "EventLog_%03d.dat", n);
    return name;
}

// False with errno telling why (EIO when nothing did).
bool Failure(int error)
{
    // Callers pass errno into WriteFailureText, so a failure always carries some reason.
    errno = error != 0 ? error : EIO;
    return false;
}

bool Exists(const fs::path& p)
{
    std::error_code ec;
    // An entry we cannot even inspect counts as taken: never risk overwriting it.
    const bool exists = fs::exists(p, ec);
    return exists || ec;
}

}  // namespace

TEventLog::TEventLog(const std::string& Dir, const std::string& FileName, const std::string& BackupDir)
    : FDir(Dir), FFileName(FileName), FFilePath((fs::path(Dir) / FileName).string()), FBackupDir(BackupDir)
{
}

int64_t TEventLog::EventLogCount()
{
    return CountRecords(FFilePath, kEventRecordSize);
}

bool TEventLog::AddEvent(EventRecord rec)
{
    // Reset first so that every failure path leaves it false.
    FLastWritten = false;
    // A full log that cannot be archived still takes the event: the live file grows until the
    // backup folder takes the copy, and the failure is said for as long as it lasts.
    std::string archiveFailure;
    try {
        EnsureRecordFile(FFilePath);
        // The archive is tried before appending. Its failure does not block the append, and errno
        // here is what Failure set.
        if (EventLogCount() > kArchiveAbove && !ArchiveEventLog())
            archiveFailure = WriteFailureText("Cannot archive the full event log into", FBackupDir, errno);
    } catch (const fs::filesystem_error& e) {
        // If the file cannot be made or counted, the event is lost and false is returned.
        Health.Failed(WriteFailureText("Cannot write the event log", FFilePath, e.code().value()));
        return false;
    }

    std::array<uint8_t, kEventRecordSize> bytes{};
    WriteEventRecord(rec, bytes);
    if (!AppendRecord(FFilePath, bytes)) {
        Health.Failed(WriteFailureText("Cannot write the event log", FFilePath, errno));
        return false;
    }
    FLastWritten = true;
    // Even after a successful write, an archive failure keeps Health failed so the problem stays
    // visible.
    if (archiveFailure.empty())
        Health.Succeeded();
    else
        Health.Failed(archiveFailure + "; the live log keeps every event meanwhile");
    // Set only after a successful append.
    Changed = 255;
    return true;
}

void TEventLog::AddProgramEvent(uint8_t trigger)
{
    const TriggerRow* row = FindTrigger(kProgramTriggers, trigger);
    if (row == nullptr)
        return;
    EventRecord rec;
    rec.Time = Now();
    rec.Address = 0;
    rec.Kind = row->kind;
    rec.EventCode = row->code;
    rec.Raised = 255;
    AddEvent(rec);
}

void TEventLog::AddDeviceEvent(uint8_t trigger, uint8_t address)
{
    const TriggerRow* row = FindTrigger(kDeviceTriggers, trigger);
    // Addresses past the device table are ignored.
    if (row == nullptr || address >= kDeviceCount)
        return;
    const DeviceRecord& dev = DeviceAt(address);
    EventRecord rec;
    rec.Time = Now();
    // The device record's own Address is stored, not the index passed in.
    rec.Address = dev.Address;
    rec.Kind = row->kind;
    // A mode change stores the device's current mode as its code; the table row's 0 is not used.
    rec.EventCode = trigger == kTriggerModeChange ? dev.Mode : row->code;
    rec.Raised = 255;
    rec.StatusSnapshot = dev.Status;
    AddEvent(rec);
}

fs::path TEventLog::ArchiveTarget(bool& replace) const
{
    replace = false;
    // Names are tried from 0 upward, so a gap left by a deleted archive is filled first.
    for (int n = 0; n < kArchiveNames; ++n) {
        fs::path candidate = fs::path(FBackupDir) / ArchiveName(n);
        if (!Exists(candidate))
            return candidate;
    }
    // Every name is taken: give up the oldest archive rather than the events in the live file.
    replace = true;
    fs::path oldest;
    // Starting at max, with the empty() test, makes the first readable time count even if it
    // equals max.
    fs::file_time_type oldestTime = fs::file_time_type::max();
    for (int n = 0; n < kArchiveNames; ++n) {
        fs::path candidate = fs::path(FBackupDir) / ArchiveName(n);
        std::error_code ec;
        const auto t = fs::last_write_time(candidate, ec);
        // Archives whose time cannot be read are skipped; if none can be read, the empty path
        // becomes EEXIST.
        if (!ec && (oldest.empty() || t < oldestTime)) {
            oldest = candidate;
            oldestTime = t;
        }
    }
    return oldest;
}

bool TEventLog::ArchiveEventLog()
{
    // Cleared so that a failure that sets no errno turns into EIO.
    errno = 0;
    if (!CreateOwnFolder(FBackupDir))
        return Failure(errno);

    bool replace = false;
    const fs::path target = ArchiveTarget(replace);
    if (target.empty())
        return Failure(EEXIST);
    const bool copied =
        replace ? ReplaceFileDurably(FFilePath, target) : CopyFileDurably(FFilePath, target, false);
    if (!copied)
        return Failure(errno);
    try {
        // The live file is emptied only after the copy succeeded, so events are never left in
        // neither place.
        TruncateFile(FFilePath);
    } catch (const fs::filesystem_error& e) {
        // The archive holds the events; a live file that could not be emptied only means the
        // next append archives them once more.
        return Failure(e.code().value());
    }
    return true;
}

std::vector<EventRecord> TEventLog::ReadRecords(const std::string& file, int64_t first, int64_t count)
{
    // No snapshot limit here: every whole record is read.
    const auto bytes = ReadRecordBytes(file, kEventRecordSize, first, count);
    std::vector<EventRecord> out;
    out.reserve(bytes.size() / kEventRecordSize);
    for (size_t at = 0; at < bytes.size(); at += kEventRecordSize)
        out.push_back(
            ReadEventRecord(std::span<const uint8_t, kEventRecordSize>(&bytes[at], kEventRecordSize)));
    return out;
}

void TEventLog::ClearEventLog()
{
    EnsureRecordFolder(FBackupDir);
    fs::path target;
    // The first unused number from 1 on: with EventLog1.dat and EventLog2.dat present, this gives
    // EventLog3.dat.
    for (int n = 1;; ++n) {
        target = fs::path(FBackupDir) / ("EventLog" + std::to_string(n) + ".dat");
        if (!fs::exists(target))
            break;
    }
    // An empty log is not copied but is still truncated; a failed copy throws and leaves the log
    // untouched.
    if (EventLogCount() > 0 && !CopyFileDurably(FFilePath, target, true))
        throw std::runtime_error("cannot back up the event log to " + target.string() +
                                 "; the log was not cleared");
    // A filesystem error while truncating propagates to the caller.
    TruncateFile(FFilePath);
}

}  // namespace pellor
