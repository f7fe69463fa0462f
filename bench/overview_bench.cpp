// The main-thread cost of one refresh of the "All Units" page with 252 listed units, shown in its
// table: the records read, the rows built and compared, the banner set and the visible rows
// repainted. Half the units change their values on every refresh, and every tenth one its
// state, so rows move; a last run has every unit answer the same values. Goal: at most 2 ms a
// refresh.
//   overview_bench [refreshes]   (run with QT_QPA_PLATFORM=offscreen on a headless machine)
#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTableView>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "equipment/equipment_list.h"
#include "protocol/device_table.h"
#include "protocol/program_state.h"
#include "ui/app_style.h"
#include "ui/overview/overview_page.h"
#include "ui/overview/site_view.h"

namespace {

using namespace pellor;

qint64 ThreadCpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

void ListUnits(int count)
{
    for (int k = 0; k < count; ++k) {
        EquipmentEntry& e = EquipmentList.Entries[k];
        e = EquipmentEntry{};
        e.Address = static_cast<uint8_t>(k + 1);
        e.Name = MakeEquipmentName(("Hall " + std::to_string(k + 1)).c_str());
    }
    EquipmentList.Count = count;
}

void Answer(int refresh, int count)
{
    for (int a = 1; a <= count; ++a) {
        DeviceRecord& rec = DeviceTable[a];
        rec.LinkState = kLinkOk;
        rec.FailCount = 0;
        const bool moves = (a + refresh) % 10 == 0;
        rec.Mode = moves ? 5 : 4;
        rec.InputSupply = moves ? 2 : 1;
        const double wobble = (a % 2 == refresh % 2) ? 0.1 * (refresh % 7) : 0;
        rec.Meas.InputVoltA = 229 + wobble;
        rec.Meas.InputVoltB = 230 + wobble;
        rec.Meas.InputVoltC = 231;
        rec.Meas.OutputVoltA = rec.Meas.OutputVoltB = rec.Meas.OutputVoltC = 220 + wobble;
        rec.Meas.LoadPctA = 30 + a % 50 + wobble;
        rec.Meas.BattCapacity = 80 + a % 20;
        rec.Meas.BattBackupTime = static_cast<uint16_t>(30 + a % 40);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The program's own style, fonts and style sheet: the cells are painted as the operator sees them.
    ApplyAppStyle(app);
    const int refreshes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
    constexpr int kUnits = 252;
    ResetProgramState();
    ListUnits(kUnits);

    QWidget window;
    window.resize(1366, 768);
    TSiteView site(&window);
    site.Page()->setParent(&window);
    site.Page()->resize(1150, 640);
    site.ApplyLanguage(TLanguage::English);
    window.show();
    Answer(0, kUnits);
    site.Refresh(true, QDateTime::currentDateTime());
    QApplication::processEvents();

    QDateTime now = QDateTime::currentDateTime();
    // Wall time is what the operator waits; the main thread's processor time is the refresh's own
    // cost, without the time this shared machine gave to other processes meanwhile.
    auto run = [&](const char* what, bool paint, bool steady) {
        std::vector<qint64> walls, cpus;
        walls.reserve(size_t(refreshes));
        cpus.reserve(size_t(refreshes));
        for (int r = 1; r <= refreshes; ++r) {
            Answer(steady ? 0 : r, kUnits);
            now = now.addMSecs(660);
            QElapsedTimer one;
            const qint64 cpu0 = ThreadCpuNs();
            one.start();
            site.Refresh(true, now);
            // The repaint of what changed belongs to the refresh's cost on the main thread.
            if (paint)
                QApplication::processEvents();
            walls.push_back(one.nsecsElapsed());
            cpus.push_back(ThreadCpuNs() - cpu0);
        }
        auto summary = [&](const char* clock, std::vector<qint64>& costs) {
            std::sort(costs.begin(), costs.end());
            auto ms = [](qint64 ns) { return double(ns) / 1e6; };
            double sum = 0;
            for (qint64 c : costs)
                sum += double(c);
            std::printf("%-28s %-9s %d units, %d refreshes: mean %.3f ms, median %.3f ms, 99th %.3f ms, "
                        "slowest %.3f ms\n",
                        what, clock, kUnits, refreshes, sum / double(costs.size()) / 1e6, ms(costs[costs.size() / 2]),
                        ms(costs[costs.size() * 99 / 100]), ms(costs.back()));
        };
        summary("wall", walls);
        summary("processor", cpus);
    };
    run("refresh", false, false);
    run("refresh and repaint", true, false);
    // Units that answer with the same values: only the clock column moves.
    run("refresh and repaint, steady", true, true);
    std::printf("goal: at most 2 ms a refresh\n");
    return 0;
}
