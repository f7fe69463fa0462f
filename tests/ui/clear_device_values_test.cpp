/*
 * Checks that ClearDeviceValues resets what a unit's record shows and keeps its link state,
 * counters, settings and logged state. FilledRecord gives every field a known non-zero value. One
 * test expects the shown fields at zero and the mode at -1; the other expects the kept fields to
 * still hold their filled values.
 */
#include "ui/main_window/clear_device_values.h"

#include <gtest/gtest.h>

#include <cstring>

namespace pellor {
namespace {

// Every byte of the record non-zero, so a field the clearing forgets shows up.
DeviceRecord FilledRecord()
{
    DeviceRecord rec;
    MeasurementBlock& m = rec.Meas;
    // Every double gets 12.5, so a kept value can be told apart from a cleared one.
    for (double* d : {&m.InputVoltA, &m.InputVoltB, &m.InputVoltC, &m.InputCurrA, &m.InputCurrB, &m.InputCurrC,
                      &m.OutputVoltA, &m.OutputVoltB, &m.OutputVoltC, &m.OutputCurrA, &m.OutputCurrB,
                      &m.OutputCurrC, &m.LoadPctA, &m.LoadPctB, &m.LoadPctC, &m.OutputFreq, &m.BattVolt,
                      &m.BattTemp, &m.BattCurr, &m.BattChargeCurr, &rec.BattVoltP, &rec.BattVoltN,
                      &rec.BattCurrP, &rec.BattCurrN, &rec.BattChargeCurrP, &rec.BattChargeCurrN})
        *d = 12.5;
    m.BattCapacity = 90;
    m.BattBackupTime = 45;
    // Writing 0x5A to every byte of the status block makes each 16-bit word 0x5A5A and each byte
    // 0x5A, the values the second test looks for in the fields that stay.
    std::memset(static_cast<void*>(&rec.Status), 0x5A, sizeof rec.Status);
    rec.InputSwitch = rec.OutputSwitch = rec.BypassSwitch = rec.MaintSwitch = 1;
    rec.BattTestFlag = 0xFF;
    rec.InputSupply = 1;
    rec.UpsSupply = 2;
    rec.Mode = 4;
    rec.LoggedMode = 4;
    rec.AlarmCount = 2;
    rec.AlarmList[0] = {5, 3};
    // Two entries, so the clearing must reach past the first one.
    rec.AlarmList[1] = {385, 1};
    rec.PrevAlarmCount = 1;
    rec.PrevAlarmList[0] = {5, 3};
    rec.LinkState = kLinkLost;
    rec.RequestCount = 20;
    rec.ReplyCount = 7;
    rec.FailCount = 10;
    rec.Settings.SetMode = 1;
    return rec;
}

TEST(ClearDeviceValues, ShownValuesGoToZeroAndTheModeToUnknown)
{
    DeviceRecord rec = FilledRecord();
    ClearDeviceValues(rec);

    const MeasurementBlock& m = rec.Meas;
    // BattCurr and the P and N battery currents are left out of this list because the second test
    // expects them kept.
    for (double d : {m.InputVoltA, m.InputVoltB, m.InputVoltC, m.InputCurrA, m.InputCurrB, m.InputCurrC,
                     m.OutputVoltA, m.OutputVoltB, m.OutputVoltC, m.OutputCurrA, m.OutputCurrB, m.OutputCurrC,
                     m.LoadPctA, m.LoadPctB, m.LoadPctC, m.OutputFreq, m.BattVolt, m.BattTemp, m.BattChargeCurr,
                     rec.BattVoltP, rec.BattVoltN, rec.BattChargeCurrP, rec.BattChargeCurrN})
        EXPECT_EQ(d, 0.0);
    EXPECT_EQ(m.BattCapacity, 0);
    EXPECT_EQ(m.BattBackupTime, 0);
    const StatusBlock& s = rec.Status;
    for (uint16_t w : {s.RecState1, s.RecState2, s.RecAlarm1, s.RecAlarm2, s.RecFaultA1, s.RecFaultA2, s.RecFaultB1,
                       s.RecFaultB2, s.INVState1, s.INVState2, s.INVAlarm1, s.INVAlarm2, s.INVFaultA1, s.INVFaultA2,
                       s.INVFaultB1, s.INVFaultB2, s.ECUState1, s.ECUState2, s.ECUAlarm1, s.ECUAlarm2, s.ECUFaultA1,
                       s.ECUFaultA2, s.ECUFaultB1, s.ECUFaultB2, s.SysState, s.SysAlarm})
        EXPECT_EQ(w, 0);
    EXPECT_EQ(s.UpsState, 0);
    EXPECT_EQ(rec.InputSwitch + rec.OutputSwitch + rec.BypassSwitch + rec.MaintSwitch, 0);
    EXPECT_EQ(rec.InputSupply, 0);
    EXPECT_EQ(rec.UpsSupply, 0);
    // -1 stands for an unknown mode, unlike the 0 the other fields get.
    EXPECT_EQ(rec.Mode, -1);
    EXPECT_EQ(rec.AlarmCount, 0);
    EXPECT_EQ(rec.AlarmList[0], AlarmEntry{});
    EXPECT_EQ(rec.AlarmList[1], AlarmEntry{});
}

TEST(ClearDeviceValues, LinkCountersSettingsAndLoggedStateStay)
{
    DeviceRecord rec = FilledRecord();
    ClearDeviceValues(rec);

    EXPECT_EQ(rec.Meas.BattCurr, 12.5);
    EXPECT_EQ(rec.BattCurrP, 12.5);
    EXPECT_EQ(rec.BattCurrN, 12.5);
    EXPECT_EQ(rec.BattTestFlag, 0xFF);
    // The Ydt words and ModeArmed sit in the status block but outside the cleared set, so they
    // keep the memset pattern.
    EXPECT_EQ(rec.Status.YdtState, 0x5A5A);
    EXPECT_EQ(rec.Status.YdtAlarm1, 0x5A5A);
    EXPECT_EQ(rec.Status.YdtAlarm2, 0x5A5A);
    EXPECT_EQ(rec.Status.ModeArmed, 0x5A);
    EXPECT_EQ(rec.LoggedMode, 4);
    EXPECT_EQ(rec.LinkState, kLinkLost);
    EXPECT_EQ(rec.RequestCount, 20);
    EXPECT_EQ(rec.ReplyCount, 7);
    EXPECT_EQ(rec.FailCount, 10);
    EXPECT_EQ(rec.Settings.SetMode, 1);
    // The previous list is what alarm change detection compares against; it is not the display's.
    EXPECT_EQ(rec.PrevAlarmCount, 1);
    EXPECT_EQ(rec.PrevAlarmList[0], (AlarmEntry{5, 3}));
}

}  // namespace
}  // namespace pellor
