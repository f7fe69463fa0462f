/*
 * Checks InitDeviceTable, DeviceAt and ResetDeviceStats on the global DeviceTable. The table is
 * shared state between tests, so each test calls InitDeviceTable before it relies on any record.
 * The reset test then shows which fields count as statistics and which survive a reset.
 */
#include "protocol/device_table.h"

#include <gtest/gtest.h>

namespace pellor {
namespace {

TEST(DeviceTableInit, EveryRecordStartsLostWithoutModeOrAlarms)
{
    // Records 7 and 200 are dirtied first, so the loop proves that init overwrites earlier values
    // and does not merely rely on zeroed static storage.
    DeviceTable[7].LinkState = kLinkOk;
    DeviceTable[7].FailCount = 42;
    DeviceTable[7].Mode = 3;
    DeviceTable[7].AlarmCount = 5;
    DeviceTable[7].Meas.BattCapacity = 80;
    DeviceTable[7].ReplyCount = 9;
    DeviceTable[200].Status.RecState1 = 0x1234;

    InitDeviceTable();

    for (int i = 0; i < kDeviceCount; ++i) {
        SCOPED_TRACE(i);
        const DeviceRecord& rec = DeviceTable[i];
        // Init gives each record the address equal to its index, which DeviceAt relies on below.
        EXPECT_EQ(rec.Address, i);
        EXPECT_EQ(rec.LinkState, kLinkLost);
        EXPECT_EQ(rec.FailCount, 0);
        EXPECT_EQ(rec.Mode, -1);
        EXPECT_EQ(rec.LoggedMode, -1);
        EXPECT_EQ(rec.AlarmCount, 0);
        EXPECT_EQ(rec.Meas.BattCapacity, 0);
        EXPECT_EQ(rec.ReplyCount, 0);
        EXPECT_EQ(rec.Status.RecState1, 0);
    }
}

TEST(DeviceTableAccess, AddressesInsideTheTableGiveTheirOwnRecord)
{
    InitDeviceTable();
    // An in-range address yields a reference to the table slot itself, shown by comparing
    // addresses.
    for (unsigned a : {0u, 1u, 128u, 252u})
        EXPECT_EQ(&DeviceAt(a), &DeviceTable[a]);
}

TEST(DeviceStats, ResetClearsCountersOfEveryRecordButKeepsLinkAndValues)
{
    InitDeviceTable();
    for (auto& rec : DeviceTable) {
        rec.LinkState = kLinkError;
        rec.FailCount = 5;
        rec.RequestCount = rec.ReplyCount = rec.ReceptionCount = 30;
        rec.Mode = rec.LoggedMode = 2;
        rec.Status.ModeArmed = 1;
        rec.AlarmCount = 1;
        rec.Meas.BattVolt = 400;
    }
    // The reset clears the request, reply and reception counters, Mode, LoggedMode and
    // Status.ModeArmed. It leaves the link state, the fail count, the alarms and the measurements
    // as they were.
    ResetDeviceStats();
    for (const auto& rec : DeviceTable) {
        SCOPED_TRACE(int(rec.Address));
        EXPECT_EQ(rec.RequestCount, 0);
        EXPECT_EQ(rec.ReplyCount, 0);
        EXPECT_EQ(rec.ReceptionCount, 0);
        EXPECT_EQ(rec.Mode, -1);
        EXPECT_EQ(rec.LoggedMode, -1);
        EXPECT_EQ(rec.Status.ModeArmed, 0);
        EXPECT_EQ(rec.LinkState, kLinkError);
        EXPECT_EQ(rec.FailCount, 5);
        EXPECT_EQ(rec.AlarmCount, 1);
        EXPECT_EQ(rec.Meas.BattVolt, 400);
    }
}

}  // namespace
}  // namespace pellor
