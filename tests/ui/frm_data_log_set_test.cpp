/*
 * Tests the data-log settings dialog. It shows the global RecInterval tick count as whole seconds
 * in a spin box beside a record check box, and it writes the value back only when bsSkinButton1 is
 * clicked. Each test sets the globals and builds a TFrmDataLogSet. It then drives the dialog's
 * children, found by object name, and checks RecInterval and RecordCountdown. Where a file is
 * involved, it also checks what LoadUserParams reads back. The fixture points PELLOR5000_HOME at a
 * temporary folder so the settings file stays inside the test, and TearDown restores every global
 * the tests change.
 */
#include "ui/data_log/frm_data_log_set.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QSpinBox>
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/change_detection.h"
#include "main_window_fixture.h"
#include "modal_catcher.h"
#include "state/user_params.h"
#include "support/scoped_env.h"
#include "support/temp_folder.h"

namespace pellor {
namespace {

// Finds a child by object name. A missing name fails the current test and reports the name, but
// the null pointer is still returned to the caller.
template <typename T> T* Child(QWidget& w, const char* name)
{
    T* c = w.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

class FrmDataLogSetTest : public ::testing::Test
{
protected:
    void SetUp() override { testing::App(); }
    // The globals outlive each test. TearDown puts RecInterval back to 600 ticks (shown as 60 s),
    // clears the countdown and returns to language 0.
    void TearDown() override
    {
        ResetUserParams();
        RecInterval = 600;
        RecordCountdown = 0;
        Language = 0;
    }

    // OK writes the settings file: into a folder of the test's own.
    test::TempFolder folder;
    // Members are built in declaration order, so folder exists before its path is handed to home.
    test::ScopedEnv home{"PELLOR5000_HOME", folder.Path()};
};

TEST_F(FrmDataLogSetTest, ShowsTheIntervalInSecondsAndStoresTicks)
{
    // One row per scenario. For example, before 50 ticks would be 5 s, so the box shows its 10 s
    // minimum, and OK with no edit stores 100.
    struct Case
    {
        int32_t before;
        bool shownOn;
        int shownSeconds;
        int check;   // -1 leave, 0 uncheck, 1 check
        int seconds; // 0 leave
        int32_t after;
    };
    // The rows give ten ticks per second (600 is shown as 60) and a shown range of 10 to 300
    // seconds. A stored 0 means off and shows 300 greyed out.
    const Case cases[] = {
        {600, true, 60, -1, 0, 600},    // unchanged OK keeps the value
        {50, true, 10, -1, 0, 100},     // 5 s is below the box's minimum
        {0, false, 300, 1, 0, 3000},    // off: 300 greyed, checking it stores 3000
        {600, true, 60, 0, 0, 0},       // unchecking turns logging off
        {5000, true, 300, -1, 0, 3000}, // above the maximum
        {600, true, 60, -1, 15, 150},
    };
    for (const Case& c : cases) {
        RecInterval = c.before;
        // The countdown gets a nonzero marker so each case proves that OK resets it to 0.
        RecordCountdown = 77;
        TFrmDataLogSet dialog;
        dialog.show();
        auto* record = Child<QCheckBox>(dialog, "ckbRecord");
        auto* box = Child<QSpinBox>(dialog, "spedtSpace");
        EXPECT_EQ(record->isChecked(), c.shownOn) << c.before;
        EXPECT_EQ(box->value(), c.shownSeconds) << c.before;
        EXPECT_EQ(Child<QGroupBox>(dialog, "GroupBox1")->isEnabled(), c.shownOn) << c.before;
        EXPECT_EQ(box->isEnabled(), c.shownOn) << c.before;
        // click() toggles the box, so it is used only when the state differs from the one wanted.
        if (c.check >= 0 && record->isChecked() != (c.check == 1))
            record->click();
        // The seconds box follows the check box's state after any click.
        EXPECT_EQ(box->isEnabled(), record->isChecked());
        if (c.seconds)
            box->setValue(c.seconds);
        // OK stores seconds times ten, or 0 when unchecked, clears the countdown and hides the
        // dialog.
        Child<QPushButton>(dialog, "bsSkinButton1")->click();
        EXPECT_EQ(RecInterval, c.after) << c.before;
        EXPECT_EQ(RecordCountdown, 0) << c.before;
        EXPECT_FALSE(dialog.isVisible());
    }
}

TEST_F(FrmDataLogSetTest, CancelChangesNothingAndCaptionsFollowTheLanguage)
{
    RecInterval = 600;
    RecordCountdown = 77;
    Language = 1;
    TFrmDataLogSet dialog;
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "数据日志设定");
    EXPECT_EQ(Child<QCheckBox>(dialog, "ckbRecord")->text(), "记录数据到日志中");
    // Toggling the record box and then pressing bsSkinButton2 must leave both globals as they
    // were.
    Child<QCheckBox>(dialog, "ckbRecord")->click();
    Child<QPushButton>(dialog, "bsSkinButton2")->click();
    EXPECT_EQ(RecInterval, 600);
    EXPECT_EQ(RecordCountdown, 77);
}

TEST_F(FrmDataLogSetTest, LoggingSwitchedOffStaysOffWhenThePortReloadsTheFile)
{
    // The file carries a port section as well, so the test can show that writing the interval
    // keeps the other keys.
    folder.Write("UserParaIni.ini", "[CommPort]\nComName=COM3\n[DataLog]\nRecInterval=600\n");
    LoadUserParams();
    {
        TFrmDataLogSet dialog;
        dialog.show();
        Child<QCheckBox>(dialog, "ckbRecord")->click();
        Child<QPushButton>(dialog, "bsSkinButton1")->click();
    }
    // Unchecking stores 0. The reload below must read that 0 back and not the 600 from the file.
    ASSERT_EQ(RecInterval, 0);
    // Open COM reloads every setting from the file.
    ResetUserParams();
    LoadUserParams();
    EXPECT_EQ(RecInterval, 0);
    TFrmDataLogSet again;
    again.show();
    EXPECT_FALSE(Child<QCheckBox>(again, "ckbRecord")->isChecked());
    // With logging off, the box falls back to showing 300 s.
    EXPECT_EQ(Child<QSpinBox>(again, "spedtSpace")->value(), 300);
    EXPECT_EQ(PortInfo.ComName, "COM3") << "the rest of the file kept";
    Child<QSpinBox>(again, "spedtSpace")->setValue(20);
    Child<QCheckBox>(again, "ckbRecord")->click();
    Child<QPushButton>(again, "bsSkinButton1")->click();
    ResetUserParams();
    LoadUserParams();
    // 20 s is saved as 200 ticks and survives a reload.
    EXPECT_EQ(RecInterval, 200);
}

TEST_F(FrmDataLogSetTest, ASettingsFileThatCannotBeWrittenIsReportedAndTheIntervalStillApplies)
{
    // A directory takes the settings file's path, so the write fails.
    std::filesystem::create_directory(folder.Path() + "UserParaIni.ini"); // no file can be written there
    RecInterval = 600;
    test::TModalCatcher catcher;
    TFrmDataLogSet dialog;
    dialog.show();
    Child<QCheckBox>(dialog, "ckbRecord")->click();
    Child<QPushButton>(dialog, "bsSkinButton1")->click();
    // Exactly one message, naming the file, is shown, yet the new interval is applied and the
    // dialog still closes.
    ASSERT_EQ(catcher.Messages.size(), 1);
    EXPECT_TRUE(catcher.Messages[0].contains(QStringLiteral("UserParaIni.ini"))) << catcher.Messages[0].toStdString();
    EXPECT_EQ(RecInterval, 0);
    EXPECT_FALSE(dialog.isVisible());
}

} // namespace
} // namespace pellor
