// A setting write from the setting dialog through the communication window's engine and the
// real serial port to the UPS simulator, which keeps the value and reports it on the next read.
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <fstream>
#include <functional>

#include "engine/child_process.h"
#include "equipment/equipment_list.h"
#include "equipment/equipment_selection.h"
#include "main_window_fixture.h"
#include "modal_script.h"
#include "sim_drive.h"
#include "protocol/device_table.h"
#include "state/command_queue.h"
#include "state/engine_state.h"
#include "state/model_name.h"
#include "state/user_params.h"
#include "support/log_capture.h"
#include "support/scoped_env.h"
#include "ui/settings/frm_data_set.h"

namespace pellor {
namespace {

using namespace std::chrono_literals;
using test::Drive;
using test::ProcessUntil;
using test::ReceivedFrames;

// Modbus address written to; the simulator below serves units 3 and 7.
constexpr uint8_t kUnit = 7;

// The function-6 writes among the received frames.
std::vector<std::string> ReceivedWrites(const std::string& trace)
{
    // Frames are hex bytes separated by spaces, so characters 3 and 4 hold the function code; only
    // 06 single-register writes are kept.
    std::vector<std::string> writes;
    for (const std::string& f : ReceivedFrames(trace))
        if (f.substr(3, 2) == "06")
            writes.push_back(f);
    return writes;
}

class SettingSimEndToEnd : public ::testing::Test
{
protected:
    // Every global the engine reads is reset: protocol 2 on COM1, recording interval 0, an empty
    // queue, and one listed unit at address 7, selected as item 1.
    void SetUp() override
    {
        testing::App();
        ResetUserParams();
        Language = 0;
        PortInfo.ComName = "COM1";
        PortInfo.Protocol = 2;
        PortInfo.ReadIntervalTimeout = 20;
        RecInterval = 0;
        InitDeviceTable();
        ClearCommandQueue();
        ModelName = "IBN0874";
        SearchMode = ManualMode = 0;
        CycleStep = CycleLength = 0;
        CommDebug = TCommDebug{};
        EquipmentList = TEquipmentList{};
        testing::ListUnit(0, kUnit, "East Room");
        EquipmentList.Count = 1;
        EquipmentSelection = TEquipmentSelection{};
        EquipmentSelection.FSelItem = 1;
        EquipmentSelection.FSelDevAddr = kUnit;
    }
    // Restores the shared globals for later tests, RecInterval to 600 among them.
    void TearDown() override
    {
        RecInterval = 600;
        ModelName.clear();
        ClearCommandQueue();
        EquipmentList = TEquipmentList{};
        EquipmentSelection = TEquipmentSelection{};
    }

    test::LogCapture logs;
    // ScopedEnv sets PELLOR5000_HOME to the capture folder for the test's lifetime; the trace file
    // lives in the same folder.
    test::ScopedEnv home{"PELLOR5000_HOME", logs.folder.path().string()};
    std::string trace = (logs.folder.path() / "sim-trace.txt").string();
};

TEST_F(SettingSimEndToEnd, AdjustmentWriteArrivesReadsBackAndIsConfirmed)
{
    const auto link = logs.folder.path() / "dev" / "COM1";
    // The simulator's verbose traffic goes to trace, which ReceivedWrites reads after the run.
    test::ChildProcess sim({PELLOR_SIM_PATH, "--units", "3,7", "--link", link.string(), "--verbose"}, trace);
    // A first printed line shows the simulator is up; the link file is then awaited separately
    // before the host opens COM1.
    ASSERT_TRUE(sim.ReadLine(10s).has_value()) << "the simulator printed no port";
    ASSERT_TRUE(test::WaitForPath(link, 10s));

    // The host is expected to have the port open right after construction, as the assertion
    // checks.
    TCommHost com;
    ASSERT_TRUE(com.IsCommOpen());
    // The simulated unit reports 230 V once its settings block was read.
    ASSERT_TRUE(Drive(com, [] { return DeviceAt(kUnit).Settings.VoltLevel == 230; }))
        << "settings never read";
    // OutputVFine starts at 0, so 65486 later can only come from the write.
    ASSERT_EQ(DeviceAt(kUnit).Settings.OutputVFine, 0);

    TFrmDataSet dialog([&] { return com.IsCommOpen(); });
    dialog.show();
    // Row 6 edits OutputVFine through a choice list whose first entry is -5% and whose preselected
    // entry matches the unit's 0.
    dialog.findChild<QListWidget*>(QStringLiteral("ListBox1"))->setCurrentRow(6);
    auto* choices = dialog.findChild<QComboBox*>(QStringLiteral("ComboBox1"));
    ASSERT_TRUE(choices->isVisible());
    EXPECT_EQ(choices->currentText(), QStringLiteral("0%"));
    choices->setCurrentIndex(0);
    ASSERT_EQ(choices->currentText(), QStringLiteral("-5%"));
    dialog.findChild<QPushButton*>(QStringLiteral("btnSetTo"))->click();

    auto* status = dialog.findChild<QLabel*>(QStringLiteral("lblStatus"));
    EXPECT_EQ(status->text(), QStringLiteral("Setting queued for unit 7."));
    // Drive runs the engine and event loop until the status starts with Confirmed, meaning a later
    // read returned the written value.
    EXPECT_TRUE(Drive(com, [&] { return status->text().startsWith(QStringLiteral("Confirmed")); }))
        << status->text().toStdString();
    EXPECT_EQ(status->text(), QStringLiteral("Confirmed: the unit now reports -5%."));
    // 65486 is -50 as an unsigned 16-bit word: the -5% choice is held in tenths of a percent.
    EXPECT_EQ(DeviceAt(kUnit).Settings.OutputVFine, 65486);
    // The port and the simulator are stopped before the trace is read, so no frames are added
    // while it is parsed.
    com.CloseCommPort();
    sim.Stop();

    // 40014 is 0x9C4D on the wire, 65486 is 0xFFCE; CRC by hand.
    EXPECT_EQ(ReceivedWrites(trace), (std::vector<std::string>{"07 06 9C 4D FF CE F7 8F"}));
}

} // namespace
} // namespace pellor
