/*
 * Drives DeriveUpsCondition with hand-built DeviceRecords and checks both the status tokens and
 * the charger word made from the one derived condition. Each table row sets mode, supply paths,
 * rectifier state, equal input voltage on all phases, capacity, charge current and alarm codes,
 * then compares both texts. Further tests cover one phase failing during a battery test, alarm
 * text in English, and the naming helpers that build UPS names, serials, site names and
 * descriptions from ports, addresses and user text.
 */
#include <gtest/gtest.h>

#include "feeds/ups_naming.h"
#include "feeds/ups_status.h"

namespace pellor {
namespace {

// One table row: the device fields to set, the alarm codes to raise, and the two texts expected;
// What labels a failing row.
struct StatusCase
{
    const char* What;
    int32_t Mode;
    uint8_t InputSupply;
    uint8_t UpsSupply;
    uint16_t RecState1;
    double InputVolts;      // on every phase
    int32_t Capacity;       // percent
    double ChargeCurrent;
    std::vector<int32_t> Alarms;
    const char* Status;
    const char* Charger;
};

TEST(UpsStatusTokens, FollowModeSupplyPathAlarmsAndCharge)
{
    const std::vector<StatusCase> cases{
        {"online, battery full and resting", 4, 1, 1, 0x0200, 230, 100, 0, {}, "OL", "resting"},
        {"online, charging", 4, 1, 1, 0x0200, 230, 80, 1.5, {}, "OL CHRG", "charging"},
        {"online, floating at full charge", 4, 1, 1, 0x0200, 230, 100, 0.5, {}, "OL", "floating"},
        {"battery mode", 5, 2, 1, 0x0404, 0, 90, 0, {}, "OB DISCHRG", "discharging"},
        {"battery supply while the mode says online", 4, 2, 1, 0x0400, 0, 90, 0, {}, "OB DISCHRG", "discharging"},
        {"battery test with the mains at hand", 6, 2, 1, 0x0404, 230, 90, 0, {}, "OL DISCHRG", "discharging"},
        {"battery test ending on low battery", 6, 2, 1, 0x0404, 230, 20, 0, {260}, "OL LB DISCHRG ALARM",
         "discharging"},
        {"battery test when the mains fails", 6, 2, 1, 0x0404, 230, 20, 0, {270, 260}, "OB LB DISCHRG ALARM",
         "discharging"},
        {"battery test with mains voltage abnormal", 6, 2, 1, 0x0404, 230, 60, 0, {268}, "OB DISCHRG ALARM",
         "discharging"},
        {"battery test without input voltage", 6, 2, 1, 0x0404, 0, 60, 0, {}, "OB DISCHRG", "discharging"},
        {"battery pre-warning", 5, 2, 1, 0x0404, 0, 20, 0, {260}, "OB LB DISCHRG ALARM", "discharging"},
        {"end of discharge", 5, 2, 1, 0x0404, 0, 5, 0, {262}, "OB LB DISCHRG ALARM", "discharging"},
        {"battery voltage low", 5, 2, 1, 0x0404, 0, 20, 0, {263}, "OB LB DISCHRG ALARM", "discharging"},
        {"battery under voltage", 5, 2, 1, 0x0404, 0, 20, 0, {388}, "OB LB DISCHRG ALARM", "discharging"},
        {"battery over voltage is no low battery", 4, 1, 1, 0x0200, 230, 100, 0, {259}, "OL ALARM", "resting"},
        {"battery fault", 4, 1, 1, 0x0200, 230, 100, 0, {385}, "OL RB ALARM", "resting"},
        {"no battery", 4, 1, 1, 0x0200, 230, 0, 0, {264}, "OL RB ALARM", "resting"},
        {"battery reversed is no replace-battery", 4, 1, 1, 0x0200, 230, 0, 0, {261}, "OL ALARM", "resting"},
        {"bypass mode", 3, 1, 2, 0x0200, 230, 100, 0, {}, "OL BYPASS", "resting"},
        {"maintenance bypass", 10, 1, 0, 0x0200, 230, 100, 0, {}, "OL BYPASS", "resting"},
        {"eco runs on the bypass on purpose", 8, 1, 2, 0x0200, 230, 100, 0, {}, "OL", "resting"},
        {"standby on mains", 1, 1, 0, 0x0200, 230, 100, 0, {}, "OL OFF", "resting"},
        {"no output, no input", 2, 0, 0, 0, 0, 100, 0, {}, "OFF", "resting"},
        {"epo", 9, 1, 0, 0x0200, 230, 100, 0, {}, "OL OFF", "resting"},
        {"inverter overload", 4, 1, 1, 0x0200, 230, 100, 0, {293}, "OL OVER ALARM", "resting"},
        {"bypass overload on bypass", 3, 1, 2, 0x0200, 230, 100, 0, {324}, "OL BYPASS OVER ALARM", "resting"},
        {"code 0 has no name and raises nothing", 4, 1, 1, 0x0200, 230, 100, 0, {0}, "OL", "resting"},
    };
    for (const StatusCase& c : cases) {
        // A fresh record for each row, so alarms and counts from an earlier row never carry over.
        DeviceRecord rec;
        rec.Mode = c.Mode;
        rec.InputSupply = c.InputSupply;
        rec.UpsSupply = c.UpsSupply;
        rec.Status.RecState1 = c.RecState1;
        rec.Meas.InputVoltA = rec.Meas.InputVoltB = rec.Meas.InputVoltC = c.InputVolts;
        rec.Meas.BattCapacity = c.Capacity;
        rec.Meas.BattChargeCurr = c.ChargeCurrent;
        // Each alarm is stored with a second byte of 1, except code 324, which gets 2; AlarmCount
        // advances as each entry is written, so it ends equal to the number of codes.
        for (int32_t code : c.Alarms)
            rec.AlarmList[rec.AlarmCount++] = {code, code == 324 ? uint8_t{2} : uint8_t{1}};
        // Both texts come from this one condition, so status and charger word always describe the
        // same state.
        const UpsCondition condition = DeriveUpsCondition(rec);
        EXPECT_EQ(UpsStatusText(condition), c.Status) << c.What;
        EXPECT_EQ(ChargerStatusText(condition), c.Charger) << c.What;
    }
}

// Same mode and battery supply in both checks: with one phase at 3 V the status is OB, and once
// all three phases are near 230 V it is OL.
TEST(UpsStatusTokens, ABatteryTestLosingOnePhaseOfTheMainsIsOnBattery)
{
    DeviceRecord rec;
    rec.Mode = 6;
    rec.InputSupply = 2;
    rec.Meas.InputVoltA = rec.Meas.InputVoltB = 230;
    rec.Meas.InputVoltC = 3;
    EXPECT_EQ(UpsStatusText(DeriveUpsCondition(rec)), "OB DISCHRG");
    rec.Meas.InputVoltC = 229;
    EXPECT_EQ(UpsStatusText(DeriveUpsCondition(rec)), "OL DISCHRG");
}

TEST(UpsStatusTokens, AlarmTextsAreEnglishWhateverTheLanguage)
{
    DeviceRecord rec;
    // The middle entry has code 0 and NamedAlarms drops it, so three stored entries give two named
    // alarms in their stored order.
    rec.AlarmList[0] = {5, 3};
    rec.AlarmList[1] = {0, 0};
    rec.AlarmList[2] = {385, 1};
    rec.AlarmCount = 3;
    const auto alarms = NamedAlarms(rec);
    ASSERT_EQ(alarms.size(), 2u);
    // The code prints as three hexadecimal digits and the second byte as two: {5, 3} gives 005-03,
    // and 385 (0x181) gives 181.
    EXPECT_EQ(EnglishAlarmText(alarms[0]), "005-03 REC Power Fault");
    EXPECT_EQ(EnglishAlarmText(alarms[1]), "181-01 Battery Fault");
}

TEST(UpsNaming, TokensAndSerials)
{
    // The port is lowercased and stripped of anything but letters and digits ("/dev/ttyUSB0"
    // becomes "devttyusb0"). An empty port becomes "port". The address is padded to three decimal
    // digits, so 252 stays 252.
    EXPECT_EQ(UpsName("COM1", 3), "com1-003");
    EXPECT_EQ(UpsName("COM12", 252), "com12-252");
    EXPECT_EQ(UpsName("/dev/ttyUSB0", 7), "devttyusb0-007");
    EXPECT_EQ(UpsName("", 1), "port-001");
    // Case is ignored, but the padding is not, so "com1-03" differs from "com1-003".
    EXPECT_TRUE(SameUpsName("COM1-003", "com1-003"));
    EXPECT_TRUE(SameUpsName("Com1-003", "com1-003"));
    EXPECT_FALSE(SameUpsName("com1-03", "com1-003"));
    EXPECT_FALSE(SameUpsName("com1-004", "com1-003"));

    // The cleaned site name, the port as given and the padded address are joined with hyphens. An
    // empty site leaves only port and address. The same port on two sites, or two ports on one
    // site, still give distinct serials.
    EXPECT_EQ(UpsSerial("plant-7", "COM1", 3), "plant-7-COM1-003");
    EXPECT_EQ(UpsSerial("", "COM1", 3), "COM1-003");
    EXPECT_NE(UpsSerial("plant-7", "COM1", 3), UpsSerial("plant-8", "COM1", 3)) << "two sites, each on its COM1";
    EXPECT_NE(UpsSerial("plant-7", "COM1", 3), UpsSerial("plant-7", "COM2", 3));
    // The site passes through CleanSiteName first: control bytes go and outer blanks are trimmed,
    // leaving "plant 7".
    EXPECT_EQ(UpsSerial(" \x01plant\x7F 7 ", "COM1", 3), "plant 7-COM1-003");
}

// Invalid UTF-8 bytes each become '?', and an encoded surrogate gives one '?' per byte. The
// 64-byte limit never splits a character: 63 x's plus a three-byte character would make 66 bytes,
// so that whole character is dropped.
TEST(UpsNaming, SiteNamesBecomePrintableUtf8OfAtMost64Bytes)
{
    struct Case
    {
        const char* What;
        std::string In;
        std::string Out;
    };
    const std::vector<Case> cases{
        {"plain", "plant-7", "plant-7"},
        {"blanks trimmed", "  plant 7  ", "plant 7"},
        {"control characters dropped", "pl\tant\n7\x7F", "plant7"},
        {"UTF-8 kept", "\xE5\x8C\x97\xE4\xBA\xAC", "\xE5\x8C\x97\xE4\xBA\xAC"},   // 北京
        {"bad bytes marked", "a\xFF" "b\xC0\xAF" "c", "a?b??c"},
        {"surrogate marked", "a\xED\xA0\x80", "a???"},
        {"cut between characters", std::string(63, 'x') + "\xE5\x8C\x97", std::string(63, 'x')},
        {"64 bytes kept", std::string(64, 'x') + "yz", std::string(64, 'x')},
        {"nothing left", " \x01 ", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CleanSiteName(c.In), c.Out) << c.What;
}

// The name is trimmed and converted from GBK to UTF-8. A byte that is not valid GBK, a control
// character, or nothing left after trimming makes it fall back to the token in the second
// argument. An incomplete last character is dropped, but a lone lead byte also falls back.
TEST(UpsNaming, DescriptionsAreTheGbkNameInUtf8OrTheToken)
{
    struct Case
    {
        const char* What;
        std::string Name;
        std::string Description;
    };
    const std::vector<Case> cases{
        {"ASCII", "Server room A", "Server room A"},
        {"blanks trimmed", "  Hall  ", "Hall"},
        {"GBK", "\xBB\xFA\xB7\xBF", "\xE6\x9C\xBA\xE6\x88\xBF"},                          // 机房
        {"GBK among ASCII", "UPS-1 \xBB\xFA\xB7\xBF 2", "UPS-1 \xE6\x9C\xBA\xE6\x88\xBF 2"},
        {"GBK cut in its last character", "\xBB\xFA\xB7", "\xE6\x9C\xBA"},
        {"not GBK", "Room \xFF", "com1-002"},
        {"control character", "tab\there", "com1-002"},
        {"only blanks", "   ", "com1-002"},
        {"empty", "", "com1-002"},
        {"a lone lead byte", "\xBB", "com1-002"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UpsDescription(c.Name, "com1-002"), c.Description) << c.What;
}

}  // namespace
}  // namespace pellor
