#pragma once
// A bus of three listed units on COM1 of site "plant-7" as the feeds see it: unit 1 online,
// charging and named in ASCII, unit 2 on battery with the battery pre-warning and a GBK name,
// unit 3 lost.
#include "feeds/feed_view.h"

namespace pellor::test {

// Unit 2's name, 机房, as the feeds serve it.
inline const std::string kMachineRoomUtf8 = "\xE6\x9C\xBA\xE6\x88\xBF";

struct FeedBus
{
    DeviceRecord Online, OnBattery, Lost;
    TFeedView View;

    FeedBus()
    {
        Online.Address = 1;
        Online.LinkState = kLinkOk;
        Online.Mode = 4;
        Online.InputSupply = 1;
        Online.UpsSupply = 1;
        Online.Meas.InputVoltA = 229.5;
        Online.Meas.InputVoltB = 230.1;
        Online.Meas.InputVoltC = 231.0;
        Online.Meas.InputCurrA = 15.5;
        Online.Meas.InputCurrB = 15.9;
        Online.Meas.InputCurrC = 16.3;
        Online.Meas.OutputVoltA = 230.0;
        Online.Meas.OutputVoltB = 229.9;
        Online.Meas.OutputVoltC = 230.2;
        Online.Meas.OutputCurrA = 14.0;
        Online.Meas.OutputCurrB = 14.4;
        Online.Meas.OutputCurrC = 14.8;
        Online.Meas.LoadPctA = 35;
        Online.Meas.LoadPctB = 36;
        Online.Meas.LoadPctC = 37;
        Online.Meas.OutputFreq = 50.0;
        Online.Meas.BattVolt = 544.0;
        Online.Meas.BattCapacity = 96;
        Online.Meas.BattBackupTime = 45;
        Online.Meas.BattTemp = 253;   // tenths of a degree
        Online.Meas.BattChargeCurr = 1.0;
        Online.Settings.VoltLevel = 230;
        Online.Settings.FreqLevel = 50;

        OnBattery = Online;
        OnBattery.Address = 2;
        OnBattery.Mode = 5;
        OnBattery.InputSupply = 2;
        OnBattery.Meas.InputVoltA = OnBattery.Meas.InputVoltB = OnBattery.Meas.InputVoltC = 0;
        OnBattery.Meas.BattCapacity = 12;
        OnBattery.Meas.BattBackupTime = 5;
        OnBattery.Meas.BattChargeCurr = 0;
        OnBattery.Meas.BattCurr = 42.6;
        OnBattery.AlarmList[0] = {260, 1};   // BAT Low Pre-warning
        OnBattery.AlarmCount = 1;

        Lost = Online;
        Lost.Address = 3;
        Lost.LinkState = kLinkLost;
        Lost.Mode = -1;
        Lost.TotalRequests = 5000;
        Lost.TotalReplies = 4990;
        Lost.TotalLinkLosses = 2;

        View.SiteName = "plant-7";
        View.PortName = "COM1";
        View.PortOpen = true;
        View.Protocol = 2;
        View.Units = {
            {1, "Server room A", kLinkOk, true, &Online, 1765600000.5},
            {2, "\xBB\xFA\xB7\xBF", kLinkOk, true, &OnBattery, 1765600001.0},   // GBK for 机房 (machine room)
            {3, "Hall", kLinkLost, false, &Lost, 0},
        };
    }
};

}  // namespace pellor::test
