/*
 * Holds the rows of the event log grid. Load and Follow pass records through the filter in
 * Replace, which keeps the surviving entries in file order, a row order from the current sort, and
 * what the file held, so the next Follow can tell appended records and mark them new. FOrder maps
 * each row to an FEntries position, and every row lookup goes through it; SortRows rebuilds it and
 * carries persistent indexes along. Cell texts and the new-row font, tint and tooltip are made in
 * data only when a view asks.
 */
#include "ui/event_log/event_log_model.h"

#include "state/user_params.h"
#include "platform/day_time.h"
#include "ui/event_log/event_log_texts.h"

#include <QColor>
#include <QFont>

#include <algorithm>

namespace pellor {

namespace {

// Records count as the same when all these fields match; Follow uses this to see whether the file
// still holds the last record seen, and RowOf to find an entry again.
bool SameRecord(const EventRecord& a, const EventRecord& b)
{
    return a.Time == b.Time && a.Address == b.Address && a.Kind == b.Kind && a.EventCode == b.EventCode &&
           a.Alarm.Code == b.Alarm.Code && a.Alarm.Mask == b.Alarm.Mask && a.Raised == b.Raised;
}

} // namespace

void TEventLogModel::Replace(const std::vector<EventRecord>& records, const EventLogFilter& filter)
{
    beginResetModel();
    FEntries = SelectEventLogEntries(records, filter);
    FOrder = SortEventLogEntries(FEntries, FSortColumn, FSortDescending);
    // This counts every record in the file, not only the filtered ones, because new marks compare
    // file positions.
    FFileCount = static_cast<int32_t>(records.size());
    FLastRecord = records.empty() ? EventRecord{} : records.back();
    endResetModel();
}

void TEventLogModel::Load(const std::vector<EventRecord>& records, const EventLogFilter& filter)
{
    // INT32_MAX means no position is new.
    FNewFrom = INT32_MAX;
    Replace(records, filter);
}

void TEventLogModel::Follow(const std::vector<EventRecord>& records, const EventLogFilter& filter)
{
    // Only records after the last one seen are new; a file cleared or archived meanwhile is
    // another file, with nothing in it to point out.
    const bool appended = static_cast<int32_t>(records.size()) >= FFileCount &&
                          (FFileCount == 0 || SameRecord(records[FFileCount - 1], FLastRecord));
    // Example: the last load held 10 records and the file now has 13 with record 9 unchanged, so
    // FNewFrom becomes min(old, 10) and positions 10 to 12 show as new; min keeps earlier marks.
    // With 8 records, or a different record 9, nothing is marked.
    if (!appended)
        FNewFrom = INT32_MAX;
    else if (static_cast<int32_t>(records.size()) > FFileCount)
        FNewFrom = std::min(FNewFrom, FFileCount);
    Replace(records, filter);
}

void TEventLogModel::ForgetNew()
{
    if (FNewFrom == INT32_MAX)
        return;
    FNewFrom = INT32_MAX;
    // Only the mark roles change; with no rows there is no range to signal.
    if (!FEntries.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, kEventColumnCount - 1),
                         {Qt::FontRole, Qt::BackgroundRole, Qt::ToolTipRole});
}

void TEventLogModel::Clear()
{
    beginResetModel();
    FEntries.clear();
    FOrder.clear();
    FFileCount = 0;
    FNewFrom = INT32_MAX;
    endResetModel();
}

int TEventLogModel::RowOf(const EventLogEntry& entry) const
{
    // Both position and record must match, so an entry whose record changed or was filtered out
    // gives -1.
    for (size_t row = 0; row < FOrder.size(); ++row) {
        const EventLogEntry& e = FEntries[FOrder[row]];
        if (e.Position == entry.Position && SameRecord(e.Record, entry.Record))
            return static_cast<int>(row);
    }
    return -1;
}

int TEventLogModel::NewestRow() const
{
    // The newest record has the smallest Index; every row is scanned because the sort may place it
    // anywhere.
    int newest = -1;
    for (size_t row = 0; row < FOrder.size(); ++row)
        if (newest < 0 || FEntries[FOrder[row]].Index < EntryAt(newest).Index)
            newest = static_cast<int>(row);
    return newest;
}

void TEventLogModel::SortRows(int column, bool descending)
{
    FSortColumn = column;
    FSortDescending = descending;
    // The column and direction are kept even with no rows, so the next Replace applies them.
    if (FEntries.empty())
        return;

    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Persistent indexes are mapped from row to entry under the old order and from entry back to
    // row under the new one, so selections stay on their records.
    const QModelIndexList before = persistentIndexList();
    std::vector<int> entryOf;
    entryOf.reserve(before.size());
    for (const QModelIndex& i : before)
        entryOf.push_back(FOrder[i.row()]);

    FOrder = SortEventLogEntries(FEntries, column, descending);

    // rowOf inverts FOrder: entry position to row.
    std::vector<int> rowOf(FOrder.size());
    for (size_t row = 0; row < FOrder.size(); ++row)
        rowOf[FOrder[row]] = static_cast<int>(row);
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype k = 0; k < before.size(); ++k)
        after.push_back(index(rowOf[entryOf[k]], before[k].column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void TEventLogModel::sort(int column, Qt::SortOrder order)
{
    SortRows(column, order == Qt::DescendingOrder);
}

void TEventLogModel::LanguageChanged()
{
    emit headerDataChanged(Qt::Horizontal, 0, kEventColumnCount - 1);
    if (!FEntries.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, kEventColumnCount - 1), {Qt::DisplayRole});
}

int TEventLogModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(FOrder.size());
}

int TEventLogModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kEventColumnCount;
}

QVariant TEventLogModel::data(const QModelIndex& index, int role) const
{
    // Invalid indexes and indexes with a parent give no data.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (role == Qt::FontRole || role == Qt::BackgroundRole || role == Qt::ToolTipRole) {
        if (!IsNew(index.row()))
            return {};
        // Bold as well as tinted: the mark does not rest on colour alone.
        if (role == Qt::FontRole) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        if (role == Qt::BackgroundRole)
            return QColor(0xdd, 0xea, 0xf8); // a pale tint of the information blue
        return QString::fromUtf8(Pick(kEventLogTexts).NewEvent);
    }
    if (role != Qt::DisplayRole)
        return {};
    const EventLogEntry& e = EntryAt(index.row());
    switch (index.column()) {
    case kEventColIndex:
        return QString::number(e.Index);
    case kEventColTime:
        return QString::fromStdString(FormatDateTime(e.Record.Time));
    case kEventColAddress:
        // Address 0 is shown as an empty cell.
        return e.Record.Address > 0 ? QString::number(e.Record.Address) : QString();
    case kEventColEvent:
        return QString::fromStdString(EventEntryText(e.Record));
    default:
        return {};
    }
}

QVariant TEventLogModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Other roles, vertical headers and out-of-range sections fall back to the base class.
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 ||
        section >= kEventColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    return QString::fromUtf8(Pick(kEventLogTexts).Columns[section]);
}

} // namespace pellor
