#pragma once
// The grid both log viewers show their rows in, and the rules of its header: a press on a
// column sorts by it, a press on the sorted column turns the order round; the header shows the
// arrow of the sort in force, and the diagnostics switch shows the sort as a line of text.
class QAbstractItemModel;
class QLineEdit;
class QTableView;
class QWidget;

namespace pellor {

// Whole rows, one at a time, read-only, no row numbers, rows of fixed height (cheap to scroll
// through millions), a clickable header that does not highlight.
QTableView* BuildLogGrid(const char* objectName, QAbstractItemModel* model, QWidget* parent);

// The sort after a press on column.
void PressSortColumn(int column, int& sortColumn, bool& sortDescending);

// The header's arrow for the sort in force. The header turns its own arrow on a release by rules
// of its own; the viewers show this one instead.
void ShowSortArrow(QTableView& grid, int sortColumn, bool sortDescending);

// The hidden line "FSortCol:… FSortDir: …" under the grid, shown while the diagnostics are on.
QLineEdit* BuildSortLine(QWidget* parent);
void ShowSortLine(QLineEdit& line, bool diagnostics, int sortColumn, bool sortDescending);

}  // namespace pellor
