// The NUT server against clients that hold slots, never read, flood, end their input early or
// guess passwords: each is bounded, and upsmon and upsc still get in and are answered.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <iterator>
#include <fcntl.h>
#include <sys/resource.h>

#include "net/nut_server_fixture.h"
#include "net/raw_client.h"
#include "platform/open_file_limit.h"

namespace pellor {
namespace {

using namespace std::chrono_literals;
using Lines = std::vector<std::string>;
using test::LoopbackClient;
using test::NutServerOnLoopback;
using test::RawClient;
using test::TurnLoopUntil;

// Draining pending bytes into In first lets a close that follows some data be seen; the result is
// true only while the socket is still connected.
bool StillConnected(LoopbackClient& client)
{
    client.In += client.Socket.readAll();
    return client.Socket.state() == QAbstractSocket::ConnectedState;
}

std::string Repeat(const std::string& line, int times)
{
    std::string all;
    for (int i = 0; i < times; ++i)
        all += line;
    return all;
}

// Counts newline bytes, so a last line without its end is not counted.
size_t CountLines(const std::string& text)
{
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST_F(NutServerOnLoopback, DropsIdleClientsSoonerBeforeLoginThanAfter)
{
    TNutServerLimits limits;
    // A connection that has not logged in is dropped after 300 ms idle; a logged-in one after 1500
    // ms.
    limits.IdleBeforeLogin = 300ms;
    limits.IdleAfterLogin = 1500ms;
    Restart(limits);
    LoopbackClient idle, chatty, monitor;
    ASSERT_TRUE(idle.Connect(server->Port()));
    ASSERT_TRUE(chatty.Connect(server->Port()));
    ASSERT_TRUE(monitor.Connect(server->Port()));
    // The three OKs show the monitor logged in, so the longer limit applies to it.
    monitor.Send("USERNAME upsmon\nPASSWORD any\nLOGIN com1-001\n");
    ASSERT_EQ(monitor.Lines(3), (Lines{"OK", "OK", "OK"}));

    QElapsedTimer clock;
    clock.start();
    // For 900 ms, chatty asks every 100 ms or so. That keeps it active, while idle passes the 300
    // ms limit and the monitor stays under its 1500 ms.
    while (clock.elapsed() < 900) {
        chatty.Send("VER\n");
        ASSERT_EQ(chatty.Lines(1), Lines{"test server"});
        TurnLoopUntil([] { return false; }, 100);
    }
    EXPECT_FALSE(StillConnected(idle)) << "a connection that never spoke is let go";
    EXPECT_TRUE(StillConnected(chatty)) << "one that asks is kept";
    EXPECT_TRUE(StillConnected(monitor)) << "a logged-in client is given longer";
    // Closed waits up to 3 s, past the monitor's 1500 ms limit.
    EXPECT_TRUE(monitor.Closed(3000)) << "but not for ever";
}

TEST_F(NutServerOnLoopback, LimitsEachPeerAndLeavesRoomForOthers)
{
    TNutServerLimits limits;
    // At most six clients in all and three from any one address.
    limits.MaxClients = 6;
    limits.MaxPerPeer = 3;
    Restart(limits);
    std::vector<std::unique_ptr<LoopbackClient>> clients;
    const auto join = [&](const char* from) {
        clients.push_back(std::make_unique<LoopbackClient>());
        return clients.back()->Connect(server->Port(), from);
    };
    const auto knock = [&](const char* from) {
        clients.push_back(std::make_unique<LoopbackClient>());
        clients.back()->Knock(server->Port(), from);
    };
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(join("127.0.0.1"));
    // Waiting until the server has taken all three makes sure the fourth is counted against the
    // same address.
    ASSERT_TRUE(TurnLoopUntil([&] { return server->ClientCount() == 3; }));
    knock("127.0.0.1");
    EXPECT_TRUE(clients.back()->Closed()) << "a fourth from the same host is turned away";
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(join("127.0.0.2"));
    ASSERT_TRUE(TurnLoopUntil([&] { return server->ClientCount() == 6; }));
    knock("127.0.0.3");
    EXPECT_TRUE(clients.back()->Closed()) << "beyond the total nobody gets in";
    clients[4]->Send("LIST CLIENT com1-001\nNETVER\n");
    EXPECT_EQ(clients[4]->Lines(3), (Lines{"BEGIN LIST CLIENT com1-001", "END LIST CLIENT com1-001", "1.3"}));
}

TEST_F(NutServerOnLoopback, TakesAThousandClientsAndSixtyFourFromOneHost)
{
    Restart({});
    rlimit files{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &files), 0);
    // The test is skipped when the hard limit cannot hold 1024 clients plus the descriptors the
    // server reserves.
    if (files.rlim_max != RLIM_INFINITY && files.rlim_max < 1024 + TNutServer::kReservedDescriptors)
        GTEST_SKIP() << "the hard limit of open files is " << files.rlim_max;
    EXPECT_EQ(files.rlim_cur, files.rlim_max) << "the server raised the soft limit for its clients";
    EXPECT_EQ(server->MaxClients(), 1024);

    std::vector<std::unique_ptr<RawClient>> same;
    // Each connection is awaited before the next one. The count is capped at 64, so the 65th
    // leaves it there.
    for (int i = 0; i < 65; ++i) {
        same.push_back(std::make_unique<RawClient>(server->Port()));
        // Taken one by one, so the listen backlog never fills.
        ASSERT_TRUE(TurnLoopUntil([&] { return server->ClientCount() == std::min(i + 1, 64); }));
    }
    EXPECT_TRUE(same.back()->ReadToEnd()) << "the 65th from one host is closed";
    LoopbackClient other;
    ASSERT_TRUE(other.Connect(server->Port(), "127.0.0.2"));
    other.Send("NETVER\n");
    EXPECT_EQ(other.Lines(1), Lines{"1.3"}) << "another host still gets in";
    // 64 from the first host plus the one from 127.0.0.2.
    EXPECT_EQ(server->ClientCount(), 65);
}

TEST_F(NutServerOnLoopback, AcceptsAgainOnceDescriptorsAreFree)
{
    TNutServerLimits limits;
    // After a failed accept, the server tries again after 100 ms.
    limits.AcceptRetryMs = 100;
    Restart(limits);
    std::vector<std::unique_ptr<RawClient>> clients;
    // The six connections wait in the listen backlog until the server accepts them.
    for (int i = 0; i < 6; ++i)
        clients.push_back(std::make_unique<RawClient>(server->Port()));
    // Leave the process room for two more descriptors only, as if its clients had used them up.
    rlimit files{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &files), 0);
    const rlimit saved = files;
    int end = 0;
    // end becomes one past the highest descriptor that is open below 4096.
    for (int fd = 0; fd < 4096; ++fd)
        end = fcntl(fd, F_GETFD) != -1 ? fd + 1 : end;
    std::vector<int> holes;   // filled, so that new descriptors come from end on
    // Opens /dev/null until a descriptor lands at end or beyond. That fills every gap below end,
    // and the one opened at end is closed again.
    for (;;) {
        const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (fd < 0 || fd >= end) {
            ::close(fd);
            break;
        }
        holes.push_back(fd);
    }
    // With the soft limit at end + 2, only two more descriptors can be opened, so the server can
    // accept at most two clients.
    files.rlim_cur = static_cast<rlim_t>(end + 2);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &files), 0);
    // Up to 500 ms is given for a third accept, which must not happen.
    TurnLoopUntil([&] { return server->ClientCount() >= 3; }, 500);
    // The limit is restored and the gaps are closed, which frees descriptors. Accepting has to
    // resume through the retry timer.
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &saved), 0);
    for (const int fd : holes)
        ::close(fd);
    EXPECT_LE(server->ClientCount(), 2);
    EXPECT_TRUE(TurnLoopUntil([&] { return server->ClientCount() == 6; }))
        << "accepting resumes once descriptors are free again";
    clients.back()->Send("NETVER\n");
    // Ending the input makes the server close once it has answered, so ReadToEnd sees the whole
    // reply.
    clients.back()->EndInput();
    ASSERT_TRUE(clients.back()->ReadToEnd());
    EXPECT_EQ(clients.back()->In, "1.3\n");
}

TEST_F(NutServerOnLoopback, KeepsTheRepliesNobodyReadsWithinTheTotalCap)
{
    // 256 KiB of replies that are not yet sent, across all clients.
    constexpr int64_t kCap = 256 * 1024;
    TNutServerLimits limits;
    limits.MaxUnsentTotal = kCap;
    Restart(limits);
    // Three clients that ask for much and read nothing, through small windows.
    std::vector<std::unique_ptr<RawClient>> sinks;
    for (int i = 0; i < 3; ++i) {
        // Each sink has a 4096-byte window and sends 400, 500 and 600 list requests in turn.
        sinks.push_back(std::make_unique<RawClient>(server->Port(), 4096));
        ASSERT_TRUE(sinks.back()->Send(Repeat("LIST VAR com1-001\n", 400 + 100 * i)));
    }
    LoopbackClient reader;
    ASSERT_TRUE(reader.Connect(server->Port()));
    int64_t most = 0;
    // The loop ends once a client is dropped, leaving fewer than the three sinks plus the reader.
    // Meanwhile it records the peak of unsent bytes.
    ASSERT_TRUE(TurnLoopUntil([&] {
        most = std::max(most, server->UnsentBytes());
        return server->ClientCount() < 4;
    }, 5000)) << "unsent " << server->UnsentBytes();
    // The peak is sampled for another 300 ms after the drop.
    TurnLoopUntil([&] {
        most = std::max(most, server->UnsentBytes());
        return false;
    }, 300);
    EXPECT_LE(most, kCap);
    // The last sink asked for 600 lists, the most of the three.
    EXPECT_TRUE(sinks.back()->ReadToEnd()) << "the one that left the most unread goes first";
    reader.Send("NETVER\n");
    EXPECT_EQ(reader.Lines(1), Lines{"1.3"});
}

TEST_F(NutServerOnLoopback, AnswersALongPipelineInShortTurnsSoTimersRunBetween)
{
    constexpr int kLines = 256;
    LoopbackClient client;
    ASSERT_TRUE(client.Connect(server->Port()));
    // A zero timer stands for the poll tick: it notes how far the answers had got each time.
    std::vector<int> seen;
    // A zero timer runs once per loop iteration and records how many turns had answered lines by
    // then.
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { seen.push_back(views); });
    tick.start(0);
    client.Send(QByteArray::fromStdString(Repeat("GET VAR com1-001 ups.load\n", kLines)));
    const Lines answers = client.Lines(kLines);
    tick.stop();
    ASSERT_EQ(answers.size(), size_t(kLines));
    EXPECT_EQ(answers.back(), "VAR com1-001 ups.load \"37\"");
    const int turns = views;
    // 256 lines, at no more than LinesPerTurn per turn, need at least 256 / LinesPerTurn turns.
    EXPECT_GE(turns, kLines / TNutServerLimits{}.LinesPerTurn);
    // A tick that sees more than 0 and fewer than all turns ran while the answers were only partly
    // sent.
    const auto between = std::count_if(seen.begin(), seen.end(), [&](int v) { return v > 0 && v < turns; });
    // Between n turns there are n - 1 gaps, and each needs at least one such tick.
    EXPECT_GE(between, turns - 1) << "the timer ran between every two turns";
}

TEST_F(NutServerOnLoopback, AnswersAClientThatEndedItsInputThenCloses)
{
    struct Case
    {
        std::string Lines;
        size_t Answers;
        std::string Last;
    };
    const Case cases[] = {
        {"LIST UPS\n", 5, "END LIST UPS\n"},
        {Repeat("GET VAR com1-001 ups.load\n", 300), 300, "VAR com1-001 ups.load \"37\"\n"},
        {"VER\nNETVER", 1, "test server\n"},   // a last line without its end is no request
    };
    for (const Case& c : cases) {
        // Each case opens a new connection, which the server must close after answering.
        RawClient client(server->Port());
        ASSERT_TRUE(client.Send(c.Lines));
        client.EndInput();
        EXPECT_TRUE(client.ReadToEnd()) << "the server closes once it has answered";
        EXPECT_EQ(CountLines(client.In), c.Answers) << client.In;
        EXPECT_TRUE(std::string_view(client.In).ends_with(c.Last)) << client.In;
    }
    // Every closed connection is removed from the server's count.
    EXPECT_TRUE(TurnLoopUntil([&] { return server->ClientCount() == 0; }));
}

// The error stream's lines while a test runs.
class WarningCapture
{
public:
    // The handler is a plain function with no object, so the lines are kept in a static member.
    // The previous handler is restored in the destructor.
    WarningCapture() { FPrevious = qInstallMessageHandler(&WarningCapture::Handle); }
    ~WarningCapture() { qInstallMessageHandler(FPrevious); }
    static inline std::vector<std::string> Lines;

private:
    static void Handle(QtMsgType, const QMessageLogContext&, const QString& text)
    {
        // The message type and context are ignored, so every message is recorded.
        Lines.push_back(text.toStdString());
    }
    QtMessageHandler FPrevious;
};

TEST_F(NutServerOnLoopback, WrongLoginsInARowMakeTheNextAnswersWaitAndAreLoggedOnce)
{
    TNutServerLimits limits;
    // The delay after the wrong logins starts at 400 ms.
    limits.Logins.FirstDelay = 400ms;
    Restart(limits, {"test server", "upsmon", "secret", {}});
    WarningCapture warnings;
    WarningCapture::Lines.clear();
    const auto attempt = [&](const char* password, const char* from = "127.0.0.1") {
        LoopbackClient client;
        EXPECT_TRUE(client.Connect(server->Port(), from));
        client.Send(QByteArray("USERNAME upsmon\nPASSWORD ") + password + "\nLOGIN com1-001\n");
        QElapsedTimer clock;
        clock.start();
        const Lines answers = client.Lines(3, 5000);
        return std::make_pair(answers.size() == 3 ? answers[2] : std::string("no answer"), clock.elapsed());
    };
    // Three wrong passwords from one address, each on its own connection, so the count is kept per
    // address and not per connection.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(attempt("guess").first, "ERR ACCESS-DENIED");
    const auto fourth = attempt("guess");
    EXPECT_EQ(fourth.first, "ERR ACCESS-DENIED");
    // 380 leaves 20 ms of timer slack under the 400 ms delay.
    EXPECT_GE(fourth.second, 380) << "the fourth try waits";
    EXPECT_EQ(attempt("secret", "127.0.0.2").first, "OK") << "another host is not held up";
    const auto right = attempt("secret");
    EXPECT_EQ(right.first, "OK");
    // After four wrong logins the delay is twice 400 ms; 780 leaves 20 ms of slack.
    EXPECT_GE(right.second, 780) << "even the right password waits, twice as long, after four wrong ones";
    // After the right login, a wrong one is answered as usual.
    EXPECT_EQ(attempt("guess").first, "ERR ACCESS-DENIED");

    std::vector<std::string> fromLoopback;
    std::copy_if(WarningCapture::Lines.begin(), WarningCapture::Lines.end(), std::back_inserter(fromLoopback),
                 [](const std::string& line) { return line.find("127.0.0.1") != std::string::npos; });
    ASSERT_EQ(fromLoopback.size(), 2u) << "four failures within the minute make one line; the one after the right "
                                          "login starts afresh";
    // The first failure is logged at once. The failures after it in the same run add no line.
    EXPECT_NE(fromLoopback[0].find("1 wrong login from 127.0.0.1 (1 in a row)"), std::string::npos) << fromLoopback[0];
    EXPECT_NE(fromLoopback[1].find("(1 in a row)"), std::string::npos) << fromLoopback[1];
}

}  // namespace
}  // namespace pellor
