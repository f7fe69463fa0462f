/*
 * Gathers what a history window needs and opens it: the record directory and event log file come
 * from the program's log stores, the unit's name from the equipment list, and the new window is
 * shown at the requested span and date.
 */
#include "ui/history/history_open.h"

#include "equipment/equipment_list.h"
#include "log/data_log.h"
#include "log/event_log.h"
#include "platform/code_page.h"
#include "ui/history/frm_history.h"

namespace pellor {

THistorySource HistorySourceOfStores()
{
    THistorySource source;
    if (DataLog != nullptr)
        source.RecordDir = DataLog->Dir();
    if (EventLog != nullptr)
        source.EventLogFile = EventLog->FilePath();
    return source;
}

QString HistoryUnitName(uint8_t address)
{
    // Searches the list in order, so the first entry with the address gives the name, and an
    // address that is not listed gives an empty name.
    for (int i = 0; i < EquipmentList.Count; ++i) {
        const EquipmentEntry& entry = EquipmentList.Entries[static_cast<size_t>(i)];
        if (entry.Address == address)
            return QString::fromStdString(GbkToUtf8(EquipmentDisplayName(entry.Name)));
    }
    return {};
}

TFrmHistory* OpenHistoryWindow(QWidget* parent, uint8_t address, HistorySpan span, const QDate& date)
{
    return OpenHistoryWindow(parent, HistorySourceOfStores(), address, span, date);
}

TFrmHistory* OpenHistoryWindow(QWidget* parent, const THistorySource& source, uint8_t address, HistorySpan span,
                               const QDate& date)
{
    auto* window = new TFrmHistory(source, address, HistoryUnitName(address), parent);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    window->ShowRange(span, date);
    return window;
}

} // namespace pellor
