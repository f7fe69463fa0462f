// The creation steps of the main window after its widgets exist, and the freeing of what
// they made.
#include <QDialog>
#include <QLabel>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>

#include "equipment/equipment_list.h"
#include "service/core_session.h"
#include "ui/event_log/frm_event_log.h"
#include "ui/main_window/frm_main.h"
#include "ui/main_window/panel_grid.h"
#include "ui/main_window/value_panel.h"

namespace pellor {

QStringList TFrmMain::FormCreate()
{
    // The steps a run without a window shares: folders, settings, log stores, equipment list,
    // device table.
    FCore.reset();
    FCore = std::make_unique<TCoreSession>();

    // The switch rows are hidden already; the backup time waits for the protocol layout.
    Panels[QStringLiteral("stBattLivingTime")]->setVisible(false);

    ApplyLanguage();
    ApplyProtocolLayout();
    if (FCore->EquipmentLoaded())
        RebuildTree();

    bsSkinPageControl1->setCurrentIndex(0);
    bsSkinPageControl2->setCurrentIndex(0);
    // With more than one unit the operator first wants to see all of them.
    if (EquipmentList.Count > 1)
        ShowOverview();
    FollowEquipmentCount();
    FWorkTicker->Start();
    return FCore->Problems();
}

TFrmMain::~TFrmMain()
{
    // An open dialog goes first, while the port access it may unregister from is still valid.
    delete FEquipDialog;
    // The viewer reads the event log store, so it goes before the store.
    delete FFrmEventLog;
    FFrmEventLog = nullptr;
    FCore.reset();
}

}  // namespace pellor
