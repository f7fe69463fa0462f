/*
 * Tests the data-log viewer TFrmDataLog over a TDataLog in a temporary folder. SetUp adds four
 * April 2013 records, then builds the viewer on the same folder. It replaces the viewer's export
 * hooks so that saving writes out.csv there without asking for a path. ShowApril sets the year,
 * month, day mode and address filter, then clicks Search. The other helpers read the grid through
 * its model or click it with QTest. Tests cover captions in both languages, filtering, sorting by
 * header and cell clicks, large row counts and export, month deletion, the two sub-dialogs and the
 * main window's entries.
 */
#include "ui/data_log/frm_data_log.h"

#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>

#include "log/data_log.h"
#include "main_window_fixture.h"
#include "ui/common/language_change.h"
#include "modal_catcher.h"
#include "platform/day_time.h"
#include "support/temp_folder.h"
#include "ui/data_log/data_log_model.h"
#include "ui/data_log/frm_del_data_rec.h"
#include <QListWidget>

namespace pellor {
namespace {

// Builds one record at 10:00 on the given April 2013 day. EncodeDateTime's result is dereferenced
// unchecked, so the day must be valid. The load value 37.6 appears as "38" in column 8.
DataLogRecord Snapshot(int day, uint8_t address, double inputVoltA)
{
    DataLogRecord rec;
    rec.Time = *EncodeDateTime({2013, 4, day, 10, 0, 0});
    rec.Address = address;
    rec.Meas.InputVoltA = inputVoltA;
    rec.Meas.LoadPctA = 37.6;
    return rec;
}

class FrmDataLogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testing::App();
        Language = 0;
        // File order is 230.0, 229.94, 231.0, 228.0 (addresses 1, 2, 2, 1). Later checks compare
        // against this order, and 229.94 shows as "229.9" at one decimal.
        const DataLogRecord recs[] = {Snapshot(1, 1, 230.0), Snapshot(1, 2, 229.94), Snapshot(30, 2, 231.0),
                                      Snapshot(30, 1, 228.0)};
        for (const DataLogRecord& r : recs)
            log.AddRecord(r);
        viewer = std::make_unique<TFrmDataLog>(folder.Path());
        // The first hook returns the export path in place of a file dialog. The second receives a
        // widget and a string and does nothing.
        viewer->SetExportHooks(
            {[this](QWidget*) { return QString::fromStdString(folder.Path() + "out.csv"); },
             [](QWidget*, const QString&) {}});
    }
    void TearDown() override { Language = 0; }

    template <typename T> T* Child(const char* name) const
    {
        T* w = viewer->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Shows April 2013 with the given day (0 = month mode) and address (0 = all).
    void ShowApril(int day = 0, int address = 0)
    {
        viewer->show();
        Child<QSpinBox>("spedtYearD")->setValue(2013);
        Child<QSpinBox>("spedtMonthD")->setValue(4);
        // Day 0 selects month mode. Any other day selects date mode and then sets that day.
        Child<QRadioButton>(day ? "rdDataViewModeDate" : "rdDataViewModeMonth")->click();
        if (day)
            Child<QSpinBox>("spedtDateD")->setValue(day);
        // CheckBox1 turns the address filter on. It is clicked only when its state differs from
        // whether an address was asked for, since clicking toggles it.
        if ((address != 0) != Child<QAbstractButton>("CheckBox1")->isChecked())
            Child<QAbstractButton>("CheckBox1")->click();
        if (address)
            Child<QSpinBox>("SpinAddr")->setValue(address);
        Child<QPushButton>("btnSearch")->click();
    }
    QTableView* Grid() const { return Child<QTableView>("grdRecData"); }
    int Rows() const { return Grid()->model()->rowCount(); }
    QString Cell(int row, int column) const { return Grid()->model()->index(row, column).data().toString(); }
    QStringList Column(int column) const
    {
        QStringList out;
        for (int r = 0; r < Rows(); ++r)
            out << Cell(r, column);
        return out;
    }
    void ClickHeader(int column)
    {
        QHeaderView* header = Grid()->horizontalHeader();
        // Clicks 10 pixels into the section at mid-height, so the click lands inside that column's
        // header.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 10, header->height() / 2));
    }
    void ClickCell(int row, int column)
    {
        QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {},
                          Grid()->visualRect(Grid()->model()->index(row, column)).center());
    }

    test::TempFolder folder;
    TDataLog log{folder.Path()};
    std::unique_ptr<TFrmDataLog> viewer;
};

TEST_F(FrmDataLogTest, ControlsAndCaptionsInBothLanguages)
{
    // Every named control must exist as some QWidget. edt1 exists but stays hidden.
    for (const char* name :
         {"rdDataViewMode", "spedtYearD", "spedtMonthD", "spedtDateD", "CheckBox1", "SpinAddr", "btnSearch",
          "btnRefresh", "bsSkinButton1", "bsSkinButton2", "btnClearMonthData", "grdRecData", "edt1"})
        EXPECT_NE(viewer->findChild<QWidget*>(name), nullptr) << name;
    viewer->show();
    EXPECT_TRUE(viewer->isModal());
    EXPECT_TRUE(Child<QRadioButton>("rdDataViewModeMonth")->isChecked());
    EXPECT_FALSE(Child<QWidget>("spedtDateD")->isEnabled());
    EXPECT_FALSE(Child<QWidget>("SpinAddr")->isEnabled());
    EXPECT_FALSE(Child<QWidget>("edt1")->isVisible());
    EXPECT_EQ(viewer->windowTitle(), "Data Log");
    EXPECT_EQ(Child<QPushButton>("btnClearMonthData")->text(), "Clear Month Record");
    EXPECT_EQ(Grid()->model()->headerData(14, Qt::Horizontal).toString(), "BattSuppTime(min)");
    // Opening shows today's month, which has no file here: an empty grid and no message.
    EXPECT_EQ(Child<QSpinBox>("spedtMonthD")->value(), QDate::currentDate().month());
    EXPECT_EQ(Rows(), 0);

    // A viewer hidden during a switch shows the new language when it is shown again.
    viewer->hide();
    Language = 1;
    // Announcing happens while the viewer is hidden. The check is that showing it again picks up
    // the new captions.
    AnnounceLanguageChange();
    viewer->show();
    EXPECT_EQ(viewer->windowTitle(), "数据日志");
    EXPECT_EQ(Child<QPushButton>("bsSkinButton2")->text(), "日志设定");
    EXPECT_EQ(Grid()->model()->headerData(2, Qt::Horizontal).toString(), "输入A相电压(V)");
}

TEST_F(FrmDataLogTest, SearchFiltersByDayAndAddressInFileOrder)
{
    ShowApril();
    // Column 1 is the address and column 2 the A-phase input voltage. Month mode with no address
    // keeps file order. Columns 13 and 14 are blank for these records.
    EXPECT_EQ(Column(1), (QStringList{"1", "2", "2", "1"}));
    EXPECT_EQ(Cell(1, 2), "229.9");
    EXPECT_EQ(Cell(1, 8), "38");
    EXPECT_EQ(Cell(1, 13), "");
    EXPECT_EQ(Cell(1, 14), "");
    // Address 2 alone leaves its two records, in file order.
    ShowApril(0, 2);
    EXPECT_EQ(Column(2), (QStringList{"229.9", "231.0"}));
    ShowApril(30);
    EXPECT_EQ(Column(2), (QStringList{"231.0", "228.0"}));
    ShowApril(31); // April has 30 days
    EXPECT_EQ(Rows(), 0);
}

TEST_F(FrmDataLogTest, HeaderAndCellClicksSortAndASearchGoesBackToFileOrder)
{
    ShowApril();
    ClickHeader(2); // another column: ascending
    EXPECT_EQ(Column(2), (QStringList{"228.0", "229.9", "230.0", "231.0"}));
    ClickHeader(2); // the same column again: descending
    EXPECT_EQ(Column(2), (QStringList{"231.0", "230.0", "229.9", "228.0"}));
    ClickCell(0, 2); // a data cell of the sort column reverses too
    EXPECT_EQ(Column(2), (QStringList{"228.0", "229.9", "230.0", "231.0"}));
    // Ties keep file order. The address 1 rows come first (230.0, 228.0), then the address 2 rows
    // (229.9, 231.0).
    ClickCell(0, 1); // address ascending, ties in file order
    EXPECT_EQ(Column(2), (QStringList{"230.0", "228.0", "229.9", "231.0"}));
    // Refresh searches again, which restores file order.
    Child<QPushButton>("btnRefresh")->click();
    EXPECT_EQ(Column(2), (QStringList{"230.0", "229.9", "231.0", "228.0"}));
}

TEST_F(FrmDataLogTest, MoreThan65535RowsAreShownWholeAndExported)
{
    std::vector<DataLogRecord> recs;
    // Days 2 to 21 and addresses 1 to 3 keep every record inside April.
    for (int i = 0; i < 70000; ++i)
        recs.push_back(Snapshot(2 + i % 20, static_cast<uint8_t>(1 + i % 3), 200 + i % 50));
    ASSERT_EQ(log.AddRecords(recs), 70000);
    ShowApril();
    // 70000 new records plus the four from SetUp give 70004 rows, which is above 65535.
    ASSERT_EQ(Rows(), 70004);
    EXPECT_EQ(Cell(0, 2), "230.0");
    // The last record has i = 69999, so its voltage is 200 + 49 = 249, shown as "249.0".
    EXPECT_EQ(Cell(70003, 2), QString::number(200 + 69999 % 50) + ".0");
    Grid()->scrollToBottom();
    Child<QPushButton>("bsSkinButton1")->click();
    const std::string csv = folder.Read("out.csv");
    // Every row is written regardless of scroll position, with one line more than the row count.
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 70005);
    EXPECT_NE(csv.find("2013-04-01 10:00:00,2,229.9,"), std::string::npos);
}

TEST_F(FrmDataLogTest, DeletingTheShownMonthEmptiesTheGrid)
{
    ShowApril();
    ASSERT_EQ(Rows(), 4);
    // Runs when the delete dialog opens modally. It answers yes, selects the first listed month,
    // deletes it, then rejects to close, so the viewer must end with an empty grid.
    test::TModalCatcher catcher([](QWidget* modal) {
        auto* dialog = qobject_cast<TFrmDelDataRec*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->SetQuestion([] { return true; });
        dialog->findChild<QListWidget*>("ListBox1")->setCurrentRow(0);
        dialog->btnDeleteClick();
        dialog->reject();
    });
    Child<QPushButton>("btnClearMonthData")->click();
    EXPECT_EQ(Rows(), 0);
    EXPECT_FALSE(std::filesystem::exists(viewer->MonthFile()));
}

TEST_F(FrmDataLogTest, ButtonsOpenTheTwoDialogs)
{
    int settings = 0, deletions = 0;
    // Both hooks stand in for the real dialogs, and each button click calls its hook exactly once.
    viewer->SetLogSettingDialog([&] { ++settings; });
    viewer->SetClearMonthDialog([&] { ++deletions; });
    viewer->show();
    Child<QPushButton>("bsSkinButton2")->click();
    Child<QPushButton>("btnClearMonthData")->click();
    EXPECT_EQ(settings, 1);
    EXPECT_EQ(deletions, 1);
}

} // namespace

namespace testing {

TEST_F(MainWindowTest, DataLogAndLogSettingEntriesOpenFreshModalWindows)
{
    // The global DataLog points at a local log for this test and is set back to null at the end.
    TDataLog log{home.Path() + "Record/"};
    DataLog = &log;
    for (const char* name : {"mni202", "mni203", "ToolButton5", "ToolButton8"})
        EXPECT_TRUE(window->findChild<QAction*>(QString::fromLatin1(name))->isEnabled()) << name;
    QStringList seen;
    // Every modal opened by the actions is recorded by object name and rejected at once.
    test::TModalCatcher catcher([&](QWidget* modal) {
        seen << modal->objectName();
        static_cast<QDialog*>(modal)->reject();
    });
    for (const char* name : {"mni202", "ToolButton5", "mni203", "ToolButton8"})
        window->findChild<QAction*>(QString::fromLatin1(name))->trigger();
    EXPECT_EQ(seen, (QStringList{"FrmDataLog", "FrmDataLog", "FrmDataLogSet", "FrmDataLogSet"}));
    // Made for each use and gone after it.
    EXPECT_TRUE(window->findChildren<TFrmDataLog*>().isEmpty());
    DataLog = nullptr;
}

} // namespace testing
} // namespace pellor
