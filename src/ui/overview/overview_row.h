#pragma once
// One unit's line of the overview as plain values, its cell texts and its sort keys. A value the
// unit cannot vouch for (lost, not yet read) is not kept at all, so no zero can pass for one.
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <optional>

#include "protocol/device_record.h"
#include "ui/overview/unit_state.h"
#include "ui/overview/unit_watch.h"
#include "state/language.h"

namespace pellor {

enum OverviewColumn : int {
    kColName,
    kColAddress,
    kColState,
    kColLoad,        // the most loaded phase, %
    kColBattery,     // battery capacity, %
    kColBackup,      // backup time, minutes
    kColInputV,      // mean of the three phases
    kColOutputV,     // mean of the three phases
    kColAlarms,      // active named alarms
    kColLastAnswer,
    kOverviewColumnCount
};

struct OverviewRow
{
    QString name;
    uint8_t address = 0;
    UnitState state = UnitState::NotYetRead;
    std::optional<double> load, inputV, outputV;
    std::optional<int> capacity, backup, alarms;
    QDateTime lastAnswer;
    QDateTime lostSince;

    bool operator==(const OverviewRow&) const = default;
};

OverviewRow MakeOverviewRow(const QString& name, uint8_t address, UnitState state, const DeviceRecord& rec,
                            const UnitMemory& memory);

// The text of a cell; "—" for a value not known.
QString OverviewCellText(const OverviewRow& row, int column, TLanguage language);
// The column heading, and the longer words a screen reader says for it.
QString OverviewHeaderText(int column, TLanguage language);
QString OverviewHeaderAccessibleText(int column, TLanguage language);

// The cells whose text, colour or icon differ between two refreshes of a unit's line, one bit a
// column (bit kColName and up): a value that moved within its shown precision changes nothing.
uint32_t ChangedCells(const OverviewRow& before, const OverviewRow& after);
// Whether the line's place in an order by the column can differ: its key or its severity moved.
bool SortKeyChanged(const OverviewRow& before, const OverviewRow& after, int column);

// Whether a cell holds a number (right-aligned, tabular figures).
bool OverviewColumnIsNumber(int column);

// The permutation of rows (indexes into rows) sorted by a column; ties, and every row by the
// state column, go by severity and then by list position. Unknown values sort after known ones
// in either direction.
std::vector<int> OverviewOrder(const std::vector<OverviewRow>& rows, int column, bool descending);

// The dash shown in place of a value that is not known.
QString NoValueText();

}  // namespace pellor
