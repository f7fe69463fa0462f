// The data log viewer on a big month: opening it and showing the first screen, filtering by one
// address, sorting by a value column, exporting to CSV, and the memory the viewer keeps. A plain
// timed tool: wall and processor time (all threads) per step, because the machine may be shared.
// Goals at 1 000 000 records (184 MB): open <= 1.0 s, filter <= 0.5 s, sort <= 1.0 s, export
// >= 100 MB/s, memory <= 1.5 x the file size.
// Usage: data_log_viewer_bench [records]   (default 1000000; files under $PELLOR_BENCH_DIR)
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_folder.h"
#include "log/data_log.h"
#include "platform/day_time.h"
#include "ui/data_log/data_log_model.h"
#include "ui/data_log/frm_data_log.h"

namespace {

using namespace pellor;
namespace fs = std::filesystem;

// 16 units every 10 seconds from the first of April 2013.
void WriteMonth(const std::string& file, long records)
{
    // Times are in days, so each 10 s step adds 10/86400. Records are built in chunks of 4096, so
    // each fwrite carries many of them.
    const double start = *EncodeDateTime({2013, 4, 1, 0, 0, 0});
    std::FILE* f = std::fopen(file.c_str(), "wb");
    std::vector<uint8_t> chunk(4096 * kDataLogRecordSize);
    long done = 0;
    while (done < records) {
        // The last chunk is short: 10000 records go out as 4096, 4096 and 1808.
        const long n = std::min<long>(4096, records - done);
        for (long i = 0; i < n; ++i) {
            const long k = done + i;
            DataLogRecord rec;
            // Sixteen consecutive records share one time and take addresses 1 to 16: k = 17 gives
            // start + 10 s and address 2.
            rec.Time = start + static_cast<double>(k / 16) * 10.0 / 86400.0;
            rec.Address = static_cast<uint8_t>(1 + k % 16);
            MeasurementBlock& m = rec.Meas;
            // k * 7919 % 200 is 0 to 199, so phase A runs from 220.0 to 239.9 V.
            m.InputVoltA = 220 + (k * 7919 % 200) / 10.0;
            m.InputVoltB = m.InputVoltA + 0.3;
            m.InputVoltC = m.InputVoltA - 0.4;
            m.OutputVoltA = m.OutputVoltB = m.OutputVoltC = 230.0;
            m.LoadPctA = k * 31 % 1000 / 10.0;
            m.LoadPctB = m.LoadPctC = 42.4;
            m.OutputFreq = 49.98;
            m.BattVolt = 408.7;
            // Capacity cycles through 0 to 100 and backup time through 0 to 299.
            m.BattCapacity = static_cast<int32_t>(k % 101);
            m.BattBackupTime = static_cast<uint16_t>(k % 300);
            WriteDataLogRecord(rec, std::span<uint8_t, kDataLogRecordSize>(&chunk[i * kDataLogRecordSize],
                                                                           kDataLogRecordSize));
        }
        std::fwrite(chunk.data(), kDataLogRecordSize, static_cast<size_t>(n), f);
        done += n;
    }
    std::fclose(f);
}

// Returns the number after the /proc/self/status line that starts with field, or 0 when no line
// matches.
long RssKb(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::strtol(line.c_str() + std::strlen(field), nullptr, 10);
    return 0;
}

// Starts both clocks when constructed. std::clock counts the processor time of the whole process,
// so work done on other threads is included.
class Step
{
public:
    explicit Step(const char* name) : FName(name), FWall(std::chrono::steady_clock::now()), FCpu(std::clock())
    {
    }
    double Stop()
    {
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - FWall).count();
        const double cpu = static_cast<double>(std::clock() - FCpu) / CLOCKS_PER_SEC;
        std::printf("%-28s wall %7.3f s   cpu %7.3f s\n", FName, wall, cpu);
        return wall;
    }

private:
    const char* FName;
    std::chrono::steady_clock::time_point FWall;
    std::clock_t FCpu;
};

} // namespace

int main(int argc, char** argv)
{
    const long records = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 1000000;
    // The offscreen platform lets the bench run without a display, unless the caller already chose
    // a platform.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    bench::BenchFolder folder;
    const std::string dir = folder.path().string() + "/";
    const std::string file = dir + TDataLog::MonthFileName(2013, 4);
    WriteMonth(file, records);
    const double fileMb = static_cast<double>(fs::file_size(file)) / 1e6;
    std::printf("month file: %ld records, %.1f MB\n", records, fileMb);
    {
        // Read it once so every step sees the file in the page cache, as after logging.
        std::ifstream warm(file, std::ios::binary);
        // The empty loop only reads the file in 1 MiB pieces until a short read ends it.
        std::vector<char> buf(1 << 20);
        while (warm.read(buf.data(), static_cast<std::streamsize>(buf.size()))) {
        }
    }
    // Baseline taken before the viewer exists; the memory figure at the end is the growth from
    // here to rssShown.
    const long rssBefore = RssKb("VmRSS:");

    auto* viewer = new TFrmDataLog(dir);
    viewer->resize(1200, 700);
    viewer->show();
    // Lets the first show finish before any step is timed.
    QApplication::processEvents();
    auto* year = viewer->findChild<QSpinBox*>("spedtYearD");
    auto* month = viewer->findChild<QSpinBox*>("spedtMonthD");
    auto* grid = viewer->findChild<QTableView*>("grdRecData");
    // Widgets are found by object name; the year and month select the April 2013 file written
    // above.
    year->setValue(2013);
    month->setValue(4);

    Step open("open month + first screen");
    viewer->findChild<QPushButton*>("btnSearch")->click();
    // grab renders the widget, so each timed step includes painting what it shows.
    viewer->grab();
    const double openWall = open.Stop();
    const long rssShown = RssKb("VmRSS:");
    // A mismatch is printed, not fatal, and the run goes on.
    if (grid->model()->rowCount() != records)
        std::printf("!! rows shown: %d\n", grid->model()->rowCount());

    // Checking CheckBox1 and choosing address 5 make the next search keep one address in 16, which
    // is 62500 rows at the default size.
    viewer->findChild<QCheckBox*>("CheckBox1")->click();
    viewer->findChild<QSpinBox*>("SpinAddr")->setValue(5);
    Step filter("filter by one address");
    viewer->findChild<QPushButton*>("btnSearch")->click();
    viewer->grab();
    const double filterWall = filter.Stop();
    std::printf("   rows of address 5: %d\n", grid->model()->rowCount());

    // Unchecking and searching again, untimed, brings back the whole month, so the sort runs over
    // every row.
    viewer->findChild<QCheckBox*>("CheckBox1")->click();
    viewer->findChild<QPushButton*>("btnSearch")->click();
    QHeaderView* header = grid->horizontalHeader();
    Step sort("sort by InV-A");
    // Section 2 is the column the step name calls InV-A; the second press on the same heading
    // reverses the order.
    emit header->sectionPressed(2); // what a mouse press on the heading gives
    viewer->grab();
    const double sortWall = sort.Stop();
    Step sortBack("sort by InV-A descending");
    emit header->sectionPressed(2); // what a mouse press on the heading gives
    viewer->grab();
    sortBack.Stop();

    {
        // The cell texts alone, to tell formatting from writing.
        const auto& model = static_cast<const TDataLogModel&>(*grid->model());
        std::string line;
        size_t bytes = 0;
        Step cells("cell texts only");
        for (int r = 0; r < model.rowCount(); ++r) {
            // The line is cleared for each row and reused, so only one row's text is held at a
            // time while the byte count grows.
            line.clear();
            for (int c = 0; c < kDataColumnCount; ++c)
                model.AppendCellText(r, c, line);
            bytes += line.size();
        }
        const double wall = cells.Stop();
        std::printf("   %.1f MB of text: %.0f MB/s\n", bytes / 1e6, bytes / 1e6 / wall);
    }

    const std::string csv = dir + "out.csv";
    // The first hook hands the viewer the path csv when it asks for an export file, and the second
    // prints any failure message.
    viewer->SetExportHooks({[&](QWidget*) { return QString::fromStdString(csv); },
                            [](QWidget*, const QString& m) {
                                std::printf("!! export failed: %s\n", m.toLocal8Bit().constData());
                            }});
    Step exportStep("export CSV");
    // bsSkinButton1 starts the export, whose time and output size the next lines report.
    viewer->findChild<QPushButton*>("bsSkinButton1")->click();
    const double exportWall = exportStep.Stop();
    const double csvMb = static_cast<double>(fs::file_size(csv)) / 1e6;
    std::printf("   CSV %.1f MB: %.0f MB/s\n", csvMb, csvMb / exportWall);

    // RSS is in KiB: dividing by 1024 gives MiB, and multiplying by 1.048576 gives decimal MB like
    // fileMb. For example, 200000 KiB is 195.3 MiB, or 204.8 MB.
    const double viewerMb = static_cast<double>(rssShown - rssBefore) / 1024.0 * 1.048576;
    std::printf("viewer memory with the whole month shown: %.1f MB = %.2f x file (peak RSS %.1f MB)\n",
                viewerMb, viewerMb / fileMb, RssKb("VmHWM:") / 1024.0);
    std::printf("goals: open %s, filter %s, sort %s, export %s, memory %s\n",
                openWall <= 1.0 ? "met" : "MISSED", filterWall <= 0.5 ? "met" : "MISSED",
                sortWall <= 1.0 ? "met" : "MISSED", csvMb / exportWall >= 100 ? "met" : "MISSED",
                viewerMb <= 1.5 * fileMb ? "met" : "MISSED");
    // Deleted while the QApplication still exists, since the viewer was created without a parent.
    delete viewer;
    return 0;
}
