// The log viewers' costs: reading and decoding a full live event log (5001 records) into the
// viewer's model, and exporting a million-row grid to CSV. Goals: the live log loads in well
// under 50 ms; the export writes at least 100 MB/s. Files go to a fresh folder under
// $PELLOR_BENCH_DIR (default: the system's temporary folder), removed afterwards.
#include <benchmark/benchmark.h>

#include <QAbstractTableModel>
#include <QCoreApplication>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_folder.h"
#include "log/event_log.h"
#include "platform/day_time.h"
#include "ui/event_log/event_log_model.h"
#include "ui/log_export/csv_cell_source.h"
#include "ui/log_export/csv_export.h"

namespace {

namespace fs = std::filesystem;
using namespace pellor;

using bench::BenchFolder;

// A full live log: program, link, mode and alarm events in turn.
void WriteFullEventLog(const std::string& file)
{
    std::vector<uint8_t> bytes((TEventLog::kArchiveAbove + 1) * kEventRecordSize);
    for (int i = 0; i <= TEventLog::kArchiveAbove; ++i) {
        EventRecord rec;
        rec.Time = 46000.0 + i / 1440.0;
        rec.Address = static_cast<uint8_t>(i % 8);
        rec.Kind = static_cast<uint8_t>(i % 3);
        rec.EventCode = rec.Kind == kEventKindMode ? 4 : kEventCommLost;
        rec.Alarm = {5, 3};
        rec.Raised = rec.Kind == kEventKindAlarm ? static_cast<uint8_t>(i % 2) : 255;
        WriteEventRecord(
            rec, std::span<uint8_t, kEventRecordSize>(&bytes[i * kEventRecordSize], kEventRecordSize));
    }
    std::FILE* f = std::fopen(file.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

void EventLogLoadIntoModel(benchmark::State& state)
{
    BenchFolder folder;
    const std::string file = (folder.path() / "EventLog.dat").string();
    WriteFullEventLog(file);
    TEventLogModel model;
    model.SortRows(static_cast<int>(state.range(0)), false);
    for (auto _ : state) {
        model.Load(TEventLog::ReadRecords(file), {});
        // The rows a window shows at once.
        for (int r = 0; r < 30; ++r)
            for (int c = 0; c < kEventColumnCount; ++c)
                benchmark::DoNotOptimize(model.data(model.index(r, c)));
    }
    state.counters["rows"] = model.rowCount();
}
BENCHMARK(EventLogLoadIntoModel)
    ->Arg(kEventColIndex)
    ->Arg(kEventColEvent)
    ->ArgName("sortColumn")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Shaped like the data log viewer's grid: a time and fourteen numbers a row, texts made in
// data() as a viewer's model makes them.
class SnapshotModel : public QAbstractTableModel
{
public:
    explicit SnapshotModel(int rows) : FRows(rows) {}
    int rowCount(const QModelIndex& = {}) const override { return FRows; }
    int columnCount(const QModelIndex& = {}) const override { return 15; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        const int r = index.row();
        switch (index.column()) {
        case 0:
            return QString::fromStdString(FormatDateTime(46000.0 + r / 86400.0));
        case 13:
        case 14:
            return QString::number(r % 100);
        default:
            return QString::number(220.0 + (r % 200) / 10.0 + index.column(), 'f', 1);
        }
    }
    QVariant headerData(int section, Qt::Orientation, int role) const override
    {
        return role == Qt::DisplayRole ? QVariant(QStringLiteral("Column %1").arg(section)) : QVariant();
    }

private:
    int FRows;
};

// The same grid, also giving its cells as UTF-8 text as a big viewer's model does.
class FastSnapshotModel : public SnapshotModel, public TCsvCellSource
{
public:
    using SnapshotModel::SnapshotModel;
    void AppendCellText(int row, int column, std::string& out) const override
    {
        char text[32];
        std::to_chars_result end;
        switch (column) {
        case 0:
            out += FormatDateTime(46000.0 + row / 86400.0);
            return;
        case 13:
        case 14:
            end = std::to_chars(text, text + sizeof text, row % 100);
            break;
        default:
            end = std::to_chars(text, text + sizeof text, 220.0 + (row % 200) / 10.0 + column,
                                std::chars_format::fixed, 1);
            break;
        }
        out.append(text, end.ptr);
    }
};

template <typename Model> void ExportMillionRows(benchmark::State& state)
{
    BenchFolder folder;
    Model model(static_cast<int>(state.range(0)));
    std::vector<int> columns(15);
    for (int c = 0; c < 15; ++c)
        columns[c] = c;
    const QString path = QString::fromStdString((folder.path() / "export.csv").string());
    int64_t bytes = 0;
    for (auto _ : state) {
        int lastWritten = 0;
        const auto result =
            WriteModelCsv(model, columns, path, [&](int written, int) { lastWritten = written; });
        if (!result.Ok)
            state.SkipWithError(result.Error.toStdString().c_str());
        benchmark::DoNotOptimize(lastWritten);
        bytes += static_cast<int64_t>(fs::file_size(path.toStdString()));
    }
    state.SetBytesProcessed(bytes);
}
// Through data() alone, as for any model; and through the cell source.
BENCHMARK_TEMPLATE(ExportMillionRows, SnapshotModel)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();
BENCHMARK_TEMPLATE(ExportMillionRows, FastSnapshotModel)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
