#pragma once
// The grid export of the log viewers: any item model written as a CSV file (UTF-8 with a
// byte-order mark) in the columns and order the operator sees, through a temporary file that
// replaces the chosen name only when everything was written.
#include <QString>
#include <QStringView>
#include <functional>
#include <string>
#include <vector>

class QAbstractItemModel;
class QHeaderView;
class QTableView;
class QWidget;

namespace pellor {

// Logical column numbers of a view's header in their on-screen order, without hidden columns
// and columns of width 0.
std::vector<int> VisibleColumnOrder(const QHeaderView& header);

// The name a chosen file name is written under: unchanged when it contains ".csv" anywhere,
// else with ".csv" appended.
QString CsvExportFileName(const QString& chosen);

// Appends one cell as UTF-8 followed by ",". A cell holding a comma, a quote or a line break is
// put in quotes with its quotes doubled.
void AppendCsvCell(std::string& line, QStringView text);

// Called after each line with the lines written so far and the lines in all.
using CsvProgress = std::function<void(int written, int total)>;

struct CsvWriteResult
{
    bool Ok = false;
    QString Error; // why the file could not be written; empty when Ok
};

// Writes the heading row and every row of the model (display texts of the given columns) to
// path. A model that is also a TCsvCellSource gives its cells through it, which is several
// times faster for big grids. On failure nothing is left under path and an existing file there is untouched.
CsvWriteResult WriteModelCsv(const QAbstractItemModel& model, const std::vector<int>& columns,
                             const QString& path, const CsvProgress& progress = {});

// What the export asks the operator and how it reports a failure; tests replace both.
struct CsvExportHooks
{
    // The chosen file name; empty when the operator cancelled. Default: a save dialog.
    std::function<QString(QWidget* parent)> AskFileName;
    // Default: an error box.
    std::function<void(QWidget* parent, const QString& message)> ReportError;
};

// The export button of a log viewer: asks for a file name, writes the grid's model in its
// visible column order while a progress window counts the rows, and reports an I/O failure.
// True when a file was written.
bool ExportGridToCsv(QTableView& grid, const CsvExportHooks& hooks = {});

} // namespace pellor
