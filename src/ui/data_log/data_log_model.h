#pragma once
// The rows of the data log viewer's grid: a month's shown snapshots as compact columns and the
// row order of the last sort. Texts are made only for the cells a view paints or an export writes.
#include <QAbstractTableModel>
#include <cstdint>
#include <vector>

#include "log/data_log_rows.h"
#include "ui/log_export/csv_cell_source.h"

namespace pellor {

class TDataLogModel : public QAbstractTableModel, public TCsvCellSource
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Replaces the rows; they show in file order.
    void SetTable(DataLogTable table);
    void Clear();
    // A row order from SortDataLogTable for the current table. Selections follow their rows.
    void SetOrder(std::vector<uint32_t> order);

    const DataLogTable& Table() const { return FTable; }
    // Position in the table (file order) of a grid row.
    uint32_t TableRow(int row) const { return FOrder[static_cast<size_t>(row)]; }

    void LanguageChanged();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void AppendCellText(int row, int column, std::string& out) const override;

private:
    DataLogTable FTable;
    std::vector<uint32_t> FOrder; // grid row -> table row
};

} // namespace pellor
