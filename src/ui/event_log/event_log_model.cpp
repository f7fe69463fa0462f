#include "ui/event_log/event_log_model.h"

#include "state/user_params.h"
#include "platform/day_time.h"
#include "ui/event_log/event_log_texts.h"

namespace pellor {

void TEventLogModel::Load(const std::vector<EventRecord>& records, const EventLogFilter& filter)
{
    beginResetModel();
    FEntries = SelectEventLogEntries(records, filter);
    FOrder = SortEventLogEntries(FEntries, FSortColumn, FSortDescending);
    endResetModel();
}

void TEventLogModel::Clear()
{
    beginResetModel();
    FEntries.clear();
    FOrder.clear();
    endResetModel();
}

void TEventLogModel::SortRows(int column, bool descending)
{
    FSortColumn = column;
    FSortDescending = descending;
    if (FEntries.empty())
        return;

    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    std::vector<int> entryOf;
    entryOf.reserve(before.size());
    for (const QModelIndex& i : before)
        entryOf.push_back(FOrder[i.row()]);

    FOrder = SortEventLogEntries(FEntries, column, descending);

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
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (role != Qt::DisplayRole)
        return {};
    const EventLogEntry& e = EntryAt(index.row());
    switch (index.column()) {
    case kEventColIndex:
        return QString::number(e.Index);
    case kEventColTime:
        return QString::fromStdString(FormatDateTime(e.Record.Time));
    case kEventColAddress:
        return e.Record.Address > 0 ? QString::number(e.Record.Address) : QString();
    case kEventColEvent:
        return QString::fromStdString(EventEntryText(e.Record));
    default:
        return {};
    }
}

QVariant TEventLogModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 ||
        section >= kEventColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    return QString::fromUtf8(EventLogTextsFor(Language).columns[section]);
}

} // namespace pellor
