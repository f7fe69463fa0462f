/*
 * Tests the one-instance guard. InstanceListener binds a socket whose name holds the user id and a
 * title, and ActivateRunningInstance connects to that name and asks the listener to activate.
 * InstanceClient reads what an accepted peer sent without blocking and reports Waiting, Refused or
 * Activate. ServeOne drives a listener the way an event loop would, while Squatter and a forked
 * child occupy the name with sockets that are no real listener. Titles carry the process id so
 * that concurrent runs stay apart.
 */
#include "platform/single_instance.h"
#include "support/instance_socket.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <future>
#include <memory>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace pellor {
namespace {

// Titles unique to this test process, so parallel test runs do not meet each other.
std::string Title(const char* base)
{
    return std::string(base) + " test " + std::to_string(::getpid());
}

// Serves one connection the way the UI's socket notifiers would.
bool ServeOne(InstanceListener& listener)
{
    // Both polls give up after ten seconds, so a broken guard fails the test instead of hanging
    // it.
    pollfd p{listener.Fd(), POLLIN, 0};
    if (::poll(&p, 1, 10000) != 1)
        return false;
    const std::unique_ptr<InstanceClient> client = listener.Accept();
    if (!client)
        return false;
    for (;;) {
        // Waiting means no full request has arrived yet; the loop then polls the client for more
        // bytes and reads again.
        switch (client->Read()) {
        case InstanceClient::TState::Activate:
            return true;
        case InstanceClient::TState::Refused:
            return false;
        case InstanceClient::TState::Waiting:
            break;
        }
        pollfd c{client->Fd(), POLLIN, 0};
        if (::poll(&c, 1, 10000) != 1)
            return false;
    }
}

TEST(SingleInstance, ActivationReachesTheListenerOfThatTitleOnly)
{
    InstanceListener old(Title("Pellor 4000"));
    InstanceListener mine(Title("Pellor 5000"));
    ASSERT_TRUE(old.IsListening());
    ASSERT_TRUE(mine.IsListening());

    // The request runs on another thread because it waits for the answer that this thread gives
    // through ServeOne.
    auto asked = std::async(std::launch::async, [] { return ActivateRunningInstance(Title("Pellor 4000")); });
    EXPECT_TRUE(ServeOne(old));
    EXPECT_TRUE(asked.get());

    // Nothing reached the other listener.
    pollfd p{mine.Fd(), POLLIN, 0};
    // A zero timeout checks for a pending connection without waiting; none is expected on the
    // other title.
    EXPECT_EQ(::poll(&p, 1, 0), 0);
    EXPECT_EQ(mine.Accept(), nullptr);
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
    // A listener that could not take the name holds no descriptor, which shows as a negative Fd.
    EXPECT_LT(second.Fd(), 0);
}

TEST(SingleInstance, TheNameGoesFreeWhenTheListenerEnds)
{
    {
        InstanceListener gone(Title("Gone"));
        ASSERT_TRUE(gone.IsListening());
    }
    // Once the listener is destroyed nobody answers at the name, and a new listener can bind it
    // again.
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

namespace pellor {
namespace {

// A socket listening on a title's name that never accepts nor answers.
class Squatter
{
public:
    // The address is taken by the caller: a child acting as another user must bind the name
    // of ours, not of its own.
    Squatter(const test::TInstanceAddress& address, int backlog) : address(address)
    {
        fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // bound is true only when both bind and listen succeed; the tests check it before they
        // rely on the socket.
        bound = ::bind(fd, address.Get(), address.Length) == 0 && ::listen(fd, backlog) == 0;
    }
    ~Squatter()
    {
        for (int c : connections)
            ::close(c);
        ::close(fd);
    }
    // Connects a client that then says nothing.
    bool FillOne()
    {
        // The socket is non-blocking, so connect returns at once even when the backlog is full.
        const int c = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        connections.push_back(c);
        return ::connect(c, address.Get(), address.Length) == 0;
    }

    test::TInstanceAddress address;
    int fd = -1;
    bool bound = false;
    std::vector<int> connections;
};

long long MsToAsk(const std::string& title, bool& answered)
{
    const auto start = std::chrono::steady_clock::now();
    answered = ActivateRunningInstance(title);
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

TEST(SingleInstance, AListenerThatNeverAnswersIsNoInstanceAndHoldsTheStartUnderASecond)
{
    struct TCase
    {
        const char* What;
        bool FullBacklog;
    };
    for (const TCase c : {TCase{"connection taken but never answered", false},
                          TCase{"backlog full, a blocking connect would wait forever", true}}) {
        SCOPED_TRACE(c.What);
        const std::string title = Title(c.FullBacklog ? "Squat full" : "Squat silent");
        // With backlog 0, the full-backlog case expects the single silent connection made by
        // FillOne to fill the queue.
        Squatter squatter(test::InstanceAddress(title), 0);
        ASSERT_TRUE(squatter.bound);
        if (c.FullBacklog) {
            ASSERT_TRUE(squatter.FillOne());
        }
        bool answered = true;
        // Both cases must give up within a second and report that no instance is running.
        EXPECT_LT(MsToAsk(title, answered), 1000);
        EXPECT_FALSE(answered);
    }
}

TEST(SingleInstance, AListenerOfAnotherUserIsNeverAsked)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    const std::string title = Title("Foreign");
    const test::TInstanceAddress ours = test::InstanceAddress(title);
    // The pipe lets the parent wait until the child has tried to bind, and learn whether it
    // succeeded, before it asks.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child drops its group id before its user id, since after giving up root it could no
    // longer change its group; if either call fails it exits at once.
    if (child == 0) {
        // Another user binds our name and answers whatever comes, as our own listener would.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(1);
        Squatter foreign(ours, 4);
        const char flag = foreign.bound ? 'y' : 'n';
        (void)!::write(ready[1], &flag, 1);
        // The child answers every connection forever; only the parent's SIGKILL ends it.
        for (;;) {
            const int c = ::accept(foreign.fd, nullptr, nullptr);
            if (c >= 0) {
                (void)!::write(c, "ok\n", 3);
                ::close(c);
            }
        }
    }
    char flag = 0;
    ASSERT_EQ(::read(ready[0], &flag, 1), 1);
    bool answered = true;
    // The question is asked only when the foreign socket is bound, since otherwise no answer could
    // come from it.
    if (flag == 'y')
        MsToAsk(title, answered);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    // The flag is checked only after the child has been killed and reaped, so a failed bind does
    // not leave the child running.
    ASSERT_EQ(flag, 'y');
    EXPECT_FALSE(answered) << "another user's listener made us think we were running";
}

TEST(SingleInstance, OurListenerNeverWaitsForAClient)
{
    const std::string title = Title("Patient");
    InstanceListener listener(title);
    ASSERT_TRUE(listener.IsListening());

    struct TCase
    {
        const char* What;
        std::string Sends;
        InstanceClient::TState Expected;
    };
    const TCase cases[] = {
        {"silent", "", InstanceClient::TState::Waiting},
        {"half a request", "activ", InstanceClient::TState::Waiting},
        {"something else", "shutdown\n", InstanceClient::TState::Refused},
        {"the request", "activate\n", InstanceClient::TState::Activate},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        // Each case opens a fresh connection that sends nothing by itself, then sends the case's
        // bytes, if it has any.
        const int peer = test::ConnectSilently(title);
        ASSERT_GE(peer, 0);
        if (!c.Sends.empty()) {
            ASSERT_EQ(::send(peer, c.Sends.data(), c.Sends.size(), 0), static_cast<ssize_t>(c.Sends.size()));
        }
        const auto client = listener.Accept();
        ASSERT_NE(client, nullptr);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(client->Read(), c.Expected);
        // Read must return within 50 ms from what is already there: silence and half a request
        // give Waiting, any other full line gives Refused, and only activate followed by a newline
        // gives Activate.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50)) << "Read waited";
        ::close(peer);
    }
}

}  // namespace
}  // namespace pellor
