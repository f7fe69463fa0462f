/*
 * Checks the rules the main window's periodic refresh uses to turn device data into texts, images
 * and flags, without building any window. Each rule takes plain values or a DeviceRecord and
 * returns a string, a bool or an optional, where nullopt means leave the widget as it is. Captions
 * come from the message table that FillMessageTexts loads for a language. The fixture switches
 * back to language 0 before and after every test, so a test that moves to Chinese cannot change
 * the captions the next test sees.
 */
#include "ui/main_window/refresh_rules.h"

#include <gtest/gtest.h>

#include "state/user_params.h"
#include "ui/message_texts.h"

namespace pellor {
namespace {

class RefreshRules : public ::testing::Test
{
protected:
    void SetUp() override { UseLanguage(0); }
    void TearDown() override { UseLanguage(0); }
    // Language and the loaded message texts must change together; setting Language alone would
    // leave captions from the previous language.
    static void UseLanguage(uint8_t language)
    {
        Language = language;
        FillMessageTexts(LanguageOf(language));
    }
};

// Fills the first alarms entries with the same code pair, so AlarmCount and AlarmList always
// agree.
DeviceRecord Record(uint8_t linkState, int32_t mode, uint8_t alarms)
{
    DeviceRecord rec;
    rec.LinkState = linkState;
    rec.Mode = mode;
    rec.AlarmCount = alarms;
    for (int i = 0; i < alarms; ++i)
        rec.AlarmList[i] = {5, 1};
    return rec;
}

TEST_F(RefreshRules, DeviceNodeShowsLinkStateModeAndAlarms)
{
    struct Case
    {
        bool portOpen;
        uint8_t linkState;
        int32_t mode;
        uint8_t alarms;
        int image;
        const char* text;
        bool clears;
    };
    // Traced from the rows: a closed port or link state 2 gives the offline image and clears
    // values whatever mode or alarms say; link state 1 gives the alarm image and an error caption;
    // at link state 0, mode 11 or any alarm picks the alarm image while the caption follows the
    // mode, -1 showing the connecting text and 42 empty parentheses.
    const Case cases[] = {
        {true, 0, 4, 0, kImageNormal, "UPS-1  (Online)", false},
        {true, 0, 4, 1, kImageAlarm, "UPS-1  (Online)", false},
        {true, 0, 11, 0, kImageAlarm, "UPS-1  (Fault Status)", false},
        {true, 0, -1, 0, kImageNormal, "UPS-1  (Communication upbuilt)", false},  // mode not yet known
        {true, 0, 42, 0, kImageNormal, "UPS-1  ()", false},   // a mode without a text
        {true, 1, 4, 0, kImageAlarm, "UPS-1  (Communication Error)", false},
        {true, 2, 4, 0, kImageOffline, "UPS-1  (Communication lost)", true},
        {false, 0, 4, 0, kImageOffline, "UPS-1  (Communication lost)", true},
        {false, 1, 5, 3, kImageOffline, "UPS-1  (Communication lost)", true},
    };
    for (const Case& c : cases) {
        const auto update = DeviceNodeUpdate(QStringLiteral("UPS-1"), c.portOpen, Record(c.linkState, c.mode, c.alarms));
        ASSERT_TRUE(update.has_value()) << c.text;
        EXPECT_EQ(update->image, c.image) << c.text;
        EXPECT_EQ(update->text, QString::fromLatin1(c.text));
        EXPECT_EQ(update->clearValues, c.clears) << c.text;
    }
    // Link states 0 to 2 are handled; 3 returns nullopt so the caller leaves the tree node
    // untouched.
    EXPECT_FALSE(DeviceNodeUpdate(QStringLiteral("UPS-1"), true, Record(3, 4, 0)).has_value())
        << "an unknown link state leaves the node as it was";
}

TEST_F(RefreshRules, DeviceNodeTextsFollowTheLanguage)
{
    UseLanguage(1);
    EXPECT_EQ(DeviceNodeUpdate(QStringLiteral("一号机"), true, Record(0, 4, 0))->text,
              QString::fromUtf8("一号机  (市电状态)"));
    EXPECT_EQ(DeviceNodeUpdate(QStringLiteral("一号机"), true, Record(2, 4, 0))->text,
              QString::fromUtf8("一号机  (通讯中断)"));
    EXPECT_EQ(DeviceNodeUpdate(QStringLiteral("一号机"), true, Record(1, 4, 0))->text,
              QString::fromUtf8("一号机  (通讯异常)"));
}

TEST_F(RefreshRules, SupplyRowsNameThePathAndEcoOnlyWhenSetUpForIt)
{
    // Input supply codes 0 to 3 have names and 4 has none.
    EXPECT_EQ(InputSupplyText(0), QStringLiteral("No Supply"));
    EXPECT_EQ(InputSupplyText(1), QStringLiteral("Mains Supply"));
    EXPECT_EQ(InputSupplyText(2), QStringLiteral("Battery Supply"));
    EXPECT_EQ(InputSupplyText(3), QStringLiteral("Joint Power Supply"));
    EXPECT_FALSE(InputSupplyText(4).has_value());

    // The second argument only matters for code 2: with 1 it reads ECO, with 0 or 2 Bypass Supply;
    // ECO keeps the same text in Chinese.
    EXPECT_EQ(UpsSupplyText(0, 1), QStringLiteral("No Supply"));
    EXPECT_EQ(UpsSupplyText(1, 1), QStringLiteral("Inverter Supply"));
    EXPECT_EQ(UpsSupplyText(2, 1), QStringLiteral("ECO"));
    EXPECT_EQ(UpsSupplyText(2, 0), QStringLiteral("Bypass Supply"));
    EXPECT_EQ(UpsSupplyText(2, 2), QStringLiteral("Bypass Supply"));
    EXPECT_FALSE(UpsSupplyText(3, 1).has_value());

    UseLanguage(1);
    EXPECT_EQ(InputSupplyText(3), QString::fromUtf8("联合供电"));
    EXPECT_EQ(UpsSupplyText(2, 1), QStringLiteral("ECO"));
    EXPECT_EQ(UpsSupplyText(2, 0), QString::fromUtf8("旁路供电"));
}

TEST_F(RefreshRules, StatusWordsInUpperCaseHexAndSysWordsOnlyForProtocolsZeroAndTwo)
{
    // Each word is printed as four zero-padded upper-case hex digits and the two are joined by a
    // hyphen.
    EXPECT_EQ(StatusWordPair(0x1A2B, 0x00FF), QStringLiteral("1A2B-00FF"));
    EXPECT_EQ(StatusWordPair(0, 0), QStringLiteral("0000-0000"));
    EXPECT_EQ(StatusWordPair(0xFFFF, 0x0001), QStringLiteral("FFFF-0001"));

    // Only protocols 0 and 2 show the sys word; every other protocol gets an empty string.
    const char* expected[] = {"1A2B", "", "1A2B", "", ""};
    for (uint8_t protocol = 0; protocol < 5; ++protocol)
        EXPECT_EQ(SysWordText(0x1A2B, protocol), QString::fromLatin1(expected[protocol])) << int(protocol);
}

TEST_F(RefreshRules, AlarmBoxKeepsTheListOrderAndSkipsNamelessCodes)
{
    // Four entries are filled but AlarmCount 3 limits the lines to the first three, and code 0
    // drops out for lack of a name, leaving two lines in list order.
    DeviceRecord rec;
    rec.AlarmCount = 3;
    rec.AlarmList[0] = {385, 1};
    rec.AlarmList[1] = {0, 1};   // a set bit without a row has no name
    rec.AlarmList[2] = {5, 3};
    rec.AlarmList[3] = {2, 1};   // beyond AlarmCount
    // Code 385 appears as 181, its hex form, and sub-code 3 as 03, so each line starts with a
    // three-digit hex code and a two-digit sub-code.
    const QStringList expected = {QStringLiteral("181-01 Battery Fault"), QStringLiteral("005-03 REC Power Fault")};
    EXPECT_EQ(AlarmBoxLines(rec), expected);

    rec.AlarmCount = 0;
    EXPECT_TRUE(AlarmBoxLines(rec).isEmpty());
}

TEST_F(RefreshRules, ModbusEntriesOnlyForProtocolsTwoAndThree)
{
    const bool expected[] = {false, false, true, true, false};
    for (uint8_t protocol = 0; protocol < 5; ++protocol)
        EXPECT_EQ(ModbusMenusVisible(protocol), expected[protocol]) << int(protocol);
}

TEST_F(RefreshRules, PortButtonAndPanelFollowThePortInEitherLanguage)
{
    EXPECT_EQ(PortButtonCaption(false), QStringLiteral("Open COM"));
    EXPECT_EQ(PortButtonCaption(true), QStringLiteral("Close COM"));
    EXPECT_EQ(PortPanelText(true, QStringLiteral("COM3")), QStringLiteral("COM3 is Link"));
    EXPECT_EQ(PortPanelText(false, QStringLiteral("COM3")), QStringLiteral("COM is closed"));
    EXPECT_EQ(PortPanelText(true, QStringLiteral("COM3"), QStringLiteral("/dev/pts/4")),
              QStringLiteral("COM3 is Link (/dev/pts/4)"))
        << "the device really open follows the name";
    EXPECT_EQ(PortPanelText(false, QStringLiteral("COM3"), QStringLiteral("/dev/pts/4")),
              QStringLiteral("COM is closed"));
    // Whether a click opens is read from the caption, by comparison with the current language's
    // open caption.
    EXPECT_TRUE(PortButtonOpens(QStringLiteral("Open COM")));
    EXPECT_FALSE(PortButtonOpens(QStringLiteral("Close COM")));

    UseLanguage(1);
    EXPECT_EQ(PortPanelText(true, QStringLiteral("COM3")), QString::fromUtf8("COM3  已开启"));
    EXPECT_EQ(PortPanelText(false, QStringLiteral("COM3")), QString::fromUtf8("串口已关闭"));
    EXPECT_EQ(PortPanelText(true, QStringLiteral("COM3"), QStringLiteral("/dev/ttyUSB0")),
              QString::fromUtf8("COM3  已开启 (/dev/ttyUSB0)"));
    EXPECT_EQ(PortButtonCaption(false), QString::fromUtf8("开启串口"));
    // A caption left over from the other language closes: the button always shows its own.
    EXPECT_FALSE(PortButtonOpens(QStringLiteral("Open COM")));
    EXPECT_TRUE(PortButtonOpens(QString::fromUtf8("开启串口")));
}

TEST_F(RefreshRules, DiagnosticReadouts)
{
    DeviceRecord current;
    current.RequestCount = 17;
    DeviceRecord selected;
    selected.SuccessRate = 95;
    selected.FailCount = 1;
    selected.ReceptionCount = 40;
    selected.ReplyCount = 38;
    selected.RequestCount = 41;
    // The current unit contributes only its request count; the selected unit supplies success
    // rate, fail count, and reception, reply and request counts.
    EXPECT_EQ(DevIdText(3, current, 2, selected), QStringLiteral("Cur[3]:17  Dev[2]:95%;R:1; 40:38/41"));

    selected.Status.UpsState = 4;
    selected.Mode = 4;
    // UpsState comes first and the mode follows in parentheses, printed as is, including -1.
    EXPECT_EQ(UpsStateText(selected), QStringLiteral("4(4)"));
    selected.Mode = -1;
    EXPECT_EQ(UpsStateText(selected), QStringLiteral("4(-1)"));

    EXPECT_EQ(TreeDataText(2, QStringLiteral("UPS-2"), 7, 3), QStringLiteral("Items:2 Name:UPS-2 Addr:7 Node:3"));
    EXPECT_EQ(ArrEqText(7, 7, 4), QStringLiteral("Select:7 Addr:7 SelNode:4"));
    // A missing selected node is shown as -1 after a space; NodeReadoutText joins its two labels
    // with no separator.
    EXPECT_EQ(ArrEqText(0, 0, std::nullopt), QStringLiteral("Select:0 Addr:0 SelNode: -1"));
    EXPECT_EQ(NodeReadoutText(-1, 0), QStringLiteral("FidxSelNode=-1FSelDevAddr=0"));
}

}  // namespace
}  // namespace pellor
