// The poll cadence of the real monitor while NUT clients read it: starts pellor-sim with a
// number of Modbus units and pellor5000 with its NUT server on, measures the spacing of the
// requests on the simulated bus over a window, then again under load, and prints both. The load:
// N loops each running `upsc` on a unit (all its variables) once a second; flooders, each sending
// `LIST VAR` at a fixed rate on one connection and reading the answers; holders, connections
// from as many loopback addresses that ask one line every 5 s, as upsmon does.
//   nut_clients_bench [--seconds N] [--warmup N] [--units N] [--clients N] [--bin DIR]
//                     [--flooders N] [--rate LINES_PER_S] [--holders N] [--core C] [--hog 0|1]
// --core C runs the monitor on that processor only (taskset) and the load on the others; --hog 1
// adds a busy loop on the same processor, so the monitor gets about half of it: a slower machine.
// Needs upsc (nut-client) and taskset. Runs with QT_QPA_PLATFORM=offscreen unless the caller sets
// another.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <sched.h>

#include "bench_process.h"
#include "bench_units.h"
#include "nut_socket_load.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

struct Options
{
    int seconds = 30;
    int warmup = 10;
    int units = 8;
    int clients = 20;
    int flooders = 0;
    int rate = 500;
    int holders = 0;
    int core = -1;
    bool hog = false;
    fs::path bin;
};

Options Parse(int argc, char** argv)
{
    Options o;
    o.bin = fs::canonical("/proc/self/exe").parent_path();
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc)
            Fail(a + " needs a value");
        const std::string v = argv[++i];
        if (a == "--seconds")
            o.seconds = std::atoi(v.c_str());
        else if (a == "--warmup")
            o.warmup = std::atoi(v.c_str());
        else if (a == "--units")
            o.units = std::atoi(v.c_str());
        else if (a == "--clients")
            o.clients = std::atoi(v.c_str());
        else if (a == "--bin")
            o.bin = v;
        else if (a == "--flooders")
            o.flooders = std::atoi(v.c_str());
        else if (a == "--rate")
            o.rate = std::atoi(v.c_str());
        else if (a == "--holders")
            o.holders = std::atoi(v.c_str());
        else if (a == "--core")
            o.core = std::atoi(v.c_str());
        else if (a == "--hog")
            o.hog = std::atoi(v.c_str()) != 0;
        else
            Fail("unknown option " + a);
    }
    if (o.seconds < 1 || o.units < 1 || o.units > 252 || o.clients < 0 || o.flooders < 0 || o.holders < 0 ||
        o.holders > 60000 || o.rate < 1)
        Fail("--seconds at least 1, --units 1 to 252, --clients, --flooders, --holders 0 or more, --rate 1 or more");
    if (o.hog && o.core < 0)
        Fail("--hog needs --core");
    return o;
}

// The arrival times of the requests the simulator traces ("rx ..." lines), while counting.
struct BusTrace
{
    std::mutex lock;
    std::vector<double> times;
    std::atomic<bool> counting{false};
};

void ReadTrace(int fd, BusTrace& trace, Clock::time_point start)
{
    FILE* in = fdopen(fd, "r");
    char line[4096];
    while (in && std::fgets(line, sizeof line, in)) {
        if (!trace.counting || std::string_view(line).rfind("rx ", 0) != 0)
            continue;
        std::lock_guard guard(trace.lock);
        trace.times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    if (in)
        std::fclose(in);
}

struct Cadence
{
    size_t Requests = 0;
    double Mean = 0;
    double P99 = 0;
    double Max = 0;
    double Silence = 0;   // the longest time without a request, the window's edges included
};

Cadence Measure(BusTrace& trace, int seconds, Clock::time_point start)
{
    const auto since = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
    {
        std::lock_guard guard(trace.lock);
        trace.times.clear();
    }
    const double windowStart = since();
    trace.counting = true;
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    trace.counting = false;
    const double windowEnd = since();
    std::vector<double> times;
    {
        std::lock_guard guard(trace.lock);
        times = trace.times;
    }
    Cadence c;
    c.Requests = times.size();
    c.Silence = times.empty() ? windowEnd - windowStart
                              : std::max(times.front() - windowStart, windowEnd - times.back());
    if (times.size() < 2)
        return c;
    std::vector<double> gaps;
    for (size_t i = 1; i < times.size(); ++i)
        gaps.push_back(times[i] - times[i - 1]);
    std::sort(gaps.begin(), gaps.end());
    c.Mean = (times.back() - times.front()) / double(times.size() - 1);
    c.P99 = gaps[std::min(gaps.size() - 1, gaps.size() * 99 / 100)];
    c.Max = gaps.back();
    c.Silence = std::max(c.Silence, c.Max);
    return c;
}

void Print(const char* what, const Cadence& c)
{
    std::printf("%-28s %6zu requests, one every %.3f s on average, 99th percentile gap %.3f s, longest %.3f s, "
                "longest silence %.3f s\n",
                what, c.Requests, c.Mean, c.P99, c.Max, c.Silence);
}

}  // namespace

int main(int argc, char** argv)
{
    const Options o = Parse(argc, argv);
    const fs::path monitor = o.bin / "pellor5000";
    const fs::path sim = o.bin / "pellor-sim";
    if (!fs::exists(monitor) || !fs::exists(sim))
        Fail("pellor5000 and pellor-sim are not in " + o.bin.string() + " (use --bin)");

    char pattern[] = "/tmp/pellor-nut-XXXXXX";
    if (!mkdtemp(pattern))
        Fail("mkdtemp failed");
    const fs::path home = pattern;
    fs::create_directories(home / "Record");
    fs::create_directories(home / "dev");
    const int port = FreeLoopbackPort();
    std::ofstream(home / "UserParaIni.ini") << "[CommPort]\nComName=COM1\nBaudRate=9600\nProtocol=2\n"
                                            << "[Network]\nNutEnabled=1\nNutPort=" << port << "\n";
    std::ofstream(home / "Record" / "TreeNode.dat", std::ios::binary) << BenchEquipmentFile(o.units);

    std::string unitList;
    for (int a = 1; a <= o.units; ++a)
        unitList += (a > 1 ? "," : "") + std::to_string(a);
    int simOut[2], simErr[2];
    if (pipe(simOut) != 0 || pipe(simErr) != 0)
        Fail("pipe failed");
    const pid_t simPid =
        StartProgram({sim.string(), "--units", unitList, "--link", (home / "dev" / "COM1").string(), "--verbose"}, {},
                     simOut[1], simErr[1]);
    close(simOut[1]);
    close(simErr[1]);
    for (char c; read(simOut[0], &c, 1) == 1 && c != '\n';) {
    }
    const Clock::time_point start = Clock::now();
    BusTrace trace;
    std::thread reader(ReadTrace, simErr[0], std::ref(trace), start);

    setenv("PELLOR5000_HOME", home.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const int monitorLog = open((home / "monitor.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> monitorArgs = {monitor.string()};
    pid_t hogPid = -1;
    if (o.core >= 0) {
        const std::string core = std::to_string(o.core);
        monitorArgs.insert(monitorArgs.begin(), {"taskset", "-c", core});
        if (o.hog)
            hogPid = StartProgram({"taskset", "-c", core, "/bin/sh", "-c", "while :; do :; done"});
        // The load runs beside it, not on it.
        cpu_set_t others;
        CPU_ZERO(&others);
        for (int c = 0; c < CPU_SETSIZE; ++c)
            if (c != o.core)
                CPU_SET(c, &others);
        sched_setaffinity(0, sizeof others, &others);
    }
    const pid_t monPid = StartProgram(monitorArgs, {}, monitorLog, monitorLog);
    std::this_thread::sleep_for(std::chrono::seconds(o.warmup));

    const Cadence quiet = Measure(trace, o.seconds, start);

    // Each loop reads every variable of one unit, then waits a second, as a dashboard would.
    std::vector<pid_t> loops;
    const std::string count = (home / "served").string();
    for (int k = 0; k < o.clients; ++k) {
        char ups[64];
        std::snprintf(ups, sizeof ups, "com1-%03d@127.0.0.1:%d", k % o.units + 1, port);
        const std::string script = std::string("while :; do upsc ") + ups + " >/dev/null 2>&1 && echo >> " + count +
                                   "; sleep 1; done";
        loops.push_back(StartProgram({"/bin/sh", "-c", script}));
    }
    TNutSocketLoad::Plan plan;
    plan.Port = port;
    plan.Flooders = o.flooders;
    plan.LinesPerSecond = o.rate;
    plan.Holders = o.holders;
    plan.Units = o.units;
    std::unique_ptr<TNutSocketLoad> load;
    if (o.flooders > 0 || o.holders > 0)
        load = std::make_unique<TNutSocketLoad>(plan);
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const auto servedBefore = fs::exists(count) ? fs::file_size(count) : 0;
    const long answersBefore = load ? load->Answers() : 0;
    const long sentBefore = load ? load->Sent() : 0;
    const Cadence busy = Measure(trace, o.seconds, start);
    const auto servedAfter = fs::exists(count) ? fs::file_size(count) : 0;
    const long answers = load ? load->Answers() - answersBefore : 0;
    const long sent = load ? load->Sent() - sentBefore : 0;
    const int closed = load ? load->Closed() : 0;
    const int answered = load ? load->Answered() : 0;
    load.reset();
    for (pid_t pid : loops)
        StopProcess(pid);
    if (hogPid > 0)
        StopProcess(hogPid);

    StopProcess(monPid);
    StopProcess(simPid);
    reader.join();
    close(simOut[0]);

    std::printf("%d units on the bus, windows of %d s after %d s\n", o.units, o.seconds, o.warmup);
    Print("no NUT clients:", quiet);
    if (o.core >= 0)
        std::printf("monitor on processor %d only%s\n", o.core, o.hog ? ", beside a busy loop" : "");
    char label[96];
    std::snprintf(label, sizeof label, "%d upsc, %d flooders, %d holders:", o.clients, o.flooders, o.holders);
    Print(label, busy);
    std::printf("upsc runs answered in full during the second window: %llu (%.1f a second)\n",
                static_cast<unsigned long long>(servedAfter - servedBefore),
                double(servedAfter - servedBefore) / o.seconds);
    if (o.flooders > 0 || o.holders > 0)
        std::printf("socket clients: %ld lines sent, %ld answers read in the window (%.0f a second); "
                    "%d of %d connections answered at least once, %d closed by the server\n",
                    sent, answers, double(answers) / o.seconds, answered, o.flooders + o.holders, closed);
    std::error_code ec;
    fs::remove_all(home, ec);
    return 0;
}
