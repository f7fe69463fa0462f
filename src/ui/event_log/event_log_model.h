#pragma once
// The rows of the event log viewer's grid: the decoded records that passed the filter and the
// order a sort gave them. Cell texts are made only when a view asks for them.
#include <QAbstractTableModel>
#include <vector>

#include "log/event_log_rows.h"

namespace pellor {

class TEventLogModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Replaces the rows with the records (oldest first) that pass the filter; the current sort
    // is applied to them.
    void Load(const std::vector<EventRecord>& records, const EventLogFilter& filter);
    void Clear();

    // Orders the rows by a column (kEventColIndex .. kEventColEvent); another number leaves
    // the file order. Selections follow their rows.
    void SortRows(int column, bool descending);
    int SortedColumn() const { return FSortColumn; }
    bool SortedDescending() const { return FSortDescending; }

    // The texts depend on the language; views repaint them after a switch.
    void LanguageChanged();

    const EventLogEntry& EntryAt(int row) const { return FEntries[FOrder[row]]; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    std::vector<EventLogEntry> FEntries; // file order
    std::vector<int> FOrder;             // row -> position in FEntries
    int FSortColumn = kEventColIndex;
    bool FSortDescending = false;
};

} // namespace pellor
