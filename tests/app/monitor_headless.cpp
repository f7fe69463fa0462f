// The real monitor as a service runs it: `pellor5000 --headless` with no display at all (no
// DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM) against the UPS simulator, stopped by SIGTERM.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <sys/wait.h>
#include <thread>

#include "engine/child_process.h"
#include "log/event_log.h"
#include "support/instance_socket.h"
#include "support/scoped_env.h"
#include "support/temp_folder.h"

#include "monitor_home.h"

namespace pellor {
namespace {

using namespace std::chrono_literals;
using test::DataLogRecords;
using test::Events;
using test::PollUntil;
using test::Units;

// Counts the program's own events with this code: communication events logged with address 0, as
// test::IsProgramEvent decides.
int CountProgramEvents(const std::vector<EventRecord>& events, int code)
{
    return static_cast<int>(std::count_if(events.begin(), events.end(),
                                          [&](const EventRecord& e) { return test::IsProgramEvent(e, code); }));
}

// Scans from index 0, so an established event from any point of the run counts.
bool AllEstablished(const std::vector<EventRecord>& events, int count)
{
    return test::AllEstablishedSince(events, count, 0);
}

// Rereads the whole file on every poll until the text turns up or the limit passes.
bool Says(const test::TempFolder& home, const std::string& file, const std::string& text,
          std::chrono::milliseconds limit)
{
    return PollUntil([&] { return home.Read(file).find(text) != std::string::npos; }, limit);
}

class MonitorHeadless : public ::testing::Test
{
protected:
    // Nothing that could lead Qt to a display, whatever the test runner sets.
    test::ScopedEnv platform{"QT_QPA_PLATFORM", std::nullopt};
    test::ScopedEnv display{"DISPLAY", std::nullopt};
    test::ScopedEnv wayland{"WAYLAND_DISPLAY", std::nullopt};
};

TEST_F(MonitorHeadless, PollsTheBusKeepsBothLogsAndStopsCleanlyOnSigterm)
{
    test::TempFolder home;
    std::filesystem::create_directories(home / "Record");
    std::filesystem::create_directories(home / "dev");
    // Two units, addresses 1 and 2, matching the simulator's --units below.
    home.Write("Record/TreeNode.dat", Units(2));
    // Kept in a variable so that the end of the test can compare the file byte for byte with what
    // was written here.
    const std::string settings = "[CommPort]\nComName=COM1\nProtocol=2\n[DataLog]\nRecInterval=50\n";
    home.Write("UserParaIni.ini", settings);
    const auto link = home / "dev/COM1";
    // The simulator is asked to put its port at dev/COM1 in the app folder, the name the settings
    // give as ComName=COM1.
    test::ChildProcess sim({PELLOR_SIM_PATH, "--units", "1,2", "--link", link.string()});
    ASSERT_TRUE(test::WaitForPath(link, 10s)) << "the simulator made no port";

    test::ScopedEnv homeEnv("PELLOR5000_HOME", home.Path());
    // The second argument is the file that takes the monitor's error stream, which the failure
    // messages read back.
    test::ChildProcess monitor({PELLOR_MONITOR_PATH, "--headless"}, (home / "errors.txt").string());
    // Sixty seconds covers both units getting through their first request cycles.
    EXPECT_TRUE(PollUntil([&] { return AllEstablished(Events(home), 2); }, 60s))
        << "units not polled\n" << home.Read("errors.txt");
    EXPECT_TRUE(PollUntil([&] { return DataLogRecords(home) > 0; }, 15s)) << "no snapshot written";

    // The returned wait status is decoded with WIFEXITED and WEXITSTATUS, so a death by signal
    // fails the next assertion instead of reading as an exit code.
    const int status = monitor.Stop(20s);
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status << "\n" << home.Read("errors.txt");
    EXPECT_EQ(WEXITSTATUS(status), 0) << home.Read("errors.txt");

    const std::vector<EventRecord> events = Events(home);
    // At least four, because the checks below read the first two records and the last one and need
    // them to be distinct.
    ASSERT_GE(events.size(), 4u);
    EXPECT_EQ(events.front().EventCode, kEventProgramStarted) << "program start first";
    EXPECT_EQ(events[1].EventCode, kEventCommRecovered) << "then the port became usable";
    EXPECT_EQ(events.back().EventCode, kEventProgramClosed) << "program close last";
    EXPECT_EQ(events.back().Address, 0);
    // The settings file is compared byte for byte with what the test wrote.
    EXPECT_EQ(home.Read("UserParaIni.ini"), settings) << "a service never rewrites its settings file";
    EXPECT_NE(home.Read("errors.txt").find("running without a window"), std::string::npos) << home.Read("errors.txt");
}

// Started before its adapter is there: the journal says why, the monitor keeps running and
// picks the adapter up on its own once it appears.
TEST_F(MonitorHeadless, APortThatCannotBeOpenedIsReportedAndTakenWhenItAppears)
{
    test::TempFolder home;
    std::filesystem::create_directories(home / "Record");
    std::filesystem::create_directories(home / "dev");
    home.Write("Record/TreeNode.dat", Units(1));
    const auto link = home / "dev/COM1";
    // A dangling link: COM1 points at a file that does not exist, so opening the port fails while
    // the name is present.
    std::filesystem::create_symlink(home / "unplugged", link);
    home.Write("UserParaIni.ini", "[CommPort]\nComName=COM1\nProtocol=2\n");

    test::ScopedEnv homeEnv("PELLOR5000_HOME", home.Path());
    test::ChildProcess monitor({PELLOR_MONITOR_PATH, "--headless"}, (home / "errors.txt").string());
    EXPECT_TRUE(Says(home, "errors.txt", "pellor5000: COM1: Error opening serial port", 20s))
        << home.Read("errors.txt");
    // Half a second after the error is reported, the log must show neither a close, which would
    // mean the monitor stopped, nor a recovery, which would mean it opened something.
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(CountProgramEvents(Events(home), kEventProgramClosed), 0) << "it stopped on its own";
    EXPECT_EQ(CountProgramEvents(Events(home), kEventCommRecovered), 0);

    // The dangling link goes first so that the simulator can create its own link at the same path.
    std::filesystem::remove(link);
    test::ChildProcess sim({PELLOR_SIM_PATH, "--units", "1", "--link", link.string()});
    ASSERT_TRUE(test::WaitForPath(link, 10s)) << "the simulator made no port";
    EXPECT_TRUE(PollUntil([&] { return AllEstablished(Events(home), 1); }, 30s))
        << "the adapter was not picked up\n" << home.Read("errors.txt");

    const int status = monitor.Stop(20s);
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The close is logged exactly once, by the stop, and not during the failed opens.
    EXPECT_EQ(CountProgramEvents(Events(home), kEventProgramClosed), 1);
}

// The live event log is full and the backup folder cannot take its archive (a file sits in its
// place): the events still go to the live log, and the error stream says why it keeps growing.
TEST_F(MonitorHeadless, AFullEventLogThatCannotBeArchivedIsSaidAndKeepsEveryEvent)
{
    test::TempFolder home;
    std::filesystem::create_directories(home / "Record");
    // The test treats 5001 records' worth of zero bytes as a full live log.
    home.Write("Record/EventLog.dat", std::string(5001 * kEventRecordSize, '\0'));
    // A plain file named Backup where the archive folder would go, so the archive cannot be made.
    home.Write("Backup", "not a folder");
    home.Write("UserParaIni.ini", "[CommPort]\nComName=COM0\n");

    test::ScopedEnv homeEnv("PELLOR5000_HOME", home.Path());
    test::ChildProcess monitor({PELLOR_MONITOR_PATH, "--headless"}, (home / "errors.txt").string());
    EXPECT_TRUE(Says(home, "errors.txt", "Event log: Cannot archive the full event log into " + home.Path() + "Backup",
                     20s))
        << home.Read("errors.txt");
    const int status = monitor.Stop(20s);
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    const std::vector<EventRecord> events = Events(home);
    // 5001 existing records + program start + program close = 5003, so no event was lost to the
    // failed archive.
    ASSERT_EQ(events.size(), 5003u) << "program start and close were kept";
    EXPECT_EQ(events.back().EventCode, kEventProgramClosed);
    EXPECT_EQ(home.Read("errors.txt").find("close was not logged"), std::string::npos) << "it was";
}

// One monitor per app folder: a second start there is refused before it logs anything, while a
// monitor of another folder (another bus) starts beside it.
TEST_F(MonitorHeadless, ASecondStartOnTheSameFolderIsRefused)
{
    test::TempFolder home;
    test::TempFolder other;
    for (const test::TempFolder* folder : {&home, &other})
        folder->Write("UserParaIni.ini", "[CommPort]\nComName=COM0\n"); // no port: none needed here

    // Optional so that it can be emplaced again for the other folder; emplace destroys the held
    // ScopedEnv before it builds the new one.
    std::optional<test::ScopedEnv> homeEnv;
    homeEnv.emplace("PELLOR5000_HOME", home.Path());
    test::ChildProcess first({PELLOR_MONITOR_PATH, "--headless"});
    // The second start is launched only once the first has logged its start, so the refusal is
    // tested against a monitor that is already running.
    ASSERT_TRUE(PollUntil([&] { return CountProgramEvents(Events(home), kEventProgramStarted) == 1; }, 20s));

    test::ChildProcess second({PELLOR_MONITOR_PATH, "--headless"}, (home / "second.txt").string());
    EXPECT_TRUE(Says(home, "second.txt", "another monitor already runs on the app folder " + home.Path(), 20s))
        << home.Read("second.txt");
    // value_or(-1) stands for "did not exit in time"; WIFEXITED is false for -1, so the assertion
    // fails.
    const int refused = second.WaitForExit(20s).value_or(-1);
    ASSERT_TRUE(WIFEXITED(refused)) << "status " << refused;
    // Exit code 1 for a refused second start, unlike the 2 that an unknown option gets in the last
    // test.
    EXPECT_EQ(WEXITSTATUS(refused), 1);
    EXPECT_EQ(CountProgramEvents(Events(home), kEventProgramStarted), 1)
        << "the refused start logged into the running one's log";

    // Points PELLOR5000_HOME at the other folder for the monitor started next.
    homeEnv.emplace("PELLOR5000_HOME", other.Path());
    test::ChildProcess beside({PELLOR_MONITOR_PATH, "--headless"});
    EXPECT_TRUE(PollUntil([&] { return CountProgramEvents(Events(other), kEventProgramStarted) == 1; }, 20s))
        << "a monitor of another folder was refused";

    for (test::ChildProcess* monitor : {&first, &beside}) {
        const int status = monitor->Stop(20s);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
}

// Another local user binding the socket name the folder was once held by no longer keeps the
// service out; a settings file it cannot read is said on the error stream and left as it is.
TEST_F(MonitorHeadless, StartsDespiteASquatterAndSaysWhatItCannotRead)
{
    test::TempFolder home;
    // Eight bytes given with an explicit length so that the embedded NUL is kept, making the
    // settings file anything but text.
    const std::string junk("\x7F" "ELF\x02\x01\x01\0", 8);
    home.Write("UserParaIni.ini", junk);
    // Folds each byte of the folder path into a 64-bit value (xor, then multiply), which is
    // formatted below as 16 hex digits to rebuild the socket name tied to this folder.
    uint64_t hash = 14695981039346656037ull;
    for (const unsigned char c : home.Path()) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    const test::TInstanceAddress former = test::InstanceAddress("Pellor 5000 folder " + std::string(hex));
    // Binds and listens on that name before the monitor starts, so the monitor meets the name
    // already taken.
    const int squatter = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_EQ(::bind(squatter, former.Get(), former.Length), 0);
    ASSERT_EQ(::listen(squatter, 1), 0);

    test::ScopedEnv homeEnv("PELLOR5000_HOME", home.Path());
    test::ChildProcess monitor({PELLOR_MONITOR_PATH, "--headless"}, (home / "errors.txt").string());
    // The monitor must still log its start with the name held by another socket.
    EXPECT_TRUE(PollUntil([&] { return CountProgramEvents(Events(home), kEventProgramStarted) == 1; }, 20s))
        << home.Read("errors.txt");
    EXPECT_TRUE(Says(home, "errors.txt", "Cannot read the settings file " + home.Path() + "UserParaIni.ini: it is not a text file", 10s))
        << home.Read("errors.txt");
    const int status = monitor.Stop(20s);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    // The unreadable settings are left exactly as written, embedded NUL included.
    EXPECT_EQ(home.Read("UserParaIni.ini"), junk);
    ::close(squatter);
}

TEST_F(MonitorHeadless, HelpNamesTheOptionsAndAStrayOptionIsRefused)
{
    // Run without PELLOR5000_HOME: help needs no app folder.
    test::ChildProcess help({PELLOR_MONITOR_PATH, "--help"});
    EXPECT_EQ(help.ReadLine(10s).value_or("(nothing)"), "Usage: pellor5000 [--headless]");
    std::optional<std::string> line;
    bool headlessLine = false;
    // Reads until no line arrives within five seconds and notes whether any line begins with "
    // --headless".
    while ((line = help.ReadLine(5s)))
        headlessLine = headlessLine || line->find("  --headless") == 0;
    EXPECT_TRUE(headlessLine);
    const int helped = help.WaitForExit(10s).value_or(-1);
    EXPECT_TRUE(WIFEXITED(helped) && WEXITSTATUS(helped) == 0) << "status " << helped;

    test::TempFolder home;
    test::ScopedEnv homeEnv("PELLOR5000_HOME", home.Path());
    // A valid --headless next to an unknown option must still be refused as a whole.
    test::ChildProcess stray({PELLOR_MONITOR_PATH, "--headless", "--port=COM2"}, (home / "errors.txt").string());
    EXPECT_TRUE(Says(home, "errors.txt", "unknown option --port=COM2 with --headless", 10s)) << home.Read("errors.txt");
    const int status = stray.WaitForExit(10s).value_or(-1);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << "status " << status;
    // No Record folder shows the refusal came before any log or file work.
    EXPECT_FALSE(std::filesystem::exists(home / "Record")) << "nothing was started";
}

}  // namespace
}  // namespace pellor
