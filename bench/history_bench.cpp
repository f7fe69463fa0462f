// The history view on big months: a month file of a million snapshots of 16 units, the month
// view of one unit opened and all six charts drawn, a zoom to one day, the memory the view keeps
// for the unit's snapshots, and a range of four such months. A plain timed tool: wall and
// processor time (all threads) per step, because the machine may be shared. The data log
// viewer's read of the same month for one address runs beside it as a reference on the same load.
// Goals at 1 000 000 snapshots a month: month view <= 1 s, zoom to a day <= 100 ms, memory
// <= 1.5 x the unit's snapshots as stored (184 bytes each), four months <= 3 s.
// Usage: history_bench [snapshots-per-month]   (default 1000000; files under $PELLOR_BENCH_DIR)
#include <QApplication>
#include <QImage>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <malloc.h>
#include <string>
#include <vector>

#include "bench_folder.h"
#include "log/data_log.h"
#include "log/data_log_rows.h"
#include "platform/day_time.h"
#include "state/user_params.h"
#include "ui/history/frm_history.h"

namespace {

using namespace pellor;

constexpr int kUnits = 16;
constexpr uint8_t kCharted = 5;

int DaysIn(int year, int month)
{
    return QDate(year, month, 1).daysInMonth();
}

// `records` snapshots of 16 units spread evenly over the month, one unit after the other.
void WriteMonth(const std::string& file, int year, int month, long records)
{
    const double start = *EncodeDateTime({year, month, 1, 0, 0, 0});
    const double spacing = DaysIn(year, month) / static_cast<double>(records / kUnits);
    std::FILE* f = std::fopen(file.c_str(), "wb");
    std::vector<uint8_t> chunk(4096 * kDataLogRecordSize);
    long done = 0;
    while (done < records) {
        const long n = std::min<long>(4096, records - done);
        for (long i = 0; i < n; ++i) {
            const long k = done + i;
            DataLogRecord rec;
            rec.Time = start + static_cast<double>(k / kUnits) * spacing;
            rec.Address = static_cast<uint8_t>(1 + k % kUnits);
            MeasurementBlock& m = rec.Meas;
            m.InputVoltA = 220 + (k * 7919 % 200) / 10.0;
            m.InputVoltB = m.InputVoltA + 0.3;
            m.InputVoltC = m.InputVoltA - 0.4;
            m.OutputVoltA = m.OutputVoltB = m.OutputVoltC = 230.0 + (k % 7) / 10.0;
            m.LoadPctA = k * 31 % 1000 / 10.0;
            m.LoadPctB = m.LoadPctC = 42.4;
            m.OutputFreq = 49.98 + (k % 5) / 100.0;
            m.BattVolt = 408.7;
            m.BattCapacity = static_cast<int32_t>(k % 101);
            m.BattBackupTime = static_cast<uint16_t>(k % 300);
            WriteDataLogRecord(rec, std::span<uint8_t, kDataLogRecordSize>(
                                        &chunk[static_cast<size_t>(i) * kDataLogRecordSize], kDataLogRecordSize));
        }
        std::fwrite(chunk.data(), kDataLogRecordSize, static_cast<size_t>(n), f);
        done += n;
    }
    std::fclose(f);
}

long RssKb(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::strtol(line.c_str() + std::strlen(field), nullptr, 10);
    return 0;
}

class Step
{
public:
    explicit Step(std::string name)
        : FName(std::move(name)), FWall(std::chrono::steady_clock::now()), FCpu(std::clock())
    {
    }
    double Stop()
    {
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - FWall).count();
        const double cpu = static_cast<double>(std::clock() - FCpu) / CLOCKS_PER_SEC;
        std::printf("%-40s wall %7.3f s   cpu %7.3f s\n", FName.c_str(), wall, cpu);
        return wall;
    }

private:
    std::string FName;
    std::chrono::steady_clock::time_point FWall;
    std::clock_t FCpu;
};

// Draws the six charts as they are now, as the screen would.
void Draw(QWidget& plots)
{
    QImage image(plots.size(), QImage::Format_ARGB32_Premultiplied);
    plots.render(&image);
}

} // namespace

int main(int argc, char** argv)
{
    if (std::getenv("QT_QPA_PLATFORM") == nullptr && std::getenv("DISPLAY") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const long records = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 1000000;
    RecInterval = 0;

    bench::BenchFolder folder;
    const std::string dir = folder.path().string() + "/";
    {
        Step step("write four month files");
        for (int month = 1; month <= 4; ++month)
            WriteMonth(DataLogFilePath(dir, 2026, month), 2026, month, records);
        step.Stop();
    }
    const double storedMb = static_cast<double>(records / kUnits) * kDataLogRecordSize / 1e6;
    std::printf("%ld snapshots a month, %d units: %.1f MB a file, the charted unit's share %.1f MB\n\n", records,
                kUnits, records * kDataLogRecordSize / 1e6, storedMb);

    // Reference on the same load: the data log viewer's read of the month for one address.
    for (int run = 0; run < 2; ++run) {
        Step step("reference: data log viewer, one address");
        DataLogFilter filter{2026, 3, 0, kCharted};
        const auto table = LoadDataLogTable(DataLogFilePath(dir, 2026, 3), filter);
        step.Stop();
    }

    TFrmHistory view({dir, ""}, kCharted, QStringLiteral("UPS-5"));
    view.resize(1280, 900);
    view.show();
    QWidget* plots = view.findChild<QWidget*>(QStringLiteral("plotHost"));
    QApplication::processEvents();
    Draw(*plots);

    const long rssBefore = RssKb("VmRSS:");
    for (int run = 0; run < 3; ++run) {
        Step step("month view: read and draw six charts");
        Step read("  of which read and bucket");
        view.ShowRange(HistorySpan::Month, QDate(2026, 3, 15));
        read.Stop();
        Draw(*plots);
        step.Stop();
    }
    const long rssAfter = RssKb("VmRSS:");
    // What the allocator keeps of the columns' earlier, smaller buffers is freed memory, not the view's.
    malloc_trim(0);
    const long rssTrimmed = RssKb("VmRSS:");
    const double keptMb = view.History().HeapBytes() / 1e6;
    std::printf("  %zu snapshots of unit %d; columns %.2f MB = %.2f x stored; RSS +%.1f MB, +%.1f MB after "
                "malloc_trim\n\n",
                view.History().Size(), kCharted, keptMb, keptMb / storedMb, (rssAfter - rssBefore) / 1024.0,
                (rssTrimmed - rssBefore) / 1024.0);

    for (int day : {3, 14, 27}) {
        const double from = *EncodeDateTime({2026, 3, day, 0, 0, 0});
        Step step("zoom to one day and draw");
        view.SetView(from, from + 1);
        Draw(*plots);
        step.Stop();
    }
    {
        Step step("back to the whole month and draw");
        view.WholeRange();
        Draw(*plots);
        step.Stop();
    }
    std::printf("\n");
    for (int run = 0; run < 2; ++run) {
        Step step("four months (from-to): read and draw");
        Step read("  of which read and bucket");
        view.ShowRange(HistorySpan::FromTo, QDate(2026, 1, 1), QDate(2026, 4, 30));
        read.Stop();
        Draw(*plots);
        step.Stop();
    }
    const double fourMb = view.History().HeapBytes() / 1e6;
    std::printf("  %zu snapshots; columns %.2f MB = %.2f x stored; peak RSS %.1f MB\n", view.History().Size(), fourMb,
                fourMb / (4 * storedMb), RssKb("VmHWM:") / 1024.0);
    return 0;
}
