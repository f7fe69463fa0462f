/*
 * Checks how the stored Language value decides language changes. LanguageSwitched reports whether
 * an event brings a language other than the one shown, and updates the shown one when it does.
 * AnnounceLanguageChange makes open windows retitle themselves. Language is program-wide state, so
 * the fixture resets it to 0 before and after each test.
 */
#include "ui/common/language_change.h"

#include <QEvent>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

#include "main_window_fixture.h"
#include "state/user_params.h"
#include "ui/commands/frm_test.h"
#include "ui/data_log/frm_data_log_set.h"

namespace pellor {
namespace {

class LanguageChangeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testing::App();
        // Language outlives each test, so it is reset here and in TearDown; the cases below read 0
        // as English.
        Language = 0;
    }
    void TearDown() override { Language = 0; }
};

TEST_F(LanguageChangeTest, OnlyALanguageChangeThatBringsAnotherLanguageCounts)
{
    const struct
    {
        QEvent::Type type;
        uint8_t stored;
        TLanguage shown;
        // switched is what LanguageSwitched returns; shownAfter is the shown language it leaves
        // behind.
        bool switched;
        TLanguage shownAfter;
    } cases[] = {
        {QEvent::LanguageChange, 1, TLanguage::English, true, TLanguage::Chinese},
        {QEvent::LanguageChange, 0, TLanguage::Chinese, true, TLanguage::English},
        // Qt's own events for a translator installed or removed after the switch.
        {QEvent::LanguageChange, 1, TLanguage::Chinese, false, TLanguage::Chinese},
        {QEvent::LanguageChange, 7, TLanguage::English, false, TLanguage::English},
        {QEvent::FontChange, 1, TLanguage::English, false, TLanguage::English},
    };
    // Each case starts from its own stored value. Stored 1 with English shown returns true and
    // turns shown to Chinese. Stored 7 with English shown returns false, since any value but 1
    // reads as English.
    for (const auto& c : cases) {
        Language = c.stored;
        // A local copy, because LanguageSwitched writes the new language into it when it returns
        // true.
        TLanguage shown = c.shown;
        QEvent event(c.type);
        EXPECT_EQ(LanguageSwitched(&event, shown), c.switched) << int(c.stored);
        EXPECT_EQ(shown, c.shownAfter) << int(c.stored);
    }
}

// Hidden windows, and windows with a parent, take the new language at once; an event that
// brings no new language leaves the texts alone.
TEST_F(LanguageChangeTest, EveryWindowFollowsTheAnnouncementOnceAndNothingElse)
{
    // The parent owns test, so it is deleted with the unique_ptr; logSet stands alone.
    auto parent = std::make_unique<QWidget>();
    auto* test = new TFrmTest([] { return true; }, parent.get());
    TFrmDataLogSet logSet;
    ASSERT_EQ(test->windowTitle(), QStringLiteral("Battery Test"));
    ASSERT_EQ(logSet.windowTitle(), QStringLiteral("Data Log Setting"));

    // With Language still 0, a bare LanguageChange brings nothing new, so a title set by hand must
    // survive it.
    logSet.setWindowTitle(QStringLiteral("left alone"));
    QEvent again(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&logSet, &again);
    EXPECT_EQ(logSet.windowTitle(), QStringLiteral("left alone"));

    // After the stored value becomes 1, one announcement must reach both windows, the parented one
    // and the standalone one.
    Language = 1;
    AnnounceLanguageChange();
    EXPECT_EQ(test->windowTitle(), QString::fromUtf8("电池自检"));
    EXPECT_EQ(logSet.windowTitle(), QString::fromUtf8("数据日志设定"));

    Language = 0;
    AnnounceLanguageChange();
    EXPECT_EQ(test->windowTitle(), QStringLiteral("Battery Test"));
    EXPECT_EQ(logSet.windowTitle(), QStringLiteral("Data Log Setting"));
}

}  // namespace
}  // namespace pellor
