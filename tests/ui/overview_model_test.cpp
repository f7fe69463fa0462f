/*
 * Tests TOverviewModel, the table of units, together with the free helpers beside it:
 * MakeOverviewRow, OverviewCellText and the site summary. Rows enter only through SetRows and the
 * model keeps them sorted, worst state first unless a column sort was chosen. A refresh that
 * changes cell texts emits dataChanged for those cells, a new order emits layoutChanged, and a
 * different set of units emits modelReset. Each model sits under a QAbstractItemModelTester in
 * Fatal mode, so any breach of the item-model contract during these changes aborts the test. Row
 * builds input rows and Addresses reads the shown order back as unit addresses.
 */
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>
#include <set>

#include "main_window_fixture.h"
#include "ui/overview/overview_model.h"
#include "ui/overview/site_summary.h"

namespace pellor::testing {
namespace {

// Sets only name, address, state and load. alarms is filled only for states whose values count as
// current, 2 for Alarm and 0 otherwise, and stays unset for the rest, so their alarm cell is not a
// number.
OverviewRow Row(const char* name, uint8_t address, UnitState state, std::optional<double> load = std::nullopt)
{
    OverviewRow r;
    r.name = QString::fromLatin1(name);
    r.address = address;
    r.state = state;
    r.load = load;
    if (ValuesAreCurrent(state))
        r.alarms = state == UnitState::Alarm ? 2 : 0;
    return r;
}

// Reads the order through AddressAt, so that checks of the order do not depend on cell texts.
std::vector<uint8_t> Addresses(const TOverviewModel& m)
{
    std::vector<uint8_t> out;
    for (int r = 0; r < m.rowCount(); ++r)
        out.push_back(m.AddressAt(r));
    return out;
}

TEST(OverviewModel, SortsWorstFirstAndByAnyColumnWithUnknownValuesLast)
{
    App();
    TOverviewModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.SetRows({Row("A", 1, UnitState::Online, 40), Row("B", 2, UnitState::Lost),
                   Row("C", 3, UnitState::OnBattery, 75), Row("D", 4, UnitState::Alarm, 10),
                   Row("E", 5, UnitState::Online, 90)});
    // The default order ranks states Lost, OnBattery, Alarm, Online; the two online units keep
    // their list order, 1 before 5.
    EXPECT_EQ(Addresses(model), (std::vector<uint8_t>{2, 3, 4, 1, 5})) << "lost, on battery, alarm, then online";

    model.sort(kColLoad, Qt::DescendingOrder);
    // Loads 90, 75, 40 and 10 come first, and the lost unit has none, so it is placed after them.
    EXPECT_EQ(Addresses(model), (std::vector<uint8_t>{5, 3, 1, 4, 2})) << "the lost unit has no load: last";
    model.sort(kColLoad, Qt::AscendingOrder);
    // Ascending, the unknown load still goes last rather than first: missing values sit at the end
    // in both directions.
    EXPECT_EQ(Addresses(model), (std::vector<uint8_t>{4, 1, 3, 5, 2}));
    model.sort(kColName, Qt::DescendingOrder);
    // Names E down to A.
    EXPECT_EQ(Addresses(model), (std::vector<uint8_t>{5, 4, 3, 2, 1}));
}

TEST(OverviewModel, ARefreshMovesAUnitWhoseStateWorsensAndKeepsTheSelectionOnIt)
{
    App();
    TOverviewModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    std::vector<OverviewRow> rows{Row("A", 1, UnitState::Online, 40), Row("B", 2, UnitState::Online, 50),
                                  Row("C", 3, UnitState::Online, 60)};
    model.SetRows(rows);
    // A persistent index, as a view holds for its current cell, is kept on unit 3 to see where it
    // ends up after the unit moves.
    QPersistentModelIndex held = model.index(2, kColLoad);
    ASSERT_EQ(model.AddressAt(2), 3);

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    // The same rows again must emit no notice at all.
    model.SetRows(rows);
    EXPECT_EQ(changed.count(), 0) << "nothing changed, nothing announced";

    rows[2] = Row("C", 3, UnitState::OnBattery, 61);
    model.SetRows(rows);
    // One dataChanged and no reset: the move is done as a layout change, which lets persistent
    // indexes follow their unit.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(model.AddressAt(0), 3) << "on battery goes to the top";
    EXPECT_EQ(held.row(), 0) << "the view's current row follows its unit";
    // The load is shown as a whole number.
    EXPECT_EQ(model.data(model.index(0, kColLoad)).toString(), QStringLiteral("61"));

    // Only the time of the last answer moved: only those cells are announced (neighbours in one
    // notice), nothing moves.
    changed.clear();
    for (OverviewRow& r : rows)
        r.lastAnswer = QDateTime(QDate(2026, 12, 13), QTime(12, 0, 1));
    model.SetRows(rows);
    ASSERT_EQ(changed.count(), 1);
    // Rows 0 to 2 are neighbours in one column, so they arrive as one rectangle from (0, last
    // answer) to (2, last answer).
    EXPECT_EQ(changed[0][0].toModelIndex(), model.index(0, kColLastAnswer));
    EXPECT_EQ(changed[0][1].toModelIndex(), model.index(2, kColLastAnswer));
    // The time of the last answer is shown as hours, minutes and seconds.
    EXPECT_EQ(model.data(model.index(1, kColLastAnswer)).toString(), QStringLiteral("12:00:01"));

    rows.push_back(Row("D", 4, UnitState::Lost));
    model.SetRows(rows);
    // A new unit changes the set of rows, which is announced as a reset; the lost unit D then
    // heads the list.
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(model.AddressAt(0), 4);
}

// The cells a model announced as changed, as (view row, column) pairs.
std::set<std::pair<int, int>> AnnouncedCells(const QSignalSpy& changed)
{
    // Expands each dataChanged rectangle into its single cells. One notice spanning rows 0 to 2
    // and three one-cell notices then give the same set, so tests do not depend on how the model
    // groups its notices.
    std::set<std::pair<int, int>> cells;
    for (const QList<QVariant>& signal : changed) {
        const QModelIndex from = signal[0].toModelIndex();
        const QModelIndex to = signal[1].toModelIndex();
        for (int r = from.row(); r <= to.row(); ++r)
            for (int c = from.column(); c <= to.column(); ++c)
                cells.insert({r, c});
    }
    return cells;
}

TEST(OverviewModel, ARefreshAnnouncesOnlyTheCellsWhoseTextChanged)
{
    App();
    const QDate day(2026, 12, 13);
    // Six online units with loads 41 to 46 share one state, so the view order stays the list order
    // and list index r is view row r.
    auto steady = [&] {
        std::vector<OverviewRow> rows;
        for (uint8_t a = 1; a <= 6; ++a) {
            OverviewRow r = Row("U", a, UnitState::Online, 40 + a);
            r.inputV = 230.04;
            r.capacity = 90;
            r.lastAnswer = QDateTime(day, QTime(12, 0, 1, 100));
            rows.push_back(r);
        }
        return rows;
    };
    struct Case
    {
        const char* what;
        std::function<void(std::vector<OverviewRow>&)> change;
        std::set<std::pair<int, int>> cells;   // view rows: sorted by state, then list order
    };
    const std::vector<Case> cases{
        {"nothing", [](auto&) {}, {}},
        {"the time within its second", [&](auto& rows) { rows[2].lastAnswer = QDateTime(day, QTime(12, 0, 1, 900)); },
         {}},
        {"a voltage within its shown decimal", [](auto& rows) { rows[4].inputV = 230.01; }, {}},
        {"one unit's load", [](auto& rows) { rows[3].load = 71; }, {{3, kColLoad}}},
        {"one unit's load and battery", [](auto& rows) {
             rows[1].load = 12;
             rows[1].capacity = 89;
         },
         {{1, kColLoad}, {1, kColBattery}}},
        {"the shown second of two units",
         [&](auto& rows) { rows[0].lastAnswer = rows[5].lastAnswer = QDateTime(day, QTime(12, 0, 2)); },
         {{0, kColLastAnswer}, {5, kColLastAnswer}}},
        {"a voltage across a rounding tie", [](auto& rows) { rows[2].inputV = 230.05; }, {{2, kColInputV}}},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh model filled with the steady rows, so no case sees the
        // changes of another.
        TOverviewModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        std::vector<OverviewRow> rows = steady();
        model.SetRows(rows);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy moved(&model, &QAbstractItemModel::layoutChanged);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        c.change(rows);
        model.SetRows(rows);
        EXPECT_EQ(AnnouncedCells(changed), c.cells) << c.what;
        // None of these changes alters a state, so the order must stay and the rows must not be
        // reset.
        EXPECT_EQ(moved.count(), 0) << c.what;
        EXPECT_EQ(reset.count(), 0) << c.what;
        // Beyond the notices, every shown cell must equal the helper's text for its row, which
        // holds because view row r is list row r.
        for (int r = 0; r < model.rowCount(); ++r)
            for (int col = 0; col < kOverviewColumnCount; ++col)
                EXPECT_EQ(model.data(model.index(r, col)).toString(), OverviewCellText(rows[size_t(r)], col, TLanguage::English))
                    << c.what << " row " << r << " column " << col;
    }
}

TEST(OverviewModel, AUnitThatMovesIsAnnouncedInItsNewRowOnly)
{
    App();
    TOverviewModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    std::vector<OverviewRow> rows{Row("A", 1, UnitState::Online, 40), Row("B", 2, UnitState::Online, 50),
                                  Row("C", 3, UnitState::Online, 60), Row("D", 4, UnitState::Online, 70)};
    model.SetRows(rows);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy moved(&model, &QAbstractItemModel::layoutChanged);
    rows[2] = Row("C", 3, UnitState::Alarm, 60);
    // The alarm outranks the online state, so C moves to the top and the rows are reordered once.
    model.SetRows(rows);
    EXPECT_EQ(moved.count(), 1);
    EXPECT_EQ(Addresses(model), (std::vector<uint8_t>{3, 1, 2, 4}));
    // Its state and its alarm count; the load stayed.
    EXPECT_EQ(AnnouncedCells(changed), (std::set<std::pair<int, int>>{{0, kColState}, {0, kColAlarms}}));

    // Sorted by load, a change of state that leaves the order as it is moves nothing.
    model.sort(kColLoad, Qt::AscendingOrder);
    // Loads 40, 50, 60 and 70 put the units in list order.
    ASSERT_EQ(Addresses(model), (std::vector<uint8_t>{1, 2, 3, 4}));
    changed.clear();
    moved.clear();
    rows[1] = Row("B", 2, UnitState::OnBypass, 50);
    model.SetRows(rows);
    EXPECT_EQ(moved.count(), 0);
    // Its load of 50 is unchanged, so the sort by load keeps the order and only its state cell is
    // announced, at row 1.
    EXPECT_EQ(AnnouncedCells(changed), (std::set<std::pair<int, int>>{{1, kColState}}));
}

TEST(OverviewModel, CellsOfALostUnitAreDashesAndEveryCellHasAnAccessibleText)
{
    App();
    TOverviewModel model;
    OverviewRow lost = Row("Hall A", 7, UnitState::Lost);
    lost.lostSince = QDateTime(QDate(2026, 12, 13), QTime(14, 2, 11));
    lost.lastAnswer = QDateTime(QDate(2026, 12, 13), QTime(14, 1, 59));
    model.SetRows({lost});
    // Each value column of a lost unit shows a dash instead of a number.
    for (int c : {kColLoad, kColBattery, kColBackup, kColInputV, kColOutputV, kColAlarms})
        EXPECT_EQ(model.data(model.index(0, c)).toString(), QString::fromUtf8("—")) << c;
    EXPECT_EQ(model.data(model.index(0, kColState)).toString(), QStringLiteral("Lost since 14:02:11"));
    EXPECT_EQ(model.data(model.index(0, kColLastAnswer)).toString(), QStringLiteral("14:01:59"));
    // The accessible text joins the column's description to the cell's shown text, here the dash.
    EXPECT_EQ(model.data(model.index(0, kColLoad), Qt::AccessibleTextRole).toString(),
              QString::fromUtf8("Load of the most loaded phase, per cent: —"));
    // The state cell carries an icon as well as its text.
    EXPECT_FALSE(model.data(model.index(0, kColState), Qt::DecorationRole).isNull());

    model.SetLanguage(TLanguage::Chinese);
    EXPECT_EQ(model.data(model.index(0, kColState)).toString(), QString::fromUtf8("14:02:11 起通讯中断"));
    EXPECT_EQ(model.headerData(kColName, Qt::Horizontal).toString(), QString::fromUtf8("设备"));
    // Every column header must have an accessible text in every language of kLanguages.
    for (int c = 0; c < kOverviewColumnCount; ++c)
        for (TLanguage language : kLanguages)
            EXPECT_FALSE(OverviewHeaderAccessibleText(c, language).isEmpty()) << c;
}

TEST(OverviewRowRule, ValuesOfAUnitReadAreMeansAndHighestPhaseOfAUnitNotReadNone)
{
    DeviceRecord rec;
    rec.LinkState = kLinkOk;
    rec.Mode = 4;
    rec.Meas.InputVoltA = 229;
    rec.Meas.InputVoltB = 231;
    rec.Meas.InputVoltC = 233;
    rec.Meas.OutputVoltA = rec.Meas.OutputVoltB = rec.Meas.OutputVoltC = 220;
    rec.Meas.LoadPctA = 30;
    rec.Meas.LoadPctB = 72.4;
    rec.Meas.LoadPctC = 50;
    rec.Meas.BattCapacity = 88;
    rec.Meas.BattBackupTime = 41;
    const OverviewRow read = MakeOverviewRow("U", 3, UnitState::Online, rec, UnitMemory{});
    // Input voltage is the mean of 229, 231 and 233, which is 231, shown with one decimal.
    EXPECT_EQ(OverviewCellText(read, kColInputV, TLanguage::English), QStringLiteral("231.0"));
    // Load is the highest phase, 72.4, shown as 72.
    EXPECT_EQ(OverviewCellText(read, kColLoad, TLanguage::English), QStringLiteral("72"));
    EXPECT_EQ(OverviewCellText(read, kColBattery, TLanguage::English), QStringLiteral("88"));
    EXPECT_EQ(OverviewCellText(read, kColBackup, TLanguage::English), QStringLiteral("41"));
    EXPECT_EQ(OverviewCellText(read, kColAlarms, TLanguage::English), QStringLiteral("0"));

    // The record still holds numbers, but they are not the unit's now.
    const OverviewRow notRead = MakeOverviewRow("U", 3, UnitState::NotYetRead, rec, UnitMemory{});
    // The loop counts on the columns from load to last answer being numbered in one run.
    for (int c = kColLoad; c <= kColLastAnswer; ++c)
        EXPECT_EQ(OverviewCellText(notRead, c, TLanguage::English), QString::fromUtf8("—")) << c;
}

TEST(SiteSummaryText, NamesWhatIsWrongInBothLanguages)
{
    std::vector<OverviewRow> rows{Row("A", 1, UnitState::OnBattery), Row("B", 2, UnitState::OnBattery),
                                  Row("C", 3, UnitState::Lost), Row("D", 4, UnitState::Online)};
    // D is online, so Row set its alarms to 0; the 3 written here are what the summary adds up.
    rows[3].alarms = 3;
    const SiteSummary s = Summarise(rows);
    // One unit takes the singular "unit", and the parts are joined by a middle dot.
    EXPECT_EQ(SiteSummaryText(s, TLanguage::English), QString::fromUtf8("2 units on battery · 1 unit lost · 3 alarms"));
    EXPECT_EQ(SiteSummaryText(s, TLanguage::Chinese), QString::fromUtf8("2 台电池供电 · 1 台通讯中断 · 3 条告警"));
    // With units on battery and a lost unit, the lost unit counts as the worst trouble.
    EXPECT_EQ(int(*WorstTrouble(s)), int(UnitState::Lost));

    const SiteSummary calm = Summarise({Row("A", 1, UnitState::Online), Row("B", 2, UnitState::BatteryTest)});
    // Neither online nor a battery test counts as trouble, so there is nothing to name and the
    // text is empty.
    EXPECT_FALSE(WorstTrouble(calm).has_value());
    EXPECT_TRUE(SiteSummaryText(calm, TLanguage::English).isEmpty());
}

}  // namespace
}  // namespace pellor::testing
