// The monitor's serial port, poll engine and the two ASCII-hex codecs (YD/T 1363 and Ziruvo)
// against the UPS simulator speaking the same protocol: units come up with their mode, alarms and
// measurements, a unit that falls silent is lost and then asked only the first command, and a
// unit that answers with an error code never counts as communicating.
#include "sim_fixture.h"
#include "log/event_record.h"
#include "protocol/link_state.h"
#include "state/engine_state.h"

#include <gtest/gtest.h>

#include <numeric>
#include <ostream>
#include <set>
#include <string>

namespace pellor {
namespace {

using namespace std::chrono_literals;

struct AsciiProtocol
{
    const char* Name;          // the simulator's --protocol
    int32_t Protocol;          // the monitor's Protocol setting
    const char* FirstCommand;  // CID2 of step 1, all a lost unit is asked
    const char* AlarmOption;   // an --alarm of unit 2 this protocol carries
    int32_t AlarmCode;         // the alarm it raises in the monitor
};

void PrintTo(const AsciiProtocol& p, std::ostream* os)
{
    *os << p.Name;
}

// YD/T 1363 carries the inverter alarm words: INVAlarm1 bit 15 is alarm 289.
// Ziruvo carries one byte per alarm 100..155: INVFaultB1 bit 9 is alarm 103.
const AsciiProtocol kProtocols[] = {
    {"ydt", 0, "42", "2:30093:15", 289},
    {"ziruvo", 1, "41", "2:30097:9", 103},
};

class AsciiSimEndToEnd : public test::SimEndToEnd, public ::testing::WithParamInterface<AsciiProtocol>
{
protected:
    void SetUp() override
    {
        test::SimEndToEnd::SetUp();
        PortInfo.Protocol = GetParam().Protocol;
    }

    std::unique_ptr<test::ChildProcess> StartAsciiSim(std::vector<std::string> options)
    {
        options.insert(options.begin(), {"--protocol", GetParam().Name});
        return StartSim(options);
    }

    static int FrameErrors()
    {
        return std::accumulate(CommDebug.ErrorCount.begin(), CommDebug.ErrorCount.end(), 0);
    }
};

TEST_P(AsciiSimEndToEnd, UnitsComeUpWithModeAlarmAndMeasurements)
{
    // Unit 2 runs on battery and reports one alarm.
    auto sim = StartAsciiSim({"--units", "1,2", "--mode", "2:5", "--alarm", GetParam().AlarmOption});
    ListUnits({1, 2});
    run.engine.OpenCommPort();
    ASSERT_TRUE(run.engine.IsCommOpen());

    const bool up = run.Drive(
        [&] {
            return Established(1) && Established(2) && HasModeEvent(1, 4) && HasModeEvent(2, 5) &&
                   HasAlarmEvent(2, GetParam().AlarmCode, 1) && DeviceAt(1).Meas.LoadPctC > 0 &&
                   DeviceAt(1).Meas.BattBackupTime > 0;
        },
        60s);
    EXPECT_TRUE(up) << "events so far: " << logs.Events().size();
    EXPECT_EQ(CountCommEvents(1, kEventCommEstablished), 1);
    EXPECT_EQ(CountCommEvents(2, kEventCommEstablished), 1);
    EXPECT_FALSE(HasAlarmEvent(1, GetParam().AlarmCode, 1));
    EXPECT_EQ(FrameErrors(), 0);

    // The simulator's unit 1: about 230 V per phase (Ziruvo sends line-to-line volts), 50 Hz,
    // 35 % load give or take its drift, two battery strings of 272 V, 45 minutes of backup.
    const MeasurementBlock& m = DeviceAt(1).Meas;
    for (double v : {m.InputVoltA, m.InputVoltB, m.InputVoltC, m.OutputVoltA, m.OutputVoltB, m.OutputVoltC})
        EXPECT_NEAR(v, 230, 4);
    EXPECT_DOUBLE_EQ(m.OutputFreq, 50.0);
    EXPECT_NEAR(m.BattVolt, 544, 1);
    EXPECT_NEAR(m.LoadPctA, 35, 6);
    EXPECT_NEAR(m.LoadPctC, 37, 6);
    EXPECT_EQ(m.BattBackupTime, 45);

    run.engine.CloseCommPort();
    EXPECT_EQ(sim->Stop(), 0);
}

TEST_P(AsciiSimEndToEnd, SilentUnitIsLostOnceAndAskedOnlyTheFirstCommand)
{
    auto sim = StartAsciiSim({"--units", "1,2", "--silent-on-signal", "2"});
    ListUnits({1, 2});
    run.engine.OpenCommPort();
    ASSERT_TRUE(run.engine.IsCommOpen());

    ASSERT_TRUE(run.Drive([&] { return Established(1) && Established(2); }, 30s));
    SilenceUnit(*sim, 2);
    // Lost at the tenth unanswered request; two turns to spare.
    ASSERT_EQ(LinkStatesUntilLost(2, 12), (std::vector<int>{0, 1, 2})) << "unit 2 goes through error to lost";

    // Watch what goes to unit 2 from its next turn on (the request that found it lost may be
    // any step): only the first command of the cycle.
    std::set<std::string> commands;
    bool nextTurn = false;
    DriveTurnsOf(2, 4, [&] {
        nextTurn = nextTurn || EquipmentList.PollAddress == 1;
        if (nextTurn && EquipmentList.PollAddress == 2)
            commands.insert(std::string(reinterpret_cast<const char*>(&TxBuffer[7]), 2));
    });
    EXPECT_EQ(commands, (std::set<std::string>{GetParam().FirstCommand}));
    EXPECT_EQ(CountCommEvents(2, kEventCommLost), 1);
    EXPECT_EQ(CountCommEvents(1, kEventCommLost), 0);
    EXPECT_EQ(DeviceAt(1).LinkState, kLinkOk);
}

TEST_P(AsciiSimEndToEnd, ErrorAnswersAreCountedAndNeverBringTheUnitUp)
{
    // Unit 1 answers every command with return code 04; unit 2 is fine.
    auto sim = StartAsciiSim({"--units", "1,2", "--exception", "1:4"});
    ListUnits({1, 2});
    run.engine.OpenCommPort();
    ASSERT_TRUE(run.engine.IsCommOpen());

    ASSERT_TRUE(run.Drive([&] { return Established(2) && CommDebug.ErrorCount[kFrameErrorCid] >= 3; }, 30s));
    EXPECT_FALSE(Established(1));
    EXPECT_EQ(DeviceAt(1).LinkState, kLinkLost);
    // Every rejection is counted once, and under the return-code class alone.
    EXPECT_EQ(FrameErrors(), CommDebug.ErrorCount[kFrameErrorCid]);
}

INSTANTIATE_TEST_SUITE_P(Protocols, AsciiSimEndToEnd, ::testing::ValuesIn(kProtocols),
                         [](const ::testing::TestParamInfo<AsciiProtocol>& info) {
                             return std::string(info.param.Name);
                         });

}  // namespace
}  // namespace pellor
