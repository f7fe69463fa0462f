/*
 * Tests TEventLogModel while a QAbstractItemModelTester watches it in fatal mode, so any breach of
 * the model contract during a load, sort or clear aborts the test. Three records are loaded, and
 * cells are read through the model's data and header calls. The tests check how rows are numbered,
 * filtered and sorted, that a set sort and filter survive later loads, and that persistent indexes
 * follow their rows through a sort.
 */
#include "ui/event_log/event_log_model.h"

#include <QAbstractItemModelTester>
#include <QPersistentModelIndex>
#include <gtest/gtest.h>

#include "state/user_params.h"
#include "platform/day_time.h"
#include "widget_test_app.h"

namespace pellor {
namespace {

double At(int day, int hour)
{
    // 2026-12-day at hour:30:05. The optional result is dereferenced, so these dates must encode.
    return *EncodeDateTime({2026, 12, day, hour, 30, 5});
}

EventRecord Comm(double time, uint8_t address, int32_t code)
{
    EventRecord rec;
    rec.Time = time;
    rec.Address = address;
    rec.EventCode = code;
    return rec;
}

std::vector<EventRecord> Records()
{
    EventRecord alarm;
    alarm.Time = At(13, 9);
    alarm.Address = 4;
    alarm.Kind = kEventKindAlarm;
    // With Raised at 0 the alarm is shown as a recovery.
    alarm.Alarm = {5, 3};
    alarm.Raised = 0;
    // The trailing numbers are the indexes the model gives, with 1 for the newest record.
    return {
        Comm(At(12, 8), 0, kEventProgramStarted),  // 3
        Comm(At(13, 7), 4, kEventCommEstablished), // 2
        alarm,                                     // 1
    };
}

class EventLogModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        test::EnsureQtApp();
        Language = 0;
    }
    void TearDown() override { Language = 0; }

    QString Cell(int row, int column) const { return model.data(model.index(row, column)).toString(); }

    TEventLogModel model;
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(EventLogModelTest, RowsShowIndexTimeAddressAndText)
{
    model.Load(Records(), {});
    ASSERT_EQ(model.rowCount(), 3);
    ASSERT_EQ(model.columnCount(), 4);
    // Sorted by index ascending from the start: the newest first.
    EXPECT_EQ(Cell(0, kEventColIndex), "1");
    EXPECT_EQ(Cell(0, kEventColTime), "2026-12-13 09:30:05");
    EXPECT_EQ(Cell(0, kEventColAddress), "4");
    EXPECT_EQ(Cell(0, kEventColEvent), "Recover from: 005-03 REC Power Fault");
    EXPECT_EQ(Cell(2, kEventColIndex), "3");
    EXPECT_EQ(Cell(2, kEventColAddress), ""); // the program's own event
    EXPECT_EQ(Cell(2, kEventColEvent), "Monitor software is open");

    EXPECT_EQ(model.headerData(kEventColTime, Qt::Horizontal).toString(), "Time");
    Language = 1;
    model.LanguageChanged();
    EXPECT_EQ(model.headerData(kEventColIndex, Qt::Horizontal).toString(), "序号");
    EXPECT_EQ(model.headerData(kEventColEvent, Qt::Horizontal).toString(), "事件");
    EXPECT_EQ(Cell(0, kEventColEvent), "恢复于: 005-03 整流电源故障");
}

TEST_F(EventLogModelTest, FilterAndSortSurviveReloads)
{
    model.SortRows(kEventColTime, true);
    // The second argument of SortRows selects descending order, as the results and
    // SortedDescending show. The filter drops the program's own event at address 0.
    model.Load(Records(), {.Address = 4});
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(Cell(0, kEventColIndex), "1");
    EXPECT_EQ(Cell(1, kEventColIndex), "2");

    model.SortRows(kEventColTime, false);
    EXPECT_EQ(Cell(0, kEventColIndex), "2");
    model.Clear();
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(EventLogModelTest, SelectionFollowsItsRowThroughASort)
{
    model.Load(Records(), {});
    // Row 2 holds the oldest record, the program start.
    const QPersistentModelIndex oldest(model.index(2, kEventColEvent));
    // Descending by index puts index 3, the oldest, first.
    model.SortRows(kEventColIndex, true);
    ASSERT_TRUE(oldest.isValid());
    EXPECT_EQ(oldest.row(), 0);
    EXPECT_EQ(oldest.column(), kEventColEvent);
    EXPECT_EQ(oldest.data().toString(), "Monitor software is open");

    model.sort(kEventColAddress, Qt::AscendingOrder);
    EXPECT_EQ(model.SortedColumn(), kEventColAddress);
    EXPECT_FALSE(model.SortedDescending());
    // Ascending by address puts the program's event, at address 0, first.
    EXPECT_EQ(oldest.row(), 0); // address 0 first
}

} // namespace
} // namespace pellor
