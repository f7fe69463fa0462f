#pragma once
// Opening the history view of a unit from the main window or the data log viewer.
#include <QDate>
#include <QString>
#include <cstdint>

#include "ui/history/history_range.h"

class QWidget;

namespace pellor {

class TFrmHistory;
struct THistorySource;

// The program's log stores as the view reads them; empty paths while a store is missing.
THistorySource HistorySourceOfStores();

// The unit's name as the tree shows it; empty for an address that is not listed.
QString HistoryUnitName(uint8_t address);

// A new history view of the unit, deleted when closed, showing the span at the date.
TFrmHistory* OpenHistoryWindow(QWidget* parent, uint8_t address, HistorySpan span, const QDate& date);
TFrmHistory* OpenHistoryWindow(QWidget* parent, const THistorySource& source, uint8_t address, HistorySpan span,
                               const QDate& date);

} // namespace pellor
