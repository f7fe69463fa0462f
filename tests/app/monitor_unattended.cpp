// The real monitor, offscreen, as a machine room leaves it running: the line drops and comes
// back, the monitor is killed and started again, a second copy tries the same port, a
// termination signal arrives while the start-up error box is open, and someone squats on the
// single-instance socket.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/socket.h>
#include <sys/un.h>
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
using test::AllEstablishedSince;
using test::DataLogRecords;
using test::Events;
using test::FindProgramEvent;
using test::IsProgramEvent;
using test::PollUntil;
using test::Units;
using Clock = std::chrono::steady_clock;

// An app folder with units 1 to count on Modbus and snapshots as often as the settings allow.
void PrepareHome(const test::TempFolder& home, int count)
{
    // The folder structure the monitor reads: Record holds the equipment file and the logs, and
    // dev holds the port link that the simulator creates.
    std::filesystem::create_directories(home / "Record");
    std::filesystem::create_directories(home / "dev");
    home.Write("Record/TreeNode.dat", Units(count));
    home.Write("UserParaIni.ini", "[CommPort]\nComName=COM1\nProtocol=2\n[DataLog]\nRecInterval=50\n");
}

long long MsSince(Clock::time_point start)
{
    // Whole milliseconds, truncated, from start to now on the steady clock.
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// Waits until the error stream a child writes to this file contains text.
bool ErrorsShow(const std::filesystem::path& file, const std::string& text, std::chrono::milliseconds limit)
{
    // Opens the file afresh on every poll so that the child's latest writes are read; a file not
    // yet created reads as empty and polling goes on.
    return PollUntil(
        [&] {
            std::ifstream in(file);
            const std::string all{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            return all.find(text) != std::string::npos;
        },
        limit);
}

class MonitorUnattended : public ::testing::Test
{
protected:
    test::ScopedEnv platform{"QT_QPA_PLATFORM", std::string("offscreen")};
};

TEST_F(MonitorUnattended, DroppedLineIsSeenAtOnceAndTheMonitorReconnectsOnItsOwn)
{
    test::TempFolder home;
    PrepareHome(home, 3);
    const auto link = home / "dev/COM1";
    test::ChildProcess sim({PELLOR_SIM_PATH, "--units", "1,2,3", "--link", link.string()});
    ASSERT_TRUE(test::WaitForPath(link, 10s)) << "the simulator made no port";

    test::ScopedEnv homeEnv("PELLOR5000_HOME", home.Path());
    test::ChildProcess monitor({PELLOR_MONITOR_PATH});
    // Units must be established and snapshots flowing before the drop, so that the later counts
    // compare against a working state.
    ASSERT_TRUE(PollUntil([&] { return AllEstablishedSince(Events(home), 3, 0); }, 60s));
    ASSERT_TRUE(PollUntil([&] { return DataLogRecords(home) > 0; }, 15s)) << "snapshots are being written";

    // Taken just before the signal, so that toLost measures from the drop request to the logged
    // loss.
    const auto dropped = Clock::now();
    ASSERT_TRUE(sim.Signal(SIGUSR1));
    int lost = -1;
    // The lambda stores the index of the loss; later searches start there, so the recovery logged
    // at start-up is not counted again.
    ASSERT_TRUE(PollUntil([&] { return (lost = FindProgramEvent(Events(home), kEventCommLost)) >= 0; }, 5s))
        << "the port's loss was not logged";
    const long long toLost = MsSince(dropped);
    // The snapshot count at the loss is the baseline that the wait below must not move.
    const std::size_t snapshotsAtLoss = DataLogRecords(home);

    // Longer than one snapshot period: none may be written for units nobody can hear, and the
    // reopening attempts against the vanished line must fail quietly.
    std::this_thread::sleep_for(5500ms);
    EXPECT_EQ(DataLogRecords(home), snapshotsAtLoss) << "a snapshot was written while the line was down";
    // While the line is down, no recovery may be logged after the loss.
    EXPECT_EQ(FindProgramEvent(Events(home), kEventCommRecovered, static_cast<std::size_t>(lost)), -1);

    const auto restored = Clock::now();
    ASSERT_TRUE(sim.Signal(SIGUSR2));
    int recovered = -1;
    ASSERT_TRUE(PollUntil(
        [&] {
            // Searched from the loss index, so only a reopening after the drop matches.
            recovered = FindProgramEvent(Events(home), kEventCommRecovered, static_cast<std::size_t>(lost));
            return recovered >= 0;
        },
        40s))
        << "the port was not reopened";
    const long long toRecovered = MsSince(restored);
    // Each of the three units must log "communication established" again at or after the recovery,
    // with no action from outside.
    EXPECT_TRUE(PollUntil(
        [&] { return AllEstablishedSince(Events(home), 3, static_cast<std::size_t>(recovered)); }, 30s))
        << "every unit comes back to life without a click";
    std::printf("line drop to event 18: %lld ms; line back to event 23: %lld ms\n", toLost, toRecovered);
    // Recorded as properties in the gtest report as well as printed, so the timings can be
    // compared across runs.
    RecordProperty("drop_to_lost_ms", std::to_string(toLost));
    RecordProperty("return_to_recovered_ms", std::to_string(toRecovered));

    const int status = monitor.Stop(20s);
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // Even after a drop and a reconnect, the program close is the last event.
    EXPECT_TRUE(IsProgramEvent(Events(home).back(), kEventProgramClosed));
}

TEST_F(MonitorUnattended, KilledMonitorLeavesThePortFreeButARunningOneKeepsItsOwn)
{
    test::TempFolder home;
    PrepareHome(home, 1);
    const auto link = home / "dev/COM1";
    test::ChildProcess sim({PELLOR_SIM_PATH, "--units", "1", "--link", link.string()});
    // The simulator's first output line is taken as the path of the pseudo-terminal it made, which
    // the second folder links to below.
    const auto ptyPath = sim.ReadLine(10s);
    ASSERT_TRUE(ptyPath.has_value()) << "the simulator made no port";

    {
        test::ScopedEnv homeEnv("PELLOR5000_HOME", home.Path());
        test::ChildProcess killed({PELLOR_MONITOR_PATH});
        ASSERT_TRUE(PollUntil([&] { return FindProgramEvent(Events(home), kEventCommRecovered) >= 0; }, 20s));
        // SIGKILL ends the monitor with no chance to close its port or log its close; Stop then
        // only collects it.
        killed.Signal(SIGKILL);
        killed.Stop();
    }
    // Events up to here belong to the killed run; the searches below start at this count.
    const std::size_t afterKill = Events(home).size();

    test::ScopedEnv homeEnv("PELLOR5000_HOME", home.Path());
    test::ChildProcess next({PELLOR_MONITOR_PATH});
    EXPECT_TRUE(PollUntil([&] { return FindProgramEvent(Events(home), kEventCommRecovered, afterKill) >= 0; }, 20s))
        << "the start after a kill could not open the pseudo-terminal";

    // A second copy in another app folder, pointed at the same pseudo-terminal, is refused;
    // a termination signal then ends it from inside the start-up error box.
    test::TempFolder other;
    PrepareHome(other, 1);
    // The other folder's COM1 links to the same pseudo-terminal that the running monitor holds.
    std::filesystem::create_symlink(*ptyPath, other / "dev/COM1");
    test::ScopedEnv otherEnv("PELLOR5000_HOME", other.Path());
    test::ChildProcess second({PELLOR_MONITOR_PATH}, (other / "errors.txt").string());
    EXPECT_TRUE(ErrorsShow(other / "errors.txt", "Error opening serial port", 20s)) << "no in-use error";
    ASSERT_TRUE(PollUntil([&] { return FindProgramEvent(Events(other), kEventProgramStarted) >= 0; }, 5s));
    std::this_thread::sleep_for(300ms); // let the box come up

    const int status = second.Stop(5s);
    ASSERT_TRUE(WIFEXITED(status)) << "not ended by the signal in time: status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::vector<EventRecord> events = Events(other);
    // Exactly start and close: with the port refused there is no recovery event, and the signal
    // adds only the close.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_TRUE(IsProgramEvent(events[0], kEventProgramStarted));
    EXPECT_TRUE(IsProgramEvent(events[1], kEventProgramClosed));
    EXPECT_NE(other.Read("UserParaIni.ini").find("[CommMast]"), std::string::npos) << "settings saved";
    // Checked after the second copy ends, so its attempt to open the port did not take it from the
    // running one.
    EXPECT_GE(FindProgramEvent(Events(home), kEventCommRecovered, afterKill), 0) << "the running copy kept its port";
}

TEST_F(MonitorUnattended, SilentListenerOnTheInstanceSocketDoesNotHoldTheStart)
{
    // A listener that never accepts, with its backlog already full: a blocking connect to it
    // would wait forever.
    const int squatter = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(squatter, 0);
    // The name a monitor looks for at start-up; the squatter takes it first.
    const test::TInstanceAddress address = test::InstanceAddress("Pellor 4000");
    ASSERT_EQ(::bind(squatter, address.Get(), address.Length), 0);
    ASSERT_EQ(::listen(squatter, 0), 0);
    const int filler = test::ConnectSilently("Pellor 4000", true);
    ASSERT_GE(filler, 0);

    test::TempFolder home;
    PrepareHome(home, 1);
    const auto link = home / "dev/COM1";
    test::ChildProcess sim({PELLOR_SIM_PATH, "--units", "1", "--link", link.string()});
    ASSERT_TRUE(test::WaitForPath(link, 10s));
    test::ScopedEnv homeEnv("PELLOR5000_HOME", home.Path());
    test::ChildProcess monitor({PELLOR_MONITOR_PATH});
    // Reaching the port-recovered event proves the start got past the socket check.
    EXPECT_TRUE(PollUntil([&] { return FindProgramEvent(Events(home), kEventCommRecovered) >= 0; }, 20s))
        << "the monitor did not start past the silent listener";
    const int status = monitor.Stop(20s);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    ::close(filler);
    ::close(squatter);
}

TEST_F(MonitorUnattended, LinkPlantedInPlaceOfTheEventLogIsRefusedAndReported)
{
    test::TempFolder home;
    PrepareHome(home, 1);
    home.Write("victim", "someone else's file");
    // The event log path is a symlink to a file outside Record.
    std::filesystem::create_symlink(home / "victim", home / "Record/EventLog.dat");
    test::ScopedEnv homeEnv("PELLOR5000_HOME", home.Path());

    test::ChildProcess monitor({PELLOR_MONITOR_PATH}, (home / "errors.txt").string());
    EXPECT_TRUE(ErrorsShow(home / "errors.txt", "symbolic link", 20s)) << "the refusal was not reported";
    const int status = monitor.Stop(20s);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    // The link's target keeps its content and the link itself stays in place, so the monitor
    // neither wrote through it nor replaced it.
    EXPECT_EQ(home.Read("victim"), "someone else's file");
    EXPECT_TRUE(std::filesystem::is_symlink(home / "Record/EventLog.dat"));
}

} // namespace
} // namespace pellor
