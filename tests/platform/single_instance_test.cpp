#include "platform/single_instance.h"

#include <gtest/gtest.h>

#include <future>
#include <poll.h>
#include <string>
#include <unistd.h>

namespace pellor {
namespace {

// Titles unique to this test process, so parallel test runs do not meet each other.
std::string Title(const char* base)
{
    return std::string(base) + " test " + std::to_string(::getpid());
}

// Serves one connection the way the UI's socket notifier would.
bool ServeOne(InstanceListener& listener)
{
    pollfd p{listener.Fd(), POLLIN, 0};
    if (::poll(&p, 1, 10000) != 1)
        return false;
    return listener.AcceptActivation();
}

TEST(SingleInstance, ActivationReachesTheListenerOfThatTitleOnly)
{
    InstanceListener old(Title("Pellor 4000"));
    InstanceListener mine(Title("Pellor 5000"));
    ASSERT_TRUE(old.IsListening());
    ASSERT_TRUE(mine.IsListening());

    auto asked = std::async(std::launch::async, [] { return ActivateRunningInstance(Title("Pellor 4000")); });
    EXPECT_TRUE(ServeOne(old));
    EXPECT_TRUE(asked.get());

    // Nothing reached the other listener.
    pollfd p{mine.Fd(), POLLIN, 0};
    EXPECT_EQ(::poll(&p, 1, 0), 0);
    EXPECT_FALSE(mine.AcceptActivation());
}

TEST(SingleInstance, NoListenerMeansNoRunningInstance)
{
    EXPECT_FALSE(ActivateRunningInstance(Title("Nobody")));
}

TEST(SingleInstance, ASecondListenerOfTheSameTitleCannotListen)
{
    InstanceListener first(Title("Twice"));
    InstanceListener second(Title("Twice"));
    EXPECT_TRUE(first.IsListening());
    EXPECT_FALSE(second.IsListening());
    EXPECT_LT(second.Fd(), 0);
}

TEST(SingleInstance, TheNameGoesFreeWhenTheListenerEnds)
{
    {
        InstanceListener gone(Title("Gone"));
        ASSERT_TRUE(gone.IsListening());
    }
    EXPECT_FALSE(ActivateRunningInstance(Title("Gone")));
    InstanceListener again(Title("Gone"));
    EXPECT_TRUE(again.IsListening());
}

TEST(SingleInstance, SocketNameHoldsTheUserAndTheTitle)
{
    const std::string name = InstanceSocketName("Pellor 4000");
    EXPECT_NE(name.find(std::to_string(::getuid())), std::string::npos);
    EXPECT_NE(name.find("Pellor 4000"), std::string::npos);
    EXPECT_NE(InstanceSocketName("Pellor 4000"), InstanceSocketName("Pellor 5000"));
}

}  // namespace
}  // namespace pellor
