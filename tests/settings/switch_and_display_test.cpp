/*
 * Tests the bit-field switches of rows 18 to 20, the table of parameter rows and the text shown
 * for stored settings. SwitchWord rewrites only the bits a row's switch groups own and keeps the
 * rest of the register as read. GroupEnabled reads one group back, and each group knows whether a
 * set bit means Enable or Disable.
 */
#include "settings/parameter_rows.h"
#include "settings/setting_display.h"
#include "settings/switch_groups.h"

#include <gtest/gtest.h>

#include <array>

namespace pellor {
namespace {

TEST(SwitchGroups, RowNineteenKeepsTheBitsItDoesNotOwn)
{
    // Auto Turn-on Enable, Bypass Over Temp. Enable, Buzzer Disable, Temp sensor Disable.
    const std::array<bool, 4> enabled{true, true, false, false};
    // The results match row 19 owning mask 0x001E. From 0x0021 the foreign bits 0x0021 stay and
    // the groups add 0x000C, giving 0x002D. From 0xFFFF it gives 0xFFE1 | 0x000C = 0xFFED.
    EXPECT_EQ(SwitchWord(19, 0x0021, enabled), 0x002D);
    EXPECT_EQ(SwitchWord(19, 0xFFFF, enabled), 0xFFED);
}

TEST(SwitchGroups, RowsEighteenAndTwentyOwnTheirBitsOnly)
{
    const std::array<bool, 1> boostOn{true};
    EXPECT_EQ(SwitchWord(18, 0xFFFF, boostOn), 0xFFFD); // set means Disable
    const std::array<bool, 3> dry{true, false, true};
    // The result is the foreign bits 0x0F01 plus 0x00A0 from the three groups, so the 0x0040 bit
    // read is cleared.
    EXPECT_EQ(SwitchWord(20, 0x0F41, dry), 0x0FA1);
}

TEST(SwitchGroups, GroupsShowTheirBitsState)
{
    const auto groups = SwitchGroups(19);
    ASSERT_EQ(groups.size(), 4u);
    EXPECT_TRUE(GroupEnabled(groups[0], 0x0000)); // Auto Turn-on: clear is Enable
    EXPECT_FALSE(GroupEnabled(groups[0], 0x0002));
    EXPECT_TRUE(GroupEnabled(groups[1], 0x0004)); // Bypass Over Temp.: set is Enable
    EXPECT_EQ(SwitchGroups(18).size(), 1u);
    EXPECT_EQ(SwitchGroups(20).size(), 3u);
    EXPECT_TRUE(SwitchGroups(6).empty());
}

TEST(ParameterRows, PositionsRegistersAndLabels)
{
    // Positions 0 to 23; any position outside gives nullptr.
    ASSERT_EQ(ParameterRows().size(), 24u);
    EXPECT_EQ(ParameterRow(6)->Register, 40014);
    EXPECT_EQ(ParameterRow(17)->Register, 40002);
    EXPECT_EQ(ParameterRow(23)->Register, 40009);
    EXPECT_EQ(ParameterRow(24), nullptr);
    EXPECT_EQ(ParameterRow(-1), nullptr);
    EXPECT_STREQ(RowLabel(*ParameterRow(18), TLanguage::English), "Staus Contro l");
    EXPECT_STREQ(RowLabel(*ParameterRow(14), TLanguage::Chinese), "均充持续时间（分钟）");
}

TEST(SettingDisplay, SignedAndScaledValues)
{
    // 65491 is -45 in 16-bit two's complement, and 65531 is -5 tenths, shown as -0.5%.
    EXPECT_EQ(SignedPercentText(65491), "-45%");
    EXPECT_EQ(SignedPercentText(10), "10%");
    EXPECT_EQ(SignedTenthsPercentText(65531), "-0.5%");
    EXPECT_EQ(SignedTenthsPercentText(65486), "-5.0%");
    EXPECT_EQ(SignedTenthsPercentText(15), "1.5%");
    EXPECT_EQ(TenthsText(20), "2.0");
    EXPECT_EQ(HundredthsText(230), "2.30");
    EXPECT_EQ(HundredthsText(5), "0.05");
}

TEST(SettingDisplay, ModeNamesAndSwitchWords)
{
    // Unknown work modes show nothing, while an unknown operation mode falls back to its number.
    EXPECT_EQ(WorkModeText(3), "Slave");
    EXPECT_EQ(WorkModeText(4), "Parallel");
    EXPECT_EQ(WorkModeText(5), "");
    EXPECT_EQ(WorkModeText(-1), "");
    EXPECT_EQ(OperationModeText(5, TLanguage::English), "5");
    EXPECT_EQ(OperationModeText(2, TLanguage::English), "Frequency variable");
    EXPECT_EQ(OperationModeText(1, TLanguage::Chinese), "休眠模式");
    EXPECT_EQ(SwitchText(0x0002, 0x0002, false), "Disable");
    EXPECT_EQ(SwitchText(0x0020, 0x0020, true), "Enable");
    EXPECT_EQ(SwitchText(0x0000, 0x0020, true), "Disable");
}

} // namespace
} // namespace pellor
