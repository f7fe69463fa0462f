/*
 * Lays out a caption above a read-only, single-row-selection table on the shared TOverviewModel.
 * Header clicks reach the model's sort because sorting is enabled on the view. Activating a row
 * turns its view row into a unit address through the model and emits UnitChosen. ApplyLanguage
 * passes the language to the model, sets the caption and accessible texts, and sizes the columns
 * again. Column widths come from font metrics of headings, state words and fixed samples, so no
 * row is ever measured.
 */
#include "ui/overview/overview_page.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

#include "ui/overview/overview_delegate.h"
#include "ui/overview/overview_model.h"
#include "ui/common/pick_text.h"

namespace pellor {

TOverviewPage::TOverviewPage(TOverviewModel* model, QWidget* parent) : QWidget(parent), FModel(model)
{
    setObjectName(QStringLiteral("tabOverview"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);

    FTitle = new QLabel(this);
    FTitle->setObjectName(QStringLiteral("lblOverviewTitle"));
    FTitle->setProperty("role", "caption");
    column->addWidget(FTitle);

    FView = new QTableView(this);
    FView->setObjectName(QStringLiteral("tblOverview"));
    FView->setModel(model);
    FView->setItemDelegate(new TOverviewDelegate(FView));
    FView->setSelectionBehavior(QAbstractItemView::SelectRows);
    FView->setSelectionMode(QAbstractItemView::SingleSelection);
    FView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FView->setTabKeyNavigation(false);
    FView->setAlternatingRowColors(true);
    FView->setWordWrap(false);
    FView->setIconSize(QSize(16, 16));
    FView->verticalHeader()->setVisible(false);
    // Fixed row heights and column widths: 252 rows never measure their contents.
    FView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Row height is the font's line height plus 8 pixels.
    FView->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    QHeaderView* header = FView->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    // Last answer is the last column and fills the remaining width, so SizeColumns gives it no
    // width.
    header->setStretchLastSection(true);
    header->setHighlightSections(false);
    // Enabling sorting makes the view sort at once by the header's indicator, so the indicator is
    // set first from the model's own column and order, so that first sort keeps the model's order.
    header->setSortIndicator(model->SortColumn(), model->SortOrder());
    FView->setSortingEnabled(true);
    column->addWidget(FView, 1);

    // Enter and a double click both activate; each asks for the unit once.
    connect(FView, &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
        // AddressAt returns 0 for a row out of range, so such an activation emits nothing.
        if (const uint8_t address = FModel->AddressAt(index.row()))
            emit UnitChosen(address);
    });
    // Needs no rows, so the widths are right before the first refresh.
    SizeColumns();
}

void TOverviewPage::ApplyLanguage(TLanguage language)
{
    FModel->SetLanguage(language);
    FTitle->setText(PickText({"All units (the most urgent on top; double-click or Enter opens a unit)",
                              "全部设备（最需处理的在上；双击或回车打开设备）"},
                             language));
    FView->setAccessibleName(PickText({"All Units", "全部设备"}, language));
    FView->setAccessibleDescription(FTitle->text());
    // The widths already cover the headings and state words of every language, so a switch never
    // leaves a column too narrow for its new heading.
    SizeColumns();
}

void TOverviewPage::SizeColumns()
{
    // From font metrics of the longer language's heading and the widest value, never from the
    // rows themselves.
    const QFontMetrics fm(font());
    // A heading is given 16 pixels more than its text, and every width then gets pad. Example:
    // sample 40, headings 50 and 44 give max(40, 66, 60) = 66, then 84.
    const int pad = 18;
    const int iconPad = 24;
    auto widthOf = [&](int column, const QString& sample) {
        int w = fm.horizontalAdvance(sample);
        for (TLanguage language : kLanguages)
            w = std::max(w, fm.horizontalAdvance(OverviewHeaderText(column, language)) + 16);
        return w + pad;
    };
    FView->setColumnWidth(kColName, widthOf(kColName, QStringLiteral("MMMMMMMMMMMMMM")));
    FView->setColumnWidth(kColAddress, widthOf(kColAddress, QStringLiteral("Address")));
    // The longest state word of either language, or a loss with its time.
    int state = widthOf(kColState, QStringLiteral("Lost since 00:00:00"));
    for (int s = 0; s < kUnitStateCount; ++s)
        for (TLanguage language : kLanguages)
            state = std::max(state, widthOf(kColState, UnitStateText(UnitState(s), language)));
    FView->setColumnWidth(kColState, state + iconPad);
    FView->setColumnWidth(kColLoad, widthOf(kColLoad, QStringLiteral("Load %")));
    FView->setColumnWidth(kColBattery, widthOf(kColBattery, QStringLiteral("Battery %")));
    FView->setColumnWidth(kColBackup, widthOf(kColBackup, QStringLiteral("Backup min")));
    FView->setColumnWidth(kColInputV, widthOf(kColInputV, QStringLiteral("000.0 Input")));
    FView->setColumnWidth(kColOutputV, widthOf(kColOutputV, QStringLiteral("000.0 Outpt")));
    FView->setColumnWidth(kColAlarms, widthOf(kColAlarms, QStringLiteral("Alarms")));
}

}  // namespace pellor
