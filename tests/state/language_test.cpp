/*
 * Checks that only the stored language value 1 counts as Chinese, and that Pick chooses the
 * matching half of a bilingual pair (English first, Chinese second) for the current or a given
 * language.
 */
#include "state/language.h"

#include "state/user_params.h"

#include <gtest/gtest.h>

#include <string>

namespace pellor {
namespace {

TEST(Language, OnlyTheStoredOneIsChineseAndPickFollowsIt)
{
    const TText text{"Exit", "退出"};
    const struct
    {
        uint8_t stored;
        TLanguage language;
        const char* picked;
    } cases[] = {{0, TLanguage::English, "Exit"}, {1, TLanguage::Chinese, "退出"}, {2, TLanguage::English, "Exit"},
                 {255, TLanguage::English, "Exit"}};
    // Language is a global shared by every test in the process, so its value is restored after the
    // loop.
    const uint8_t saved = Language;
    for (const auto& c : cases) {
        // Values other than 0 and 1, such as 2 and 255, must fall back to English rather than
        // fail.
        Language = c.stored;
        EXPECT_EQ(CurrentLanguage(), c.language) << int(c.stored);
        EXPECT_EQ(IsChinese(), c.language == TLanguage::Chinese) << int(c.stored);
        EXPECT_STREQ(Pick(text), c.picked) << int(c.stored);
    }
    Language = saved;
    EXPECT_EQ(StoredLanguage(TLanguage::Chinese), 1);
    EXPECT_EQ(StoredLanguage(TLanguage::English), 0);
}

TEST(Language, WholeTablesArePickedTheSameWay)
{
    struct Table
    {
        TText Title;
        int Width;
    };
    // Pick works on any TBilingual, not only text: here 80 is the English width and 60 the Chinese
    // one.
    constexpr TBilingual<int> widths{80, 60};
    EXPECT_EQ(Pick(widths, TLanguage::Chinese), 60);
    EXPECT_EQ(Pick(widths, TLanguage::English), 80);
    constexpr Table table{{"Data Log", "数据日志"}, 3};
    EXPECT_EQ(std::string(Pick(table.Title, TLanguage::Chinese)), "数据日志");
}

}  // namespace
}  // namespace pellor
