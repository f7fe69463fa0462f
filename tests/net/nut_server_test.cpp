/*
 * Drives the server fixture over real loopback sockets and checks its line protocol from the
 * client side. Requests that arrive split or pipelined are answered in order, and login counts
 * follow LOGIN and LOGOUT. The limits on line length, line rate and connection count each close
 * the offending client while the others stay served.
 */
#include <gtest/gtest.h>

#include <QHostAddress>
#include <memory>

#include "net/nut_server_fixture.h"

namespace pellor {
namespace {

using Lines = std::vector<std::string>;
using test::NutServerOnLoopback;

TEST_F(NutServerOnLoopback, AnswersPipelinedLinesInOrderAndLogsOutOnRequest)
{
    test::LoopbackClient client;
    ASSERT_TRUE(client.Connect(server->Port()));
    // Lines may arrive split anywhere and several at once.
    client.Send("GET VAR com1-001 ups.st");
    // The predicate never holds, so this only turns the event loop for 50 ms, letting the server
    // take the first fragment on its own before the rest of the line arrives.
    test::TurnLoopUntil([] { return false; }, 50);
    // The rest of the split line comes first. One request ends in CR LF. Six requests in one send
    // expect six replies in order: the finished value, a stale error for the second unit, three
    // OKs, and a count of one login.
    client.Send("atus\nGET VAR com1-003 ups.status\r\nUSERNAME u\nPASSWORD p\nLOGIN com1-002\nGET NUMLOGINS com1-002\n");
    EXPECT_EQ(client.Lines(6), (Lines{"VAR com1-001 ups.status \"OL CHRG\"", "ERR DATA-STALE", "OK", "OK", "OK",
                                      "NUMLOGINS com1-002 1"}));

    test::LoopbackClient other;
    ASSERT_TRUE(other.Connect(server->Port()));
    other.Send("LIST CLIENT com1-002\n");
    EXPECT_EQ(other.Lines(3),
              (Lines{"BEGIN LIST CLIENT com1-002", "CLIENT com1-002 127.0.0.1", "END LIST CLIENT com1-002"}));

    client.Send("LOGOUT\nLIST UPS\n");
    EXPECT_EQ(client.All(), "OK Goodbye\n") << "nothing after LOGOUT is answered";
    // After LOGOUT the server closes that connection, so only the second client is left in its
    // count.
    ASSERT_TRUE(test::TurnLoopUntil([&] { return server->ClientCount() == 1; }));
    other.Send("GET NUMLOGINS com1-002\n");
    EXPECT_EQ(other.Lines(1), Lines{"NUMLOGINS com1-002 0"});
}

TEST_F(NutServerOnLoopback, DropsAClientWhoseLineIsTooLongButServesTheOthers)
{
    test::LoopbackClient bad, good;
    ASSERT_TRUE(bad.Connect(server->Port()));
    ASSERT_TRUE(good.Connect(server->Port()));
    // The length limit is passed without any newline, so the server must give up on an unfinished
    // line rather than wait for its end.
    bad.Send(QByteArray(TNutServer::kMaxLineBytes + 100, 'A'));   // and no line end in sight
    EXPECT_TRUE(bad.Closed());
    good.Send("GET VAR com1-001 ups.load\n");
    EXPECT_EQ(good.Lines(1), Lines{"VAR com1-001 ups.load \"37\""});
    EXPECT_EQ(server->ClientCount(), 1);
}

TEST_F(NutServerOnLoopback, DropsAClientThatFloods)
{
    test::LoopbackClient flood;
    ASSERT_TRUE(flood.Connect(server->Port()));
    QByteArray lines;
    // The loop runs kMaxLinesPerSecond + 11 times, and all of it goes out in one send, so the
    // whole burst lands well inside a second.
    for (int i = 0; i <= TNutServer::kMaxLinesPerSecond + 10; ++i)
        lines += "VER\n";
    flood.Send(lines);
    EXPECT_TRUE(flood.Closed());
    EXPECT_TRUE(test::TurnLoopUntil([&] { return server->ClientCount() == 0; }));
}

TEST_F(NutServerOnLoopback, ServesAtMostTheClientLimitAtOnce)
{
    constexpr int kLimit = 12;
    TNutServerLimits limits;
    limits.MaxClients = kLimit;
    limits.MaxPerPeer = kLimit;
    Restart(limits);
    std::vector<std::unique_ptr<test::LoopbackClient>> clients;
    for (int i = 0; i < kLimit; ++i) {
        clients.push_back(std::make_unique<test::LoopbackClient>());
        ASSERT_TRUE(clients.back()->Connect(server->Port()));
    }
    ASSERT_TRUE(test::TurnLoopUntil([&] { return server->ClientCount() == kLimit; }));
    test::LoopbackClient extra;
    // The extra client is connected on its socket directly, and only its being closed is checked.
    extra.Socket.connectToHost(QStringLiteral("127.0.0.1"), server->Port());
    EXPECT_TRUE(extra.Closed()) << "one more than the limit is turned away";
    EXPECT_EQ(server->ClientCount(), kLimit);

    clients.front()->Socket.disconnectFromHost();
    // Once a slot frees, a new client is admitted and the remaining original clients are still
    // answered.
    ASSERT_TRUE(test::TurnLoopUntil([&] { return server->ClientCount() == kLimit - 1; }));
    test::LoopbackClient next;
    ASSERT_TRUE(next.Connect(server->Port()));
    next.Send("NETVER\n");
    EXPECT_EQ(next.Lines(1), Lines{"1.3"});
    clients.back()->Send("NETVER\n");
    EXPECT_EQ(clients.back()->Lines(1), Lines{"1.3"});
}

}  // namespace
}  // namespace pellor
