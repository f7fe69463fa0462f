#pragma once
// The NUT server on a free loopback port, serving the three-unit bus of feed_fixture.h; a test
// may start it again with its own limits.
#include <gtest/gtest.h>

#include <memory>

#include "feeds/feed_fixture.h"
#include "net/loopback_client.h"
#include "net/nut_server.h"

namespace pellor::test {

class NutServerOnLoopback : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureCoreApplication();
        Restart({});
    }
    void Restart(const TNutServerLimits& limits, NutServerFacts facts = {"test server", "", "", {}})
    {
        server.reset();
        server = std::make_unique<TNutServer>(
            [this] {
                ++views;
                return bus.View;
            },
            facts, nullptr, limits);
        ASSERT_EQ(server->Listen("127.0.0.1", 0), QString());
    }

    FeedBus bus;
    std::unique_ptr<TNutServer> server;
    int views = 0;   // one per event-loop turn that answered lines
};

}  // namespace pellor::test
