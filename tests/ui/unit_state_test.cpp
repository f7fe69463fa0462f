/*
 * Tests the rule that turns an open-port flag and a DeviceRecord into one UnitState, the ranking
 * and yes/no checks over the states, and each state's texts and icon. RecordFor builds a record
 * from a table row, so each row sets only the fields the rule reads. The third test calls App()
 * before it draws icons to pixmaps.
 */
#include <QIcon>
#include <QImage>
#include <gtest/gtest.h>

#include "protocol/link_state.h"
#include "ui/overview/unit_state.h"
#include "ui/overview/unit_state_icon.h"
#include "main_window_fixture.h"

namespace pellor::testing {
namespace {

// One row of the state table: the inputs for UnitStateOf, and the state it must give. The what
// text labels the row in failure messages.
struct StateCase
{
    const char* what;
    bool portOpen;
    uint8_t link;
    int32_t failCount;
    int32_t mode;
    uint8_t inputSupply;
    int32_t alarmCode;   // 0: no alarm
    UnitState expected;
};

// Builds the record for a row at address 7. A nonzero alarmCode becomes a single alarm entry,
// paired with 1. An alarmCode of 0 leaves the alarms as a default record has them.
DeviceRecord RecordFor(const StateCase& c)
{
    DeviceRecord rec;
    rec.Address = 7;
    rec.LinkState = c.link;
    rec.FailCount = c.failCount;
    rec.Mode = c.mode;
    rec.InputSupply = c.inputSupply;
    if (c.alarmCode != 0) {
        rec.AlarmCount = 1;
        rec.AlarmList[0] = {c.alarmCode, 1};
    }
    return rec;
}

// The rows fix the order of precedence. A closed port gives Lost whatever the record says. A link
// error then gives CommError, even with an alarm. A lost link after 3 failures is still
// NotYetRead, but after 10 it is Lost. After that, alarm codes 385 and 5 and mode 11 beat every
// mode state, while code 999 counts as no alarm.
TEST(UnitStateRule, EachRecordGivesOneStateTheMostSevereFirst)
{
    const StateCase cases[] = {
        {"inverter", true, kLinkOk, 0, 4, 1, 0, UnitState::Online},
        {"economy", true, kLinkOk, 0, 8, 1, 0, UnitState::Online},
        {"bypass", true, kLinkOk, 0, 3, 1, 0, UnitState::OnBypass},
        {"maintenance bypass", true, kLinkOk, 0, 10, 1, 0, UnitState::OnBypass},
        {"inverter starting", true, kLinkOk, 0, 7, 1, 0, UnitState::OnBypass},
        {"battery mode", true, kLinkOk, 0, 5, 0, 0, UnitState::OnBattery},
        {"battery supply, mode not told", true, kLinkOk, 0, 4, 2, 0, UnitState::OnBattery},
        {"battery and its no-mains alarm", true, kLinkOk, 0, 5, 2, 270, UnitState::OnBattery},
        {"battery test", true, kLinkOk, 0, 6, 2, 0, UnitState::BatteryTest},
        {"standby", true, kLinkOk, 0, 1, 1, 0, UnitState::OutputOff},
        {"no output", true, kLinkOk, 0, 2, 1, 0, UnitState::OutputOff},
        {"emergency power off", true, kLinkOk, 0, 9, 1, 0, UnitState::OutputOff},
        {"output off with an alarm", true, kLinkOk, 0, 2, 1, 385, UnitState::Alarm},
        {"online with an alarm", true, kLinkOk, 0, 4, 1, 5, UnitState::Alarm},
        {"fault mode", true, kLinkOk, 0, 11, 1, 0, UnitState::Alarm},
        {"an unnamed alarm bit is no alarm", true, kLinkOk, 0, 4, 1, 999, UnitState::Online},
        {"answering, mode not yet told", true, kLinkOk, 0, -1, 0, 0, UnitState::NotYetRead},
        {"failing replies", true, kLinkError, 5, 4, 1, 0, UnitState::CommError},
        {"failing replies with alarm", true, kLinkError, 5, 4, 1, 5, UnitState::CommError},
        {"waiting for the first reply", true, kLinkLost, 3, -1, 0, 0, UnitState::NotYetRead},
        {"lost", true, kLinkLost, 10, -1, 0, 0, UnitState::Lost},
        {"port closed", false, kLinkOk, 0, 4, 1, 0, UnitState::Lost},
        {"port closed, never read", false, kLinkLost, 0, -1, 0, 0, UnitState::Lost},
    };
    // The cast to int makes a mismatch print as a number.
    for (const StateCase& c : cases)
        EXPECT_EQ(int(UnitStateOf(c.portOpen, RecordFor(c))), int(c.expected)) << c.what;
}

// A lower Severity means more severe, and Online takes the last rank, kUnitStateCount - 1.
// CommError still counts as having current values, unlike Lost and NotYetRead.
TEST(UnitStateRule, SeverityPutsLostAndOnBatteryFirstAndOnlineLast)
{
    EXPECT_LT(Severity(UnitState::Lost), Severity(UnitState::Alarm));
    EXPECT_LT(Severity(UnitState::OnBattery), Severity(UnitState::Alarm));
    EXPECT_LT(Severity(UnitState::Alarm), Severity(UnitState::OnBypass));
    EXPECT_LT(Severity(UnitState::NotYetRead), Severity(UnitState::Online));
    EXPECT_EQ(Severity(UnitState::Online), kUnitStateCount - 1);
    EXPECT_FALSE(ValuesAreCurrent(UnitState::Lost));
    EXPECT_FALSE(ValuesAreCurrent(UnitState::NotYetRead));
    EXPECT_TRUE(ValuesAreCurrent(UnitState::CommError));
    EXPECT_TRUE(StateIsTrouble(UnitState::OnBypass));
    EXPECT_FALSE(StateIsTrouble(UnitState::BatteryTest));
    EXPECT_FALSE(StateIsTrouble(UnitState::NotYetRead));
}

// For each state index from 0 to kUnitStateCount - 1, collects its English text, its Chinese text
// and its icon drawn at 16 by 16. It then checks that every pair of states differs in all three.
TEST(UnitStateRule, EveryStateHasItsOwnWordsAndShapeInBothLanguages)
{
    App();
    std::vector<QImage> grey;
    QStringList english, chinese;
    for (int s = 0; s < kUnitStateCount; ++s) {
        const auto state = UnitState(s);
        english << UnitStateText(state, TLanguage::English);
        chinese << UnitStateText(state, TLanguage::Chinese);
        // Converting to greyscale drops hue, so two icons that differ only in colour compare equal
        // here.
        grey.push_back(UnitStateIcon(state).pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_Grayscale8));
    }
    // One known text shows that the lists are indexed by the state's value.
    EXPECT_EQ(english[int(UnitState::OnBattery)], QStringLiteral("On battery"));
    EXPECT_EQ(chinese[int(UnitState::OnBattery)], QString::fromUtf8("电池供电"));
    for (int a = 0; a < kUnitStateCount; ++a)
        for (int b = a + 1; b < kUnitStateCount; ++b) {
            EXPECT_NE(english[a], english[b]);
            EXPECT_NE(chinese[a], chinese[b]);
            // Grey copies still tell the states apart.
            EXPECT_NE(grey[a], grey[b]) << "states " << a << " and " << b;
        }
}

}  // namespace
}  // namespace pellor::testing
