#pragma once
// The rows of the event log viewer's grid: the decoded records that passed the filter and the
// order a sort gave them. Cell texts are made only when a view asks for them.
#include <QAbstractTableModel>
#include <cstdint>
#include <vector>

#include "log/event_log_rows.h"

namespace pellor {

class TEventLogModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Replaces the rows with the records (oldest first) that pass the filter; the current sort
    // is applied to them. No row is marked new.
    void Load(const std::vector<EventRecord>& records, const EventLogFilter& filter);
    // The same for a file that may have grown since the last load: records appended to it are
    // marked new, and stay marked over further follows until ForgetNew or Load.
    void Follow(const std::vector<EventRecord>& records, const EventLogFilter& filter);
    void ForgetNew();
    bool IsNew(int row) const { return EntryAt(row).Position >= FNewFrom; }
    void Clear();

    // The row that now shows this entry's record, or -1 when it is no longer shown.
    int RowOf(const EventLogEntry& entry) const;
    // The row of the newest record shown (the smallest number), or -1 when there are no rows.
    int NewestRow() const;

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
    void Replace(const std::vector<EventRecord>& records, const EventLogFilter& filter);

    std::vector<EventLogEntry> FEntries; // file order
    std::vector<int> FOrder;             // row -> position in FEntries
    int FSortColumn = kEventColIndex;
    bool FSortDescending = false;
    // What the file held at the last load, to tell appended records from a file that changed.
    int32_t FFileCount = 0;
    EventRecord FLastRecord{};
    int32_t FNewFrom = INT32_MAX; // file positions from here on arrived while the user watched
};

} // namespace pellor
