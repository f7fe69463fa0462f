#include "ui/widgets/protocol_layout.h"

#include <QLabel>
#include <QTabBar>
#include <QTabWidget>

namespace pellor {

ProtocolLayout ProtocolLayoutFor(int protocol)
{
    ProtocolLayout layout;
    layout.ProtocolLabel = QString::number(protocol);
    switch (protocol) {
    case 0:
    case 2:
    case 3:
        layout.ChangesPanels = true;
        break;
    case 1:
        // This protocol reports no battery capacity and no status words for the mimic.
        layout.ChangesPanels = true;
        layout.BattCapacityVisible = false;
        layout.TabsReachable = false;
        break;
    default:
        break;
    }
    return layout;
}

void ApplyProtocolLayout(const ProtocolLayoutTargets& t, int protocol)
{
    const ProtocolLayout layout = ProtocolLayoutFor(protocol);
    if (t.lblProtocol)
        t.lblProtocol->setText(layout.ProtocolLabel);
    if (!layout.ChangesPanels)
        return;
    if (t.battCapacityPanel)
        t.battCapacityPanel->setVisible(layout.BattCapacityVisible);
    if (t.backupTimePanel)
        t.backupTimePanel->setVisible(layout.BackupTimeVisible);
    if (t.pageControl2) {
        // Hiding the tab bar leaves the pages in place but out of the operator's reach.
        t.pageControl2->tabBar()->setVisible(layout.TabsReachable);
        if (!layout.TabsReachable && t.dataPage)
            t.pageControl2->setCurrentWidget(t.dataPage);
    }
}

}  // namespace pellor
