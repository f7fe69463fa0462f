/*
 * Tests for the engine's change detection and data logging, which work on global device state.
 * CountReply, CheckModeChange and CheckAlarmChanges together handle an accepted reply: a mode is
 * logged once it is armed, or at the sixth reply when it was decoded without arming, and again
 * only when it changes; alarms are logged as raised, then cleared, against the previous list.
 * DataLogTick counts down RecInterval and calls LogDataRecords, which writes one batch for the
 * listed units that are communicating and that the TSnapshotGate has heard. LogCapture collects
 * the event and snapshot records the tests check.
 */
#include "engine/change_detection.h"
#include "engine/link_bookkeeping.h"

#include "equipment/equipment_list.h"
#include "protocol/device_table.h"
#include "protocol/link_state.h"
#include "protocol/program_state.h"
#include "state/user_params.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <vector>

namespace pellor {
namespace {

class ChangeDetectionTest : public ::testing::Test
{
protected:
    // ResetProgramState clears the device table and equipment list; a RecInterval of 0 makes
    // DataLogTick take no snapshots.
    void SetUp() override
    {
        ResetProgramState();
        RecInterval = 0;
    }
    void TearDown() override { ResetProgramState(); }

    // Mode-change records as (address, mode) in log order.
    std::vector<std::pair<int, int>> ModeEvents() const
    {
        std::vector<std::pair<int, int>> out;
        for (const EventRecord& e : logs.Events())
            if (e.Kind == kEventKindMode)
                out.emplace_back(e.Address, e.EventCode);
        return out;
    }

    struct AlarmEvent
    {
        int Address;
        int Code;
        int Mask;
        int Raised;
        friend bool operator==(const AlarmEvent&, const AlarmEvent&) = default;
    };
    std::vector<AlarmEvent> AlarmEvents() const
    {
        std::vector<AlarmEvent> out;
        for (const EventRecord& e : logs.Events())
            if (e.Kind == kEventKindAlarm)
                out.push_back({e.Address, e.Alarm.Code, e.Alarm.Mask, e.Raised});
        return out;
    }

    // The whole list is zeroed first, so entries from a longer earlier list do not linger past
    // AlarmCount.
    static void SetAlarms(DeviceRecord& rec, std::vector<AlarmEntry> list)
    {
        rec.AlarmList = {};
        for (std::size_t i = 0; i < list.size(); ++i)
            rec.AlarmList[i] = list[i];
        rec.AlarmCount = static_cast<uint8_t>(list.size());
    }

    // An accepted reply as the engine handles it.
    static void Reply(DeviceRecord& rec)
    {
        CountReply(rec);
        CheckModeChange(rec);
        CheckAlarmChanges(rec);
    }

    // Every listed unit counts as heard since the port opened unless a test says otherwise.
    TSnapshotGate gate = [] {
        TSnapshotGate g;
        for (int a = 0; a < 253; ++a)
            g.MeasurementsDecoded(static_cast<uint8_t>(a));
        return g;
    }();
    test::LogCapture logs;
};

TEST_F(ChangeDetectionTest, SixthReplyLogsTheKnownModeOnce)
{
    DeviceRecord& rec = DeviceAt(3);
    rec.LinkState = kLinkOk;
    // ModeArmed stays 0, so nothing is logged until the reply count passes five.
    rec.Mode = 4; // decoded without arming, as the ASCII protocols do
    for (int reply = 1; reply <= 5; ++reply)
        Reply(rec);
    EXPECT_TRUE(ModeEvents().empty());
    Reply(rec);
    EXPECT_EQ(ModeEvents(), (std::vector<std::pair<int, int>>{{3, 4}}));
    // Logging arms the mode; from then on only a different mode logs again.
    EXPECT_EQ(rec.Status.ModeArmed, 1);
    Reply(rec);
    EXPECT_EQ(ModeEvents().size(), 1u);
    rec.Mode = 5;
    Reply(rec);
    EXPECT_EQ(ModeEvents(), (std::vector<std::pair<int, int>>{{3, 4}, {3, 5}}));
}

TEST_F(ChangeDetectionTest, ModeChecksThatLogNothing)
{
    struct Case
    {
        const char* name;
        uint8_t address;
        uint8_t armed;
        int32_t replies;
        int32_t mode;
        int32_t loggedMode;
        bool logs;
    };
    // Fields are name, address, armed, replies, mode, loggedMode, logs; a mode of -1 stands for
    // nothing decoded or logged yet.
    const std::vector<Case> cases{
        {"status reply decoded: logs at the first reply", 4, 1, 1, 3, -1, true},
        {"mode equals the logged one", 4, 1, 9, 3, 3, false},
        {"armed but no mode decoded yet", 4, 1, 9, -1, -1, false},
        {"not armed, five replies", 4, 0, 5, 3, -1, false},
        {"address 0", 0, 1, 9, 3, -1, false},
    };
    for (const Case& c : cases) {
        // Each case resets the program state; the log capture keeps its records, so only the
        // difference in count is checked.
        SetUp();
        DeviceRecord& rec = DeviceAt(c.address);
        rec.Status.ModeArmed = c.armed;
        rec.ReplyCount = c.replies;
        rec.Mode = c.mode;
        rec.LoggedMode = c.loggedMode;
        const std::size_t before = ModeEvents().size();
        CheckModeChange(rec);
        EXPECT_EQ(ModeEvents().size() - before, c.logs ? 1u : 0u) << c.name;
    }
}

TEST_F(ChangeDetectionTest, AlarmsRaisedThenClearedInListOrder)
{
    DeviceRecord& rec = DeviceAt(6);
    SetAlarms(rec, {{101, 1}, {205, 2}});
    CheckAlarmChanges(rec);
    SetAlarms(rec, {{205, 2}, {307, 4}});
    CheckAlarmChanges(rec);
    // Within one check, the new alarm 307 is logged before 101 is cleared.
    EXPECT_EQ(AlarmEvents(),
              (std::vector<AlarmEvent>{{6, 101, 1, 1}, {6, 205, 2, 1}, {6, 307, 4, 1}, {6, 101, 1, 0}}));
    // The previous list is now the current one, {205, 307}.
    EXPECT_EQ(rec.PrevAlarmCount, 2);
    EXPECT_EQ(rec.PrevAlarmList[1], (AlarmEntry{307, 4}));
}

TEST_F(ChangeDetectionTest, AlarmChecksThatLogNothing)
{
    DeviceRecord& rec = DeviceAt(6);
    SetAlarms(rec, {{5, 1}});
    CheckAlarmChanges(rec);
    // Same code with another mask is not a new alarm and logs nothing.
    SetAlarms(rec, {{5, 3}}); // another bit of the same alarm
    CheckAlarmChanges(rec);
    CheckAlarmChanges(rec); // nothing new at all
    EXPECT_EQ(AlarmEvents().size(), 1u);

    // Address 0 is never tracked: no event, and its previous list stays empty.
    DeviceRecord& zero = DeviceAt(0);
    SetAlarms(zero, {{5, 1}});
    CheckAlarmChanges(zero);
    EXPECT_EQ(AlarmEvents().size(), 1u);
    EXPECT_EQ(zero.PrevAlarmCount, 0);
}

TEST_F(ChangeDetectionTest, SnapshotsEveryIntervalPlusOneTicksOfCommunicatingUnits)
{
    for (uint8_t a : {2, 5, 9})
        EquipmentList.Entries[EquipmentList.Count++].Address = a;
    DeviceAt(2).LinkState = kLinkOk;
    DeviceAt(2).Meas.InputVoltA = 231.5;
    DeviceAt(5).LinkState = kLinkLost;
    DeviceAt(9).LinkState = kLinkOk;
    DeviceAt(9).Meas.BattCapacity = 77;
    RecInterval = 50;

    std::vector<int> snapshotTicks;
    for (int tick = 1; tick <= 103; ++tick) {
        const std::size_t before = logs.Snapshots().size();
        DataLogTick(gate);
        if (logs.Snapshots().size() != before)
            snapshotTicks.push_back(tick);
    }
    // The countdown starts at 0, so tick 1 takes a snapshot; after that one comes every
    // RecInterval + 1 ticks, 51 apart here.
    EXPECT_EQ(snapshotTicks, (std::vector<int>{1, 52, 103}));
    const auto recs = logs.Snapshots();
    // Three snapshots of two units each, 2 and 9; unit 5 is lost and left out.
    ASSERT_EQ(recs.size(), 6u);
    EXPECT_EQ(recs[0].Address, 2);
    EXPECT_DOUBLE_EQ(recs[0].Meas.InputVoltA, 231.5);
    EXPECT_EQ(recs[1].Address, 9);
    EXPECT_EQ(recs[1].Meas.BattCapacity, 77);
}

TEST_F(ChangeDetectionTest, IntervalZeroTakesNoSnapshotsAndCountdownZeroTakesOneAtOnce)
{
    EquipmentList.Entries[EquipmentList.Count++].Address = 2;
    DeviceAt(2).LinkState = kLinkOk;
    for (int tick = 0; tick < 10; ++tick)
        DataLogTick(gate);
    EXPECT_TRUE(logs.Snapshots().empty());

    RecInterval = 600;
    DataLogTick(gate);
    // Taking a snapshot resets the countdown to the full interval.
    EXPECT_EQ(RecordCountdown, 600);
    DataLogTick(gate);
    // Setting the countdown to 0 makes the next tick take a snapshot at once.
    RecordCountdown = 0; // a new interval was just stored
    DataLogTick(gate);
    EXPECT_EQ(logs.Snapshots().size(), 2u);
}

// A data log that only counts how it was called.
class CountingDataLog : public TDataLog
{
public:
    // Both write paths are overridden to record what arrives instead of writing it.
    CountingDataLog() : TDataLog("/nonexistent") {}
    bool AddRecord(DataLogRecord rec) override
    {
        ++singles;
        written.push_back(rec);
        return true;
    }
    int AddRecords(std::span<const DataLogRecord> recs) override
    {
        batches.push_back(static_cast<int>(recs.size()));
        written.insert(written.end(), recs.begin(), recs.end());
        return static_cast<int>(recs.size());
    }
    int singles = 0;
    std::vector<int> batches;
    std::vector<DataLogRecord> written;
};

TEST_F(ChangeDetectionTest, ASnapshotIsOneBatchOfTheUnitsHeardSinceThePortOpened)
{
    CountingDataLog counting;
    // DataLog is global; it is pointed back at the capture's log at the end of the test.
    DataLog = &counting;
    TSnapshotGate heard;
    for (uint8_t a = 1; a <= 252; ++a) {
        EquipmentList.Entries[EquipmentList.Count++].Address = a;
        DeviceAt(a).LinkState = kLinkOk;
        DeviceAt(a).Meas.OutputVoltA = a;
        if (a != 7 && a != 200)
            heard.MeasurementsDecoded(a);
    }
    // 252 units are ok, 7 and 200 are not heard, and 9 now has an error, which leaves 249 for the
    // snapshot.
    DeviceAt(9).LinkState = kLinkError;

    EXPECT_TRUE(LogDataRecords(heard));
    // The whole snapshot must go through a single AddRecords call, never record by record.
    EXPECT_EQ(counting.singles, 0) << "one flush per record froze the window";
    EXPECT_EQ(counting.batches, (std::vector<int>{249}));
    std::vector<int> addresses;
    for (const auto& rec : counting.written) {
        addresses.push_back(rec.Address);
        EXPECT_EQ(rec.Meas.OutputVoltA, rec.Address);
        EXPECT_EQ(rec.Time, counting.written.front().Time) << "one snapshot, one time";
    }
    EXPECT_EQ(std::count(addresses.begin(), addresses.end(), 7), 0) << "not heard since the port opened";
    EXPECT_EQ(std::count(addresses.begin(), addresses.end(), 200), 0);
    EXPECT_EQ(std::count(addresses.begin(), addresses.end(), 9), 0) << "communication error";
    EXPECT_TRUE(std::is_sorted(addresses.begin(), addresses.end())) << "list order";

    counting.batches.clear();
    // Forget empties the gate, as when the port is opened again.
    heard.Forget();
    EXPECT_TRUE(LogDataRecords(heard));
    EXPECT_TRUE(counting.batches.empty()) << "nothing heard since the port reopened";
    // The local counting log dies with the test, so DataLog must not keep pointing at it.
    DataLog = &logs.data;
}

} // namespace
} // namespace pellor
