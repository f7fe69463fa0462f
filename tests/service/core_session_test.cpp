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

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <future>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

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

// The start says what it could not use, and the run goes on: with the defaults for a settings
// file it cannot read (which stays as it is), with the units an equipment list names properly.
TEST_F(CoreSessionTest, SettingsAndUnitsItCannotUseAreSaidAtStart)
{
    const char kJunk[] = "\x7F" "ELF\x02\x01\x01\0[CommPort]\nProtocol=2\n";
    const std::string junk(kJunk, sizeof kJunk - 1);
    home.Write("UserParaIni.ini", junk);
    std::filesystem::create_directories(home / "Record");
    // Units 5 and 7, then the broadcast address, 253, unit 5 again and a record cut short.
    const std::string units = OneUnit(5) + OneUnit(7) + OneUnit(0) + OneUnit(static_cast<char>(253)) + OneUnit(5) +
                              OneUnit(9).substr(0, 30);
    home.Write("Record/TreeNode.dat", units);
    {
        TCoreSession session;
        const std::string problems = session.Problems().join('\n').toStdString();
        const std::string settings = (home / "UserParaIni.ini").string();
        EXPECT_NE(problems.find("Cannot read the settings file " + settings + ": it is not a text file"),
                  std::string::npos) << problems;
        EXPECT_NE(problems.find("runs with the default settings"), std::string::npos) << problems;
        const std::string list = "Equipment list " + (home / "Record/TreeNode.dat").string() + ": ";
        EXPECT_NE(problems.find(list + "records with an address outside 1 to 252 were left out: record 3 (address 0), "
                                       "record 4 (address 253)"),
                  std::string::npos) << problems;
        EXPECT_NE(problems.find(list + "records repeating an address listed before were left out: record 5 (address 5)"),
                  std::string::npos) << problems;
        EXPECT_NE(problems.find(list + "the last record is cut short (30 of 42 bytes)"), std::string::npos) << problems;
        EXPECT_EQ(PortInfo.Protocol, 0);
        ASSERT_EQ(EquipmentList.Count, 2);
        EXPECT_EQ(EquipmentList.Entries[0].Address, 5);
        EXPECT_EQ(EquipmentList.Entries[1].Address, 7);
    }
    EXPECT_EQ(home.Read("UserParaIni.ini"), junk);
    EXPECT_EQ(home.Read("Record/TreeNode.dat"), units) << "the list was rewritten at its load";
}

TEST_F(CoreSessionTest, SettingsWithWhichNothingCanBePolledAreNamedWithTheirValues)
{
    home.Write("UserParaIni.ini", "[CommPort]\nBaudRate=-9600\nReadIntervalTimeout=0\nProtocol=7\n"
                                  "[CommMast]\nMaxReSend=0\n");
    TCoreSession session;
    const std::string problems = session.Problems().join('\n').toStdString();
    const std::string prefix = "Settings file " + (home / "UserParaIni.ini").string() + ": ";
    for (const char* key : {"BaudRate=-9600: ", "ReadIntervalTimeout=0: ", "Protocol=7: ", "MaxReSend=0: "})
        EXPECT_NE(problems.find(prefix + key), std::string::npos) << key << "\n" << problems;
    // Used as they are: the engine does what the file says.
    EXPECT_EQ(PortInfo.BaudRate, -9600);
    EXPECT_EQ(PortInfo.ReadIntervalTimeout, 0);
}

// A FIFO in the equipment file's place held the start in its open for good, deaf to SIGTERM.
TEST_F(CoreSessionTest, AFifoInPlaceOfTheEquipmentListIsSaidAndDoesNotHoldTheStart)
{
    std::filesystem::create_directories(home / "Record");
    const std::string fifo = (home / "Record/TreeNode.dat").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    auto start = std::async(std::launch::async, [] { return std::make_unique<TCoreSession>(); });
    if (start.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        // Let the stuck open go on so the test ends.
        const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            ::close(writer);
        start.wait();
        FAIL() << "the start waited for a writer of the FIFO";
    }
    const std::unique_ptr<TCoreSession> session = start.get();
    const std::string problems = session->Problems().join('\n').toStdString();
    EXPECT_NE(problems.find("Cannot read the equipment list " + fifo + ": it is not a regular file"), std::string::npos)
        << problems;
    EXPECT_FALSE(session->EquipmentLoaded());
    EXPECT_EQ(std::filesystem::status(fifo).type(), std::filesystem::file_type::fifo);
}

}  // namespace
}  // namespace pellor
