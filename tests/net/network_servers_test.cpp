/*
 * Tests TNetworkServers, which starts a NUT server and an HTTP metrics server from one
 * TNetworkSettings and a callback that says whether the serial port is open. Both servers answer
 * from the shared equipment list and device table that the fixture fills, so the tests change
 * those globals and then read the effect over loopback connections on free ports. The tests cover
 * listed units served by both servers, stale data once the port is closed, ReplyCounted stamping
 * the last reply time at once, one server failing while the other runs, bad listen addresses, and
 * the HTTP endpoint's handling of paths, methods and an unbounded head.
 */
#include <gtest/gtest.h>

#include <QDateTime>

#include "equipment/equipment_list.h"
#include "log/event_record.h"
#include "net/loopback_client.h"
#include "net/metrics_server.h"
#include "net/network_servers.h"
#include "net/nut_server.h"
#include "protocol/device_table.h"
#include "protocol/program_state.h"
#include "state/user_params.h"
#include "support/log_capture.h"

namespace pellor {
namespace {

class NetworkServers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        test::EnsureCoreApplication();
        // The program state is global, so it is cleared before each test, and again in TearDown,
        // so that units from one test never reach another.
        ResetProgramState();
        PortInfo.ComName = "COM2";
        PortInfo.Protocol = 2;
        // The replies below call this listed unit com2-005, built from the port name and this
        // address.
        EquipmentList.Entries[0] = {0, 5, MakeEquipmentName("UPS five")};
        EquipmentList.Count = 1;
        // DeviceAt returns a reference into the shared device table, so the values set here are
        // what both servers report.
        DeviceRecord& rec = DeviceAt(5);
        rec.LinkState = kLinkOk;
        rec.Mode = 5;
        rec.InputSupply = 2;
        // The NUT server reports this as battery.charge "80", and the metrics server as the ratio
        // 0.8, which is 80 / 100.
        rec.Meas.BattCapacity = 80;
    }
    void TearDown() override { ResetProgramState(); }

    test::LogCapture logs;
    // The servers read this through the lambda they are given, so a later change takes effect
    // without restarting them.
    bool portOpen = true;
};

TEST_F(NetworkServers, BothServeTheListedUnitsFromTheDeviceTable)
{
    TNetworkSettings settings;
    settings.NutEnabled = true;
    settings.NutPort = test::FreePort();
    settings.MetricsEnabled = true;
    settings.MetricsPort = test::FreePort();
    TNetworkServers servers(settings, [this] { return portOpen; });
    // Start returns one message per server that failed, so an empty list means every enabled
    // server is listening.
    ASSERT_EQ(servers.Start(), QStringList());

    test::LoopbackClient nut;
    ASSERT_TRUE(nut.Connect(static_cast<quint16>(settings.NutPort)));
    // Three requests go in one write. Lines(5) waits for five lines: three for the list and one
    // for each GET.
    nut.Send("LIST UPS\nGET VAR com2-005 ups.status\nGET VAR com2-005 battery.charge\n");
    EXPECT_EQ(nut.Lines(5), (std::vector<std::string>{"BEGIN LIST UPS", "UPS com2-005 \"UPS five\"", "END LIST UPS",
                                                      "VAR com2-005 ups.status \"OB DISCHRG\"",
                                                      "VAR com2-005 battery.charge \"80\""}));

    test::LoopbackClient http;
    ASSERT_TRUE(http.Connect(static_cast<quint16>(settings.MetricsPort)));
    http.Send("GET /metrics HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    const std::string reply = http.All();
    // rfind with position 0 matches only at the start, so this checks that the reply begins with
    // the status line.
    EXPECT_EQ(reply.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << reply;
    EXPECT_NE(reply.find("Content-Type: text/plain; version=0.0.4"), std::string::npos);
    EXPECT_NE(reply.find("pellor_ups_battery_charge_ratio{port=\"COM2\",address=\"5\",ups=\"com2-005\"} 0.8\n"),
              std::string::npos)
        << reply;

    // Only the port flag changes here. The same request that succeeded above must now report the
    // data as stale.
    portOpen = false;
    nut.Send("GET VAR com2-005 ups.status\n");
    EXPECT_EQ(nut.Lines(1), std::vector<std::string>{"ERR DATA-STALE"});
}

// The reply time moves when the engine says it counted a reply, at once; the servers do not
// watch the records on a timer of their own, which would wake an idle monitor ten times a second.
TEST_F(NetworkServers, AReplyTheEngineReportsMovesTheLastReplyTime)
{
    TNetworkSettings settings;
    settings.MetricsEnabled = true;
    settings.MetricsPort = test::FreePort();
    settings.NutEnabled = true;
    settings.NutPort = test::FreePort();
    TNetworkServers servers(settings, [this] { return portOpen; });
    ASSERT_EQ(servers.Start(), QStringList());
    // No reply has been counted yet, so the time is still 0.
    EXPECT_EQ(servers.View().Units.at(0).LastReplyTime, 0);

    DeviceAt(5).ReplyCount = 1;
    // The count is raised without telling the servers. Turning the loop for 400 ms must leave the
    // time at 0, which shows that nothing polls the records.
    EXPECT_FALSE(test::TurnLoopUntil([&] { return servers.View().Units.at(0).LastReplyTime > 0; }, 400))
        << "a count nobody reported was picked up by polling";

    // One second earlier allows for the clock moving to the next second between this read and the
    // server's stamp.
    const double before = static_cast<double>(QDateTime::currentSecsSinceEpoch()) - 1;
    DeviceAt(5).ReplyCount = 2;
    // ReplyCounted updates the view at once, with no event-loop turn in between.
    servers.ReplyCounted(DeviceAt(5));
    EXPECT_GE(servers.View().Units.at(0).LastReplyTime, before);
}

TEST_F(NetworkServers, APortInUseIsReportedAndLoggedAndTheOtherServerStillRuns)
{
    // This holds the NUT port so that its Listen must fail while the metrics port stays free.
    QTcpServer squatter;
    ASSERT_TRUE(squatter.listen(QHostAddress::LocalHost, 0));
    TNetworkSettings settings;
    settings.NutEnabled = true;
    settings.NutPort = squatter.serverPort();
    settings.MetricsEnabled = true;
    settings.MetricsPort = test::FreePort();
    TNetworkServers servers(settings, [] { return true; });
    const QStringList problems = servers.Start();
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].startsWith("NUT server: cannot listen on 127.0.0.1 port")) << problems[0].toStdString();
    // The accessor of a server that failed to listen returns null, and the server that succeeded
    // is still kept.
    EXPECT_EQ(servers.NutServer(), nullptr);
    EXPECT_NE(servers.MetricsServer(), nullptr);
    const auto events = logs.Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].Kind, kEventKindComm);
    EXPECT_EQ(events[0].EventCode, kEventNetworkServerFailed);
    // The failure is logged as a communication event that is not tied to any unit address.
    EXPECT_EQ(events[0].Address, 0);
}

TEST_F(NetworkServers, BadListenAddressesAreReportedAndNothingStartsWhenDisabled)
{
    TNetworkSettings settings;
    settings.MetricsEnabled = true;
    // The address is a host name. Start reports it as a problem instead of listening on it.
    settings.MetricsListen = "monitor.example";
    TNetworkServers servers(settings, [] { return true; });
    EXPECT_EQ(servers.Start(), QStringList{"Metrics server: monitor.example is no IP address"});

    // Default settings leave both servers disabled, so Start has nothing to report and creates
    // neither server.
    TNetworkServers off(TNetworkSettings{}, [] { return true; });
    EXPECT_EQ(off.Start(), QStringList());
    EXPECT_EQ(off.NutServer(), nullptr);
    EXPECT_EQ(off.MetricsServer(), nullptr);
}

TEST_F(NetworkServers, MetricsEndpointAnswersOnlyItsPathAndDropsAnEndlessHead)
{
    TNetworkSettings settings;
    settings.MetricsEnabled = true;
    settings.MetricsPort = test::FreePort();
    TNetworkServers servers(settings, [] { return true; });
    ASSERT_EQ(servers.Start(), QStringList());
    const auto port = static_cast<quint16>(settings.MetricsPort);
    struct Case
    {
        const char* Request;
        const char* StatusLine;
    };
    // Each case uses a fresh connection. The server closes after its answer, which lets All()
    // return.
    for (const Case& c : {Case{"GET /other HTTP/1.1\r\n\r\n", "HTTP/1.1 404 Not Found"},
                          Case{"POST /metrics HTTP/1.1\r\n\r\n", "HTTP/1.1 405 Method Not Allowed"},
                          Case{"HEAD /metrics HTTP/1.0\r\n\r\n", "HTTP/1.1 200 OK"},
                          Case{"GET /metrics?x=1 HTTP/1.1\n\n", "HTTP/1.1 200 OK"},
                          Case{"nonsense\r\n\r\n", "HTTP/1.1 400 Bad Request"}}) {
        test::LoopbackClient http;
        ASSERT_TRUE(http.Connect(port));
        http.Send(c.Request);
        const std::string reply = http.All();
        // The status line is everything up to the first CRLF.
        EXPECT_EQ(reply.substr(0, reply.find("\r\n")), c.StatusLine) << c.Request;
        if (std::string(c.Request).rfind("HEAD", 0) == 0) {
            // After the blank line that ends the headers, HEAD must send nothing.
            EXPECT_EQ(reply.substr(reply.find("\r\n\r\n") + 4), "") << "HEAD has no body";
        }
    }
    test::LoopbackClient endless;
    ASSERT_TRUE(endless.Connect(port));
    // A request line followed by kMaxHeadBytes bytes with no blank line, so the head passes the
    // limit without ending.
    endless.Send("GET /metrics HTTP/1.1\r\n" + QByteArray(TMetricsServer::kMaxHeadBytes, 'x'));
    EXPECT_TRUE(endless.Closed());
    // The server closes the connection without sending even an error status.
    EXPECT_EQ(endless.In.size(), 0) << "no answer to a head that never ends";
}

}  // namespace
}  // namespace pellor
