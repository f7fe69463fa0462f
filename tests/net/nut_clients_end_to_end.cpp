// The read-only NUT server in this process, serving a hand-made bus, read by the clients sites
// run against it: upsc, PyNUT (python3-nut, the module Python integrations build on) and upsmon in
// the foreground with its whole configuration in a temporary folder. The test sets the units'
// state between the clients' polls, so each status flag is seen exactly as a client acts on it.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <map>

#include "engine/child_process.h"
#include "feeds/feed_fixture.h"
#include "net/loopback_client.h"
#include "net/nut_server.h"
#include "net/tool_run.h"
#include "support/private_upsmon.h"
#include "support/temp_folder.h"

namespace pellor {
namespace {

using namespace std::chrono_literals;

class NutClients : public ::testing::Test
{
protected:
    void SetUp() override
    {
        test::EnsureCoreApplication();
        server = std::make_unique<TNutServer>([this] { return bus.View; },
                                              NutServerFacts{"Pellor 5000 Monitor (read-only NUT server)", "monuser",
                                                             "pass", {}});
        ASSERT_EQ(server->Listen("127.0.0.1", 0), QString());
        port = std::to_string(server->Port());
    }

    // Runs a client to its end while this thread's event loop serves it.
    test::ToolResult Run(const std::vector<std::string>& argv)
    {
        auto result = std::async(std::launch::async, [argv] { return test::RunTool(argv, 15s); });
        test::TurnLoopUntil([&] { return result.wait_for(0s) == std::future_status::ready; }, 20000);
        return result.get();
    }

    // Serves for a while, or until the condition holds.
    template <typename Condition> bool ServeUntil(Condition condition, std::chrono::milliseconds limit)
    {
        return test::TurnLoopUntil(condition, static_cast<int>(limit.count()));
    }

    test::FeedBus bus;
    std::unique_ptr<TNutServer> server;
    std::string port;
};

TEST_F(NutClients, UpscReadsAUnitNamedInAnyCaseAndTakesUtf8Names)
{
    if (!test::FindOnPath("upsc"))
        GTEST_SKIP() << "upsc is missing (scripts/setup installs nut-client)";
    // upsc 2.8.0 drops every byte outside printable ASCII from a reply (saying so on its error
    // stream), so a Chinese name shows empty there; the reply stays well-formed and the rest of it
    // reaches upsc unharmed.
    const test::ToolResult list = Run({"upsc", "-L", "127.0.0.1:" + port});
    EXPECT_EQ(list.Status, 0) << list.Err;
    EXPECT_EQ(list.Out, "com1-001: Server room A\ncom1-002: \ncom1-003: Hall\n") << list.Err;

    const test::ToolResult all = Run({"upsc", "COM1-002@127.0.0.1:" + port});
    ASSERT_EQ(all.Status, 0) << all.Err;
    const auto vars = test::UpscVariables(all.Out);
    const std::map<std::string, std::string> expected{
        {"device.serial", "plant-7-COM1-002"},
        {"ups.mfr", "Pellor"},
        {"ups.model", "Pellor three-phase UPS"},
        {"driver.name", "pellor5000"},
        {"input.voltage", "0.0"},
        {"output.voltage", "230.0"},
        {"output.current", "14.4"},
        {"output.L1.power", "3220"},
        {"battery.current", "42.6"},
        {"ups.status", "OB LB DISCHRG ALARM"},
    };
    for (const auto& [name, value] : expected) {
        ASSERT_EQ(vars.count(name), 1u) << name << "\n" << all.Out;
        EXPECT_EQ(vars.at(name), value) << name;
    }
    EXPECT_EQ(Run({"upsc", "Com1-001@127.0.0.1:" + port, "ups.status"}).Out, "OL CHRG\n");
    EXPECT_NE(Run({"upsc", "COM1-009@127.0.0.1:" + port}).Err.find("Error: Unknown UPS\n"), std::string::npos);
}

TEST_F(NutClients, PyNutListsAndReadsTheUnitsWithTheirUtf8Names)
{
    // Debian's python3, for which python3-nut installs the module (another python3 may come first
    // on the path).
    const std::string python = access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
    if (Run({python, "-c", "import PyNUT"}).Status != 0)
        GTEST_SKIP() << "PyNUT is missing (scripts/setup installs python3-nut)";
    // PyNUT checks BEGIN and END LIST against the name it asked with, byte for byte.
    const std::string script = "import PyNUT\n"
                               "c = PyNUT.PyNUTClient(host='127.0.0.1', port=" + port +
                               ", login='monuser', password='pass')\n"
                               "units = c.GetUPSList()\n"
                               "for name in sorted(units):\n"
                               "    print(name.decode(), units[name].decode('utf-8'))\n"
                               "v = c.GetUPSVars('COM1-002')\n"
                               "for name in ('device.description', 'device.serial', 'ups.model', 'input.voltage'):\n"
                               "    print(name, v[name.encode()].decode('utf-8'))\n";
    const test::ToolResult result = Run({python, "-c", script});
    EXPECT_EQ(result.Status, 0) << result.Err;
    EXPECT_EQ(result.Out, "com1-001 Server room A\ncom1-002 " + test::kMachineRoomUtf8 +
                              "\ncom1-003 Hall\n"
                              "device.description " + test::kMachineRoomUtf8 +
                              "\ndevice.serial plant-7-COM1-002\nups.model Pellor three-phase UPS\n"
                              "input.voltage 0.0\n")
        << result.Err;
}

// upsmon as a secondary of one unit, quick to call a unit dead and to shut down.
test::UpsmonTimes QuickUpsmon()
{
    return {.minSupplies = 1, .deadTime = 5, .finalDelay = 0, .hostSync = 3, .rbWarnTime = 10};
}

TEST_F(NutClients, UpsmonTakesABatteryTestForNoMainsFailureAndStillShutsDownWhenTheMainsFailsDuringOne)
{
    const std::string unavailable = test::PrivateUpsmon::Unavailable();
    if (!unavailable.empty())
        GTEST_SKIP() << unavailable;
    DeviceRecord& unit = bus.Online;
    const auto noAlarms = [&] { unit.AlarmCount = 0; };
    const auto alarms = [&](std::initializer_list<int32_t> codes) {
        unit.AlarmCount = 0;
        for (int32_t code : codes)
            unit.AlarmList[unit.AlarmCount++] = {code, 1};
    };
    const auto mains = [&](double volts) {
        unit.Meas.InputVoltA = unit.Meas.InputVoltB = unit.Meas.InputVoltC = volts;
    };

    // On battery: the mains has failed.
    unit.Mode = 5;
    unit.InputSupply = 2;
    mains(0);
    test::TempFolder dir;
    test::PrivateUpsmon upsmon(dir, {"MONITOR com1-001@127.0.0.1:" + port + " 1 monuser pass secondary"},
                               QuickUpsmon());
    ASSERT_TRUE(ServeUntil([&] { return upsmon.Notices().find("ONBATT com1-001@") != std::string::npos; }, 20s))
        << upsmon.Notices() << upsmon.Errors();

    // The mains is back and the operator runs a battery test, which ends on a low battery: a
    // test, not a failure, so upsmon goes back on line and shuts nothing down.
    unit.Mode = 6;
    mains(230);
    alarms({260});
    ASSERT_TRUE(ServeUntil([&] { return upsmon.Notices().find("ONLINE com1-001@") != std::string::npos; }, 20s))
        << upsmon.Notices() << upsmon.Errors();
    ServeUntil([] { return false; }, 6s);
    EXPECT_EQ(upsmon.Shutdowns(), "") << upsmon.Notices() << upsmon.Errors();

    // A battery fault: replace the battery.
    unit.Mode = 4;
    unit.InputSupply = 1;
    alarms({385});
    EXPECT_TRUE(ServeUntil([&] { return upsmon.Notices().find("REPLBATT com1-001@") != std::string::npos; }, 20s))
        << upsmon.Notices() << upsmon.Errors();
    EXPECT_EQ(upsmon.Shutdowns(), "");

    // Another test, and the mains fails during it with the battery low: that is on battery for
    // real, and the host goes down (after a test had been reported as CAL, upsmon 2.8.0 would
    // ignore this for good).
    noAlarms();
    unit.Mode = 6;
    unit.InputSupply = 2;
    ServeUntil([] { return false; }, 2s);
    alarms({270, 260});
    mains(0);
    EXPECT_TRUE(ServeUntil([&] { return upsmon.Shutdowns() == "down\n"; }, 30s))
        << upsmon.Notices() << upsmon.Errors();
    std::printf("upsmon notices:\n%s", upsmon.Notices().c_str());
}

TEST_F(NutClients, APrimaryUpsmonIsRefusedFsdAndStillShutsItsOwnHostDown)
{
    const std::string unavailable = test::PrivateUpsmon::Unavailable();
    if (!unavailable.empty())
        GTEST_SKIP() << unavailable;
    // Unit 2 is on battery and low from the start.
    test::TempFolder dir;
    test::PrivateUpsmon upsmon(dir, {"MONITOR com1-002@127.0.0.1:" + port + " 1 monuser pass primary"},
                               QuickUpsmon());
    EXPECT_TRUE(ServeUntil([&] { return upsmon.Shutdowns() == "down\n"; }, 30s))
        << upsmon.Notices() << upsmon.Errors();
    EXPECT_NE(upsmon.Errors().find("FSD set on UPS com1-002@127.0.0.1:" + port + " failed: ERR ACCESS-DENIED"),
              std::string::npos)
        << upsmon.Errors();
}

}  // namespace
}  // namespace pellor
