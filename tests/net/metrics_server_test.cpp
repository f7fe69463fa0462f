/*
 * Checks that the metrics server caps the connections of each host. One host's extra connection is
 * refused, another host is still served, and connections that never finish their request are
 * closed at a deadline.
 */
#include <gtest/gtest.h>

#include <memory>

#include "feeds/feed_fixture.h"
#include "net/loopback_client.h"
#include "net/metrics_server.h"

namespace pellor {
namespace {

using test::LoopbackClient;

TEST(MetricsServer, SlowSendersOfOneHostTakeOnlyItsShareAndAreDroppedAtTheDeadline)
{
    test::EnsureCoreApplication();
    test::FeedBus bus;
    // The view getter hands over the test bus's current view.
    TMetricsServer server([&] { return bus.View; }, nullptr, 600);
    ASSERT_EQ(server.Listen("127.0.0.1", 0), QString());

    // A slowloris host: connections that trickle a head that never ends.
    std::vector<std::unique_ptr<LoopbackClient>> slow;
    for (int i = 0; i <= TMetricsServer::kMaxPerPeer; ++i) {
        slow.push_back(std::make_unique<LoopbackClient>());
        slow.back()->Knock(server.Port());
        slow.back()->Send("GET /met");
    }
    // Within 500 ms the server must hold exactly one host's share.
    ASSERT_TRUE(test::TurnLoopUntil([&] { return server.ClientCount() == TMetricsServer::kMaxPerPeer; }, 500));
    EXPECT_TRUE(slow.back()->Closed(500)) << "one more than a host's share is turned away";
    slow.pop_back();
    EXPECT_EQ(server.ClientCount(), TMetricsServer::kMaxPerPeer);

    LoopbackClient scraper;
    ASSERT_TRUE(scraper.Connect(server.Port(), "127.0.0.2"));
    scraper.Send("GET /metrics HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    // rfind at position 0 checks that the reply begins with the status line.
    EXPECT_EQ(scraper.All().rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << "another host is served";

    // Each stalled connection gets up to 3 s for the deadline to close it.
    for (auto& client : slow)
        EXPECT_TRUE(client->Closed(3000)) << "the request deadline frees the slots";
    EXPECT_EQ(server.ClientCount(), 0);
}

}  // namespace
}  // namespace pellor
