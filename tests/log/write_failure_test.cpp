// A log store whose folder is replaced by a file mid-run: the write fails quietly for the poll
// (false, nothing thrown), the failure names the file and the reason once, and its end is told
// when writes work again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "log/data_log.h"
#include "log/event_log.h"
#include "platform/day_time.h"
#include "support/temp_folder.h"

namespace pellor {
namespace {

namespace fs = std::filesystem;

TEST(LogWriteFailure, AFileInPlaceOfTheFolderIsReportedOnceAndItsEndToo)
{
    test::TempFolder home;
    const std::string recordDir = (home / "Record").string();
    // The event log is given a backup folder beside the record folder.
    TEventLog events(recordDir, "EventLog.dat", (home / "Backup").string());
    TDataLog data(recordDir);
    std::vector<std::string> eventChanges, dataChanges;
    // Each handler records every health change it is told of; an empty string marks the end of the
    // failure.
    events.Health.OnChange = [&](const std::string& f) { eventChanges.push_back(f); };
    data.Health.OnChange = [&](const std::string& f) { dataChanges.push_back(f); };
    DataLogRecord snapshot;
    snapshot.Time = Now();
    snapshot.Address = 4;
    EventRecord event;
    event.Time = Now();

    // The first writes succeed, so both stores start out healthy.
    ASSERT_TRUE(events.AddEvent(event));
    ASSERT_TRUE(data.AddRecord(snapshot));

    fs::remove_all(recordDir);
    // A plain file now stands where the record folder was, so every write must fail.
    home.Write("Record", "not a folder");
    for (int turn = 0; turn < 3; ++turn) {
        // Both flags start true, so a write that throws and leaves them unset fails the checks
        // below as well.
        bool eventOk = true, dataOk = true;
        EXPECT_NO_THROW(eventOk = events.AddEvent(event));
        // AddRecords gives the number of records it wrote; anything short of both counts as a
        // failure.
        EXPECT_NO_THROW(dataOk = data.AddRecords(std::vector<DataLogRecord>{snapshot, snapshot}) == 2);
        EXPECT_FALSE(eventOk);
        EXPECT_FALSE(dataOk);
    }
    ASSERT_EQ(eventChanges.size(), 1u) << "a repeat of the same failure is not news";
    ASSERT_EQ(dataChanges.size(), 1u);
    // Each message carries the folder's path and the system's reason.
    for (const std::string& failure : {eventChanges[0], dataChanges[0]}) {
        EXPECT_NE(failure.find(recordDir), std::string::npos) << failure;
        EXPECT_NE(failure.find("Not a directory"), std::string::npos) << failure;
    }
    EXPECT_NE(eventChanges[0].find("event log"), std::string::npos);
    EXPECT_NE(dataChanges[0].find("data log"), std::string::npos);
    EXPECT_TRUE(events.Health.Failing());
    // The event that failed is not counted as written.
    EXPECT_FALSE(events.LastEventWritten());

    // Removing the file lets writes succeed again.
    fs::remove(recordDir);
    EXPECT_TRUE(events.AddEvent(event));
    EXPECT_TRUE(data.AddRecord(snapshot));
    EXPECT_EQ(eventChanges, (std::vector<std::string>{eventChanges[0], ""})) << "the end is told once";
    EXPECT_EQ(dataChanges, (std::vector<std::string>{dataChanges[0], ""}));
    EXPECT_FALSE(data.Health.Failing());
}

} // namespace
} // namespace pellor
