// The monitor's serial port, poll engine and Modbus codec against the UPS simulator on a
// pseudo-terminal: units come up, their mode and alarms reach the event log, a unit that falls
// silent is lost, and the data log receives the simulator's values.
#include "sim_fixture.h"
#include "log/event_record.h"
#include "protocol/link_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

namespace pellor {
namespace {

using namespace std::chrono_literals;

using test::SimEndToEnd;

TEST_F(SimEndToEnd, UnitsComeUpWithModeAlarmAndSnapshots)
{
    // Unit 2 reports RecAlarm1 bit 8, which is alarm 264 ("No Battery").
    auto sim = StartSim({"--units", "1,2", "--alarm", "2:30083:8"});
    ListUnits({1, 2});
    run.engine.OpenCommPort();
    ASSERT_TRUE(run.engine.IsCommOpen());

    const bool up = run.Drive(
        [&] {
            return Established(1) && Established(2) && HasModeEvent(1, 4) && HasModeEvent(2, 4) &&
                   HasAlarmEvent(2, 264, 1) && logs.Snapshots().size() >= 4;
        },
        60s);
    EXPECT_TRUE(up) << "events so far: " << logs.Events().size();
    EXPECT_EQ(CountCommEvents(1, kEventCommEstablished), 1);
    EXPECT_EQ(CountCommEvents(2, kEventCommEstablished), 1);
    EXPECT_FALSE(HasAlarmEvent(1, 264, 1));
    EXPECT_EQ(logs.CommEvents().front(), (std::pair<int, int>{0, kEventCommRecovered}));

    // The simulator's live values: about 230 V on every phase, 50 Hz, full battery.
    std::set<int> snapshotUnits;
    for (const DataLogRecord& r : logs.Snapshots()) {
        snapshotUnits.insert(r.Address);
        if (r.Meas.OutputFreq == 0)
            continue;   // taken before the first measurement reply
        for (double v : {r.Meas.InputVoltA, r.Meas.InputVoltB, r.Meas.InputVoltC, r.Meas.OutputVoltA})
            EXPECT_NEAR(v, 230, 4) << "unit " << int(r.Address);
        EXPECT_DOUBLE_EQ(r.Meas.OutputFreq, 50.0);
    }
    EXPECT_EQ(snapshotUnits, (std::set<int>{1, 2}));
    const DeviceRecord& two = DeviceAt(2);
    EXPECT_EQ(two.Meas.BattCapacity, 100);
    EXPECT_EQ(two.Settings.VoltLevel, 230);
    EXPECT_EQ(two.InputSwitch, 1);
    EXPECT_EQ(two.OutputSwitch, 1);
    EXPECT_EQ(two.UpsSupply, 1);   // the inverter carries the load
    EXPECT_EQ(two.InputSupply, 1);

    // Turning unit 1 off travels as a queued write and shows as a mode change.
    ControlValue = static_cast<int16_t>(0xA001);
    QueueCommand(kControlSlot, 1, 6, 20002);
    EXPECT_TRUE(run.Drive([&] { return HasModeEvent(1, 2); }, 30s));
    EXPECT_EQ(DeviceAt(1).OutputSwitch, 0);

    run.engine.CloseCommPort();
    EXPECT_EQ(sim->Stop(), 0);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(LinkPath())))
        << "the simulator left its link behind";
}

TEST_F(SimEndToEnd, UnitThatFallsSilentIsLostOnce)
{
    // Unit 2 stops answering once both units are up.
    auto sim = StartSim({"--units", "1,2", "--silent-on-signal", "2"});
    ListUnits({1, 2});
    run.engine.OpenCommPort();
    ASSERT_TRUE(run.engine.IsCommOpen());

    ASSERT_TRUE(run.Drive([&] { return Established(1) && Established(2); }, 30s));
    SilenceUnit(*sim, 2);
    // Lost at the tenth unanswered request; two turns to spare.
    ASSERT_EQ(LinkStatesUntilLost(2, 12), (std::vector<int>{0, 1, 2})) << "unit 2 goes through error to lost";
    // Lost units are asked only the first step; more turns of that add no more events.
    DriveTurnsOf(2, 3);
    EXPECT_EQ(CountCommEvents(2, kEventCommLost), 1);
    EXPECT_EQ(CountCommEvents(1, kEventCommLost), 0);
    EXPECT_EQ(DeviceAt(1).LinkState, kLinkOk);
}

}  // namespace
}  // namespace pellor
