/*
 * Tests the unit history window and its helpers. Two table-driven tests cover the time range a
 * span picks around a date, and the time-axis ticks and labels for a view's length. The fixture
 * writes a day of per-minute data-log snapshots for units 3 and 4, a few minutes on either side of
 * May's end, and a raw event file. It then opens the history window for unit 3 over that folder.
 * Tests check loaded snapshots, gaps, event marks, chart runs, zoom and pan, CSV and PNG export,
 * accessible names in both languages, and opening the window from the data log viewer, the tree's
 * menu, the graph page and the data page.
 */
#include "ui/history/frm_history.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QMenu>
#include <gtest/gtest.h>

#include <fstream>

#include "log/data_log.h"
#include "log/event_record.h"
#include "main_window_fixture.h"
#include "platform/day_time.h"
#include "protocol/link_state.h"
#include "support/temp_folder.h"
#include "ui/data_log/frm_data_log.h"
#include "ui/history/history_range.h"
#include "ui/history/history_time_axis.h"
#include "ui/widgets/trend_chart.h"

namespace pellor {
namespace {

// Converts calendar fields to the day-based time values the records use, dereferencing
// EncodeDateTime's result, so the fields must form a valid date and time.
double At(int y, int m, int d, int h = 0, int min = 0, int s = 0)
{
    return *EncodeDateTime({y, m, d, h, min, s});
}

TEST(HistoryRangeOf, SpansAtADate)
{
    struct Case
    {
        const char* name;
        HistorySpan span;
        QDate date, until;
        double from, to;
    };
    // Ranges are half open and end at the next midnight. A week is the seven days that end with
    // the date, 04-27 up to 05-04. A month in December ends on the first of the next year. From-to
    // includes its last day and puts swapped dates in order.
    const Case cases[] = {
        {"day", HistorySpan::Day, {2026, 5, 3}, {}, At(2026, 5, 3), At(2026, 5, 4)},
        {"week ends with the date", HistorySpan::Week, {2026, 5, 3}, {}, At(2026, 4, 27), At(2026, 5, 4)},
        {"month", HistorySpan::Month, {2026, 12, 17}, {}, At(2026, 12, 1), At(2027, 1, 1)},
        {"from-to", HistorySpan::FromTo, {2026, 4, 30}, {2026, 5, 1}, At(2026, 4, 30), At(2026, 5, 2)},
        {"from-to swapped", HistorySpan::FromTo, {2026, 5, 1}, {2026, 4, 30}, At(2026, 4, 30), At(2026, 5, 2)},
    };
    for (const Case& c : cases) {
        const auto [from, to] = HistoryRangeOf(c.span, c.date, c.until);
        EXPECT_DOUBLE_EQ(from, c.from) << c.name;
        EXPECT_DOUBLE_EQ(to, c.to) << c.name;
    }
}

TEST(HistoryTimeTicks, StepsAndLabelsForTheViewsLength)
{
    struct Case
    {
        const char* name;
        double from, to;
        int maxTicks;
        std::vector<std::string> labels;
    };
    // Each view yields at most maxTicks ticks. A day gets six-hour steps, with midnights labelled
    // by month and day. 09:58 to 10:08 gets five-minute steps, and a 15-second span gets
    // ten-second steps. A week starting at noon begins its day labels at the next midnight.
    const Case cases[] = {
        {"a day in steps of six hours", At(2026, 5, 3), At(2026, 5, 4), 5,
         {"05-03", "06:00", "12:00", "18:00", "05-04"}},
        {"ten minutes", At(2026, 5, 3, 9, 58), At(2026, 5, 3, 10, 8), 3, {"10:00", "10:05"}},
        {"seconds", At(2026, 5, 3, 9, 59, 50), At(2026, 5, 3, 10, 0, 5), 2, {"09:59:50", "10:00:00"}},
        {"a week in days", At(2026, 4, 27, 12), At(2026, 5, 4), 8,
         {"04-28", "04-29", "04-30", "05-01", "05-02", "05-03", "05-04"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> labels;
        for (const HistoryTimeTick& tick : HistoryTimeTicks(c.from, c.to, c.maxTicks))
            labels.push_back(tick.Label);
        EXPECT_EQ(labels, c.labels) << c.name;
    }
}

// One day of unit 3 every minute with an hour's outage from 10:00, a dip at 09:30, and unit 4
// every minute beside it; the event log holds unit 3's events of that day and others.
class FrmHistoryTest : public ::testing::Test
{
protected:
    // Times are counted in days, so a minute is 1/1440.
    static constexpr double kMinute = 1.0 / 1440;

    void SetUp() override
    {
        testing::App();
        Language = 0;
        RecInterval = 599;   // a snapshot a minute
        std::vector<DataLogRecord> recs;
        const double day = At(2026, 5, 3);
        for (int minute = 0; minute < 1440; ++minute) {
            DataLogRecord rec;
            rec.Time = day + minute * kMinute;
            // Unit 3 misses minutes 600 to 659, the outage from 10:00 to 10:59, which leaves 1440
            // - 60 = 1380 snapshots. Minute 570 is 09:30, the dip to 180.
            if (minute < 600 || minute >= 660) {
                rec.Address = 3;
                rec.Meas.InputVoltA = minute == 570 ? 180 : 230;
                rec.Meas.OutputFreq = 50;
                rec.Meas.BattCapacity = 100;
                recs.push_back(rec);
            }
            // The same record is reused, so unit 4 carries unit 3's other values but its own input
            // voltage of 100. It has all 1440 minutes.
            rec.Address = 4;
            rec.Meas.InputVoltA = 100;
            recs.push_back(rec);
        }
        // The first minutes of the next month for a range across the month's end.
        for (int minute = 0; minute < 3; ++minute) {
            DataLogRecord rec;
            rec.Address = 3;
            rec.Time = At(2026, 6, 1) + minute * kMinute;
            rec.Meas.InputVoltA = 231;
            recs.push_back(rec);
            rec.Time = At(2026, 5, 31, 23, 57) + minute * kMinute;
            recs.push_back(rec);
        }
        log.AddRecords(recs);

        auto event = [](double time, uint8_t address, uint8_t kind, int32_t code) {
            EventRecord rec;
            rec.Time = time;
            rec.Address = address;
            rec.Kind = kind;
            rec.EventCode = code;
            return rec;
        };
        // Only three events belong to unit 3 on the 3rd: 09:30, 10:00:30 and 11:00:10. The others
        // are for address 0, unit 4 or the next day.
        const EventRecord events[] = {
            event(At(2026, 5, 3, 8), 0, kEventKindComm, kEventProgramStarted),
            event(At(2026, 5, 3, 9, 30), 3, kEventKindMode, 5),
            event(At(2026, 5, 3, 10, 0, 30), 3, kEventKindComm, kEventCommLost),
            event(At(2026, 5, 3, 11, 0, 10), 3, kEventKindComm, kEventCommEstablished),
            event(At(2026, 5, 3, 12), 4, kEventKindComm, kEventCommLost),
            event(At(2026, 5, 4, 1), 3, kEventKindComm, kEventCommLost),
        };
        // The event file is written record by record with WriteEventRecord, in the order of the
        // array.
        std::ofstream file(folder.Path() + "EventLog.dat", std::ios::binary);
        for (const EventRecord& e : events) {
            uint8_t bytes[kEventRecordSize];
            WriteEventRecord(e, std::span<uint8_t, kEventRecordSize>(bytes));
            file.write(reinterpret_cast<const char*>(bytes), kEventRecordSize);
        }
        file.close();

        view = std::make_unique<TFrmHistory>(THistorySource{folder.Path(), folder.Path() + "EventLog.dat"}, 3,
                                             QStringLiteral("UPS-3"));
        // A fixed size makes chart geometry, and so the pixel-based zoom and tooltip checks, the
        // same on every run.
        view->resize(1000, 900);
        view->show();
    }
    void TearDown() override
    {
        // The window is destroyed first, then the globals the fixture changed go back to their
        // defaults for the next test.
        view.reset();
        Language = 0;
        RecInterval = kDefaultRecInterval;
    }

    THistoryChart* Chart(const char* name) const { return testing::Find<THistoryChart>(*view, name); }

    test::TempFolder folder;
    TDataLog log{folder.Path()};
    std::unique_ptr<TFrmHistory> view;
};

TEST_F(FrmHistoryTest, ADayWithAnOutageReadsOneUnitGapAndMarks)
{
    view->ShowRange(HistorySpan::Day, QDate(2026, 5, 3));
    const UnitHistory& h = view->History();
    // 1380 is the 1440 minutes of the day minus the hour of the outage.
    ASSERT_EQ(h.Size(), 1380u);
    for (double v : h.Values[kHistInputVoltA])
        ASSERT_NE(v, 100) << "another unit's value";
    ASSERT_EQ(view->Gaps().size(), 1u);
    // The gap runs from the last snapshot before the outage, at 09:59, to the first one after it,
    // at 11:00.
    EXPECT_NEAR(view->Gaps()[0].From, At(2026, 5, 3, 9, 59), 1e-9);
    EXPECT_NEAR(view->Gaps()[0].To, At(2026, 5, 3, 11, 0), 1e-9);

    // The outage is drawn as a gap: two runs on every chart.
    for (const char* name : {"chtInputVoltage", "chtOutputVoltage", "chtLoad", "chtFrequency", "chtBattVoltage",
                             "chtBattCapacity"}) {
        THistoryChart* chart = Chart(name);
        EXPECT_DOUBLE_EQ(chart->viewFrom(), At(2026, 5, 3)) << name;
        EXPECT_DOUBLE_EQ(chart->viewTo(), At(2026, 5, 4)) << name;
        // Series 0 of each chart is split by the gap into one run before it and one after.
        EXPECT_EQ(chart->runs(0).size(), 2u) << name;
    }
    // The dip survives the buckets.
    double lowest = 1e9;
    for (const HistoryRun& run : Chart("chtInputVoltage")->runs(0))
        for (const HistoryPoint& p : run)
            lowest = std::min(lowest, p.Value);
    EXPECT_EQ(lowest, 180);

    // Unit 3's three events of the day, with their texts as tooltips.
    ASSERT_EQ(view->Marks().size(), 3u);
    EXPECT_EQ(view->Marks()[1].Text, QStringLiteral("2026-05-03 10:00:30  Communication lost"));
    THistoryChart* chart = Chart("chtLoad");
    // Places a point at the mark's time and the plot area's vertical centre.
    const QPoint onMark(qRound(chart->xAt(view->Marks()[1].Time)), qRound(chart->plotArea().center().y()));
    EXPECT_TRUE(chart->toolTipAt(onMark).contains(QStringLiteral("Communication lost")));
    const QPoint inGap(qRound(chart->xAt(At(2026, 5, 3, 10, 30))), onMark.y());
    // 10:30 lies inside the gap, so the tooltip there describes the gap, starting from its 09:59
    // snapshot.
    EXPECT_TRUE(chart->toolTipAt(inGap).startsWith(QStringLiteral("No snapshot from 2026-05-03 09:59:00")));
    EXPECT_EQ(testing::Find<QLabel>(*view, "lblStatus")->text(), QStringLiteral("Snapshots: 1380, gaps: 1, events: 3"));

    Language = 1;
    // Applying the language re-texts the marks and chart titles that already exist.
    view->ApplyLanguage();
    EXPECT_EQ(view->Marks()[1].Text, QStringLiteral("2026-05-03 10:00:30  通讯中断"));
    EXPECT_EQ(chart->title(), QStringLiteral("负载率(%)"));
}

TEST_F(FrmHistoryTest, ARangeAcrossTheMonthsEndReadsBothFiles)
{
    // May 31 to June 1 covers 23:57 to 00:02: six snapshots a minute apart, so no gap is found
    // between the two days.
    view->ShowRange(HistorySpan::FromTo, QDate(2026, 5, 31), QDate(2026, 6, 1));
    const UnitHistory& h = view->History();
    ASSERT_EQ(h.Size(), 6u);
    EXPECT_NEAR(h.Time.front(), At(2026, 5, 31, 23, 57), 1e-9);
    EXPECT_NEAR(h.Time.back(), At(2026, 6, 1, 0, 2), 1e-9);
    EXPECT_TRUE(view->Gaps().empty());
}

TEST_F(FrmHistoryTest, ZoomAndPanMoveAllChartsTogetherWithinTheRange)
{
    view->ShowRange(HistorySpan::Day, QDate(2026, 5, 3));
    THistoryChart* input = Chart("chtInputVoltage");
    THistoryChart* capacity = Chart("chtBattCapacity");

    // A dragged rectangle zooms to the times it spans.
    const QRectF area = input->plotArea();
    // The drag spans a quarter to a half of the plot's width. The release is 20 pixels lower, but
    // only the times it spans set the view.
    const int x0 = qRound(area.left() + area.width() / 4);
    const int x1 = qRound(area.left() + area.width() / 2);
    const int y = qRound(area.center().y());
    const double t0 = input->timeAt(x0), t1 = input->timeAt(x1);
    QTest::mousePress(input, Qt::LeftButton, {}, QPoint(x0, y));
    QTest::mouseMove(input, QPoint(x1, y + 20));
    QTest::mouseRelease(input, Qt::LeftButton, {}, QPoint(x1, y + 20));
    EXPECT_NEAR(view->ViewFrom(), t0, 1e-9);
    EXPECT_NEAR(view->ViewTo(), t1, 1e-9);
    EXPECT_DOUBLE_EQ(capacity->viewFrom(), view->ViewFrom());
    EXPECT_DOUBLE_EQ(capacity->viewTo(), view->ViewTo());

    // The wheel zooms about the pointer: the time under it stays where it is.
    const QPoint pointer(x0 + 30, y);
    const double under = input->timeAt(pointer.x());
    // One notch of 120 toward zoom-in shrinks the view to 0.8 of its length about the pointer.
    QWheelEvent wheel(pointer, input->mapToGlobal(pointer), {}, QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(input, &wheel);
    EXPECT_NEAR((view->ViewTo() - view->ViewFrom()), (t1 - t0) * 0.8, 1e-9);
    EXPECT_NEAR(input->timeAt(pointer.x()), under, 1e-9);

    // Panning stops at the range's ends; zooming in stops at a minute; the whole range comes back.
    view->Pan(-10);
    EXPECT_DOUBLE_EQ(view->ViewFrom(), At(2026, 5, 3));
    QTest::keyClick(capacity, Qt::Key_Right);
    EXPECT_GT(capacity->viewFrom(), At(2026, 5, 3));
    // Thirty clicks are enough to reach the minimum view length, which the zoom then holds.
    for (int i = 0; i < 30; ++i)
        testing::Find<QPushButton>(*view, "btnZoomIn")->click();
    EXPECT_NEAR(view->ViewTo() - view->ViewFrom(), TFrmHistory::kMinViewDays, 1e-9);
    testing::Find<QPushButton>(*view, "btnWholeRange")->click();
    EXPECT_DOUBLE_EQ(input->viewFrom(), At(2026, 5, 3));
    EXPECT_DOUBLE_EQ(input->viewTo(), At(2026, 5, 4));
}

TEST_F(FrmHistoryTest, ExportsTheShownRangeAsCsvAndTheShownChartsAsAPicture)
{
    view->ShowRange(HistorySpan::Day, QDate(2026, 5, 3));
    // The view from 08:59:30 to 09:02:30 holds the snapshots of 09:00, 09:01 and 09:02.
    view->SetView(At(2026, 5, 3, 8, 59, 30), At(2026, 5, 3, 9, 2, 30));
    const QString csv = QString::fromStdString(folder.Path() + "view.csv");
    // The file question returns the CSV path. The second hook fails the test if it is ever called.
    view->SetExportHooks({[&](QWidget*) { return csv; }, [](QWidget*, const QString&) { ADD_FAILURE(); }});
    ASSERT_TRUE(view->ExportCsv());
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4) << "heading and the three snapshots of 09:00 to 09:02";
    // A line holds the time, address 3, then input voltage with one decimal.
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("2026-05-03 09:00:00,3,230.0,")));

    testing::Find<QCheckBox>(*view, "chkLoad")->click();
    EXPECT_FALSE(Chart("chtLoad")->isVisible());
    const QString png = QString::fromStdString(folder.Path() + "charts");
    view->SetPngFileQuestion([&](QWidget*) { return png; });
    ASSERT_TRUE(view->ExportPng());
    // The question returns a name without an extension, and the saved picture has .png added.
    QImage image(png + QStringLiteral(".png"));
    ASSERT_FALSE(image.isNull());
    // The picture has the size of a grab of the chart host, taken after the load chart was hidden.
    EXPECT_EQ(image.size(), testing::Find<QWidget>(*view, "plotHost")->grab().size());
}

TEST_F(FrmHistoryTest, EveryControlIsNamedInBothLanguages)
{
    const char* names[] = {"cmbRange", "dtFrom", "dtTo", "btnShow", "btnZoomIn", "btnZoomOut", "btnPanLeft",
                           "btnPanRight", "btnWholeRange", "btnExportPng", "btnExportCsv", "chkInputVoltage",
                           "chkOutputVoltage", "chkLoad", "chkFrequency", "chkBattVoltage", "chkBattCapacity",
                           "chtInputVoltage", "chtOutputVoltage", "chtLoad", "chtFrequency", "chtBattVoltage",
                           "chtBattCapacity"};
    QStringList english;
    for (const char* name : names) {
        QWidget* w = testing::Find<QWidget>(*view, name);
        EXPECT_FALSE(w->accessibleName().isEmpty()) << name;
        // Every control must be reachable with Tab.
        EXPECT_NE(w->focusPolicy() & Qt::TabFocus, 0) << name;
        english << w->accessibleName();
    }
    Language = 1;
    view->ApplyLanguage();
    // Each accessible name must change after the switch to Chinese.
    for (size_t i = 0; i < std::size(names); ++i)
        EXPECT_NE(testing::Find<QWidget>(*view, names[i])->accessibleName(), english[static_cast<qsizetype>(i)])
            << names[i];
    EXPECT_EQ(testing::Find<QPushButton>(*view, "btnWholeRange")->text(), QStringLiteral("全部"));
    EXPECT_TRUE(view->windowTitle().startsWith(QStringLiteral("历史曲线 - UPS-3")));
}

TEST_F(FrmHistoryTest, TheDataLogViewerOpensTheHistoryOfARowsUnitAndDay)
{
    TFrmDataLog viewer(folder.Path());
    viewer.show();
    // Month mode for May 2026 lists the fixture's snapshots.
    testing::Find<QAbstractButton>(viewer, "rdDataViewModeMonth")->click();
    viewer.findChild<QSpinBox*>(QStringLiteral("spedtYearD"))->setValue(2026);
    viewer.findChild<QSpinBox*>(QStringLiteral("spedtMonthD"))->setValue(5);
    viewer.Search();
    auto* history = testing::Find<QPushButton>(viewer, "btnHistory");
    // The history button is disabled until a row is current.
    EXPECT_FALSE(history->isEnabled()) << "no row chosen";
    auto* grid = testing::Find<QTableView>(viewer, "grdRecData");
    grid->setCurrentIndex(grid->model()->index(1, 0));   // unit 4 at 00:00 on the 3rd
    ASSERT_TRUE(history->isEnabled());
    history->click();
    auto* opened = viewer.findChild<TFrmHistory*>();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->Address(), 4);
    EXPECT_DOUBLE_EQ(opened->RangeFrom(), At(2026, 5, 3));
    // Unit 4 has a snapshot every minute, so its day holds all 1440.
    EXPECT_EQ(opened->History().Size(), 1440u);
    opened->close();
}

} // namespace

namespace testing {
namespace {

// The graph page names the selected unit. Its trend restarts for each unit and opens that unit's
// history, and the caption follows the language.
TEST_F(MainWindowTest, GraphPageNamesItsUnitAndStartsAfreshForAnother)
{
    // Both units answer: a unit without current values draws no points at all.
    for (const uint8_t address : {1, 2}) {
        // Both units are marked as linked so that each refresh takes their values.
        DeviceTable[address].LinkState = kLinkOk;
        DeviceTable[address].Mode = 4;
    }
    DeviceTable[1].Meas.InputVoltA = 230;
    DeviceTable[2].Meas.InputVoltA = 120;
    window->TreeView1Click(DeviceNode(0));
    FullRefresh();
    // Two refreshes give unit 1 two points.
    FullRefresh();
    EXPECT_EQ(Control<TTrendChart>("Chart1")->pointCount(0), 2);
    EXPECT_EQ(Control<QLabel>("lblGraphUnit")->text(), QStringLiteral("UPS-1 (address 1)"));

    window->TreeView1Click(DeviceNode(1));
    FullRefresh();
    // After the switch to unit 2, a single refresh gives one point, so unit 1's points were
    // dropped.
    EXPECT_EQ(Control<TTrendChart>("Chart1")->pointCount(0), 1) << "unit 1's points are not unit 2's";
    EXPECT_EQ(Control<QLabel>("lblGraphUnit")->text(), QStringLiteral("UPS-2 (address 2)"));
    EXPECT_TRUE(Control<QPushButton>("btnGraphHistory")->isEnabled());

    Control<QPushButton>("btnGraphHistory")->click();
    auto* opened = window->findChild<TFrmHistory*>();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->Address(), 2);
    opened->close();

    Language = 1;
    window->ApplyLanguage();
    EXPECT_EQ(Control<QLabel>("lblGraphUnit")->text(), QStringLiteral("UPS-2 (地址 2)"));
    EXPECT_EQ(Control<QPushButton>("btnHistory")->text(), QStringLiteral("历史曲线"));
}

// The tree's context menu and the data page's button each open the history of the unit currently
// chosen.
TEST_F(MainWindowTest, TheTreesMenuAndTheDataPageOpenTheHistoryOfTheCurrentUnit)
{
    window->show();
    auto* tree = Control<QTreeWidget>("TreeView1");
    tree->setCurrentItem(DeviceNode(2)->child(0));   // a page node of unit 3
    bool offered = false;
    // 50 ms later the timer looks for the active popup menu and closes it. It triggers the History
    // action only if that action is enabled and its text, with the accelerator's ampersand
    // removed, reads History.
    QTimer::singleShot(50, [&offered] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QAction* history = menu != nullptr ? menu->findChild<QAction*>(QStringLiteral("mniHistory")) : nullptr;
        if (menu != nullptr)
            menu->close();
        if (history != nullptr && history->isEnabled() && QString(history->text()).remove(QLatin1Char('&')) == QStringLiteral("History")) {
            offered = true;
            history->trigger();
        }
    });
    // Emits the signal directly instead of clicking, so the menu opens at a fixed point.
    emit tree->customContextMenuRequested(QPoint(5, 5));
    ASSERT_TRUE(offered);
    auto* opened = window->findChild<TFrmHistory*>();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->Address(), 3);
    EXPECT_EQ(opened->windowTitle(), QStringLiteral("History - UPS-3 (address 3)"));
    // Deleting the window lets the next findChild find only the window that the data page opens.
    delete opened;

    window->TreeView1Click(DeviceNode(1));
    // On the data page, btnHistory opens the history for unit 2, the unit chosen in the tree.
    window->ShowPage(TFrmMain::Page::Data);
    Control<QPushButton>("btnHistory")->click();
    opened = window->findChild<TFrmHistory*>();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->Address(), 2);
    delete opened;
}

} // namespace
} // namespace testing
} // namespace pellor
