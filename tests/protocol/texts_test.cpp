/*
 * Checks the text lookups AlarmText, ModeText and CommEventText, each of which reads the global
 * Language to choose Chinese (value 1) or English (any other value). Each case sets Language
 * itself, and the fixture puts back the value that was there before the test.
 */
#include "protocol/texts.h"

#include <gtest/gtest.h>

#include "state/user_params.h"

namespace pellor {
namespace {

// Language values the lookups use: 1 selects Chinese, and 0, like the 2 in one case below, selects
// English.
constexpr uint8_t kChinese = 1;
constexpr uint8_t kEnglish = 0;

// Restores the global language after each test.
class TextsTest : public ::testing::Test
{
protected:
    void TearDown() override { Language = FSaved; }

private:
    // Initialised when the fixture object is constructed, before the test body changes Language,
    // so it holds the value to restore.
    uint8_t FSaved = Language;
};

TEST_F(TextsTest, AlarmTextPrintsCodeMaskAndName)
{
    struct Case
    {
        uint8_t Lang;
        int32_t Code;
        uint8_t Mask;
        const char* Expected;
    };
    // The code prints as three hex digits and the mask as two: 385 is 0x181, giving 181-01, and
    // code 129 with mask 31 gives 081-1F.
    const Case cases[] = {
        {kEnglish, 5, 3, "005-03 REC Power Fault"},
        {kChinese, 5, 3, "005-03 整流电源故障"},
        {kEnglish, 385, 1, "181-01 Battery Fault"},
        {kChinese, 385, 1, "181-01 电池损坏"},
        {2, 385, 1, "181-01 Battery Fault"}, // any value but 1 is English
        {kEnglish, 129, 31, "081-1F Par.cable Fault"},
        {kEnglish, 324, 2, "144-02 Bypass Overload"},
        {kEnglish, 148, 7, "094-07 Bypass?SCR?short"},
        {kChinese, 392, 1, "188-01 预防性维护时间到"},
        // Later keys of a multi-bit alarm carry its name.
        {kEnglish, 6, 2, "006-02 REC Power Fault"},
        {kChinese, 6, 2, "006-02 整流电源故障"},
        {kEnglish, 80, 8, "050-08 INV par.cable Fault"},
        {kEnglish, 101, 1, "065-01 INV Power Fault"},
        // A name that no bit produces.
        {kEnglish, 393, 1, "189-01 Batt Switch OFF"},
        {kChinese, 393, 1, "189-01 电池开关断开"},
    };
    for (const Case& c : cases) {
        Language = c.Lang;
        EXPECT_EQ(AlarmText(AlarmEntry{c.Code, c.Mask}), c.Expected)
            << "code " << c.Code << " language " << int(c.Lang);
    }
}

TEST_F(TextsTest, AlarmTextOfUnknownCodeIsEmpty)
{
    for (uint8_t lang : {kEnglish, kChinese}) {
        Language = lang;
        // Unknown codes, including negative ones and the largest int32, give an empty string in
        // both languages, with no code prefix either.
        for (int32_t code : {0, 1, 3, 93, 105, 160, 201, 210, 394, -1, 0x7FFFFFFF})
            EXPECT_EQ(AlarmText(AlarmEntry{code, 1}), "") << "code " << code;
    }
}

TEST_F(TextsTest, ModeTextsInBothLanguages)
{
    struct Case
    {
        int32_t Mode;
        const char* Chinese;
        const char* English;
    };
    // Modes 0, 12, 17, 19 and -1 have no text, and mode 18 gives the same words as comm event 18
    // below.
    const Case cases[] = {
        {1, "待机状态", "Standby Status"},
        {4, "市电状态", "Online"},
        {6, "电池自检状态", "Battery Self-Test"},
        {9, "EPO状态", "EPO Status"},
        {11, "故障模式", "Fault Status"},
        {18, "通讯中断", "Communication lost"},
        {-1, "", ""},
        {0, "", ""},
        {12, "", ""},
        {17, "", ""},
        {19, "", ""},
    };
    for (const Case& c : cases) {
        Language = kChinese;
        EXPECT_EQ(ModeText(c.Mode), c.Chinese) << "mode " << c.Mode;
        Language = kEnglish;
        EXPECT_EQ(ModeText(c.Mode), c.English) << "mode " << c.Mode;
    }
}

TEST_F(TextsTest, CommEventTextsInBothLanguages)
{
    struct Case
    {
        int32_t Code;
        const char* Chinese;
        const char* English;
    };
    // Only 18..23 and 40 have text here; the neighbouring codes 17 and 24 give empty strings.
    const Case cases[] = {
        {18, "通讯中断", "Communication lost"},
        {19, "通讯异常", "Communication Error"},
        {20, "监控软件开启", "Monitor software is open"},
        {21, "监控软件关闭", "Monitor software is closed"},
        {22, "通讯建立", "Communication upbuilt"},
        {23, "通讯恢复", "Communication recovered"},
        {40, "网络服务无法监听", "Network server cannot listen"},
        {17, "", ""},
        {24, "", ""},
        {1, "", ""},
    };
    for (const Case& c : cases) {
        Language = kChinese;
        EXPECT_EQ(CommEventText(c.Code), c.Chinese) << "code " << c.Code;
        Language = kEnglish;
        EXPECT_EQ(CommEventText(c.Code), c.English) << "code " << c.Code;
    }
}

}  // namespace
}  // namespace pellor
