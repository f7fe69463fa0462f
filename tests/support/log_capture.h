#pragma once
// Real event and data log stores in a temporary folder, installed as the program's logs for the
// length of a test, with readers for what they received.
#include "log/data_log.h"
#include "log/event_log.h"
#include "platform/day_time.h"
#include "support/temp_folder.h"

#include <filesystem>
#include <string>
#include <vector>

namespace pellor::test {

class LogCapture
{
public:
    LogCapture()
        : events((folder / "Record").string(), "EventLog.dat", (folder / "Backup").string()),
          data((folder / "Record").string())
    {
        EventLog = &events;
        DataLog = &data;
    }
    ~LogCapture()
    {
        EventLog = nullptr;
        DataLog = nullptr;
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<EventRecord> Events() const
    {
        if (!std::filesystem::exists(events.FilePath()))
            return {};
        return TEventLog::ReadRecords(events.FilePath());
    }

    // Records of the current month's data log file.
    std::vector<DataLogRecord> Snapshots() const
    {
        const std::string file = data.MonthFilePath(Now());
        if (!std::filesystem::exists(file))
            return {};
        return TDataLog::ReadRecords(file);
    }

    // The kind-0 event codes with their addresses, in log order.
    std::vector<std::pair<int, int>> CommEvents() const
    {
        std::vector<std::pair<int, int>> out;
        for (const EventRecord& e : Events())
            if (e.Kind == kEventKindComm)
                out.emplace_back(e.Address, e.EventCode);
        return out;
    }

    TempFolder folder;
    TEventLog events;
    TDataLog data;
};

} // namespace pellor::test
