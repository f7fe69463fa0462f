// The real monitor (as a service without a display, and once as the desktop program offscreen)
// polling the UPS simulator with both network feeds on, and the clients sites run against it on
// loopback: upsc, upsmon with its own configuration, curl and promtool. Unit 1 runs on battery,
// unit 2 on battery with the battery pre-warning, unit 3 falls silent on a signal.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <map>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

#include "engine/child_process.h"
#include "log/event_log.h"
#include "net/tool_run.h"
#include "support/private_upsmon.h"
#include "support/scoped_env.h"
#include "support/temp_folder.h"

namespace pellor {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A free loopback port, as the system hands them out.
int FreePort()
{
    // Binds port 0 on loopback so the system picks a port, reads that port back and frees it;
    // gives 0 when the bind or the lookup fails.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof addr;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length) == 0)
        port = ntohs(addr.sin_port);
    close(fd);
    return port;
}

// Checks the condition every 100 ms until it holds or the limit has passed; the result tells
// which.
template <typename Condition> bool PollUntil(Condition condition, std::chrono::milliseconds limit)
{
    const auto end = Clock::now() + limit;
    while (!condition()) {
        if (Clock::now() > end)
            return false;
        std::this_thread::sleep_for(100ms);
    }
    return true;
}

using test::ReadAll;
using test::UpscVariables;

double Number(const std::map<std::string, std::string>& vars, const std::string& name)
{
    const auto it = vars.find(name);
    // A missing variable gives NaN, so any EXPECT_NEAR on it fails; std::stod throws on a value
    // that is not a number.
    return it == vars.end() ? std::nan("") : std::stod(it->second);
}

// One monitor with both feeds on, polling three simulated units.
class FeedsAgainstSimulator : public ::testing::Test
{
protected:
    // The simulator answers as units 1 to 3; the monitor lists the units named.
    void Start(const std::vector<std::string>& simExtra, const std::vector<int>& listed = {1, 2, 3})
    {
        // A test body may have skipped already, and GTEST_SKIP here only returns from Start, so
        // each test checks IsSkipped after calling it.
        if (IsSkipped())
            return;
        if (!test::FindOnPath("upsc") || !test::FindOnPath("promtool") || !test::FindOnPath("curl") ||
            access("/lib/nut/upsmon", X_OK) != 0)
            GTEST_SKIP() << "the NUT clients, curl or promtool are missing (scripts/setup installs them)";
        // The NUT and metrics ports are looked up afresh for each test.
        nutPort = FreePort();
        metricsPort = FreePort();
        std::filesystem::create_directories(home / "Record");
        std::filesystem::create_directories(home / "dev");
        std::string tree;
        // Each listed unit gets an entry of two bytes, three times its index and then its address,
        // followed by its name padded with '\r' to 40 characters; the name must stay shorter than
        // 40.
        for (size_t k = 0; k < listed.size(); ++k) {
            const std::string name = "Unit " + std::to_string(listed[k]);
            tree += char(3 * k);
            tree += char(listed[k]);
            tree += name + std::string(40 - name.size(), '\r');
        }
        home.Write("Record/TreeNode.dat", tree);
        // The NUT user and password here are the ones upsmon logs in with below, and the site name
        // comes back in each device.serial.
        home.Write("UserParaIni.ini", "[CommPort]\nComName=COM1\nProtocol=2\n[DataLog]\nRecInterval=0\n"
                                      "[Network]\nNutEnabled=1\nNutPort=" + std::to_string(nutPort) +
                                          "\nNutUser=monuser\nNutPassword=pass\nMetricsEnabled=1\nMetricsPort=" +
                                          std::to_string(metricsPort) + "\nSiteName=plant-7\n");
        const auto link = home / "dev/COM1";
        // The simulator answers as units 1 to 3 on the link it makes at home/dev/COM1, whatever
        // the monitor lists, and unit 3 falls silent on a signal.
        std::vector<std::string> simArgs{PELLOR_SIM_PATH, "--units", "1,2,3", "--link", link.string(),
                                         "--mode", "1:5", "--mode", "2:5", "--silent-on-signal", "3"};
        simArgs.insert(simArgs.end(), simExtra.begin(), simExtra.end());
        sim = std::make_unique<test::ChildProcess>(simArgs);
        // The simulator writes a line once its port exists; no line within 10 s ends the test.
        ASSERT_TRUE(sim->ReadLine(10s).has_value()) << "the simulator made no port";
        StartMonitor();
        // Each listed unit must become readable through upsc within 40 s, and a failure message
        // adds upsc's error and the monitor's stderr. The name com1-00N fits only single-digit
        // addresses.
        for (int address : listed) {
            const std::string ups = "com1-00" + std::to_string(address);
            ASSERT_TRUE(PollUntil([&] { return Upsc({Ups(ups), "ups.status"}).Status == 0; }, 40s))
                << ups << " never became readable: " << Upsc({Ups(ups), "ups.status"}).Err
                << ReadAll(home / "monitor.err");
        }
    }

    // The service start by default; the desktop program (offscreen) when asked.
    void StartMonitor(bool headless = true)
    {
        // PELLOR5000_HOME points the monitor at this test's folder while it is started.
        test::ScopedEnv homeEnv("PELLOR5000_HOME", home.Path());
        std::vector<std::string> args{PELLOR_MONITOR_PATH};
        if (headless)
            args.push_back("--headless");
        // The monitor's stderr goes to monitor.err, which several tests read back.
        monitor = std::make_unique<test::ChildProcess>(args, (home / "monitor.err").string());
    }

    // A upsc target in the form name@host:port, on the test's NUT port.
    std::string Ups(const std::string& name) const { return name + "@127.0.0.1:" + std::to_string(nutPort); }

    test::ToolResult Upsc(std::vector<std::string> args) const
    {
        args.insert(args.begin(), "upsc");
        return test::RunTool(args, 10s);
    }

    test::ToolResult Metrics() const
    {
        // -sS keeps curl quiet except for errors, and --max-time caps the request at 5 s.
        return test::RunTool({"curl", "-sS", "--max-time", "5", "http://127.0.0.1:" + std::to_string(metricsPort) + "/metrics"},
                             10s);
    }

    // Makes unit 3 fall silent (or speak again) and waits until the simulator says so.
    void Silence(int signal, const std::string& says)
    {
        ASSERT_TRUE(sim->Signal(signal));
        // Reads the simulator's lines until the expected one comes; a read that gets nothing
        // within 5 s fails the test.
        for (auto line = sim->ReadLine(5s); line; line = sim->ReadLine(5s))
            if (*line == says)
                return;
        FAIL() << "the simulator did not say " << says;
    }

    void TearDown() override
    {
        // Skipped tests start no monitor; a monitor that did start must stop within 20 s and exit
        // with status 0.
        if (monitor) {
            const int status = monitor->Stop(20s);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        }
    }

    test::TempFolder home;
    // The offscreen platform lets the desktop program start without a display.
    test::ScopedEnv platform{"QT_QPA_PLATFORM", std::string("offscreen")};
    int nutPort = 0;
    int metricsPort = 0;
    std::unique_ptr<test::ChildProcess> sim;
    std::unique_ptr<test::ChildProcess> monitor;
};

TEST_F(FeedsAgainstSimulator, UpscAndPrometheusReadWhatTheSimulatorSays)
{
    // The alarm argument gives unit 2 the battery pre-warning.
    Start({"--alarm", "2:30083:12"});
    if (IsSkipped())
        return;

    const test::ToolResult list = Upsc({"-l", "127.0.0.1:" + std::to_string(nutPort)});
    // Only the three listed units appear, in order.
    EXPECT_EQ(list.Out, "com1-001\ncom1-002\ncom1-003\n");

    // The simulator's unit on battery: 230 V and 50 Hz rated, 25.3 degrees, no mains in, output at
    // rated voltage within its drift, 35 % load within its drift on the first phase.
    const auto one = UpscVariables(Upsc({Ups("com1-001")}).Out);
    EXPECT_EQ(one.at("ups.status"), "OB DISCHRG");
    EXPECT_EQ(one.at("device.serial"), "plant-7-COM1-001");
    EXPECT_EQ(one.at("device.description"), "Unit 1");
    EXPECT_EQ(one.at("input.phases"), "3");
    EXPECT_EQ(one.at("output.voltage.nominal"), "230");
    EXPECT_EQ(one.at("output.frequency.nominal"), "50");
    // Values the simulator holds fixed are compared as text; the drifting ones are compared within
    // a tolerance.
    EXPECT_EQ(one.at("output.frequency"), "50.0");
    EXPECT_EQ(one.at("battery.temperature"), "25.3");
    EXPECT_EQ(one.at("input.L1-N.voltage"), "0.0");
    EXPECT_EQ(one.at("battery.charger.status"), "discharging");
    EXPECT_NEAR(Number(one, "output.L2-N.voltage"), 230, 1.05);
    EXPECT_NEAR(Number(one, "output.L1.power.percent"), 35, 5.5);
    EXPECT_NEAR(Number(one, "ups.load"), 37, 5.5);
    // The first phase's current is expected near 0.4 times its load percent.
    EXPECT_NEAR(Number(one, "output.L1.current"), 0.4 * Number(one, "output.L1.power.percent"), 2.1);
    EXPECT_GE(Number(one, "battery.charge"), 90);
    // Runtime, given in seconds, is expected near the charge times 0.45, rounded, in minutes; the
    // battery voltage is expected near twice the value of 262 less 0.3 per point of charge below
    // 100.
    EXPECT_NEAR(Number(one, "battery.runtime"), std::round(Number(one, "battery.charge") * 0.45) * 60, 60);
    EXPECT_NEAR(Number(one, "battery.voltage"), 2 * (262 - (100 - Number(one, "battery.charge")) * 0.3), 1);
    // With no mains input there is no input frequency, and unit 1 has no alarm.
    EXPECT_EQ(one.count("input.frequency"), 0u);
    EXPECT_EQ(one.count("ups.alarm"), 0u);

    const auto two = UpscVariables(Upsc({Ups("com1-002")}).Out);
    EXPECT_EQ(two.at("ups.status"), "OB LB DISCHRG ALARM");
    EXPECT_EQ(two.at("ups.alarm"), "104-01 BAT Low Pre-warning");

    // An unknown name and an unsupported variable each give NUT's error line on stderr.
    EXPECT_NE(Upsc({Ups("com1-009")}).Err.find("Error: Unknown UPS\n"), std::string::npos);
    EXPECT_NE(Upsc({Ups("com1-001"), "input.frequency"}).Err.find("Error: Variable not supported by UPS\n"),
              std::string::npos);

    const test::ToolResult scrape = Metrics();
    ASSERT_EQ(scrape.Status, 0) << scrape.Out;
    // promtool reads the scrape as its input and must accept the format.
    const test::ToolResult check = test::RunTool({"promtool", "check", "metrics"}, 20s, scrape.Out);
    EXPECT_EQ(check.Status, 0) << check.Out;
    // Before the silence, unit 3 is up.
    EXPECT_NE(scrape.Out.find("pellor_ups_up{port=\"COM1\",address=\"3\",ups=\"com1-003\"} 1\n"), std::string::npos);
    EXPECT_NE(scrape.Out.find("pellor_ups_battery_temperature_celsius{port=\"COM1\",address=\"1\",ups=\"com1-001\"} "
                              "25.3\n"),
              std::string::npos);
    EXPECT_NE(scrape.Out.find("pellor_ups_status{port=\"COM1\",address=\"2\",ups=\"com1-002\",status=\"LB\"} 1\n"),
              std::string::npos);
    EXPECT_NE(scrape.Out.find("pellor_ups_output_frequency_hertz{port=\"COM1\",address=\"1\",ups=\"com1-001\"} 50\n"),
              std::string::npos);

    // SIGRTMIN makes the simulator's unit 3 stop answering.
    Silence(SIGRTMIN, "silent 3");
    EXPECT_TRUE(PollUntil([&] { return Upsc({Ups("com1-003")}).Err.find("Error: Data stale\n") != std::string::npos; },
                          40s))
        << Upsc({Ups("com1-003")}).Err;
    // The other units can still be read while unit 3 is stale.
    EXPECT_EQ(Upsc({Ups("com1-001"), "ups.status"}).Out, "OB DISCHRG\n") << "the others go on";
    // Stale comes with the first unanswered request; the loss is counted only when the link is
    // given up, some requests later.
    const std::string lostOnce = "pellor_ups_link_lost_total{port=\"COM1\",address=\"3\",ups=\"com1-003\"} 1\n";
    std::string after;
    // The metrics are polled for up to 60 s until the loss shows, and after keeps the last scrape
    // for the checks below.
    EXPECT_TRUE(PollUntil([&] { return (after = Metrics().Out).find(lostOnce) != std::string::npos; }, 60s)) << after;
    EXPECT_NE(after.find("pellor_ups_up{port=\"COM1\",address=\"3\",ups=\"com1-003\"} 0\n"), std::string::npos);
    EXPECT_NE(after.find("pellor_ups_last_reply_timestamp_seconds{port=\"COM1\",address=\"3\",ups=\"com1-003\"} "),
              std::string::npos);
    // The link counters go on for the lost unit; its loss is counted once.
    EXPECT_NE(after.find("pellor_ups_link_lost_total{port=\"COM1\",address=\"3\",ups=\"com1-003\"} 1\n"),
              std::string::npos)
        << after;
    EXPECT_NE(after.find("# TYPE pellor_ups_requests_total counter\n"), std::string::npos);
    EXPECT_NE(after.find("pellor_build_info{version=\""), std::string::npos);
}

// upsmon watching the units named, slow enough to see each step before it shuts down.
test::UpsmonTimes PatientUpsmon(int minSupplies)
{
    // Waits of a few seconds between upsmon's steps, so each notice can be seen before the
    // shutdown.
    return {.minSupplies = minSupplies, .deadTime = 3, .finalDelay = 1, .hostSync = 5};
}

TEST_F(FeedsAgainstSimulator, UpsmonGoesOnBatteryThenLowBatteryThenShutsTheHostDown)
{
    if (const std::string unavailable = test::PrivateUpsmon::Unavailable(); !unavailable.empty())
        GTEST_SKIP() << unavailable;
    // The pre-warning comes a while after the start, so upsmon sees the battery first.
    Start({"--alarm", "2:30083:12:20"});
    if (IsSkipped())
        return;
    // At this point unit 2 must only be on battery; its pre-warning, delayed by the alarm
    // argument's last field, comes later.
    ASSERT_EQ(Upsc({Ups("com1-002"), "ups.status"}).Out, "OB DISCHRG\n") << "the monitor took too long to start";

    test::TempFolder dir;
    // upsmon watches units 1 and 2 as a secondary and needs both of them, so unit 2's low battery
    // leaves it one supply short and it shuts the host down.
    test::PrivateUpsmon upsmon(dir,
                               {"MONITOR " + Ups("com1-001") + " 1 monuser pass secondary",
                                "MONITOR " + Ups("com1-002") + " 1 monuser pass secondary"},
                               PatientUpsmon(2));
    // Exactly one shutdown must be recorded within 40 s.
    EXPECT_TRUE(PollUntil([&] { return upsmon.Shutdowns() == "down\n"; }, 40s))
        << upsmon.Notices() << upsmon.Errors();
    const std::string notices = upsmon.Notices();
    const size_t onBattery = notices.find("ONBATT com1-002@");
    const size_t lowBattery = notices.find("LOWBATT com1-002@");
    EXPECT_NE(notices.find("ONBATT com1-001@"), std::string::npos) << notices;
    ASSERT_NE(onBattery, std::string::npos) << notices;
    ASSERT_NE(lowBattery, std::string::npos) << notices;
    // On battery must be reported before low battery.
    EXPECT_LT(onBattery, lowBattery) << notices;
    EXPECT_EQ(notices.find("LOWBATT com1-001"), std::string::npos) << notices;
    // No unit may be reported as lost in the meantime.
    EXPECT_EQ(notices.find("COMMBAD"), std::string::npos) << notices;
    // The PID file is checked only where the host has a /run/nut folder.
    if (std::filesystem::is_directory(test::PrivateUpsmon::kHostRunNut)) {
        EXPECT_TRUE(std::filesystem::exists(upsmon.RunNut() + "/upsmon.pid")) << "its PID file in its own /run/nut";
    }
    upsmon.Stop(5s);
}

TEST_F(FeedsAgainstSimulator, UpsmonLosesTheSilentUnitAndFindsItAgain)
{
    if (const std::string unavailable = test::PrivateUpsmon::Unavailable(); !unavailable.empty())
        GTEST_SKIP() << unavailable;
    // Unit 3 alone, so the monitor gives it up after ten unanswered requests in a row.
    Start({}, {3});
    if (IsSkipped())
        return;
    test::TempFolder dir;
    // upsmon watches only unit 3 and needs just that one supply.
    test::PrivateUpsmon upsmon(dir, {"MONITOR " + Ups("com1-003") + " 1 monuser pass secondary"}, PatientUpsmon(1));
    // Logged in: the monitor counts the login.
    ASSERT_TRUE(PollUntil([&] { return Upsc({"-c", Ups("com1-003")}).Out == "127.0.0.1\n"; }, 15s))
        << upsmon.Errors();

    // The times from the silence to COMMBAD and from speaking again to COMMOK are printed for
    // reference, not checked.
    const auto silent = Clock::now();
    Silence(SIGRTMIN, "silent 3");
    EXPECT_TRUE(PollUntil([&] { return upsmon.Notices().find("COMMBAD com1-003@") != std::string::npos; }, 40s))
        << upsmon.Notices() << upsmon.Errors();
    const auto speaking = Clock::now();
    // SIGRTMIN + 1 makes unit 3 answer again.
    Silence(SIGRTMIN + 1, "speaking 3");
    EXPECT_TRUE(PollUntil([&] { return upsmon.Notices().find("COMMOK com1-003@") != std::string::npos; }, 30s))
        << upsmon.Notices() << upsmon.Errors();
    std::printf("silence to COMMBAD and back to COMMOK: %lld ms, %lld ms\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(speaking - silent).count()),
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - speaking).count()));
    const std::string notices = upsmon.Notices();
    EXPECT_LT(notices.find("COMMBAD com1-003"), notices.find("COMMOK com1-003")) << notices;
    // A unit that only loses its link causes no shutdown.
    EXPECT_EQ(upsmon.Shutdowns(), "") << "an online unit that goes quiet shuts nothing down";
    upsmon.Stop(5s);
}

TEST_F(FeedsAgainstSimulator, APortInUseIsReportedAndTheMonitorRunsOnWithoutThatServer)
{
    // Someone else has the NUT port: the monitor must say so, log it and serve the metrics.
    const int squatter = socket(AF_INET, SOCK_STREAM, 0);
    // A socket bound to port 0 on loopback and listening holds a port, which the NUT server is
    // then told to use.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof addr;
    ASSERT_EQ(bind(squatter, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(listen(squatter, 1), 0);
    ASSERT_EQ(getsockname(squatter, reinterpret_cast<sockaddr*>(&addr), &length), 0);
    const int taken = ntohs(addr.sin_port);
    // No simulator runs here, and the monitor starts on the port name COM0.
    metricsPort = FreePort();
    std::filesystem::create_directories(home / "Record");
    // COM0 names no port, so the monitor starts without one and without a box about it.
    home.Write("UserParaIni.ini", "[CommPort]\nComName=COM0\nProtocol=2\n[Network]\nNutEnabled=1\nNutPort=" +
                                      std::to_string(taken) + "\nMetricsEnabled=1\nMetricsPort=" +
                                      std::to_string(metricsPort) + "\n");
    // The desktop program runs this time, offscreen.
    StartMonitor(false);
    // The failure must reach the monitor's stderr with the address and the port.
    const std::string said = "NUT server: cannot listen on 127.0.0.1 port " + std::to_string(taken);
    EXPECT_TRUE(PollUntil([&] { return ReadAll(home / "monitor.err").find(said) != std::string::npos; }, 20s))
        << ReadAll(home / "monitor.err");
    EXPECT_TRUE(PollUntil(
        [&] {
            // It must also appear in the event log as an address-0 entry of the comm kind with the
            // server-failed code.
            for (const EventRecord& e : TEventLog::ReadRecords((home / "Record/EventLog.dat").string()))
                if (e.Kind == kEventKindComm && e.Address == 0 && e.EventCode == kEventNetworkServerFailed)
                    return true;
            return false;
        },
        10s))
        << "the failure is in the event log";
    // The metrics server still answers, with pellor_ups_port_open in its scrape.
    EXPECT_TRUE(PollUntil([&] { return Metrics().Out.find("pellor_ups_port_open") != std::string::npos; }, 10s))
        << "the metrics are served all the same";
    // The port stays held until the checks are done.
    close(squatter);
}

}  // namespace
}  // namespace pellor
