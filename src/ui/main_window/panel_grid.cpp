#include "ui/main_window/panel_grid.h"

#include <QWidget>
#include <algorithm>

namespace pellor {

TPanelGrid::TPanelGrid(QGridLayout* grid, int columns) : FGrid(grid), FColumns(columns)
{
    for (int c = 0; c < columns; ++c)
        FGrid->setColumnStretch(c, 1);
}

void TPanelGrid::Add(QWidget* panel)
{
    // The columns share the width equally; a title's length in either language does not widen
    // its column and shift the others.
    QSizePolicy policy = panel->sizePolicy();
    policy.setHorizontalPolicy(QSizePolicy::Ignored);
    panel->setSizePolicy(policy);
    FPanels.push_back(panel);
    // Each column is wide enough for the widest panel's number and unit.
    int widest = 0;
    for (QWidget* p : FPanels)
        widest = std::max(widest, p->minimumSizeHint().width());
    for (int c = 0; c < FColumns; ++c)
        FGrid->setColumnMinimumWidth(c, widest);
    Reflow();
}

void TPanelGrid::Reflow()
{
    for (QWidget* panel : FPanels)
        FGrid->removeWidget(panel);
    int n = 0;
    for (QWidget* panel : FPanels) {
        if (panel->isHidden())
            continue;
        FGrid->addWidget(panel, n / FColumns, n % FColumns);
        ++n;
    }
}

}  // namespace pellor
