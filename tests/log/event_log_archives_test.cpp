/*
 * Tests which event log file names count as archives and how a folder of them is listed. A name
 * qualifies with "EventLog_" and exactly three digits, or "EventLog" and a number without a
 * leading zero, ending in ".dat" with matching case. Listing gives the underscore names first,
 * then the numbered ones in numeric order, ignores everything else, and returns nothing for a
 * missing folder.
 */
#include "log/event_log_archives.h"

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace pellor {
namespace {

TEST(EventLogArchives, NamesOfBothKinds)
{
    struct Case
    {
        const char* Name;
        bool Archive;
    };
    const Case cases[] = {
        {"EventLog_000.dat", true},    {"EventLog_999.dat", true}, {"EventLog1.dat", true},
        {"EventLog12.dat", true},      {"EventLog.dat", false},    {"EventLog_1.dat", false},
        {"EventLog_0001.dat", false},  {"EventLog01.dat", false},  {"EventLog_abc.dat", false},
        {"EventLogx.dat", false},      {"eventlog1.dat", false},   {"EventLog1.dat.bak", false},
        {"DataLog2026_12.dat", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsEventLogArchiveName(c.Name), c.Archive) << c.Name;
}

TEST(EventLogArchives, ListedAutomaticFirstThenClearedByNumber)
{
    test::TempFolder folder;
    for (const char* name : {"EventLog10.dat", "EventLog2.dat", "EventLog_001.dat", "EventLog_000.dat",
                             "EventLog.dat", "notes.dat", "EventLog1.dat"})
        folder.Write(name, "");
    // EventLog10 comes after EventLog2, so the numbered names sort by value, not by text.
    EXPECT_EQ(ListEventLogArchives(folder.Path()),
              (std::vector<std::string>{"EventLog_000.dat", "EventLog_001.dat", "EventLog1.dat",
                                        "EventLog2.dat", "EventLog10.dat"}));
    EXPECT_TRUE(ListEventLogArchives(folder.Path() + "missing/").empty());
}

} // namespace
} // namespace pellor
