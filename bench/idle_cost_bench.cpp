// Idle cost of the real monitor: starts pellor-sim with a number of Modbus units and
// pellor5000 against it, lets them settle, and reports the monitor's own processor time over a
// window, how often its threads woke, its resident memory and the request cadence seen on the
// simulated bus.
//   idle_cost_bench [--page data|sketch|graph|overview] [--seconds N] [--warmup N] [--units N] [--bin DIR]
// Without --warmup the window starts once the monitor has come back to the first unit: it brings
// the units up one after another (a new tree line and event-log record each, about 6.5 s a unit),
// which is start-up work, not idling. With --warmup N it starts N s after the monitor was started.
// The page is the one the main window shows during the window (with more than one unit the
// window starts on the overview, with one on the data page; either is switched to as asked).
// Runs with QT_QPA_PLATFORM=offscreen unless the caller sets another platform.
// --headless runs `pellor5000 --headless` instead of the window (the page does not apply);
// --nut turns the NUT server on (on a free loopback port), as a monitor feeding upsmon runs.
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "bench_process.h"
#include "bench_units.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

struct Options
{
    std::string page = "data";
    int seconds = 30;
    int warmup = -1;  // until the monitor has been round every unit once, then 5 s more
    int units = 16;
    bool headless = false;
    bool nut = false;
    fs::path bin;
};

Options Parse(int argc, char** argv)
{
    Options o;
    o.bin = fs::canonical("/proc/self/exe").parent_path();
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&] { return OptionValue(argc, argv, i); };
        if (a == "--page")
            o.page = value();
        else if (a == "--seconds")
            o.seconds = std::atoi(value().c_str());
        else if (a == "--warmup")
            o.warmup = std::atoi(value().c_str());
        else if (a == "--units")
            o.units = std::atoi(value().c_str());
        else if (a == "--bin")
            o.bin = value();
        else if (a == "--headless")
            o.headless = true;
        else if (a == "--nut")
            o.nut = true;
        else
            Fail("unknown option " + a);
    }
    if (o.page != "data" && o.page != "sketch" && o.page != "graph" && o.page != "overview")
        Fail("--page is data, sketch, graph or overview");
    if (o.seconds < 1 || o.units < 1 || o.units > 252)
        Fail("--seconds must be at least 1 and --units 1 to 252");
    return o;
}

long RssKiB(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return -1;
}

// Times each of the process's threads went to sleep and was woken (voluntary context switches),
// by thread id: a count that does not depend on how fast the machine runs that day, unlike the
// processor time each wake-up costs.
std::map<long, long> WakeUps(pid_t pid)
{
    std::map<long, long> byThread;
    std::error_code ec;
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
        std::ifstream in(task.path() / "status");
        for (std::string line; std::getline(in, line);)
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
                byThread[std::atol(task.path().filename().c_str())] = std::atol(line.c_str() + 24);
    }
    return byThread;
}

// The wake-ups between two counts. A thread that ended meanwhile takes its count with it, so
// only the threads seen at both ends are compared (a sum over all would come out short, even
// below zero); the others are counted apart.
struct WakeCount
{
    long all = 0;
    long main = 0;
    int started = 0;
    int ended = 0;
};

WakeCount WakeUpsBetween(const std::map<long, long>& before, const std::map<long, long>& after, pid_t pid)
{
    WakeCount count;
    for (const auto& [thread, n] : after) {
        const auto then = before.find(thread);
        if (then == before.end()) {
            ++count.started;
            continue;
        }
        count.all += n - then->second;
        if (thread == pid)
            count.main += n - then->second;
    }
    for (const auto& [thread, n] : before)
        count.ended += after.count(thread) == 0;
    return count;
}

// Requests seen by the simulator, by bus address, with the time each arrived.
struct BusTrace
{
    std::mutex lock;
    std::map<int, std::vector<double>> requests;
    std::atomic<bool> counting{false};
    // Set when the first unit is asked again after every unit has been asked.
    int units = 0;
    std::vector<bool> asked = std::vector<bool>(256);
    int distinctAsked = 0;
    std::atomic<bool> roundDone{false};
};

void ReadTrace(int fd, BusTrace& trace, Clock::time_point start)
{
    FILE* in = fdopen(fd, "r");
    char line[4096];
    while (in && std::fgets(line, sizeof line, in)) {
        unsigned address = 0;
        if (std::sscanf(line, "rx %2X", &address) != 1 || address > 255)
            continue;
        if (!trace.asked[address]) {
            trace.asked[address] = true;
            ++trace.distinctAsked;
        } else if (address == 1 && trace.distinctAsked >= trace.units) {
            trace.roundDone = true;
        }
        if (!trace.counting)
            continue;
        const double t = std::chrono::duration<double>(Clock::now() - start).count();
        std::lock_guard guard(trace.lock);
        trace.requests[int(address)].push_back(t);
    }
    if (in)
        std::fclose(in);
}

}  // namespace

int main(int argc, char** argv)
{
    const Options o = Parse(argc, argv);
    const fs::path monitor = o.bin / "pellor5000";
    const fs::path sim = o.bin / "pellor-sim";
    if (!fs::exists(monitor) || !fs::exists(sim))
        Fail("pellor5000 and pellor-sim are not in " + o.bin.string() + " (use --bin)");

    char pattern[] = "/tmp/pellor-idle-XXXXXX";
    if (!mkdtemp(pattern))
        Fail("mkdtemp failed");
    const fs::path home = pattern;
    fs::create_directories(home / "Record");
    fs::create_directories(home / "dev");
    std::string settings = "[CommPort]\nComName=COM1\nBaudRate=9600\nProtocol=2\n[Language]\nLanguage=0\n";
    if (o.nut)
        settings += "[Network]\nNutEnabled=1\nNutListen=127.0.0.1\nNutPort=" + std::to_string(FreeLoopbackPort()) +
                    "\n";
    WriteFile(home / "UserParaIni.ini", settings);
    WriteFile(home / "Record" / "TreeNode.dat", BenchEquipmentFile(o.units));

    std::string unitList;
    for (int a = 1; a <= o.units; ++a)
        unitList += (a > 1 ? "," : "") + std::to_string(a);

    int simOut[2], simErr[2];
    if (pipe(simOut) != 0 || pipe(simErr) != 0)
        Fail("pipe failed");
    const pid_t simPid = StartProgram({sim.string(), "--units", unitList, "--link", (home / "dev" / "COM1").string(),
                                       "--verbose"},
                                      {}, simOut[1], simErr[1]);
    close(simOut[1]);
    close(simErr[1]);
    {
        // The first line is the pseudo-terminal's path: the link exists once it is printed.
        char c;
        while (read(simOut[0], &c, 1) == 1 && c != '\n') {
        }
    }
    const Clock::time_point start = Clock::now();
    BusTrace trace;
    trace.units = o.units;
    std::thread reader(ReadTrace, simErr[0], std::ref(trace), start);

    std::vector<std::string> env = {"PELLOR5000_HOME=" + home.string()};
    if (!std::getenv("QT_QPA_PLATFORM"))
        env.push_back("QT_QPA_PLATFORM=offscreen");
    if (!o.headless) {
        // The screenshot hook switches to the page before it grabs the window, and the page stays.
        env.push_back("PELLOR5000_SCREENSHOT=" + (home / "page.png").string());
        env.push_back("PELLOR5000_SCREENSHOT_AFTER=1");
        env.push_back("PELLOR5000_SCREENSHOT_PAGE=" + o.page);
    }
    const int monitorLog = open((home / "monitor.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> monitorArgs{monitor.string()};
    if (o.headless)
        monitorArgs.push_back("--headless");
    const pid_t monPid = StartProgram(monitorArgs, env, monitorLog, monitorLog);

    const Clock::time_point w = Clock::now();
    if (o.warmup < 0) {
        while (!trace.roundDone && Clock::now() - w < std::chrono::seconds(30 + 10 * o.units))
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        if (!trace.roundDone)
            Fail("the monitor did not come round to the first unit again");
        std::this_thread::sleep_for(std::chrono::seconds(5));
    } else {
        std::this_thread::sleep_for(std::chrono::seconds(o.warmup));
    }
    // Measured, not the option: the figure says how long the monitor had run when the window opened.
    const double warmup = std::chrono::duration<double>(Clock::now() - w).count();
    trace.counting = true;
    const double cpu0 = CpuSeconds(monPid);
    const std::map<long, long> wake0 = WakeUps(monPid);
    const Clock::time_point w0 = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(o.seconds));
    const double cpu1 = CpuSeconds(monPid);
    const WakeCount wake = WakeUpsBetween(wake0, WakeUps(monPid), monPid);
    const double wall = std::chrono::duration<double>(Clock::now() - w0).count();
    trace.counting = false;
    const long rss = RssKiB(monPid);

    StopProcess(monPid);
    StopProcess(simPid);
    reader.join();
    close(simOut[0]);

    // One request is under way at a time, so the bus cadence is the spacing of all requests.
    std::vector<double> times;
    {
        std::lock_guard guard(trace.lock);
        for (const auto& [address, seen] : trace.requests)
            times.insert(times.end(), seen.begin(), seen.end());
    }
    std::sort(times.begin(), times.end());
    const int requests = int(times.size());
    const double cadence = requests > 1 ? (times.back() - times.front()) / (requests - 1) : 0.0;
    const double cpu = cpu1 - cpu0;
    std::printf("%s%s, ", o.headless ? "headless" : "window", o.nut ? " with the NUT server" : "");
    std::printf("page %s, %d units, %.1f s window after %.1f s: %.3f s processor time = %.2f %% of one core, "
                "RSS %ld KiB\n",
                o.page.c_str(), o.units, wall, warmup, cpu, 100 * cpu / wall, rss);
    std::printf("wake-ups: %.1f a second (threads that ran the whole window; the main thread %.1f), %.0f us of "
                "processor time each; %d threads started and %d ended meanwhile\n",
                double(wake.all) / wall, double(wake.main) / wall, wake.all > 0 ? 1e6 * cpu / double(wake.all) : 0.0,
                wake.started, wake.ended);
    std::printf("bus: %d requests in the window, one every %.3f s on average\n", requests, cadence);
    std::error_code ec;
    fs::remove_all(home, ec);
    return 0;
}
