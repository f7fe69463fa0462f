/*
 * Keeps a DataLogTable and FOrder, a permutation mapping grid rows to table rows; every cell read
 * goes through FOrder, so sorting only replaces the permutation and never moves the table.
 * SetTable resets FOrder to file order. SetOrder swaps in a new order inside a layout change, so
 * views and selections keep pointing to the same records. Cell texts are built on request by
 * AppendCellText, which both data() and the CSV export use.
 */
#include "ui/data_log/data_log_model.h"

#include <numeric>
#include <string>

#include "state/user_params.h"
#include "ui/data_log/data_log_texts.h"

namespace pellor {

void TDataLogModel::SetTable(DataLogTable table)
{
    beginResetModel();
    FTable = std::move(table);
    FOrder.resize(FTable.Size());
    // Identity order, 0 to n-1, so that the rows show in file order.
    std::iota(FOrder.begin(), FOrder.end(), 0u);
    endResetModel();
}

void TDataLogModel::Clear()
{
    SetTable({});
}

void TDataLogModel::SetOrder(std::vector<uint32_t> order)
{
    // An order whose length differs from the current row count is ignored.
    if (order.size() != FOrder.size())
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // The table row of each persistent index is noted before the order changes; gridRowOf then
    // inverts the new order. With the new order {2, 0, 1}, gridRowOf is {1, 2, 0}, so an index on
    // table row 0 moves to grid row 1.
    const QModelIndexList before = persistentIndexList();
    std::vector<uint32_t> tableRowOf;
    tableRowOf.reserve(before.size());
    for (const QModelIndex& i : before)
        tableRowOf.push_back(FOrder[static_cast<size_t>(i.row())]);
    FOrder = std::move(order);
    QModelIndexList after;
    if (!before.isEmpty()) {
        std::vector<int> gridRowOf(FOrder.size());
        for (size_t row = 0; row < FOrder.size(); ++row)
            gridRowOf[FOrder[row]] = static_cast<int>(row);
        after.reserve(before.size());
        for (qsizetype k = 0; k < before.size(); ++k)
            after.push_back(index(gridRowOf[tableRowOf[static_cast<size_t>(k)]], before[k].column()));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void TDataLogModel::LanguageChanged()
{
    // Headings are produced by headerData in the current language, so announcing the change is
    // enough.
    emit headerDataChanged(Qt::Horizontal, 0, kDataColumnCount - 1);
}

int TDataLogModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(FOrder.size());
}

int TDataLogModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kDataColumnCount;
}

QVariant TDataLogModel::data(const QModelIndex& index, int role) const
{
    // checkIndex turns away an invalid index, an index with a parent, or one outside the rows and
    // columns.
    if (role != Qt::DisplayRole ||
        !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    std::string text;
    AppendCellText(index.row(), index.column(), text);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

void TDataLogModel::AppendCellText(int row, int column, std::string& out) const
{
    // An export walks the rows in grid order, which after a sort jumps around the table.
    constexpr size_t kPrefetchAhead = 48;
    // Only column 0 prefetches, so each row asks once, for the table row that lies 48 grid rows
    // ahead.
    if (column == 0 && static_cast<size_t>(row) + kPrefetchAhead < FOrder.size())
        FTable.Prefetch(FOrder[static_cast<size_t>(row) + kPrefetchAhead]);
    AppendDataLogCell(FTable, FOrder[static_cast<size_t>(row)], column, out);
}

QVariant TDataLogModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 ||
        section >= kDataColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    // Only horizontal display headings inside the column range are taken from the texts; every
    // other request goes to the base class.
    return QString::fromUtf8(Pick(kDataLogTexts).Columns[static_cast<size_t>(section)]);
}

} // namespace pellor
