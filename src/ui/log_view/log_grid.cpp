/*
 * Grid helpers that the log viewers share. One builds the table view. Two helpers work out the
 * viewer's own sort column and direction and mirror them in the header arrow. The last two build
 * and fill a hidden diagnostics line. The viewer owns the sort state and passes it in to each
 * call.
 */
#include "ui/log_view/log_grid.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTableView>

namespace pellor {

QTableView* BuildLogGrid(const char* objectName, QAbstractItemModel* model, QWidget* parent)
{
    auto* grid = new QTableView(parent);
    grid->setObjectName(QString::fromLatin1(objectName));
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid->setWordWrap(false);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows are the font height plus 6 pixels, and that height is fixed, so the view never has to
    // measure rows.
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    QHeaderView* header = grid->horizontalHeader();
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    return grid;
}

// A press on the sorted column flips the direction. A press on any other column keeps the current
// direction. For example, 2 ascending becomes 2 descending after a press on 2, and then 4
// descending after a press on 4.
void PressSortColumn(int column, int& sortColumn, bool& sortDescending)
{
    if (column == sortColumn)
        sortDescending = !sortDescending;
    else
        sortColumn = column;
}

void ShowSortArrow(QTableView& grid, int sortColumn, bool sortDescending)
{
    // The signal blocker stops setSortIndicator from emitting sortIndicatorChanged back into the
    // viewer while the arrow is set.
    const QSignalBlocker quiet(grid.horizontalHeader());
    grid.horizontalHeader()->setSortIndicator(sortColumn, sortDescending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

QLineEdit* BuildSortLine(QWidget* parent)
{
    auto* line = new QLineEdit(parent);
    line->setObjectName(QStringLiteral("edt1"));
    line->setReadOnly(true);
    line->setAccessibleName(QStringLiteral("Sort state"));
    line->hide();
    return line;
}

void ShowSortLine(QLineEdit& line, bool diagnostics, int sortColumn, bool sortDescending)
{
    // The line's text changes only while diagnostics are on. Once they are off, the old text stays
    // hidden.
    line.setVisible(diagnostics);
    if (diagnostics)
        line.setText(QStringLiteral("FSortCol:%1    FSortDir: %2")
                         .arg(sortColumn)
                         .arg(sortDescending ? QStringLiteral("DEC") : QStringLiteral("ASC")));
}

}  // namespace pellor
