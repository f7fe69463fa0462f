/*
 * Resets the live values of one DeviceRecord in place. It clears the mode, the measurements, the
 * split battery voltages and charge currents, the status and alarm words, the switch and supply
 * states, and the alarm list.
 */
#include "ui/main_window/clear_device_values.h"

namespace pellor {

void ClearDeviceValues(DeviceRecord& rec)
{
    // The mode becomes -1. Every other field reset here becomes zero or a default-constructed
    // value.
    rec.Mode = -1;

    MeasurementBlock& m = rec.Meas;
    m.InputVoltA = m.InputVoltB = m.InputVoltC = 0;
    m.InputCurrA = m.InputCurrB = m.InputCurrC = 0;
    m.OutputVoltA = m.OutputVoltB = m.OutputVoltC = 0;
    m.OutputCurrA = m.OutputCurrB = m.OutputCurrC = 0;
    m.LoadPctA = m.LoadPctB = m.LoadPctC = 0;
    m.OutputFreq = 0;
    m.BattVolt = 0;
    m.BattCapacity = 0;
    m.BattBackupTime = 0;
    m.BattTemp = 0;
    m.BattChargeCurr = 0;
    rec.BattVoltP = rec.BattVoltN = 0;
    rec.BattChargeCurrP = rec.BattChargeCurrN = 0;

    // The 24 unit words, SysState, SysAlarm and UpsState; the YD/T words and ModeArmed stay.
    StatusBlock& s = rec.Status;
    // A list of pointers lets one loop zero all 26 words. A status word that must be cleared in
    // future has to be added here or reset separately like UpsState.
    for (uint16_t* word : {&s.RecState1, &s.RecState2, &s.RecAlarm1, &s.RecAlarm2, &s.RecFaultA1,
                           &s.RecFaultA2, &s.RecFaultB1, &s.RecFaultB2, &s.INVState1, &s.INVState2,
                           &s.INVAlarm1, &s.INVAlarm2, &s.INVFaultA1, &s.INVFaultA2, &s.INVFaultB1,
                           &s.INVFaultB2, &s.ECUState1, &s.ECUState2, &s.ECUAlarm1, &s.ECUAlarm2,
                           &s.ECUFaultA1, &s.ECUFaultA2, &s.ECUFaultB1, &s.ECUFaultB2, &s.SysState,
                           &s.SysAlarm})
        *word = 0;
    s.UpsState = 0;

    rec.InputSwitch = rec.OutputSwitch = rec.BypassSwitch = rec.MaintSwitch = 0;
    rec.InputSupply = rec.UpsSupply = 0;

    // The count and the list are cleared together, so the count never refers to entries that no
    // longer exist.
    rec.AlarmCount = 0;
    rec.AlarmList.fill(AlarmEntry{});
}

}  // namespace pellor
