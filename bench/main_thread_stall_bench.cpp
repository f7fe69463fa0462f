// Main-thread stalls of the monitor's windows polling pellor-sim while data-log snapshots of
// 252 listed units are taken every 5.1 s: after 3 s of settling, a 2 ms watchdog timer on the
// main thread records how late it fires, and the longest delays are reported.
//   main_thread_stall_bench [--seconds N] [--bin DIR]   (offscreen when there is no display)
// Only 16 units answer. A snapshot takes the units that are communicating and were heard since
// the port opened, so the bench marks all 252 so every half second: the engine, which reaches only
// a few silent units in a short run, would otherwise leave most of them out.
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "equipment/equipment_list.h"
#include "protocol/device_table.h"
#include "protocol/link_state.h"
#include "ui/app_shell/frm_com_port.h"
#include "ui/frm_com.h"
#include "ui/main_window/frm_main.h"

#include "bench_units.h"

namespace fs = std::filesystem;
using namespace pellor;

namespace {

constexpr int kListedUnits = 252;
constexpr int kAnsweringUnits = 16;
constexpr int kWatchdogMs = 2;
constexpr double kStallMs = 20;
constexpr int kSettleMs = 3000;  // start-up, the first paint and the port opening are not measured

void WriteFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

pid_t StartSimulator(const fs::path& sim, const fs::path& link)
{
    std::string units;
    for (int a = 1; a <= kAnsweringUnits; ++a)
        units += (a > 1 ? "," : "") + std::to_string(a);
    int out[2];
    if (pipe(out) != 0)
        return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        execl(sim.c_str(), sim.c_str(), "--units", units.c_str(), "--link", link.c_str(), nullptr);
        _exit(127);
    }
    close(out[1]);
    // The first line is the pseudo-terminal's path: the link exists once it is printed.
    char c;
    while (read(out[0], &c, 1) == 1 && c != '\n') {
    }
    close(out[0]);
    return pid;
}

}  // namespace

int main(int argc, char** argv)
{
    int seconds = 12;
    fs::path bin = fs::canonical("/proc/self/exe").parent_path();
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--seconds")
            seconds = std::max(1, std::atoi(argv[i + 1]));
        else if (a == "--bin")
            bin = argv[i + 1];
    }

    // Without a display Qt would abort after the simulator started and leave it running.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);

    char pattern[] = "/tmp/pellor-stall-XXXXXX";
    if (!mkdtemp(pattern))
        return 2;
    const fs::path home = pattern;
    fs::create_directories(home / "Record");
    fs::create_directories(home / "dev");
    WriteFile(home / "UserParaIni.ini", "[CommPort]\nComName=COM1\nProtocol=2\n[DataLog]\nRecInterval=50\n");
    WriteFile(home / "Record" / "TreeNode.dat", BenchEquipmentFile(kListedUnits));
    setenv("PELLOR5000_HOME", home.c_str(), 1);
    const pid_t sim = StartSimulator(bin / "pellor-sim", home / "dev" / "COM1");
    if (sim < 0) {
        std::fprintf(stderr, "main_thread_stall_bench: cannot start pellor-sim from %s\n", bin.c_str());
        return 2;
    }

    QApplication app(argc, argv);
    int result = 0;
    {
        TFrmMain frmMain;
        frmMain.SetExitQuestion([] { return true; });
        frmMain.FormCreate();
        auto host = std::make_unique<TCommHost>([](const std::exception& e) {
            std::fprintf(stderr, "main_thread_stall_bench: port not opened: %s\n", e.what());
        });
        auto frmCom = std::make_unique<TFrmCom>(*host);
        TFrmComPort port(*host);
        frmMain.SetPortAccess(&port);
        frmMain.show();
        QTimer everyoneHeard;
        QObject::connect(&everyoneHeard, &QTimer::timeout, [&host] {
            for (int a = 1; a <= kListedUnits; ++a) {
                DeviceTable[static_cast<std::size_t>(a)].LinkState = kLinkOk;
                host->Engine().HeardSinceOpen.MeasurementsDecoded(static_cast<uint8_t>(a));
            }
        });
        everyoneHeard.start(500);

        std::vector<double> late;
        QElapsedTimer clock;
        clock.start();
        qint64 last = 0;
        QTimer watchdog;
        watchdog.setTimerType(Qt::PreciseTimer);
        QObject::connect(&watchdog, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            if (last > 0 && now > kSettleMs * 1000000LL)
                late.push_back((now - last) / 1e6 - kWatchdogMs);
            last = now;
        });
        watchdog.start(kWatchdogMs);
        QTimer::singleShot(kSettleMs + seconds * 1000, &app, &QApplication::quit);
        app.exec();
        watchdog.stop();

        std::uintmax_t logged = 0;
        for (const auto& entry : fs::directory_iterator(home / "Record"))
            if (entry.path().filename().string().rfind("DataLog", 0) == 0)
                logged += entry.file_size() / 184;
        std::sort(late.begin(), late.end(), std::greater<>());
        const auto over = std::count_if(late.begin(), late.end(), [](double ms) { return ms > kStallMs; });
        std::printf("%d s, %ju data-log records written (%d units listed); main thread late by more than %.0f ms: %td times;"
                    " worst delays (ms):",
                    seconds, logged, kListedUnits, kStallMs, over);
        for (std::size_t i = 0; i < std::min<std::size_t>(5, late.size()); ++i)
            std::printf(" %.1f", late[i]);
        std::printf("\n");
        result = over > 0 ? 1 : 0;

        frmMain.SetPortAccess(nullptr);
        frmCom.reset();
        host.reset();
    }
    kill(sim, SIGTERM);
    waitpid(sim, nullptr, 0);
    std::error_code ec;
    fs::remove_all(home, ec);
    return result;
}
