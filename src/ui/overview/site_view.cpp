/*
 * Builds one overview row per listed unit on each refresh, keeping each unit's memory in FWatch,
 * the converted names in FNames and the last summary in FSummary, so a language change can redraw
 * the banner without a new refresh. Refresh passes the summary to the banner, emits Refreshed with
 * the rows and only then moves the rows into the model.
 */
#include "ui/overview/site_view.h"

#include "equipment/equipment_list.h"
#include "platform/code_page.h"
#include "protocol/device_table.h"
#include "ui/overview/overview_model.h"
#include "ui/overview/overview_page.h"
#include "ui/overview/site_banner.h"

namespace pellor {

TSiteView::TSiteView(QWidget* window) : QObject(window)
{
    setObjectName(QStringLiteral("SiteView"));
    FModel = new TOverviewModel(this);
    FPage = new TOverviewPage(FModel, window);
    FBanner = new TSiteBanner(window);
}

void TSiteView::Refresh(bool portOpen, const QDateTime& now)
{
    std::vector<OverviewRow> rows;
    rows.reserve(size_t(EquipmentList.Count));
    // FNames is indexed by position in the equipment list, not by unit address, so it follows the
    // list's length.
    FNames.resize(size_t(EquipmentList.Count));
    for (int k = 0; k < EquipmentList.Count; ++k) {
        const EquipmentEntry& entry = EquipmentList.Entries[k];
        // An entry with address 0 gets no row, and its FNames slot is left as it was.
        if (entry.Address == 0)
            continue;
        const std::string raw = EquipmentDisplayName(entry.Name);
        auto& [rawName, name] = FNames[size_t(k)];
        // The code-page conversion runs again only when the raw name bytes change, or on the first
        // look when the stored name is still empty.
        if (rawName != raw || name.isEmpty()) {
            rawName = raw;
            name = QString::fromStdString(GbkToUtf8(raw));
        }
        const DeviceRecord& rec = DeviceView(entry.Address);
        const UnitState state = UnitStateOf(portOpen, rec);
        // The watch is updated before the row is made, so the row carries this refresh's memory of
        // the unit.
        FWatch.Observe(entry.Address, state, rec, now);
        rows.push_back(MakeOverviewRow(name, entry.Address, state, rec, FWatch.At(entry.Address)));
    }
    FSummary = Summarise(rows);
    FBanner->Show(FSummary, FLanguage);
    // The signal is emitted before the rows are moved into the model; after the move the vector
    // would be empty.
    emit Refreshed(rows, FSummary);
    FModel->SetRows(std::move(rows));
}

void TSiteView::ApplyLanguage(TLanguage language)
{
    FLanguage = language;
    FPage->ApplyLanguage(language);
    FBanner->Show(FSummary, language);
}

}  // namespace pellor
