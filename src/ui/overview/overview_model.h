#pragma once
// The overview's table: one row per listed unit, over plain row values kept in list order and a
// permutation of them for the sort. Texts are made only when a view asks for a cell.
#include <QAbstractTableModel>
#include <QIcon>
#include <array>
#include <vector>

#include "ui/overview/overview_row.h"
#include "state/language.h"

namespace pellor {

class TOverviewModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit TOverviewModel(QObject* parent = nullptr);

    // The rows of a refresh, in list order. Only the cells whose text, colour or icon changed are
    // announced; the order is kept by the chosen sort, sorted again only when a row's key or
    // severity moved, and the layout is announced only when a row's place changed.
    void SetRows(std::vector<OverviewRow> rows);
    void SetLanguage(TLanguage language);

    // The unit's address at a row of the view; 0 for none.
    uint8_t AddressAt(int row) const;
    // The row the unit of an address stands in; -1 when it is not listed.
    int RowOf(uint8_t address) const;
    const OverviewRow& RowAt(int row) const { return FRows[size_t(FOrder[size_t(row)])]; }

    int SortColumn() const { return FSortColumn; }
    Qt::SortOrder SortOrder() const { return FSortOrder; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    // dataChanged for the cells marked in changed (bits by column, by list row), in view rows.
    void AnnounceCells(const std::vector<uint32_t>& changed);
    // Puts the rows in the chosen order, keeping the views' selection and current row.
    void Reorder();

    std::vector<OverviewRow> FRows;
    std::vector<int> FOrder;   // view row -> index into FRows
    int FSortColumn = kColState;
    Qt::SortOrder FSortOrder = Qt::AscendingOrder;
    TLanguage FLanguage = TLanguage::English;
    std::array<QIcon, kUnitStateCount> FIcons;
};

}  // namespace pellor
