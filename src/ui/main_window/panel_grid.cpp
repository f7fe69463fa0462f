#include "ui/main_window/panel_grid.h"

#include <QLabel>
#include <QWidget>

namespace pellor {

TPanelGrid::TPanelGrid(QGridLayout* grid, int columns) : FGrid(grid), FColumns(columns)
{
    for (int c = 0; c < columns; ++c)
        FGrid->setColumnStretch(c, 1);
}

void TPanelGrid::Add(QWidget* panel)
{
    // A column's width follows the numbers and units, which are the same in both languages;
    // the wrapped titles take what they are given, so a title's length in either language
    // does not widen its column and shift the others.
    for (QLabel* label : panel->findChildren<QLabel*>()) {
        if (!label->wordWrap())
            continue;
        QSizePolicy policy = label->sizePolicy();
        policy.setHorizontalPolicy(QSizePolicy::Ignored);
        label->setSizePolicy(policy);
    }
    FPanels.push_back(panel);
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
