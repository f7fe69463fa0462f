#pragma once
// The copies of the event log kept in the backup folder: EventLog_NNN.dat written when the live
// log was full, EventLogN.dat written when the operator cleared it.
#include <string>
#include <vector>

namespace pellor {

// True for "EventLog_" + three digits + ".dat" and "EventLog" + a decimal number + ".dat".
bool IsEventLogArchiveName(const std::string& name);

// The archive file names (without folder) in backupDir: the automatic archives by number, then
// the cleared logs by number. Empty when the folder is missing or unreadable.
std::vector<std::string> ListEventLogArchives(const std::string& backupDir);

} // namespace pellor
