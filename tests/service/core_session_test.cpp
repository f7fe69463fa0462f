#include "service/core_session.h"

#include "equipment/equipment_list.h"
#include "log/data_log.h"
#include "log/event_log.h"
#include "protocol/device_table.h"
#include "protocol/link_state.h"
#include "protocol/program_state.h"
#include "service/comm_host.h"
#include "state/user_params.h"
#include "support/scoped_env.h"
#include "support/temp_folder.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace pellor {
namespace {

void EnsureCoreApp()
{
    static int argc = 1;
    static char name[] = "core_session_test";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr)
        new QCoreApplication(argc, argv);
}

// One 42-byte unit record: node index, address, name padded with carriage returns.
std::string OneUnit(char address)
{
    const std::string name = "Hall A";
    return std::string(1, '\0') + address + name + std::string(40 - name.size(), '\r');
}

class CoreSessionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureCoreApp();
        ResetProgramState();
    }
    void TearDown() override { ResetProgramState(); }

    test::TempFolder home;
    test::ScopedEnv homeEnv{"PELLOR5000_HOME", home.Path()};
};

TEST_F(CoreSessionTest, MakesTheFoldersLoadsSettingsAndUnitsAndOwnsTheLogs)
{
    std::filesystem::create_directories(home / "Record");
    home.Write("Record/TreeNode.dat", OneUnit(9));
    home.Write("UserParaIni.ini", "[CommPort]\nComName=COM4\nProtocol=1\n");
    {
        TCoreSession session;
        EXPECT_TRUE(session.Problems().isEmpty()) << session.Problems().join('\n').toStdString();
        EXPECT_TRUE(session.EquipmentLoaded());
        EXPECT_TRUE(std::filesystem::is_directory(home / "Backup"));
        EXPECT_EQ(PortInfo.ComName, "COM4");
        EXPECT_EQ(PortInfo.Protocol, 1);
        EXPECT_EQ(EquipmentList.Count, 1);
        EXPECT_EQ(EquipmentList.Entries[0].Address, 9);
        EXPECT_EQ(DeviceTable[9].Address, 9);
        EXPECT_EQ(DeviceTable[9].LinkState, kLinkLost);
        ASSERT_NE(EventLog, nullptr);
        ASSERT_NE(DataLog, nullptr);
    }
    EXPECT_EQ(EventLog, nullptr);
    EXPECT_EQ(DataLog, nullptr);
}

// A file in place of Record: said, with its path and reason, and the run goes on with stores
// that will report their own failures.
TEST_F(CoreSessionTest, AFolderThatCannotBeMadeIsAProblemNotAnEnd)
{
    home.Write("Record", "a file where the folder should be");
    TCoreSession session;
    const QString problems = session.Problems().join('\n');
    const QString record = QString::fromStdString((home / "Record").string());
    EXPECT_TRUE(problems.contains(QStringLiteral("Cannot create the folder ") + record + QStringLiteral(": a file has its name")))
        << problems.toStdString();
    EXPECT_TRUE(problems.contains(QStringLiteral("Cannot read the equipment list"))) << problems.toStdString();
    EXPECT_FALSE(session.EquipmentLoaded());
    EXPECT_NE(EventLog, nullptr);
}

// The order every run keeps: stores first, then the host logs the start; the host goes first
// and logs the close while the stores still exist.
TEST_F(CoreSessionTest, TheHostLogsStartAndCloseInsideTheSessionsLife)
{
    home.Write("UserParaIni.ini", "[CommPort]\nComName=COM0\n");
    auto session = std::make_unique<TCoreSession>();
    auto host = std::make_unique<TCommHost>();
    host.reset();
    session.reset();
    const std::vector<EventRecord> events = TEventLog::ReadRecords((home / "Record/EventLog.dat").string());
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].EventCode, 20);
    EXPECT_EQ(events[1].EventCode, 21);
}

}  // namespace
}  // namespace pellor
