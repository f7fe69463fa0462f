#include "ui/frm_com.h"

#include "equipment/equipment_list.h"
#include "protocol/device_table.h"
#include "state/engine_state.h"
#include "state/user_params.h"
#include "support/log_capture.h"
#include "support/pty_pair.h"
#include "support/scoped_env.h"

#include <QApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace pellor {
namespace {

QApplication& App()
{
    static int argc = 1;
    static char name[] = "frm_com_test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (app == nullptr)
        app = new QApplication(argc, argv);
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

class FrmComTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        App();
        ResetUserParams();
        PortInfo.Protocol = 2;
        RecInterval = 0;
        InitDeviceTable();
        EquipmentList = TEquipmentList{};
        CommDebug = TCommDebug{};
        std::filesystem::create_directories(logs.folder.path() / "dev");
    }
    void TearDown() override { RecInterval = 600; }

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

TEST_F(FrmComTest, LogsStartAndCloseAroundItsLife)
{
    PortInfo.ComName = "COM0"; // not a port number: stays closed without a word
    int openErrors = 0;
    {
        TFrmCom com([&](const std::exception&) { ++openErrors; });
        EXPECT_FALSE(com.IsCommOpen());
        EXPECT_FALSE(com.isVisible());
        EXPECT_EQ(com.Timer1().interval(), 100);
        EXPECT_TRUE(com.Timer1().isActive());
        EXPECT_EQ(logs.CommEvents(), (std::vector<std::pair<int, int>>{{0, 20}}));
    }
    EXPECT_EQ(openErrors, 0);
    EXPECT_EQ(logs.CommEvents(), (std::vector<std::pair<int, int>>{{0, 20}, {0, 21}}));
}

TEST_F(FrmComTest, StartOpenFailureGoesToTheHandlerAndPollingStillRuns)
{
    LinkCom("COM7", (logs.folder.path() / "no-such-device").string());
    PortInfo.ComName = "COM7";
    DeviceAt(3).ReplyCount = 5;
    std::string message;
    TFrmCom com([&](const std::exception& e) { message = e.what(); });
    EXPECT_EQ(message, "Error opening serial port");
    EXPECT_FALSE(com.IsCommOpen());
    EXPECT_EQ(DeviceAt(3).ReplyCount, 0); // link statistics reset at creation
    const int ticks = com.Engine().DebugVars[11];
    EXPECT_TRUE(ProcessUntil([&] { return com.Engine().DebugVars[11] >= ticks + 2; }));
}

TEST_F(FrmComTest, PollsThroughTheRealPortOnTheEventLoop)
{
    test::TPtyPair pty;
    LinkCom("COM1", pty.SlavePath());
    PortInfo.ComName = "COM1";
    PortInfo.ReadIntervalTimeout = 20;
    ListUnitOne();
    TFrmCom com;
    ASSERT_TRUE(com.IsCommOpen());

    // The first request goes to the first listed unit, never to the broadcast address 0.
    ASSERT_TRUE(ProcessUntil([&] { return pty.PendingAtMaster() >= 8; }));
    const auto frame = pty.Read(8, std::chrono::seconds(1));
    EXPECT_EQ(frame, (std::vector<uint8_t>{0x01, 0x04, 0x75, 0x30, 0x00, 0x11, 0x2A, 0x05}));
    EXPECT_TRUE(ProcessUntil([&] { return logs.CommEvents().size() >= 2; }));
    EXPECT_EQ(logs.CommEvents()[1], (std::pair<int, int>{0, 23}));

    // A chunk on the line reaches the engine through the event loop (and is refused: not a reply).
    ASSERT_TRUE(pty.Write({0x00, 0x04, 0x00}));
    EXPECT_TRUE(ProcessUntil([] { return CommDebug.RxCount == 1; }));
    EXPECT_EQ(com.Engine().DiagCounters[0], 1);

    // The port button closes the port, and reopens it from the (missing, so default) settings.
    com.btnComClick();
    EXPECT_FALSE(com.IsCommOpen());
    EXPECT_TRUE(ProcessUntil([&] { return logs.CommEvents().size() >= 3; }));
    EXPECT_EQ(logs.CommEvents()[2], (std::pair<int, int>{0, 18}));
    com.btnComClick();
    EXPECT_TRUE(com.IsCommOpen());
    EXPECT_EQ(PortInfo.ReadIntervalTimeout, 200);
}

TEST_F(FrmComTest, ProtocolSettingPicksTheCodecOfTheFirstFrame)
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
        TFrmCom com;
        ASSERT_TRUE(com.IsCommOpen());
        ASSERT_TRUE(ProcessUntil([&] { return pty.PendingAtMaster() >= start.size(); })) << int(protocol);
        EXPECT_EQ(pty.Read(start.size(), std::chrono::seconds(1)), start) << int(protocol);
    }
}

} // namespace
} // namespace pellor

namespace pellor {
namespace {

TEST_F(FrmComTest, HungUpLineClosesThePortAndItIsReopenedBehindTheSameLink)
{
    auto pty = std::make_unique<test::TPtyPair>();
    LinkCom("COM1", pty->SlavePath());
    PortInfo.ComName = "COM1";
    TFrmCom com;
    ASSERT_TRUE(com.IsCommOpen());
    ASSERT_TRUE(ProcessUntil([&] { return logs.CommEvents().size() >= 2; }));

    pty->CloseMaster();
    EXPECT_TRUE(ProcessUntil([&] { return !com.IsCommOpen(); }, 2000)) << "the hang-up went unnoticed";
    EXPECT_TRUE(com.Engine().Reconnecting());
    EXPECT_TRUE(ProcessUntil([&] { return logs.CommEvents().size() >= 3; }, 2000));
    EXPECT_EQ(logs.CommEvents()[2], (std::pair<int, int>{0, 18}));

    // The adapter comes back as a new node behind the same name.
    pty = std::make_unique<test::TPtyPair>();
    std::filesystem::remove(logs.folder.path() / "dev" / "COM1");
    LinkCom("COM1", pty->SlavePath());
    EXPECT_TRUE(ProcessUntil([&] { return com.IsCommOpen(); }, 10000)) << "not reopened";
    EXPECT_FALSE(com.Engine().Reconnecting());
    EXPECT_TRUE(ProcessUntil([&] { return logs.CommEvents().size() >= 4; }, 2000));
    EXPECT_EQ(logs.CommEvents()[3], (std::pair<int, int>{0, 23}));

    // Closed by the operator, it stays closed.
    com.btnComClick();
    ASSERT_FALSE(com.IsCommOpen());
    const int ticks = com.Engine().DebugVars[11];
    ASSERT_TRUE(ProcessUntil([&] { return com.Engine().DebugVars[11] >= ticks + 25; }));
    EXPECT_FALSE(com.IsCommOpen());
    EXPECT_FALSE(com.Engine().Reconnecting());
}

}  // namespace
}  // namespace pellor
