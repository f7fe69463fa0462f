/*
 * Tests the event log viewer window against a real log file in a temporary folder. The fixture
 * writes four communication-lost events for addresses 0 to 3, oldest first, clears the log's
 * change counter and builds the viewer. Its clear question and error report are replaced by hooks
 * that count questions, answer from a field and collect messages, so no dialog ever blocks a test.
 * Tests drive the viewer through its named child widgets, header and grid clicks and its
 * two-second follow timer. They then check grid rows and cells, the sort state, the selection, the
 * live file and its backup copy; the last test opens the viewer from the main window.
 */
#include "ui/event_log/frm_event_log.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>

#include "log/event_log.h"
#include "main_window_fixture.h"
#include "ui/common/language_change.h"
#include "platform/day_time.h"
#include "support/temp_folder.h"
#include "ui/event_log/event_log_model.h"

namespace pellor {
namespace {

namespace fs = std::filesystem;

// Only time, address and code are set. The default time is evaluated at each call, so a call
// without a time makes an event newer than any made before.
EventRecord Comm(uint8_t address, int32_t code, double time = Now())
{
    EventRecord rec;
    rec.Time = time;
    rec.Address = address;
    rec.EventCode = code;
    return rec;
}

class FrmEventLogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testing::App();
        // Language 0 gives the English captions the tests compare against. TearDown sets it back
        // because a test may switch to 1.
        Language = 0;
        for (int i = 0; i < 4; ++i)
            log.AddEvent(Comm(static_cast<uint8_t>(i), kEventCommLost, Now() - 0.001 * (4 - i)));
        // Zeroing the counter lets the follow test check that it is back at 0 once the viewer has
        // taken in a new event.
        log.Changed = 0;
        viewer = std::make_unique<TFrmEventLog>(log);
        // Counts each question and answers with the answer field. That field is false unless a
        // test sets it, so Clear is declined by default.
        viewer->SetClearQuestion([this] {
            ++questions;
            return answer;
        });
        viewer->SetErrorReport([this](const QString& message) { errors.push_back(message); });
    }
    void TearDown() override { Language = 0; }

    // Shows the viewer with every date, so the test does not depend on the day it runs.
    void ShowAll()
    {
        viewer->show();
        // Search fills the grid only after the All mode is chosen.
        Child<QRadioButton>("rdViewModeAll")->click();
        Child<QPushButton>("btnSearch")->click();
    }

    // Looks a child up by object name. If the name is missing, it adds a non-fatal failure
    // carrying that name and returns nullptr.
    template <typename T> T* Child(const char* name) const
    {
        T* w = viewer->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    QTableView* Grid() const { return Child<QTableView>("grdEvntRec"); }
    int Rows() const { return Grid()->model()->rowCount(); }
    int SelectedRow() const
    {
        const auto rows = Grid()->selectionModel()->selectedRows();
        // Returns -1 when no row is selected or more than one is.
        return rows.size() == 1 ? rows[0].row() : -1;
    }
    QString Cell(int row, int column) const { return Grid()->model()->index(row, column).data().toString(); }
    void ClickHeader(int column)
    {
        QHeaderView* header = Grid()->horizontalHeader();
        // Clicks 10 pixels inside the section's left edge, at half the header's height, so the
        // press lands on that column even when the grid is scrolled sideways.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 10, header->height() / 2));
    }
    // Holds 4 * kEventRecordSize bytes right after SetUp.
    uint64_t LiveSize() const { return fs::file_size(log.FilePath()); }

    // Members are destroyed in reverse order: the viewer goes before the log it was built from,
    // and the log goes before the folder holding its files.
    test::TempFolder folder;
    // The live file goes in Record/ and cleared copies go in Backup/, both under the temporary
    // folder.
    TEventLog log{folder.Path() + "Record/", "EventLog.dat", folder.Path() + "Backup/"};
    std::unique_ptr<TFrmEventLog> viewer;
    int questions = 0;
    bool answer = false;
    QStringList errors;
};

// Checks that the widgets are present under their object names, checks their state when first
// shown, and checks the English captions. It then switches to Chinese while the viewer is hidden.
TEST_F(FrmEventLogTest, ControlsAndCaptionsInBothLanguages)
{
    for (const char* name :
         {"rdViewMode", "spedtYear", "spedtMonth", "spedtDate", "CheckBox1", "SpinAddr", "btnSearch",
          "bsSkinButton1", "bsSkinButton2", "btnClear", "grdEvntRec", "edt1", "cmbLogFile"})
        EXPECT_NE(viewer->findChild<QWidget*>(name), nullptr) << name;
    viewer->show();
    // Month is the default view mode, so the date box stays disabled, and the address box stays
    // disabled until its check box is ticked.
    EXPECT_TRUE(Child<QRadioButton>("rdViewModeMonth")->isChecked());
    EXPECT_FALSE(Child<QWidget>("spedtDate")->isEnabled());
    EXPECT_FALSE(Child<QWidget>("SpinAddr")->isEnabled());
    EXPECT_FALSE(Child<QWidget>("edt1")->isVisible());
    EXPECT_EQ(viewer->windowTitle(), "Event Log");
    EXPECT_EQ(Child<QPushButton>("btnClear")->text(), "Clear Database");

    // A viewer hidden during a switch shows the new language when it is shown again.
    viewer->hide();
    Language = 1;
    AnnounceLanguageChange();
    viewer->show();
    EXPECT_EQ(viewer->windowTitle(), "事件日志");
    EXPECT_EQ(Child<QPushButton>("bsSkinButton2")->text(), "汇出");
    EXPECT_EQ(Grid()->model()->headerData(2, Qt::Horizontal).toString(), "设备地址");
}

TEST_F(FrmEventLogTest, ViewModeEnablesTheDateBoxes)
{
    viewer->show();
    struct Case
    {
        const char* Radio;
        bool Year, Month, Date;
    };
    // Each finer mode enables one more date box.
    const Case cases[] = {{"rdViewModeAll", false, false, false},
                          {"rdViewModeYear", true, false, false},
                          {"rdViewModeMonth", true, true, false},
                          {"rdViewModeDate", true, true, true}};
    for (const Case& c : cases) {
        Child<QRadioButton>(c.Radio)->click();
        EXPECT_EQ(Child<QWidget>("spedtYear")->isEnabled(), c.Year) << c.Radio;
        EXPECT_EQ(Child<QWidget>("spedtMonth")->isEnabled(), c.Month) << c.Radio;
        EXPECT_EQ(Child<QWidget>("spedtDate")->isEnabled(), c.Date) << c.Radio;
    }
    Child<QWidget>("CheckBox1")->setFocus();
    // Space on the focused check box ticks it, which enables the address box.
    QTest::keyClick(Child<QWidget>("CheckBox1"), Qt::Key_Space);
    EXPECT_TRUE(Child<QWidget>("SpinAddr")->isEnabled());
}

TEST_F(FrmEventLogTest, FollowsANewEventWithinTwoSecondsKeepingSortAndSelection)
{
    ShowAll();
    ASSERT_EQ(Rows(), 4);
    // The first click keeps the ascending direction and moves the sort to time; the second click
    // reverses it.
    ClickHeader(kEventColTime);
    ClickHeader(kEventColTime);
    ASSERT_TRUE(viewer->SortDescending);
    // Sorted by time, newest first, the addresses run 3, 2, 1, 0 from the top, so grid row 2 is
    // address 1. SelectedGridRow reports 3, one more than the grid row.
    QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {},
                      Grid()->visualRect(Grid()->model()->index(2, 0)).center());
    ASSERT_EQ(viewer->SelectedGridRow, 3);
    ASSERT_EQ(Cell(2, kEventColAddress), "1");

    auto* timer = viewer->findChild<QTimer*>("tmr1");
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->interval(), 2000);
    EXPECT_TRUE(timer->isActive());

    log.AddEvent(Comm(9, kEventCommEstablished));
    QElapsedTimer waited;
    waited.start();
    // Polls for up to 3000 ms, which is longer than the 2000 ms interval, so at least one tick
    // must pick up the arrival.
    while (Rows() < 5 && waited.elapsed() < 3000)
        QTest::qWait(20);
    ASSERT_EQ(Rows(), 5);
    EXPECT_EQ(log.Changed, 0);
    EXPECT_TRUE(viewer->SortDescending) << "the operator's sort stays";
    EXPECT_EQ(viewer->SortColumn, kEventColTime);
    EXPECT_EQ(Grid()->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    EXPECT_EQ(Cell(0, kEventColAddress), "9"); // newest time first when descending
    // Indices count from the newest event, so the arrival takes 1 and every older row's index
    // grows by one.
    EXPECT_EQ(Cell(0, kEventColIndex), "1");
    EXPECT_EQ(SelectedRow(), 3) << "the same event stays selected, one row further down";
    EXPECT_EQ(Cell(SelectedRow(), kEventColAddress), "1");
    EXPECT_EQ(viewer->SelectedGridRow, 4);

    // The arrival is marked, in more than colour; a press in the grid takes the mark away.
    const QModelIndex arrived = Grid()->model()->index(0, kEventColEvent);
    EXPECT_TRUE(arrived.data(Qt::FontRole).value<QFont>().bold());
    EXPECT_TRUE(arrived.data(Qt::BackgroundRole).isValid());
    EXPECT_FALSE(Grid()->model()->index(1, kEventColEvent).data(Qt::FontRole).isValid());
    // Any press in the grid clears the mark; row 1 is used here.
    QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {},
                      Grid()->visualRect(Grid()->model()->index(1, 0)).center());
    EXPECT_FALSE(Grid()->model()->index(0, kEventColEvent).data(Qt::FontRole).isValid());
}

// Loads 204 events so the grid scrolls, then follows arrivals. Where the view stays depends on
// whether the newest row was in view.
TEST_F(FrmEventLogTest, FollowKeepsTheScrollUnlessTheNewestRowWasInView)
{
    // Addresses cycle through 10 to 109, and each time is 0.000001 later than the one before, so
    // the batch is ordered by i and older than anything added later with Now().
    for (int i = 0; i < 200; ++i)
        log.AddEvent(Comm(static_cast<uint8_t>(10 + i % 100), kEventCommLost, Now() - 0.001 + 0.000001 * i));
    ShowAll();
    ASSERT_EQ(Rows(), 204);
    ASSERT_EQ(Cell(0, kEventColIndex), "1") << "numbered ascending: the newest row on top";
    // Emits the timer's timeout signal directly, so the viewer refreshes at once instead of after
    // two seconds.
    auto follow = [&](uint8_t address) {
        log.AddEvent(Comm(address, kEventCommEstablished));
        QMetaObject::invokeMethod(viewer->findChild<QTimer*>("tmr1"), "timeout");
    };

    // Reading further down: the rows in view stay in view, the arrival is not scrolled to.
    QApplication::processEvents();
    Grid()->scrollTo(Grid()->model()->index(100, 0), QAbstractItemView::PositionAtTop);
    const int top = Grid()->rowAt(0);
    // Row 100 is placed at the top, well away from the newest row 0, and the check confirms that
    // the scroll took effect.
    ASSERT_GT(top, 50);
    const QString topTime = Cell(top, kEventColTime);
    const QString topIndex = Cell(top, kEventColIndex);
    follow(1);
    ASSERT_EQ(Rows(), 205);
    // The arrival is inserted above everything else and the view moves down one row with it, so
    // the same event stays at the top with its index one higher.
    EXPECT_EQ(Grid()->rowAt(0), top + 1);
    EXPECT_EQ(Cell(Grid()->rowAt(0), kEventColTime), topTime);
    EXPECT_EQ(Cell(Grid()->rowAt(0), kEventColIndex).toInt(), topIndex.toInt() + 1);
    EXPECT_TRUE(Grid()->model()->index(0, 0).data(Qt::FontRole).value<QFont>().bold()) << "marked all the same";

    // At the newest row: the view stays with the newest events.
    Grid()->scrollToTop();
    follow(2);
    follow(3);
    ASSERT_EQ(Rows(), 207);
    EXPECT_EQ(Grid()->rowAt(0), 0);
    EXPECT_EQ(Cell(0, kEventColAddress), "3");
    // Marks add up until the next press in the grid, so the arrivals from addresses 1, 2 and 3 are
    // all still bold.
    for (int row = 0; row < 3; ++row)
        EXPECT_TRUE(Grid()->model()->index(row, 0).data(Qt::FontRole).value<QFont>().bold()) << row;

    // The same with the newest row at the bottom of an ascending time sort.
    ClickHeader(kEventColTime);
    ASSERT_FALSE(viewer->SortDescending);
    Grid()->scrollToBottom();
    follow(4);
    EXPECT_EQ(Cell(Rows() - 1, kEventColAddress), "4");
    const int newestTop = Grid()->rowViewportPosition(Rows() - 1);
    EXPECT_GE(newestTop, 0) << "the newest row in view";
    EXPECT_LE(newestTop + Grid()->rowHeight(Rows() - 1), Grid()->viewport()->height());
}

TEST_F(FrmEventLogTest, HeaderClicksSortAndDataClicksKeepTheSort)
{
    ShowAll();
    EXPECT_EQ(Cell(0, kEventColIndex), "1"); // index ascending after creation
    ClickHeader(kEventColTime);              // same direction, new column
    EXPECT_EQ(viewer->SortColumn, kEventColTime);
    EXPECT_FALSE(viewer->SortDescending);
    // Address 0 is the oldest event, so it carries index 4 and comes first in time-ascending
    // order.
    EXPECT_EQ(Cell(0, kEventColIndex), "4");
    ClickHeader(kEventColTime);
    EXPECT_TRUE(viewer->SortDescending);
    EXPECT_EQ(Cell(0, kEventColIndex), "1");
    ClickHeader(kEventColAddress); // keeps descending
    EXPECT_EQ(viewer->SortColumn, kEventColAddress);
    EXPECT_TRUE(viewer->SortDescending);
    // Sorted by address, largest first, the top row holds address 3.
    EXPECT_EQ(Cell(0, kEventColAddress), "3");

    QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {},
                      Grid()->visualRect(Grid()->model()->index(1, 3)).center());
    EXPECT_EQ(viewer->SelectedGridRow, 2);
    EXPECT_EQ(viewer->SortColumn, kEventColAddress);
    EXPECT_TRUE(viewer->SortDescending);
    EXPECT_EQ(SelectedRow(), 1);
}

TEST_F(FrmEventLogTest, NoToTheClearQuestionKeepsFileAndGrid)
{
    ShowAll();
    const uint64_t size = LiveSize();
    Child<QPushButton>("btnClear")->click();
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(LiveSize(), size);
    EXPECT_EQ(Rows(), 4);
    // A declined clear makes no backup copy.
    EXPECT_FALSE(fs::exists(folder.path() / "Backup" / "EventLog1.dat"));
}

TEST_F(FrmEventLogTest, YesClearsAndKeepsACopy)
{
    ShowAll();
    answer = true;
    Child<QPushButton>("btnClear")->click();
    EXPECT_EQ(LiveSize(), 0u);
    EXPECT_EQ(Rows(), 0);
    // The copy is the four records that were in the live file before the clear.
    EXPECT_EQ(fs::file_size(folder.path() / "Backup" / "EventLog1.dat"), 4 * kEventRecordSize);
    EXPECT_TRUE(errors.isEmpty());
    // The copy can be chosen at once.
    EXPECT_EQ(Child<QComboBox>("cmbLogFile")->findText("EventLog1.dat"), 1);
}

TEST_F(FrmEventLogTest, FailedClearIsReportedAndKeepsTheGrid)
{
    ShowAll();
    // A file at the backup folder's path keeps the copy from being made, so the clear fails.
    test::WriteBytes(folder.path() / "Backup", {}); // a file where the folder should be
    answer = true;
    Child<QPushButton>("btnClear")->click();
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(Rows(), 4);
    // The live file still holds its four records.
    EXPECT_EQ(LiveSize(), 4 * kEventRecordSize);
}

TEST_F(FrmEventLogTest, ArchiveIsShownReadOnly)
{
    {
        TEventLog older{folder.Path() + "Old/", "EventLog.dat", folder.Path() + "Backup/"};
        older.AddEvent(Comm(7, kEventCommLost, *EncodeDateTime({2024, 3, 1, 10, 0, 0})));
        older.AddEvent(Comm(7, kEventCommRecovered, *EncodeDateTime({2024, 3, 1, 11, 0, 0})));
        fs::create_directories(folder.path() / "Backup");
        fs::copy_file(older.FilePath(), folder.path() / "Backup" / "EventLog_000.dat");
    }
    ShowAll();
    auto* files = Child<QComboBox>("cmbLogFile");
    // One entry for the live file and one for the archive.
    ASSERT_EQ(files->count(), 2);
    files->setFocus();
    // Down moves from the live file to the archive.
    QTest::keyClick(files, Qt::Key_Down);
    ASSERT_TRUE(viewer->ShowsArchive());
    ASSERT_EQ(Rows(), 2);
    // Row 1 holds the 10:00 event, so the 11:00 event comes first in the default index order.
    EXPECT_EQ(Cell(1, kEventColTime), "2024-03-01 10:00:00");
    EXPECT_FALSE(Child<QPushButton>("btnClear")->isEnabled());
    EXPECT_FALSE(Child<QLabel>("lblReadOnly")->text().isEmpty());

    // New live events do not replace the archive on screen.
    log.AddEvent(Comm(1, kEventCommLost));
    // Forces a tick while the archive is on screen.
    QMetaObject::invokeMethod(viewer->findChild<QTimer*>("tmr1"), "timeout");
    EXPECT_EQ(Rows(), 2);

    QTest::keyClick(files, Qt::Key_Up);
    EXPECT_FALSE(viewer->ShowsArchive());
    // Back on the live file: its four events plus the one added while the archive was shown.
    EXPECT_EQ(Rows(), 5);
    EXPECT_TRUE(Child<QPushButton>("btnClear")->isEnabled());
}

} // namespace

namespace testing {

// The menu item and the toolbar button both open the viewer. After the viewer is closed, a second
// open shows the same instance rather than a new one.
TEST_F(MainWindowTest, EventLogMenuOpensOneViewerAndKeepsIt)
{
    TEventLog log{home.Path() + "Record/", "EventLog.dat", home.Path() + "Backup/"};
    // The global points at a local log, so it is set back to nullptr before that log goes out of
    // scope.
    EventLog = &log;
    auto* item = window->findChild<QAction*>("mni201");
    auto* tool = window->findChild<QAction*>("ToolButton4");
    ASSERT_TRUE(item && tool);
    EXPECT_TRUE(item->isEnabled());
    EXPECT_TRUE(tool->isEnabled());
    item->trigger();
    auto viewers = window->findChildren<TFrmEventLog*>();
    ASSERT_EQ(viewers.size(), 1);
    EXPECT_TRUE(viewers[0]->isVisible());
    viewers[0]->close();
    tool->trigger();
    EXPECT_EQ(window->findChildren<TFrmEventLog*>(), viewers);
    EXPECT_TRUE(viewers[0]->isVisible());
    // The window goes in TearDown, without events in between, and the viewer with it.
    EventLog = nullptr;
}

} // namespace testing
} // namespace pellor
