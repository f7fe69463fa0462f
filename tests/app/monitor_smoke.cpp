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

namespace pellor {
namespace {

using namespace std::chrono_literals;

// Three 42-byte unit records: node index, address, name padded with carriage returns.
std::string ThreeUnits()
{
    std::string bytes;
    for (int k = 0; k < 3; ++k) {
        const std::string name = "Smoke " + std::to_string(k + 1);
        bytes += char(3 * k);
        bytes += char(k + 1);
        bytes += name + std::string(40 - name.size(), '\r');
    }
    return bytes;
}

std::vector<EventRecord> Events(const test::TempFolder& home)
{
    return TEventLog::ReadRecords((home / "Record/EventLog.dat").string());
}

bool AllUnitsEstablished(const std::vector<EventRecord>& events)
{
    for (uint8_t address = 1; address <= 3; ++address) {
        const bool found = std::any_of(events.begin(), events.end(), [&](const EventRecord& e) {
            return e.Address == address && e.Kind == 0 && e.EventCode == 22;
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
    home.Write("Record/TreeNode.dat", ThreeUnits());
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
    EXPECT_EQ(events.front().EventCode, 20) << "program start first";
    EXPECT_EQ(events.front().Address, 0);
    EXPECT_EQ(events[1].EventCode, 23) << "then the port became usable";
    EXPECT_TRUE(AllUnitsEstablished(events)) << "every unit answered";
    EXPECT_EQ(events.back().EventCode, 21) << "program close last";
    EXPECT_EQ(events.back().Address, 0);
    EXPECT_EQ(events.back().Kind, 0);

    const std::string ini = home.Read("UserParaIni.ini");
    EXPECT_NE(ini.find("Protocol=2"), std::string::npos) << ini;
    EXPECT_NE(ini.find("Language=1"), std::string::npos) << ini;
    EXPECT_NE(ini.find("[CommMast]"), std::string::npos) << "the whole settings record was written back";
}

}  // namespace
}  // namespace pellor
