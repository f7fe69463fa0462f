// The main window's view of all units: the overview page, the banner above the pages, the
// button that opens the overview, and what the selected unit's pages show when its record holds
// no measurement.
#include <QBoxLayout>
#include <QDateTime>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>

#include "equipment/equipment_list.h"
#include "state/user_params.h"
#include "ui/main_window/frm_main.h"
#include "ui/main_window/window_growth.h"
#include "ui/overview/first_start_page.h"
#include "ui/overview/overview_page.h"
#include "ui/overview/site_banner.h"
#include "ui/overview/site_view.h"
#include "ui/overview/unit_state_icon.h"

namespace pellor {

// The banner goes at the top of the page column and the overview page joins the bsSkinPageControl1
// stack. After that, a banner click opens the overview and a unit chosen there opens its pages.
void TFrmMain::BuildSiteView(QBoxLayout* pageColumn)
{
    FSite = new TSiteView(this);
    pageColumn->insertWidget(0, FSite->Banner());
    bsSkinPageControl1->addWidget(FSite->Page());
    connect(FSite->Banner(), &QPushButton::clicked, this, &TFrmMain::ShowOverview);
    connect(FSite->Page(), &TOverviewPage::UnitChosen, this, &TFrmMain::ShowUnitPages);
    // Every page change sets btnAllUnits checked exactly when the overview is the current page,
    // whatever caused the change.
    connect(bsSkinPageControl1, &QStackedWidget::currentChanged, this,
            [this](int) { btnAllUnits->setChecked(bsSkinPageControl1->currentWidget() == FSite->Page()); });

    // The gauges and load bars keep their designed sizes at the designed window size and grow
    // with the room the window gains.
    std::vector<QWidget*> gauges;
    // The named widgets are looked up among the window's children and handed to TWindowGrowth in
    // the order listed.
    for (const char* name :
         {"iAGInPutV_A", "iAGInPutV_B", "iAGInPutV_C", "iAGOutPutV_A", "iAGOutPutV_B", "iAGOutPutV_C"})
        gauges.push_back(findChild<QWidget*>(QString::fromLatin1(name)));
    std::vector<QWidget*> bars;
    for (const char* name : {"iLedBarA", "iLedBarB", "iLedBarC", "iLedBarScale"})
        bars.push_back(findChild<QWidget*>(QString::fromLatin1(name)));
    new TWindowGrowth(this, std::move(gauges), std::move(bars));

    // The first-start page is added after the overview. FollowEquipmentCount depends on it
    // existing and switches to it while the list is empty.
    FFirstStart = new TFirstStartPage(this);
    bsSkinPageControl1->addWidget(FFirstStart);
    connect(FFirstStart, &TFirstStartPage::PortSettingsRequested, this, &TFrmMain::RunSoftwareParaDialog);
    connect(FFirstStart, &TFirstStartPage::SearchRequested, this, &TFrmMain::btnSearchClick);
}

// The current page is chosen from the equipment count. An empty list shows the first-start page
// and disables btnAllUnits. A non-empty list leaves the first-start page for stack index 0. Any
// other combination keeps the current page.
void TFrmMain::FollowEquipmentCount()
{
    // This can be called before BuildSiteView has created the first-start page; in that case
    // nothing changes.
    if (!FFirstStart)
        return;
    const bool empty = EquipmentList.Count == 0;
    const bool shown = bsSkinPageControl1->currentWidget() == FFirstStart;
    btnAllUnits->setEnabled(!empty);
    if (empty && !shown)
        bsSkinPageControl1->setCurrentWidget(FFirstStart);
    else if (!empty && shown)
        bsSkinPageControl1->setCurrentIndex(0);
}

QPushButton* TFrmMain::BuildAllUnitsButton(QWidget* parent)
{
    btnAllUnits = new QPushButton(parent);
    btnAllUnits->setObjectName(QStringLiteral("btnAllUnits"));
    btnAllUnits->setCheckable(true);
    btnAllUnits->setIcon(UnitStateIcon(UnitState::Online));
    // A click on the checked button lets Qt uncheck it, and ShowOverview then sets it checked
    // again.
    connect(btnAllUnits, &QPushButton::clicked, this, [this] {
        // A click on the pressed button keeps the overview rather than leaving for nowhere.
        ShowOverview();
    });
    return btnAllUnits;
}

// When the overview table has rows but no current cell, the first row becomes current. The
// keyboard focus then lands on a row rather than nowhere.
void TFrmMain::ShowOverview()
{
    bsSkinPageControl1->setCurrentWidget(FSite->Page());
    btnAllUnits->setChecked(true);
    QTableView* view = FSite->Page()->View();
    if (!view->currentIndex().isValid() && view->model()->rowCount() > 0)
        view->setCurrentIndex(view->model()->index(0, 0));
    view->setFocus(Qt::OtherFocusReason);
}

bool TFrmMain::OverviewShown() const
{
    return bsSkinPageControl1->currentWidget() == FSite->Page();
}

// The first entry with the given address wins. If no entry matches, or its node is missing,
// nothing changes.
void TFrmMain::ShowUnitPages(uint8_t address)
{
    for (int k = 0; k < EquipmentList.Count; ++k) {
        const EquipmentEntry& entry = EquipmentList.Entries[k];
        if (entry.Address != address)
            continue;
        QTreeWidgetItem* node = NodeAt(entry.NodeIndex);
        if (!node)
            return;
        // The flag is raised only while the program sets the current item. TreeView1Click is then
        // called directly to select the unit and page, and the data tab is brought to the front.
        FSelectingByProgram = true;
        TreeView1->setCurrentItem(node);
        FSelectingByProgram = false;
        TreeView1Click(node);
        bsSkinPageControl2->setCurrentIndex(0);
        TreeView1->setFocus(Qt::OtherFocusReason);
        return;
    }
}

// The overview and first-start pages get the current language. The button's texts are written here
// directly, with Chinese only for Language 1. Its accessible name copies the visible text.
void TFrmMain::ApplySiteLanguage()
{
    FSite->ApplyLanguage(CurrentLanguage());
    FFirstStart->ApplyLanguage(CurrentLanguage());
    const bool chinese = Language == 1;
    btnAllUnits->setText(chinese ? QString::fromUtf8("全部设备") : QStringLiteral("All Units"));
    btnAllUnits->setAccessibleName(btnAllUnits->text());
    btnAllUnits->setToolTip(chinese ? QString::fromUtf8("一览全部设备的状态")
                                    : QStringLiteral("The state of every unit at a glance"));
}

// The box shows the last remembered alarms of the unit under a line saying when they were true. It
// shows nothing when the memory has no alarms or no valid time.
void TFrmMain::RefreshStaleAlarmBox(uint8_t address)
{
    const UnitMemory& memory = FSite->Watch().At(address);
    QString text;
    if (!memory.alarms.isEmpty() && memory.alarmsAsOf.isValid())
        text = AlarmsAsOfText(memory.alarmsAsOf, CurrentLanguage()) + QLatin1Char('\n') +
               memory.alarms.join(QLatin1Char('\n'));
    // Both the text and the style are replaced only when they differ, so a repeated refresh with
    // the same content leaves the box untouched.
    if (MemoAlarm->toPlainText() != text)
        MemoAlarm->setPlainText(text);
    // Greyed: the list is what the unit said before it went quiet, not what it says now.
    const QString style = text.isEmpty() ? QString() : QStringLiteral("QPlainTextEdit#MemoAlarm { color: #6b747d; }");
    if (MemoAlarm->styleSheet() != style)
        MemoAlarm->setStyleSheet(style);
}

}  // namespace pellor
