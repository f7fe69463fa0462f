#pragma once
// The app folder of a monitor the end-to-end tests start as a process: its equipment file, and
// what its event log and data log hold as it runs.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "log/event_log.h"
#include "support/temp_folder.h"

namespace pellor::test {

constexpr std::size_t kDataLogRecordBytes = 184;

// Equipment file records of units 1 to count, named prefix + number: node index, address,
// name padded with carriage returns.
inline std::string Units(int count, const std::string& prefix = "Unit ")
{
    std::string bytes;
    for (int k = 0; k < count; ++k) {
        const std::string name = prefix + std::to_string(k + 1);
        bytes += char(3 * k);
        bytes += char(k + 1);
        bytes += name + std::string(40 - name.size(), '\r');
    }
    return bytes;
}

inline std::vector<EventRecord> Events(const test::TempFolder& home)
{
    return TEventLog::ReadRecords((home / "Record/EventLog.dat").string());
}

inline bool IsProgramEvent(const EventRecord& e, int code)
{
    return e.Kind == kEventKindComm && e.Address == 0 && e.EventCode == code;
}

// Index of the first program event with this code at or after from; -1 when there is none.
inline int FindProgramEvent(const std::vector<EventRecord>& events, int code, std::size_t from = 0)
{
    for (std::size_t i = from; i < events.size(); ++i)
        if (IsProgramEvent(events[i], code))
            return static_cast<int>(i);
    return -1;
}

// Every unit 1..count logged "communication established" at or after from.
inline bool AllEstablishedSince(const std::vector<EventRecord>& events, int count, std::size_t from)
{
    for (int address = 1; address <= count; ++address) {
        const bool found = std::any_of(
            events.begin() + static_cast<std::ptrdiff_t>(std::min(from, events.size())), events.end(),
            [&](const EventRecord& e) {
                return e.Kind == kEventKindComm && e.Address == address && e.EventCode == kEventCommEstablished;
            });
        if (!found)
            return false;
    }
    return true;
}

inline std::size_t DataLogRecords(const test::TempFolder& home)
{
    std::size_t bytes = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(home / "Record", ec))
        if (entry.path().filename().string().rfind("DataLog", 0) == 0)
            bytes += static_cast<std::size_t>(entry.file_size(ec));
    return bytes / kDataLogRecordBytes;
}

// Polls every 20 ms until the condition holds; false when the limit passed first.
template <typename Condition> inline bool PollUntil(Condition condition, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

}  // namespace pellor::test
