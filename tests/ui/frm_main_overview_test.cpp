/*
 * Checks the overview page, which lists every unit, along with the site alarm banner, the dashes
 * shown for units that are not answering, and the first-start page for an empty list. It also
 * checks the rule that sizes the gauges as the window grows, and the hint text shown when a bus
 * search finds nothing. Answering() and Lose() put DeviceTable records into known states,
 * FullRefresh() pushes them to the widgets, and OverviewWindowTest adds helpers that read the
 * table and the page stack. Text is checked in English, and in Chinese after the mni401 action is
 * triggered.
 */
#include <QAbstractItemModelTester>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <filesystem>

#include "main_window_fixture.h"
#include "protocol/link_state.h"
#include "ui/equipment/frm_equip_search.h"
#include "ui/equipment/search_hint.h"
#include "ui/main_window/window_growth.h"
#include "ui/overview/overview_row.h"
#include "ui/widgets/load_bar.h"
#include "ui/widgets/pointer_gauge.h"

namespace pellor::testing {
namespace {

// The em dash shown in place of any value that is not a live measurement.
const QString kDash = QString::fromUtf8("—");

// Mode 4 is listed as "Online" and mode 5 as "On battery" in these tests. Mode 5 also sets
// InputSupply to 2, and every other mode sets it to 1. Output is fixed at 220 V, load at 35 % and
// battery capacity at 90.
void Answering(DeviceRecord& rec, int32_t mode, double volts)
{
    rec.LinkState = kLinkOk;
    rec.FailCount = 0;
    rec.Mode = mode;
    rec.InputSupply = mode == 5 ? 2 : 1;
    rec.Meas.InputVoltA = rec.Meas.InputVoltB = rec.Meas.InputVoltC = volts;
    rec.Meas.OutputVoltA = rec.Meas.OutputVoltB = rec.Meas.OutputVoltC = 220;
    rec.Meas.LoadPctA = 35;
    rec.Meas.BattCapacity = 90;
}

// A FailCount of 10 marks the unit as lost after failed requests, which the table shows as "Lost
// since …". A lost record with no failed request is shown as "Not yet read" instead (see the test
// below).
void Lose(DeviceRecord& rec)
{
    rec.LinkState = kLinkLost;
    rec.FailCount = 10;
}

class OverviewWindowTest : public MainWindowTest
{
protected:
    QTableView* Table() const { return Control<QTableView>("tblOverview"); }
    QStackedWidget* Pages() const { return Control<QStackedWidget>("bsSkinPageControl1"); }
    // Reads the display text of a cell in the overview model.
    QString Cell(int row, int column) const { return Table()->model()->index(row, column).data().toString(); }
};

TEST_F(OverviewWindowTest, ListsEveryUnitWorstFirstAndEnterOpensTheUnitsDataPage)
{
    // With Fatal mode, any inconsistency the model shows while rows change during the refresh
    // stops the test at once.
    QAbstractItemModelTester tester(Table()->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    Answering(DeviceTable[1], 4, 230);
    Answering(DeviceTable[2], 5, 0);
    Lose(DeviceTable[3]);
    FullRefresh();

    window->ShowOverview();
    EXPECT_EQ(Pages()->currentWidget(), Control("tabOverview"));
    EXPECT_TRUE(Control<QPushButton>("btnAllUnits")->isChecked());
    // There are three rows, worst first: the lost UPS-3, then the on-battery UPS-2, then the
    // online UPS-1.
    ASSERT_EQ(Table()->model()->rowCount(), 3);
    EXPECT_EQ(Cell(0, kColName), QStringLiteral("UPS-3"));
    EXPECT_TRUE(Cell(0, kColState).startsWith(QStringLiteral("Lost since "))) << Cell(0, kColState).toStdString();
    EXPECT_EQ(Cell(1, kColName), QStringLiteral("UPS-2"));
    EXPECT_EQ(Cell(1, kColState), QStringLiteral("On battery"));
    EXPECT_EQ(Cell(2, kColState), QStringLiteral("Online"));
    EXPECT_EQ(Cell(2, kColInputV), QStringLiteral("230.0"));
    // The lost unit in row 0 shows a dash for input voltage rather than a stale or zero reading.
    EXPECT_EQ(Cell(0, kColInputV), kDash);

    // The unit on battery, from the keyboard.
    Table()->setCurrentIndex(Table()->model()->index(1, 0));
    // Return on row 1 opens that unit's data page: page 0 of the page stack, tab 0 of the inner
    // tabs, and its tree node as the current item.
    QTest::keyClick(Table(), Qt::Key_Return);
    EXPECT_EQ(GetSelDevAddr(), 2);
    EXPECT_EQ(Pages()->currentIndex(), 0);
    EXPECT_EQ(Control<QTabWidget>("bsSkinPageControl2")->currentIndex(), 0);
    EXPECT_FALSE(Control<QPushButton>("btnAllUnits")->isChecked());
    EXPECT_EQ(Control<QTreeWidget>("TreeView1")->currentItem(), DeviceNode(1));

    // And back by the button beside the tree.
    Control<QPushButton>("btnAllUnits")->click();
    EXPECT_EQ(Pages()->currentWidget(), Control("tabOverview"));
}

TEST_F(OverviewWindowTest, BannerSaysWhatIsWrongAndOpensTheOverview)
{
    Answering(DeviceTable[1], 5, 0);
    Answering(DeviceTable[2], 5, 0);
    Lose(DeviceTable[3]);
    auto* banner = Control<QPushButton>("btnSiteBanner");
    FullRefresh();
    ASSERT_TRUE(banner->isVisibleTo(window.get()));
    // Counts are written per kind, and the singular is used for one unit. Only the start is
    // compared, so more text may follow the summary on the button.
    EXPECT_TRUE(banner->text().startsWith(QString::fromUtf8("2 units on battery · 1 unit lost")))
        << banner->text().toStdString();
    EXPECT_EQ(banner->accessibleName(), QStringLiteral("Site alarm banner"));
    EXPECT_EQ(banner->accessibleDescription(), QString::fromUtf8("2 units on battery · 1 unit lost"));

    // Selecting a unit leaves the overview, so the banner click that follows has somewhere to
    // return from.
    window->TreeView1Click(DeviceNode(0));
    ASSERT_NE(Pages()->currentWidget(), Control("tabOverview"));
    banner->click();
    EXPECT_EQ(Pages()->currentWidget(), Control("tabOverview"));

    // After the language switch, the banner description, the button text and the table header are
    // all in Chinese.
    Control<QAction>("mni401")->trigger();
    EXPECT_EQ(banner->accessibleDescription(), QString::fromUtf8("2 台电池供电 · 1 台通讯中断"));
    EXPECT_EQ(Control<QPushButton>("btnAllUnits")->text(), QString::fromUtf8("全部设备"));
    EXPECT_EQ(Table()->model()->headerData(kColState, Qt::Horizontal).toString(), QString::fromUtf8("状态"));

    // With every unit online and answering, the banner has nothing to report and is hidden.
    for (uint8_t a : {1, 2, 3})
        Answering(DeviceTable[a], 4, 230);
    FullRefresh();
    EXPECT_FALSE(banner->isVisibleTo(window.get())) << "all well: no banner";
}

TEST_F(OverviewWindowTest, ALostUnitShowsDashesAndItsLastAlarmsGreyedNeverZeros)
{
    DeviceRecord& rec = DeviceTable[1];
    Answering(rec, 4, 229.6);
    rec.Meas.OutputCurrB = 35.7;
    rec.AlarmCount = 1;
    // A single alarm entry, so that the alarm box has text to keep once the unit is lost.
    rec.AlarmList[0] = {5, 1};
    FullRefresh();
    EXPECT_EQ(ValuePanel(QStringLiteral("stInputV_A"))->Number(), QStringLiteral("229.6"));
    EXPECT_EQ(Control<QTableView>("tblOverview")->model()->rowCount(), 3);
    const QString alarm = Control<QPlainTextEdit>("MemoAlarm")->toPlainText();
    ASSERT_FALSE(alarm.isEmpty());

    Lose(rec);
    FullRefresh();
    // Each of these panels must show the dash after the loss, never a zero that could be read as a
    // measurement.
    for (const char* panel : {"stInputV_A", "stOutputI_B", "stBattCapa", "stOutputFreq"})
        EXPECT_EQ(ValuePanel(QString::fromLatin1(panel))->Number(), kDash) << panel;
    EXPECT_EQ(Control<QLabel>("stLoadPer_A")->text(), kDash);
    EXPECT_EQ(Control<TPointerGauge>("iAGInPutV_A")->valueText(), kDash);
    EXPECT_EQ(Control<QLabel>("stInputPowerSupply")->text(), kDash) << "not \"No Supply\", which reads as an outage";
    const QString kept = Control<QPlainTextEdit>("MemoAlarm")->toPlainText();
    // The last alarms are kept after an "as of " prefix, and the text ends with exactly what was
    // shown while the unit answered.
    EXPECT_TRUE(kept.startsWith(QStringLiteral("as of "))) << kept.toStdString();
    EXPECT_TRUE(kept.endsWith(alarm));
    EXPECT_FALSE(Control<QPlainTextEdit>("MemoAlarm")->styleSheet().isEmpty()) << "greyed";

    // Answering again: live values, live alarms, no longer greyed.
    Answering(rec, 4, 231);
    FullRefresh();
    // 231 is shown with one decimal, as "231.0".
    EXPECT_EQ(ValuePanel(QStringLiteral("stInputV_A"))->Number(), QStringLiteral("231.0"));
    EXPECT_TRUE(Control<QPlainTextEdit>("MemoAlarm")->styleSheet().isEmpty());
}

TEST_F(OverviewWindowTest, AUnitNotYetReadSinceThePortOpenedShowsDashes)
{
    // Every record starts lost, with no failed request yet.
    FullRefresh();
    EXPECT_EQ(ValuePanel(QStringLiteral("stInputV_A"))->Number(), kDash);
    window->ShowOverview();
    // Default records are lost with no failed request, so the state column reads "Not yet read"
    // rather than "Lost since".
    EXPECT_EQ(Cell(0, kColState), QStringLiteral("Not yet read"));
    EXPECT_EQ(Cell(0, kColLoad), kDash);
}

TEST_F(OverviewWindowTest, TheOverviewComesFirstAtStartOnlyWithMoreThanOneUnit)
{
    std::filesystem::create_directories(home / "Record");
    // Builds the unit file in the 42-byte record layout: one zero byte, the address k + 1, then
    // "UPS" padded with 37 carriage returns to a 40-byte name.
    auto unitFile = [](int count) {
        std::string bytes;
        for (int k = 0; k < count; ++k) {
            bytes += char(0);
            bytes += char(k + 1);
            bytes += "UPS" + std::string(37, '\r');
        }
        return bytes;
    };
    // One unit opens on its own pages; two units open on the overview.
    for (const auto& [units, overview] : {std::pair{1, false}, std::pair{2, true}}) {
        home.Write("Record/TreeNode.dat", unitFile(units));
        TFrmMain created;
        // Answers yes to any exit question, so that the window does not wait for input.
        created.SetExitQuestion([] { return true; });
        created.FormCreate();
        EXPECT_EQ(created.OverviewShown(), overview) << units << " units";
    }
}


// At the designed size, or below it, the gauge side is 100 and the load bar height is 96. 700 × 0
// stays at 100, because the side grows only when both width and height grow. 700 × 200 gives 200,
// 1057 × 386 gives 251, and the side stops at 260 however large the window gets. Negative sizes
// fall back to 100.
TEST(WindowGrowthRule, GaugesKeepTheirDesignedSizeAtTheDesignedWindowAndGrowWithIt)
{
    EXPECT_EQ(GaugeSideFor(QSize(0, 0)), 100);
    EXPECT_EQ(LoadBarHeightFor(QSize(0, 0)), 96);
    EXPECT_EQ(GaugeSideFor(QSize(700, 0)), 100) << "wider only: the row has no room to grow into";
    EXPECT_EQ(GaugeSideFor(QSize(700, 200)), 200);
    EXPECT_EQ(GaugeSideFor(QSize(1057, 386)), 251) << "maximised at 1920 x 1080";
    EXPECT_EQ(GaugeSideFor(QSize(5000, 5000)), 260);
    EXPECT_EQ(GaugeSideFor(QSize(-10, -10)), 100);
}

TEST_F(OverviewWindowTest, TheWindowGrowsFromItsDesignedSizeWithItsDrawings)
{
    window->show();
    // The minimum size is the designed size, and the window opens at exactly that size.
    const QSize designed = window->minimumSize();
    EXPECT_EQ(window->size(), designed) << "opens at its designed size";
    // The maximum width is greater than the minimum width, so the window can be made wider.
    EXPECT_LT(window->minimumSize().width(), window->maximumSize().width());
    QWidget* gauge = Control("iAGInPutV_AHost");
    QWidget* tree = Control("TreeView1");
    QWidget* chart = Control("Chart1Host");
    // Layouts are applied through events, so events are processed before any size is read.
    QApplication::processEvents();
    EXPECT_EQ(gauge->size(), QSize(100, 100));
    const QSize treeBefore = tree->size();
    // The chart is measured with the Graph page showing, and the gauge and tree with the Data page
    // showing.
    window->ShowPage(TFrmMain::Page::Graph);
    QApplication::processEvents();
    const QSize chartBefore = chart->size();

    window->resize(1920, 1050);
    QApplication::processEvents();
    EXPECT_GT(chart->height(), chartBefore.height());
    EXPECT_GT(chart->width(), chartBefore.width());
    window->ShowPage(TFrmMain::Page::Data);
    QApplication::processEvents();
    EXPECT_GT(gauge->width(), 150);
    EXPECT_GT(tree->height(), treeBefore.height());

    window->resize(designed);
    QApplication::processEvents();
    // Shrinking back to the designed size must also restore the 100 × 100 gauge, not just stop it
    // growing.
    EXPECT_EQ(gauge->size(), QSize(100, 100)) << "back to the designed layout";
    window->hide();
}

TEST_F(OverviewWindowTest, AnEmptyListShowsWhatToDoFirstInBothLanguages)
{
    EquipmentList.Count = 0;
    window->RebuildTree();
    // With no units, the page stack shows the first-start page instead of a unit's pages, and
    // btnAllUnits is disabled.
    EXPECT_EQ(Pages()->currentWidget(), Control("tabFirstStart"));
    EXPECT_EQ(Control<QLabel>("lblNoUnits")->text(),
              QStringLiteral("No units yet: choose the port and protocol, then search the bus"));
    EXPECT_FALSE(Control<QPushButton>("btnAllUnits")->isEnabled());
    auto* search = Control<QPushButton>("btnFirstSearch");
    EXPECT_FALSE(search->accessibleName().isEmpty());
    // The search button needs an accessible name and must be reachable with the Tab key.
    EXPECT_NE(search->focusPolicy() & Qt::TabFocus, 0);
    Control<QAction>("mni401")->trigger();
    EXPECT_EQ(Control<QLabel>("lblNoUnits")->text(), QString::fromUtf8("还没有设备：请先选择串口和协议，然后搜索总线"));

    // The search button opens the search window.
    search->click();
    // Events are processed so that the search window opened by the click is shown before the test
    // looks for it.
    QApplication::processEvents();
    auto* searchWindow = window->findChild<TFrmEquipSearch*>();
    ASSERT_NE(searchWindow, nullptr);
    EXPECT_TRUE(searchWindow->isVisible());
    searchWindow->close();

    // The first unit listed brings the unit's pages back.
    EquipmentList.Count = 1;
    // Listing one unit again brings back page 0 and enables btnAllUnits.
    window->RebuildTree();
    EXPECT_EQ(Pages()->currentIndex(), 0);
    EXPECT_TRUE(Control<QPushButton>("btnAllUnits")->isEnabled());
}

TEST(SearchHint, SaysWhatWasTriedAndWhatToCheck)
{
    // The shown strings word protocol 2 as "Modbus RTU" and protocol 0 as "YD/T 1363". The first
    // 62 characters run up to "addresses 1", which is the first address tried.
    const QString en = NothingFoundText(2, 9600, 1, 32, TLanguage::English);
    EXPECT_EQ(en.left(62), QStringLiteral("No unit answered: tried Modbus RTU at 9600 baud on addresses 1"));
    for (const char* word : {"protocol", "baud rate", "wiring", "addresses"})
        EXPECT_TRUE(en.contains(QLatin1String(word))) << word;
    const QString zh = NothingFoundText(0, 2400, 5, 9, TLanguage::Chinese);
    // The Chinese text must name the baud rate, the address range 5 to 9, and what to check:
    // protocol, baud rate, wiring and addresses.
    for (const char* word : {"YD/T 1363", "2400", "5 至 9", "协议", "波特率", "接线", "地址"})
        EXPECT_TRUE(zh.contains(QString::fromUtf8(word))) << word;
}

}  // namespace
}  // namespace pellor::testing
