#include "ui/main_window/page_stack.h"

#include <QBoxLayout>
#include <QDate>
#include <QDateTime>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>

#include "equipment/equipment_list.h"
#include "equipment/equipment_selection.h"
#include "protocol/device_table.h"
#include "state/user_params.h"
#include "ui/history/history_open.h"
#include "ui/main_window/data_page.h"
#include "ui/main_window/graph_page.h"
#include "ui/main_window/real_time_page.h"
#include "ui/main_window/tree_panel.h"
#include "ui/main_window/window_growth.h"
#include "ui/overview/first_start_page.h"
#include "ui/overview/honest_values.h"
#include "ui/overview/overview_page.h"
#include "ui/overview/site_banner.h"
#include "ui/overview/site_view.h"
#include "ui/overview/unit_state.h"

namespace pellor {

TPageStack::TPageStack(QWidget* window, QBoxLayout* column, TTreePanel* tree)
    : QObject(window), FWindow(window), FTree(tree)
{
    bsSkinPageControl1 = new QStackedWidget(window);
    bsSkinPageControl1->setObjectName(QStringLiteral("bsSkinPageControl1"));
    FRealTime = new TRealTimePage(window);
    FGraph = new TGraphPage(window);
    bsSkinPageControl1->addWidget(FRealTime);
    bsSkinPageControl1->addWidget(FGraph);
    column->addWidget(bsSkinPageControl1, 1);
    connect(FRealTime->Data(), &TDataPage::HistoryRequested, this, [this] { OpenHistory(GetSelDevAddr()); });
    connect(FGraph, &TGraphPage::HistoryRequested, this, &TPageStack::OpenHistory);
    connect(tree, &TTreePanel::HistoryRequested, this, &TPageStack::OpenHistory);
    connect(tree, &TTreePanel::PageChosen, this, [this](int page) { ShowPage(page); });
    connect(tree, &TTreePanel::Rebuilt, this, &TPageStack::FollowEquipmentCount);
    connect(tree, &TTreePanel::AllUnitsRequested, this, &TPageStack::ShowOverview);

    // The banner stands above the pages only, so the tree keeps its place when it appears.
    FSite = new TSiteView(window);
    column->insertWidget(0, FSite->Banner());
    bsSkinPageControl1->addWidget(FSite->Page());
    connect(FSite->Banner(), &QPushButton::clicked, this, &TPageStack::ShowOverview);
    connect(FSite->Page(), &TOverviewPage::UnitChosen, this, &TPageStack::ShowUnitPages);
    connect(bsSkinPageControl1, &QStackedWidget::currentChanged, this,
            [this](int) { FTree->AllUnitsButton()->setChecked(OverviewShown()); });
    // The gauges and load bars keep their designed sizes at the designed window size and grow
    // with the room the window gains.
    new TWindowGrowth(window, FRealTime->Data()->Gauges(), FRealTime->Data()->Bars());
    FFirstStart = new TFirstStartPage(window);
    bsSkinPageControl1->addWidget(FFirstStart);
    connect(FFirstStart, &TFirstStartPage::PortSettingsRequested, this, &TPageStack::PortSettingsRequested);
    connect(FFirstStart, &TFirstStartPage::SearchRequested, tree, &TTreePanel::OpenSearch);
}

void TPageStack::Refresh(bool portOpen, const QTime& now)
{
    // Every unit is read before a lost one's values are cleared, so its last alarms are kept.
    FSite->Refresh(portOpen, QDateTime(QDate::currentDate(), now));
    for (int k = 1; k <= EquipmentList.Count; ++k)
        FTree->UpdateDeviceNode(k, portOpen);

    // Record 0 is never a real unit: with nothing selected there is nothing to show.
    const uint8_t address = GetSelDevAddr();
    const DeviceRecord& rec = DeviceAt(address);
    // A unit lost or not yet read shows a dash for every value, never a zero, and no point.
    const bool current = ValuesAreCurrent(UnitStateOf(portOpen, rec));
    FRealTime->Show(rec, current, PortInfo.Protocol, FSite->Watch().At(address));
    // A chart failure ends its own step only; the rest of the refresh goes on.
    try {
        FGraph->Show(address, current ? rec : WithoutMeasurements(rec), now);
    } catch (...) {
    }
}

void TPageStack::Retranslate()
{
    FRealTime->Retranslate();
    FGraph->Retranslate();
    FSite->ApplyLanguage(CurrentLanguage());
    FFirstStart->ApplyLanguage(CurrentLanguage());
}

void TPageStack::ApplyProtocolLayout(uint8_t protocol)
{
    FRealTime->ApplyProtocolLayout(protocol);
}

void TPageStack::ShowPage(int page, int tab)
{
    bsSkinPageControl1->setCurrentIndex(page);
    if (tab >= 0)
        FRealTime->ShowTab(tab);
}

void TPageStack::ShowOverview()
{
    bsSkinPageControl1->setCurrentWidget(FSite->Page());
    FTree->AllUnitsButton()->setChecked(true);
    QTableView* view = FSite->Page()->View();
    if (!view->currentIndex().isValid() && view->model()->rowCount() > 0)
        view->setCurrentIndex(view->model()->index(0, 0));
    view->setFocus(Qt::OtherFocusReason);
}

bool TPageStack::OverviewShown() const
{
    return bsSkinPageControl1->currentWidget() == FSite->Page();
}

void TPageStack::ShowUnitPages(uint8_t address)
{
    if (FTree->SelectUnit(address))
        FRealTime->ShowTab(0);
}

void TPageStack::FollowEquipmentCount()
{
    if (!FFirstStart)
        return;
    const bool empty = EquipmentList.Count == 0;
    const bool shown = bsSkinPageControl1->currentWidget() == FFirstStart;
    FTree->AllUnitsButton()->setEnabled(!empty);
    if (empty && !shown)
        bsSkinPageControl1->setCurrentWidget(FFirstStart);
    else if (!empty && shown)
        bsSkinPageControl1->setCurrentIndex(0);
}

void TPageStack::OpenHistory(uint8_t address)
{
    if (address == 0)
        return;
    OpenHistoryWindow(FWindow, address, HistorySpan::Day, QDate::currentDate());
}

}  // namespace pellor
