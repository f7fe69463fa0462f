/*
 * Presents the overview table over plain row values kept in list order (FRows) and a permutation
 * FOrder that maps each view row to a list row. SetRows either resets the whole model when the row
 * count changes, or compares each row with its predecessor by list position, sorts again only when
 * a sort key or severity moved, and then sends dataChanged just for the cells whose shown text,
 * colour or icon differ. data builds cell texts on each request from the row and FLanguage. sort
 * and Reorder rebuild FOrder and move the views' persistent indexes so selection and current row
 * stay with their unit.
 */
#include "ui/overview/overview_model.h"

#include <QFont>
#include <QFontDatabase>
#include <QPixmap>

#include "ui/common/palette.h"
#include "ui/overview/unit_state_icon.h"

namespace pellor {

TOverviewModel::TOverviewModel(QObject* parent) : QAbstractTableModel(parent)
{
    // Drawn once: a table repaints its visible state cells on every refresh.
    for (int s = 0; s < kUnitStateCount; ++s) {
        QIcon icon;
        // Each state gets pixmaps at device pixel ratios 1 and 2 in one QIcon, so there is one for
        // ordinary and one for double-density screens.
        for (qreal ratio : {1.0, 2.0}) {
            QPixmap pixmap = UnitStateIcon(UnitState(s)).pixmap(QSize(16, 16), ratio);
            icon.addPixmap(pixmap);
        }
        FIcons[size_t(s)] = icon;
    }
}

void TOverviewModel::SetRows(std::vector<OverviewRow> rows)
{
    // Rows can only be matched by position when the count is unchanged; otherwise the model
    // resets, and FOrder is rebuilt inside the reset so views never see an FOrder of the wrong
    // length.
    if (rows.size() != FRows.size()) {
        beginResetModel();
        FRows = std::move(rows);
        FOrder = OverviewOrder(FRows, FSortColumn, FSortOrder == Qt::DescendingOrder);
        endResetModel();
        return;
    }
    // The cells each list row shows anew, and whether any row's place in the order can move.
    std::vector<uint32_t> changed(rows.size(), 0);
    bool anyCell = false;
    bool resort = false;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i] == FRows[i])
            continue;
        // A row can differ and still have a mask of 0: a load going from 41.2 to 41.4 shows "41"
        // both times, so there is no notice. The new value is still stored, so the next refresh
        // compares against it.
        changed[i] = ChangedCells(FRows[i], rows[i]);
        anyCell = anyCell || changed[i] != 0;
        // Severity breaks ties in every order, so a severity change can move the row whichever
        // column is sorted.
        resort = resort || SortKeyChanged(FRows[i], rows[i], FSortColumn);
        FRows[i] = std::move(rows[i]);
    }
    // The order is fixed first, so that AnnounceCells maps list rows through the new FOrder and
    // names the view rows where the cells now stand.
    if (resort)
        Reorder();
    if (anyCell)
        AnnounceCells(changed);
}

// Example: view rows 0 and 1 with mask 0b11000 and row 2 with mask 0 give one
// dataChanged(index(0,3), index(1,4)) and nothing for row 2; a mask of 0b101 gives two notices,
// for columns 0 and 2.
void TOverviewModel::AnnounceCells(const std::vector<uint32_t>& changed)
{
    // Neighbouring view rows with the same changed columns share one notice for each run of
    // those columns, so a view repaints those cells and no others.
    const int rows = rowCount();
    // changed is indexed by list row, so each view row goes through FOrder first.
    auto cellsAt = [&](int viewRow) { return changed[size_t(FOrder[size_t(viewRow)])]; };
    for (int top = 0; top < rows;) {
        const uint32_t cells = cellsAt(top);
        int bottom = top;
        while (bottom + 1 < rows && cellsAt(bottom + 1) == cells)
            ++bottom;
        for (int left = 0; left < kOverviewColumnCount; ++left) {
            if (!(cells & (uint32_t(1) << left)))
                continue;
            int right = left;
            while (right + 1 < kOverviewColumnCount && (cells & (uint32_t(1) << (right + 1))))
                ++right;
            emit dataChanged(index(top, left), index(bottom, right));
            // Jumps to the end of the run; the loop's ++left then steps past it.
            left = right;
        }
        top = bottom + 1;
    }
}

void TOverviewModel::SetLanguage(TLanguage language)
{
    if (language == FLanguage)
        return;
    FLanguage = language;
    // Both headings and cell texts depend on the language. The empty case is skipped because
    // rowCount() - 1 would be -1.
    emit headerDataChanged(Qt::Horizontal, 0, kOverviewColumnCount - 1);
    if (!FRows.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, kOverviewColumnCount - 1));
}

// 0 stands for "no unit" here; the page sends nothing for it.
uint8_t TOverviewModel::AddressAt(int row) const
{
    if (row < 0 || row >= rowCount())
        return 0;
    return RowAt(row).address;
}

// Linear search in view order; if two rows share an address, the first view row wins.
int TOverviewModel::RowOf(uint8_t address) const
{
    for (int r = 0; r < rowCount(); ++r)
        if (RowAt(r).address == address)
            return r;
    return -1;
}

int TOverviewModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(FRows.size());
}

int TOverviewModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kOverviewColumnCount;
}

QVariant TOverviewModel::data(const QModelIndex& index, int role) const
{
    // Rejects invalid indexes, indexes from another model and any index with a parent.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const OverviewRow& row = RowAt(index.row());
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return OverviewCellText(row, column, FLanguage);
    // Reads as the heading's long words, then the value, e.g. "Battery capacity, per cent: 87".
    case Qt::AccessibleTextRole:
        return OverviewHeaderAccessibleText(column, FLanguage) + QStringLiteral(": ") +
               OverviewCellText(row, column, FLanguage);
    case Qt::ToolTipRole:
        // Both the name and the state cell show "name (address): state text", using the same state
        // text as the cell, including a loss time.
        if (column == kColState || column == kColName)
            return row.name + QStringLiteral(" (") + QString::number(row.address) + QStringLiteral("): ") +
                   OverviewCellText(row, kColState, FLanguage);
        return {};
    case Qt::DecorationRole:
        if (column == kColState)
            return FIcons[size_t(row.state)];
        return {};
    case Qt::ForegroundRole:
        // Only a non-normal tone colours the state text, slightly darkened from its tone colour.
        if (column == kColState && ToneOf(row.state) != StateTone::Normal)
            return ToneColour(ToneOf(row.state)).darker(115);
        // Every column right of the state is greyed while the values are not current, including
        // the last answer time, which is kept.
        if (column > kColState && !ValuesAreCurrent(row.state))
            return Palette::Quiet;
        return {};
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignVCenter |
                                   (OverviewColumnIsNumber(column) ? Qt::AlignRight : Qt::AlignLeft));
    default:
        return {};
    }
}

QVariant TOverviewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= kOverviewColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (role) {
    case Qt::DisplayRole:
        return OverviewHeaderText(section, FLanguage);
    case Qt::AccessibleTextRole:
    case Qt::ToolTipRole:
        return OverviewHeaderAccessibleText(section, FLanguage);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignVCenter |
                                   (OverviewColumnIsNumber(section) ? Qt::AlignRight : Qt::AlignLeft));
    default:
        return {};
    }
}

void TOverviewModel::sort(int column, Qt::SortOrder order)
{
    // An out-of-range column leaves the previous sort in place.
    if (column < 0 || column >= kOverviewColumnCount)
        return;
    FSortColumn = column;
    FSortOrder = order;
    Reorder();
}

void TOverviewModel::Reorder()
{
    std::vector<int> order = OverviewOrder(FRows, FSortColumn, FSortOrder == Qt::DescendingOrder);
    // An unchanged permutation sends no layout signals at all.
    if (order == FOrder)
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Where each list row stood before, so the views' persistent indexes follow their unit.
    std::vector<int> newRowOf(order.size());
    // Inverse of the new order, list row to new view row: order [2,0,1] gives newRowOf[2]=0,
    // newRowOf[0]=1, newRowOf[1]=2.
    for (size_t r = 0; r < order.size(); ++r)
        newRowOf[size_t(order[r])] = int(r);
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& i : from)
        to << index(newRowOf[size_t(FOrder[size_t(i.row())])], i.column());
    FOrder = std::move(order);
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

}  // namespace pellor
