#include "service/comm_host.h"

#include "engine/poll_engine.h"
#include "equipment/equipment_list.h"
#include "log/event_record.h"
#include "protocol/device_table.h"
#include "protocol/program_state.h"
#include "state/engine_state.h"
#include "state/user_params.h"
#include "support/log_capture.h"
#include "support/pty_pair.h"
#include "support/scoped_env.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace pellor {
namespace {

// The host needs an event loop and nothing of a display: a core application only.
QCoreApplication& App()
{
    static int argc = 1;
    static char name[] = "comm_host_test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr)
        app = new QCoreApplication(argc, argv);
    return *app;
}

// Runs the event loop until done() holds or the time is up.
bool ProcessUntil(const std::function<bool()>& done, int limitMs = 10000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > limitMs)
            return false;
        App().processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

class CommHostTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        App();
        ResetProgramState();
        PortInfo.Protocol = 2;
        RecInterval = 0;
        std::filesystem::create_directories(logs.folder.path() / "dev");
    }
    void TearDown() override { ResetProgramState(); }

    static void ListUnitOne()
    {
        EquipmentList.Entries[0].Address = 1;
        EquipmentList.Count = 1;
    }

    // Makes COMn of the app folder lead to target.
    void LinkCom(const std::string& name, const std::string& target)
    {
        std::filesystem::create_symlink(target, logs.folder.path() / "dev" / name);
    }

    test::LogCapture logs;
    test::ScopedEnv home{"PELLOR5000_HOME", logs.folder.path().string()};
};

TEST_F(CommHostTest, LogsStartAndCloseAroundItsLife)
{
    PortInfo.ComName = "COM0"; // not a port number: stays closed without a word
    int openErrors = 0;
    {
        TCommHost com([&](const std::exception&) { ++openErrors; });
        EXPECT_FALSE(com.IsCommOpen());
        EXPECT_EQ(com.Timer1().interval(), 100);
        EXPECT_TRUE(com.Timer1().isActive());
        EXPECT_EQ(logs.CommEvents(), (std::vector<std::pair<int, int>>{{0, kEventProgramStarted}}));
    }
    EXPECT_EQ(openErrors, 0);
    EXPECT_EQ(logs.CommEvents(),
              (std::vector<std::pair<int, int>>{{0, kEventProgramStarted}, {0, kEventProgramClosed}}));
}

TEST_F(CommHostTest, StartOpenFailureGoesToTheHandlerAndPollingStillRuns)
{
    LinkCom("COM7", (logs.folder.path() / "no-such-device").string());
    PortInfo.ComName = "COM7";
    DeviceAt(3).ReplyCount = 5;
    std::string message;
    TCommHost com([&](const std::exception& e) { message = e.what(); });
    EXPECT_EQ(message, "Error opening serial port");
    EXPECT_FALSE(com.IsCommOpen());
    EXPECT_EQ(DeviceAt(3).ReplyCount, 0); // link statistics reset at creation
    const int ticks = com.Engine().DebugVars[kDebugPollTicks];
    EXPECT_TRUE(ProcessUntil([&] { return com.Engine().DebugVars[kDebugPollTicks] >= ticks + 2; }));
}

TEST_F(CommHostTest, PollsThroughTheRealPortOnTheEventLoop)
{
    test::TPtyPair pty;
    LinkCom("COM1", pty.SlavePath());
    PortInfo.ComName = "COM1";
    PortInfo.ReadIntervalTimeout = 20;
    ListUnitOne();
    TCommHost com;
    ASSERT_TRUE(com.IsCommOpen());

    // The first request goes to the first listed unit, never to the broadcast address 0.
    ASSERT_TRUE(ProcessUntil([&] { return pty.PendingAtMaster() >= 8; }));
    const auto frame = pty.Read(8, std::chrono::seconds(1));
    EXPECT_EQ(frame, (std::vector<uint8_t>{0x01, 0x04, 0x75, 0x30, 0x00, 0x11, 0x2A, 0x05}));
    EXPECT_TRUE(ProcessUntil([&] { return logs.CommEvents().size() >= 2; }));
    EXPECT_EQ(logs.CommEvents()[1], (std::pair<int, int>{0, kEventCommRecovered}));

    // A chunk on the line reaches the engine through the event loop (and is refused: not a reply).
    ASSERT_TRUE(pty.Write({0x00, 0x04, 0x00}));
    EXPECT_TRUE(ProcessUntil([] { return CommDebug.RxCount == 1; }));
    EXPECT_EQ(com.Engine().DiagCounters[kDiagRejectedFrames], 1);

    // The port button closes the port, and reopens it from the (missing, so default) settings.
    com.btnComClick();
    EXPECT_FALSE(com.IsCommOpen());
    EXPECT_TRUE(ProcessUntil([&] { return logs.CommEvents().size() >= 3; }));
    EXPECT_EQ(logs.CommEvents()[2], (std::pair<int, int>{0, kEventCommLost}));
    com.btnComClick();
    EXPECT_TRUE(com.IsCommOpen());
    EXPECT_EQ(PortInfo.ReadIntervalTimeout, 200);
}

TEST_F(CommHostTest, ProtocolSettingPicksTheCodecOfTheFirstFrame)
{
    // YD/T 1363 frames start with '~' and version 31, Ziruvo ones with version 11; Modbus is binary.
    ListUnitOne();
    const std::vector<std::pair<uint8_t, std::vector<uint8_t>>> cases{
        {0, {'~', '3', '1'}}, {1, {'~', '1', '1'}}, {2, {0x01, 0x04, 0x75}}, {3, {0x01, 0x04, 0x75}}};
    for (const auto& [protocol, start] : cases) {
        test::TPtyPair pty;
        std::filesystem::remove(logs.folder.path() / "dev" / "COM1");
        LinkCom("COM1", pty.SlavePath());
        PortInfo.ComName = "COM1";
        PortInfo.Protocol = protocol;
        CycleStep = 0;
        TCommHost com;
        ASSERT_TRUE(com.IsCommOpen());
        ASSERT_TRUE(ProcessUntil([&] { return pty.PendingAtMaster() >= start.size(); })) << int(protocol);
        EXPECT_EQ(pty.Read(start.size(), std::chrono::seconds(1)), start) << int(protocol);
    }
}

} // namespace
} // namespace pellor

namespace pellor {
namespace {

TEST_F(CommHostTest, HungUpLineClosesThePortAndItIsReopenedBehindTheSameLink)
{
    auto pty = std::make_unique<test::TPtyPair>();
    LinkCom("COM1", pty->SlavePath());
    PortInfo.ComName = "COM1";
    TCommHost com;
    ASSERT_TRUE(com.IsCommOpen());
    ASSERT_TRUE(ProcessUntil([&] { return logs.CommEvents().size() >= 2; }));

    pty->CloseMaster();
    EXPECT_TRUE(ProcessUntil([&] { return !com.IsCommOpen(); }, 2000)) << "the hang-up went unnoticed";
    EXPECT_TRUE(com.Engine().Reconnecting());
    EXPECT_TRUE(ProcessUntil([&] { return logs.CommEvents().size() >= 3; }, 2000));
    EXPECT_EQ(logs.CommEvents()[2], (std::pair<int, int>{0, kEventCommLost}));

    // The adapter comes back as a new node behind the same name.
    pty = std::make_unique<test::TPtyPair>();
    std::filesystem::remove(logs.folder.path() / "dev" / "COM1");
    LinkCom("COM1", pty->SlavePath());
    EXPECT_TRUE(ProcessUntil([&] { return com.IsCommOpen(); }, 10000)) << "not reopened";
    EXPECT_FALSE(com.Engine().Reconnecting());
    EXPECT_TRUE(ProcessUntil([&] { return logs.CommEvents().size() >= 4; }, 2000));
    EXPECT_EQ(logs.CommEvents()[3], (std::pair<int, int>{0, kEventCommRecovered}));

    // Closed by the operator, it stays closed.
    com.btnComClick();
    ASSERT_FALSE(com.IsCommOpen());
    const int ticks = com.Engine().DebugVars[kDebugPollTicks];
    ASSERT_TRUE(ProcessUntil([&] { return com.Engine().DebugVars[kDebugPollTicks] >= ticks + 25; }));
    EXPECT_FALSE(com.IsCommOpen());
    EXPECT_FALSE(com.Engine().Reconnecting());
}

// The line's return is seen by the event loop itself: with the tick stopped (no planned attempt
// can come), a new node behind the link is opened as soon as the link is made.
TEST_F(CommHostTest, ALinkThatComesBackIsOpenedWithoutWaitingForAnAttempt)
{
    auto pty = std::make_unique<test::TPtyPair>();
    LinkCom("COM1", pty->SlavePath());
    PortInfo.ComName = "COM1";
    TCommHost com;
    ASSERT_TRUE(com.IsCommOpen());
    com.Timer1().stop();

    pty->CloseMaster();
    ASSERT_TRUE(ProcessUntil([&] { return !com.IsCommOpen(); }, 2000)) << "the hang-up went unnoticed";
    ASSERT_TRUE(com.Engine().Reconnecting());

    pty = std::make_unique<test::TPtyPair>();
    const auto temp = logs.folder.path() / "dev" / "COM1.new";
    std::filesystem::create_symlink(pty->SlavePath(), temp);
    std::filesystem::rename(temp, logs.folder.path() / "dev" / "COM1");
    EXPECT_TRUE(ProcessUntil([&] { return com.IsCommOpen(); }, 5000)) << "not reopened on the link's return";
    EXPECT_FALSE(com.Engine().Reconnecting());
}

}  // namespace
}  // namespace pellor

namespace pellor {
namespace {

// The start is logged before the port is tried, so an open failure is told with the start
// already on record.
TEST_F(CommHostTest, ProgramStartIsLoggedBeforeThePortIsOpened)
{
    LinkCom("COM7", (logs.folder.path() / "no-such-device").string());
    PortInfo.ComName = "COM7";
    std::vector<std::pair<int, int>> loggedAtFailure;
    TCommHost com([&](const std::exception&) { loggedAtFailure = logs.CommEvents(); });
    EXPECT_EQ(loggedAtFailure, (std::vector<std::pair<int, int>>{{0, 20}}));
}

// Going, the host logs the close and gives the line up: the next host opens the same port
// (a held port would refuse it), and the close stays the last word of the first life.
TEST_F(CommHostTest, ClosingLogsTheCloseAndFreesThePortForTheNextStart)
{
    test::TPtyPair pty;
    LinkCom("COM1", pty.SlavePath());
    PortInfo.ComName = "COM1";
    {
        TCommHost first;
        ASSERT_TRUE(first.IsCommOpen());
        ASSERT_TRUE(ProcessUntil([&] { return logs.CommEvents().size() >= 2; }));
    }
    EXPECT_EQ(logs.CommEvents(),
              (std::vector<std::pair<int, int>>{
                  {0, kEventProgramStarted}, {0, kEventCommRecovered}, {0, kEventProgramClosed}}));
    std::string refused;
    TCommHost next([&](const std::exception& e) { refused = e.what(); });
    EXPECT_TRUE(next.IsCommOpen()) << refused;
}

}  // namespace
}  // namespace pellor
