/*
 * Derives the main window's protocol-dependent layout from the protocol traits and applies it to
 * the widgets, skipping any that are null. The protocol label is always updated. Panels and tabs
 * change only when the traits say they should.
 */
#include "ui/widgets/protocol_layout.h"

#include "protocol/protocol_kind.h"

#include <QLabel>
#include <QTabBar>
#include <QTabWidget>

namespace pellor {

ProtocolLayout ProtocolLayoutFor(int protocol)
{
    // Numbers outside 0 to 255 map to TProtocolKind::None rather than being cut down to a byte.
    const TProtocolPanels& panels =
        ProtocolTraits(protocol >= 0 && protocol <= 0xFF ? ProtocolKindOf(static_cast<uint8_t>(protocol))
                                                         : TProtocolKind::None)
            .Panels;
    ProtocolLayout layout;
    // The label shows the raw number, even when it is out of range.
    layout.ProtocolLabel = QString::number(protocol);
    layout.ChangesPanels = panels.ChangesPanels;
    layout.BattCapacityVisible = panels.BattCapacityVisible;
    layout.BackupTimeVisible = panels.BackupTimeVisible;
    layout.TabsReachable = panels.TabsReachable;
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
        // Moving to the data page keeps the hidden tab bar from leaving an unreachable page on
        // screen.
        if (!layout.TabsReachable && t.dataPage)
            t.pageControl2->setCurrentWidget(t.dataPage);
    }
}

}  // namespace pellor
