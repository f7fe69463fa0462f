#pragma once
// The grid of value panels below the phases: columns sized by the numbers, whatever the language
// of the titles, and the visible panels packed in order, so a panel a protocol hides leaves no
// hole.
#include <QGridLayout>
#include <vector>

namespace pellor {

class TPanelGrid
{
public:
    TPanelGrid(QGridLayout* grid, int columns);

    void Add(QWidget* panel);
    // Places the panels not hidden in their order, row by row.
    void Reflow();

private:
    QGridLayout* FGrid;
    int FColumns;
    std::vector<QWidget*> FPanels;
};

}  // namespace pellor
