/*
 * Writes an item model to a CSV file. Each cell becomes UTF-8 text, quoted when it holds a comma,
 * quote or line break. Lines gather in a byte buffer that is flushed to a QSaveFile about every
 * megabyte. Models that also implement TCsvCellSource append their cells directly and are quoted
 * afterwards; other models go through data() and AppendCsvCell. ExportGridToCsv asks for a name,
 * takes the view's visible column order, runs the write under a progress window and reports any
 * error.
 */
#include "ui/log_export/csv_export.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QMessageBox>
#include <QSaveFile>
#include <QTableView>
#include <string_view>

#include "state/user_params.h"
#include "ui/log_export/csv_cell_source.h"
#include "ui/log_export/frm_progress.h"
#include "ui/common/pick_text.h"

namespace pellor {

namespace {

// At 1 MiB the buffer is written out, once a finished line takes it past this size.
constexpr size_t kFlushBytes = 1 << 20;

bool NeedsQuotes(QStringView text)
{
    for (QChar c : text)
        if (c == u',' || c == u'"' || c == u'\n' || c == u'\r')
            return true;
    return false;
}

// Every UTF-16 unit below 0x80 lets AppendUtf8 copy each one as a single byte, with no QByteArray
// conversion.
bool IsAscii(QStringView text)
{
    for (QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

void AppendUtf8(std::string& out, QStringView text)
{
    if (IsAscii(text)) {
        for (QChar c : text)
            out.push_back(static_cast<char>(c.unicode()));
        return;
    }
    const QByteArray utf8 = text.toUtf8();
    out.append(utf8.constData(), static_cast<size_t>(utf8.size()));
}

bool NeedsQuotes(std::string_view utf8)
{
    // The bytes that need quotes are never part of a longer UTF-8 sequence.
    for (char c : utf8)
        if (c == ',' || c == '"' || c == '\n' || c == '\r')
            return true;
    return false;
}

// Quotes, when it needs them, the cell that a cell source appended to line from `start` on.
void FinishCsvCellUtf8(std::string& line, size_t start)
{
    // For the line a,x"y with start 2, the tail x"y is copied out, the line is cut back to a, and
    // "x""y" is appended, then the comma.
    if (NeedsQuotes(std::string_view(line).substr(start))) {
        const std::string text = line.substr(start);
        line.resize(start);
        line.push_back('"');
        for (char c : text) {
            if (c == '"')
                line.push_back('"');
            line.push_back(c);
        }
        line.push_back('"');
    }
    line.push_back(',');
}

QString DefaultAskFileName(QWidget* parent)
{
    // The name rule may append ".csv", so the dialog's own overwrite question would be about
    // another file; the export replaces the file as the operator named it.
    return QFileDialog::getSaveFileName(parent, QString(), QString(), QStringLiteral(".csv (*.csv)"), nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

void DefaultReportError(QWidget* parent, const QString& message)
{
    QMessageBox::critical(parent, QApplication::applicationDisplayName(), message);
}

} // namespace

// Walks the visual positions and maps each one to its logical column, so a column the operator
// dragged first is exported first: logical columns 0, 1, 2 shown as 2, 0, 1 give {2, 0, 1}.
std::vector<int> VisibleColumnOrder(const QHeaderView& header)
{
    std::vector<int> columns;
    for (int visual = 0; visual < header.count(); ++visual) {
        const int logical = header.logicalIndex(visual);
        if (!header.isSectionHidden(logical) && header.sectionSize(logical) > 0)
            columns.push_back(logical);
    }
    return columns;
}

QString CsvExportFileName(const QString& chosen)
{
    return chosen.contains(QStringLiteral(".csv")) ? chosen : chosen + QStringLiteral(".csv");
}

void AppendCsvCell(std::string& line, QStringView text)
{
    if (!NeedsQuotes(text)) {
        AppendUtf8(line, text);
    } else {
        line.push_back('"');
        qsizetype from = 0;
        // Each piece up to and including a quote is appended, followed by one more quote, which
        // doubles it: a"b becomes "a""b".
        for (qsizetype at = text.indexOf(u'"'); at >= 0; at = text.indexOf(u'"', from)) {
            AppendUtf8(line, text.mid(from, at + 1 - from));
            line.push_back('"');
            from = at + 1;
        }
        AppendUtf8(line, text.mid(from));
        line.push_back('"');
    }
    line.push_back(',');
}

CsvWriteResult WriteModelCsv(const QAbstractItemModel& model, const std::vector<int>& columns,
                             const QString& path, const CsvProgress& progress)
{
    QSaveFile file(path);
    // Opened unbuffered because the lines are already gathered in buffer and written in large
    // blocks.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return {false, file.errorString()};

    std::string buffer;
    // The extra 4096 bytes are headroom for the line that takes the buffer past kFlushBytes, since
    // the flush check runs only after a whole line.
    buffer.reserve(kFlushBytes + 4096);
    auto flush = [&] {
        const bool ok = file.write(buffer.data(), static_cast<qint64>(buffer.size())) ==
                        static_cast<qint64>(buffer.size());
        buffer.clear();
        return ok;
    };

    const int rows = model.rowCount();
    // The heading counts as the first line, so progress runs from 1 to rows + 1: with 3 rows the
    // calls give 1, 2, 3 and 4 of 4.
    const int total = rows + 1;
    buffer.append("\xEF\xBB\xBF");
    for (int c : columns)
        AppendCsvCell(buffer, model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
    buffer.append("\r\n");
    if (progress)
        progress(1, total);

    const auto* source = dynamic_cast<const TCsvCellSource*>(&model);
    bool written = true;
    for (int r = 0; r < rows && written; ++r) {
        if (source != nullptr) {
            for (int c : columns) {
                const size_t start = buffer.size();
                source->AppendCellText(r, c, buffer);
                FinishCsvCellUtf8(buffer, start);
            }
        } else {
            for (int c : columns)
                AppendCsvCell(buffer, model.data(model.index(r, c), Qt::DisplayRole).toString());
        }
        buffer.append("\r\n");
        if (buffer.size() >= kFlushBytes)
            written = flush();
        if (progress)
            progress(r + 2, total);
    }
    if (written && !buffer.empty())
        written = flush();
    // The error text is read first, then cancelWriting discards the temporary file, so an existing
    // file at path keeps its content.
    if (!written) {
        const QString why = file.errorString();
        file.cancelWriting();
        return {false, why};
    }
    if (!file.commit())
        return {false, file.errorString()};
    return {true, {}};
}

bool ExportGridToCsv(QTableView& grid, const CsvExportHooks& hooks)
{
    QWidget* parent = grid.window();
    const QString chosen = hooks.AskFileName ? hooks.AskFileName(parent) : DefaultAskFileName(parent);
    if (chosen.isEmpty())
        return false;
    const QString path = CsvExportFileName(chosen);

    QAbstractItemModel* model = grid.model();
    const std::vector<int> columns = VisibleColumnOrder(*grid.horizontalHeader());
    CsvWriteResult result;
    {
        // The progress window lives in this block, so it is closed before any error box appears.
        TfrmProgress progress(parent);
        const int total = (model != nullptr ? model->rowCount() : 0) + 1;
        progress.UpdateProgress(0, total);
        progress.show();
        // repaint draws the window at once, because the write that follows runs without returning
        // to the event loop.
        progress.repaint();
        if (model != nullptr)
            result = WriteModelCsv(*model, columns, path, [&progress](int written, int all) {
                progress.UpdateProgress(written, all);
            });
        else
            result = {false, QStringLiteral("no grid")};
    }
    if (!result.Ok) {
        const QString message =
            PickText({"Cannot write %1: %2", "无法写入文件 %1：%2"})
                .arg(path, result.Error);
        if (hooks.ReportError)
            hooks.ReportError(parent, message);
        else
            DefaultReportError(parent, message);
    }
    return result.Ok;
}

} // namespace pellor
