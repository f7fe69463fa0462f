// The battery test and the turn-off from their windows through the communication window's
// engine and the real serial port to the UPS simulator, whose trace shows what reached the bus.
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <fstream>
#include <functional>

#include "engine/child_process.h"
#include "protocol/program_state.h"
#include "state/command_queue.h"
#include "state/engine_state.h"
#include "state/model_name.h"
#include "state/user_params.h"
#include "equipment/equipment_list.h"
#include "equipment/equipment_selection.h"
#include "log/event_record.h"
#include "main_window_fixture.h"
#include "modal_script.h"
#include "sim_drive.h"
#include "protocol/device_table.h"
#include "support/log_capture.h"
#include "support/scoped_env.h"
#include "ui/commands/frm_test.h"
#include "ui/commands/frm_turn_on.h"

namespace pellor {
namespace {

using namespace std::chrono_literals;
using test::Drive;
using test::ProcessUntil;
using test::ReceivedFrames;
using test::TModalScript;

// The unit the test selects; the simulator also serves unit 3, which must get no write.
constexpr uint8_t kUnit = 7;
// Mode numbers as DeviceAt(kUnit).Mode reports them; each step below waits for the mode its
// command should lead to.
constexpr int32_t kModeOnline = 4;
constexpr int32_t kModeNoOutput = 2;
constexpr int32_t kModeBatteryTest = 6;
constexpr int32_t kModeSoftStart = 7;

// Every received frame that is not a read (function 3 or 4): the writes, whatever their kind.
std::vector<std::string> NonReads(const std::vector<std::string>& frames)
{
    std::vector<std::string> out;
    for (const std::string& f : frames) {
        // Frames are traced as hex byte pairs separated by spaces, so characters 3 and 4 are the
        // function byte after the address; for example, "07 06 4E 22 ..." gives "06".
        const std::string function = f.substr(3, 2);
        if (function != "03" && function != "04")
            out.push_back(f);
    }
    return out;
}

class CommandSimEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testing::App();
        // Program state is global, so it is reset both before and after each test.
        ResetProgramState();
        // COM1 matches the last part of the --link path the simulator creates under the folder
        // that PELLOR5000_HOME points to.
        PortInfo.ComName = "COM1";
        PortInfo.Protocol = 2;
        PortInfo.ReadIntervalTimeout = 20;
        RecInterval = 0;
        testing::ListUnit(0, kUnit, "East Room");
        EquipmentList.Count = 1;
        EquipmentSelection.FSelItem = 1;
        // Selects the one listed unit, so commands go to address 7.
        EquipmentSelection.FSelDevAddr = kUnit;
    }
    void TearDown() override { ResetProgramState(); }

    bool HasModeEvent(int mode) const
    {
        for (const EventRecord& e : logs.Events())
            if (e.Kind == kEventKindMode && e.Address == kUnit && e.EventCode == mode)
                return true;
        return false;
    }

    test::LogCapture logs;
    // Declared after logs because members are built in declaration order and this one reads
    // logs.folder; it keeps the program's files inside the test's folder.
    test::ScopedEnv home{"PELLOR5000_HOME", logs.folder.path().string()};
    std::string trace = (logs.folder.path() / "sim-trace.txt").string();
};

TEST_F(CommandSimEndToEnd, BatteryTestTurnOffAndOnReachTheSelectedUnitOnly)
{
    const auto link = logs.folder.path() / "dev" / "COM1";
    // Running units 3 and 7 on one bus lets the trace show whether writes reached only unit 7; the
    // trace path is handed over with the command, and ReceivedFrames reads it at the end.
    test::ChildProcess sim({PELLOR_SIM_PATH, "--units", "3,7", "--link", link.string(), "--verbose"}, trace);
    // The first line shows only that the simulator is up; the link path may appear later, hence
    // the separate wait.
    ASSERT_TRUE(sim.ReadLine(10s).has_value()) << "the simulator printed no port";
    ASSERT_TRUE(test::WaitForPath(link, 10s));

    TCommHost com;
    ASSERT_TRUE(com.IsCommOpen());
    // Drive turns the engine until the condition holds; an online unit proves polling works before
    // any command is sent.
    ASSERT_TRUE(Drive(com, [] { return DeviceAt(kUnit).Mode == kModeOnline; })) << "unit never online";

    // Battery test of 30 s.
    {
        // The window asks the host whether the port is open before it queues anything.
        TFrmTest window([&com] { return com.IsCommOpen(); });
        window.show();
        window.findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(QStringLiteral("30"));
        window.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
        auto* status = window.findChild<QLabel*>(QStringLiteral("lblCommandStatus"));
        EXPECT_TRUE(Drive(com, [&] { return status->text() == QStringLiteral("Command sent to unit 7."); }))
            << status->text().toStdString();
        EXPECT_TRUE(Drive(com, [] { return DeviceAt(kUnit).Mode == kModeBatteryTest; }))
            << "mode " << DeviceAt(kUnit).Mode;
    }

    // Output off, confirmed.
    {
        TfrmTrunOn window([&com] { return com.IsCommOpen(); });
        window.show();
        window.findChild<QRadioButton*>(QStringLiteral("rg1Item1"))->setChecked(true);
        // The turn-off asks a Yes/No question in a modal box; the script presses Yes through
        // TModalScript::Later, as every step here does.
        TModalScript script({[](QWidget* box) {
            for (auto* b : box->findChildren<QPushButton*>())
                if (b->text() == QStringLiteral("Yes"))
                    TModalScript::Later([b] { b->click(); });
        }});
        window.findChild<QPushButton*>(QStringLiteral("btnSure"))->click();
        ASSERT_TRUE(script.Done());
        EXPECT_TRUE(Drive(com, [] { return DeviceAt(kUnit).Mode == kModeNoOutput; }))
            << "mode " << DeviceAt(kUnit).Mode;
    }

    // And on again: the unit soft-starts its inverter.
    {
        TfrmTrunOn window([&com] { return com.IsCommOpen(); });
        window.show();
        window.findChild<QRadioButton*>(QStringLiteral("rg1Item0"))->setChecked(true);
        window.findChild<QPushButton*>(QStringLiteral("btnSure"))->click();
        EXPECT_TRUE(Drive(com, [] { return DeviceAt(kUnit).Mode == kModeSoftStart; }))
            << "mode " << DeviceAt(kUnit).Mode;
    }

    // Each mode change the unit went through must also have been logged as a mode event for unit
    // 7.
    EXPECT_TRUE(HasModeEvent(kModeBatteryTest));
    EXPECT_TRUE(HasModeEvent(kModeNoOutput));
    EXPECT_TRUE(HasModeEvent(kModeSoftStart));
    // The port is closed and the simulator stopped before the trace is read, so nothing more is
    // written to it meanwhile.
    com.CloseCommPort();
    sim.Stop();

    // Function 6 to 20003 (wire 0x4E22) with 30, then 0xA001 to 20002 (wire 0x4E21) and to 20001
    // (wire 0x4E20); CRCs by hand.
    const auto frames = ReceivedFrames(trace);
    ASSERT_FALSE(frames.empty()) << "no trace in " << trace;
    // Only the three writes remain, in order and all addressed to 07; reads are filtered out
    // because polling goes on throughout.
    EXPECT_EQ(NonReads(frames),
              (std::vector<std::string>{"07 06 4E 22 00 1E BE 86", "07 06 4E 21 A0 01 77 4E",
                                        "07 06 4E 20 A0 01 26 8E"}));
}

} // namespace
} // namespace pellor
