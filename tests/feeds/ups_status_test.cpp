#include <gtest/gtest.h>

#include "feeds/ups_naming.h"
#include "feeds/ups_status.h"

namespace pellor {
namespace {

struct StatusCase
{
    const char* What;
    int32_t Mode;
    uint8_t InputSupply;
    uint8_t UpsSupply;
    uint16_t RecState1;
    double ChargeCurrent;
    std::vector<int32_t> Alarms;
    const char* Status;
    const char* Charger;
};

TEST(UpsStatusTokens, FollowModeSupplyPathAndAlarms)
{
    const std::vector<StatusCase> cases{
        {"online, battery full", 4, 1, 1, 0x0200, 0, {}, "OL", "resting"},
        {"online, charging", 4, 1, 1, 0x0200, 1.5, {}, "OL CHRG", "charging"},
        {"battery mode", 5, 2, 1, 0x0404, 0, {}, "OB DISCHRG", "discharging"},
        {"battery supply while the mode says online", 4, 2, 1, 0x0400, 0, {}, "OB DISCHRG", "discharging"},
        {"battery self-test", 6, 1, 1, 0x0204, 0, {}, "OB DISCHRG", "discharging"},
        {"battery pre-warning", 5, 2, 1, 0x0404, 0, {260}, "OB LB DISCHRG ALARM", "discharging"},
        {"end of discharge", 5, 2, 1, 0x0404, 0, {262}, "OB LB DISCHRG ALARM", "discharging"},
        {"battery voltage low", 5, 2, 1, 0x0404, 0, {263}, "OB LB DISCHRG ALARM", "discharging"},
        {"battery under voltage", 5, 2, 1, 0x0404, 0, {388}, "OB LB DISCHRG ALARM", "discharging"},
        {"battery over voltage is no low battery", 4, 1, 1, 0x0200, 0, {259}, "OL ALARM", "resting"},
        {"bypass mode", 3, 1, 2, 0x0200, 0, {}, "OL BYPASS", "resting"},
        {"maintenance bypass", 10, 1, 0, 0x0200, 0, {}, "OL BYPASS", "resting"},
        {"eco runs on the bypass on purpose", 8, 1, 2, 0x0200, 0, {}, "OL", "resting"},
        {"standby on mains", 1, 1, 0, 0x0200, 0, {}, "OL OFF", "resting"},
        {"no output, no input", 2, 0, 0, 0, 0, {}, "OFF", "resting"},
        {"epo", 9, 1, 0, 0x0200, 0, {}, "OL OFF", "resting"},
        {"inverter overload", 4, 1, 1, 0x0200, 0, {293}, "OL OVER ALARM", "resting"},
        {"bypass overload on bypass", 3, 1, 2, 0x0200, 0, {324}, "OL BYPASS OVER ALARM", "resting"},
        {"code 0 has no name and raises nothing", 4, 1, 1, 0x0200, 0, {0}, "OL", "resting"},
    };
    for (const StatusCase& c : cases) {
        DeviceRecord rec;
        rec.Mode = c.Mode;
        rec.InputSupply = c.InputSupply;
        rec.UpsSupply = c.UpsSupply;
        rec.Status.RecState1 = c.RecState1;
        rec.Meas.BattChargeCurr = c.ChargeCurrent;
        for (int32_t code : c.Alarms)
            rec.AlarmList[rec.AlarmCount++] = {code, code == 324 ? uint8_t{2} : uint8_t{1}};
        const UpsCondition condition = DeriveUpsCondition(rec);
        EXPECT_EQ(UpsStatusText(condition), c.Status) << c.What;
        EXPECT_EQ(ChargerStatusText(condition), c.Charger) << c.What;
    }
}

TEST(UpsStatusTokens, AlarmTextsAreEnglishWhateverTheLanguage)
{
    DeviceRecord rec;
    rec.AlarmList[0] = {5, 3};
    rec.AlarmList[1] = {0, 0};
    rec.AlarmList[2] = {385, 1};
    rec.AlarmCount = 3;
    const auto alarms = NamedAlarms(rec);
    ASSERT_EQ(alarms.size(), 2u);
    EXPECT_EQ(EnglishAlarmText(alarms[0]), "005-03 REC Power Fault");
    EXPECT_EQ(EnglishAlarmText(alarms[1]), "181-01 Battery Fault");
}

TEST(UpsNaming, TokensSerialsAndAsciiDescriptions)
{
    EXPECT_EQ(UpsName("COM1", 3), "com1-003");
    EXPECT_EQ(UpsName("COM12", 252), "com12-252");
    EXPECT_EQ(UpsName("/dev/ttyUSB0", 7), "devttyusb0-007");
    EXPECT_EQ(UpsName("", 1), "port-001");
    EXPECT_EQ(UpsSerial("COM1", 3), "COM1-003");
    EXPECT_NE(UpsSerial("COM1", 3), UpsSerial("COM2", 3));

    EXPECT_EQ(UpsDescription("Server room A", "com1-001"), "Server room A");
    EXPECT_EQ(UpsDescription("  Hall  ", "com1-001"), "Hall");
    EXPECT_EQ(UpsDescription("\xBB\xFA\xB7\xBF", "com1-002"), "com1-002");   // GBK
    EXPECT_EQ(UpsDescription("Room \xE6\x9C\xBA", "com1-002"), "com1-002");  // UTF-8 inside ASCII
    EXPECT_EQ(UpsDescription("tab\there", "com1-002"), "com1-002");
    EXPECT_EQ(UpsDescription("   ", "com1-004"), "com1-004");
}

}  // namespace
}  // namespace pellor
