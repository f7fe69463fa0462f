// Failures during a run reach the operator: one box per distinct failure, a status-bar warning
// while any lasts, nothing more for repeats.
#include "ui/app_shell/run_error_notice.h"

#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QStatusBar>
#include <gtest/gtest.h>

#include "log/write_health.h"
#include "widget_test_app.h"

namespace pellor {
namespace {

// Boxes and the warning label are found by object name, so the notice must name them msgRunError
// and lblRunError.
class RunErrorNoticeTest : public ::testing::Test
{
protected:
    // Events are processed before counting, and only visible boxes count, because closed boxes can
    // still be found as children of the window.
    int Boxes()
    {
        QCoreApplication::processEvents();
        int n = 0;
        for (auto* box : window.findChildren<QMessageBox*>(QStringLiteral("msgRunError")))
            n += box->isVisible() ? 1 : 0;
        return n;
    }
    QLabel* Status() const { return window.findChild<QLabel*>(QStringLiteral("lblRunError")); }

    // Members are initialised in declaration order, so this comma expression makes the application
    // before window and notice are built.
    bool appMade = (test::EnsureQtApp(), true); // before any widget
    QMainWindow window;
    // Declared after window, the notice is destroyed before the window it points to.
    TRunErrorNotice notice{&window};
};

TEST_F(RunErrorNoticeTest, OneBoxPerDistinctFailureAndAWarningWhileItLasts)
{
    window.show();
    TWriteHealth events, data;
    notice.Watch(events, QStringLiteral("Event log"));
    notice.Watch(data, QStringLiteral("Data log"));
    ASSERT_NE(Status(), nullptr);
    EXPECT_FALSE(Status()->isVisible());

    const std::string full = "Cannot write the event log /app/Record/EventLog.dat: No space left on device";
    // Five identical texts from one source must raise a single box.
    for (int i = 0; i < 5; ++i)
        events.Failed(full);
    EXPECT_EQ(Boxes(), 1) << "repeats of one failure";
    EXPECT_TRUE(Status()->isVisible());
    EXPECT_TRUE(Status()->text().contains(QStringLiteral("Event log")));
    EXPECT_TRUE(Status()->toolTip().contains(QStringLiteral("No space left on device")));
    const auto* box = window.findChild<QMessageBox*>(QStringLiteral("msgRunError"));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->text().contains(QStringLiteral("/app/Record/EventLog.dat")));

    // A new text from the data log and a different text from the event log each count as news,
    // making three boxes; Active holds one entry per source still failing, so two.
    data.Failed("Cannot write the data log /app/Record: Not a directory");
    events.Failed("Cannot write the event log /app/Record/EventLog.dat: Not a directory");
    EXPECT_EQ(Boxes(), 3) << "two more distinct failures";
    EXPECT_EQ(notice.Active().size(), 2u);

    // Succeeded clears only its own source: the event log leaves the label text and tooltip while
    // the data log failure keeps the label shown.
    events.Succeeded();
    EXPECT_TRUE(Status()->isVisible()) << "the data log still fails";
    EXPECT_FALSE(Status()->text().contains(QStringLiteral("Event log")));
    EXPECT_FALSE(Status()->toolTip().contains(QStringLiteral("event log")));
    data.Succeeded();
    EXPECT_FALSE(Status()->isVisible());
    EXPECT_TRUE(notice.Active().empty());

    // Closing the old boxes lets the count below see only the one raised now.
    for (auto* b : window.findChildren<QMessageBox*>(QStringLiteral("msgRunError")))
        b->close();
    // Once a source has succeeded, its earlier failure text is no longer remembered as seen.
    events.Failed(full);
    EXPECT_EQ(Boxes(), 1) << "the same failure again after it cleared is news again";
    for (auto* b : window.findChildren<QMessageBox*>(QStringLiteral("msgRunError")))
        b->close();
}

TEST_F(RunErrorNoticeTest, StartProblemsComeInOneBoxAndLeaveNoWarning)
{
    // All start problems share one box, which carries every line, and they never show the status
    // warning.
    notice.ReportStartProblems({QStringLiteral("Cannot create the folder /a/Record: Not a directory"),
                                QStringLiteral("Cannot create the folder /a/Backup: Not a directory")});
    EXPECT_EQ(Boxes(), 1);
    const auto* box = window.findChild<QMessageBox*>(QStringLiteral("msgRunError"));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->text().contains(QStringLiteral("/a/Backup")));
    EXPECT_FALSE(Status()->isVisible());
    // An empty list raises no box, so the count stays at the one still open.
    notice.ReportStartProblems({});
    EXPECT_EQ(Boxes(), 1);
    for (auto* b : window.findChildren<QMessageBox*>(QStringLiteral("msgRunError")))
        b->close();
}

} // namespace
} // namespace pellor
