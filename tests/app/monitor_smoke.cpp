// The real monitor, offscreen, against the UPS simulator: it starts, polls three units, and a
// SIGTERM stops it the way a confirmed exit does, with the close logged and the settings saved.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <sys/wait.h>
#include <thread>

#include "engine/child_process.h"
#include "log/event_log.h"
#include "support/scoped_env.h"
#include "support/temp_folder.h"

#include "monitor_home.h"

namespace pellor {
namespace {

using namespace std::chrono_literals;

using test::Events;

bool AllUnitsEstablished(const std::vector<EventRecord>& events)
{
    for (uint8_t address = 1; address <= 3; ++address) {
        const bool found = std::any_of(events.begin(), events.end(), [&](const EventRecord& e) {
            return e.Address == address && e.Kind == kEventKindComm && e.EventCode == kEventCommEstablished;
        });
        if (!found)
            return false;
    }
    return true;
}

TEST(MonitorSmoke, PollsTheSimulatedBusAndStopsCleanlyOnSigterm)
{
    test::TempFolder home;
    std::filesystem::create_directories(home / "Record");
    std::filesystem::create_directories(home / "dev");
    home.Write("Record/TreeNode.dat", test::Units(3, "Smoke "));
    home.Write("UserParaIni.ini", "[CommPort]\nComName=COM1\nProtocol=2\n[Language]\nLanguage=1\n");

    const auto link = home / "dev/COM1";
    test::ChildProcess sim({PELLOR_SIM_PATH, "--units", "1,2,3", "--link", link.string()});
    ASSERT_TRUE(test::WaitForPath(link, 10s)) << "the simulator made no port";

    test::ScopedEnv homeEnv("PELLOR5000_HOME", home.Path());
    test::ScopedEnv platform("QT_QPA_PLATFORM", std::string("offscreen"));
    test::ChildProcess monitor({PELLOR_MONITOR_PATH});

    // Each unit needs a few request cycles before its first reply is counted.
    for (int i = 0; i < 600 && !AllUnitsEstablished(Events(home)); ++i)
        std::this_thread::sleep_for(100ms);

    const int status = monitor.Stop(20s);
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);

    const std::vector<EventRecord> events = Events(home);
    ASSERT_GE(events.size(), 5u);
    EXPECT_EQ(events.front().EventCode, kEventProgramStarted) << "program start first";
    EXPECT_EQ(events.front().Address, 0);
    EXPECT_EQ(events[1].EventCode, kEventCommRecovered) << "then the port became usable";
    EXPECT_TRUE(AllUnitsEstablished(events)) << "every unit answered";
    EXPECT_EQ(events.back().EventCode, kEventProgramClosed) << "program close last";
    EXPECT_EQ(events.back().Address, 0);
    EXPECT_EQ(events.back().Kind, kEventKindComm);

    const std::string ini = home.Read("UserParaIni.ini");
    EXPECT_NE(ini.find("Protocol=2"), std::string::npos) << ini;
    EXPECT_NE(ini.find("Language=1"), std::string::npos) << ini;
    EXPECT_NE(ini.find("[CommMast]"), std::string::npos) << "the whole settings record was written back";
}

// Record/ that cannot take files (a file in its place: permission bits do not stop the
// superuser, a file does) and no EventLog.dat: the monitor names the path and the reason, keeps
// running without its logs, and stops with exit code 0.
TEST(MonitorSmoke, ARecordFolderThatTakesNoFilesIsReportedAndTheMonitorRuns)
{
    test::TempFolder home;
    home.Write("Record", "a file where the folder should be");
    // A port name that maps to no device leaves the port closed without a box.
    home.Write("UserParaIni.ini", "[CommPort]\nComName=COMX\nProtocol=2\n");
    const std::string errors = (home / "stderr.txt").string();

    test::ScopedEnv homeEnv("PELLOR5000_HOME", home.Path());
    test::ScopedEnv platform("QT_QPA_PLATFORM", std::string("offscreen"));
    test::ChildProcess monitor({"/bin/sh", "-c", "exec \"$0\" 2>\"$1\"", PELLOR_MONITOR_PATH, errors});

    const std::string recordDir = (home / "Record").string();
    const auto told = [&] {
        const std::string text = home.Read("stderr.txt");
        return text.find("Cannot create the folder " + recordDir) != std::string::npos &&
               text.find("a file has its name") != std::string::npos &&
               text.find("Cannot write the event log " + recordDir + "/EventLog.dat: Not a directory") !=
                   std::string::npos;
    };
    for (int i = 0; i < 200 && !told(); ++i)
        std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(told()) << home.Read("stderr.txt");

    const int status = monitor.Stop(20s);
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status << "\n" << home.Read("stderr.txt");
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_NE(home.Read("stderr.txt").find("The program close was not logged"), std::string::npos);
}

}  // namespace
}  // namespace pellor
