// The poll cadence of the real monitor while NUT clients read it: starts pellor-sim with a
// number of Modbus units and pellor5000 with its NUT server on, measures the spacing of the
// requests on the simulated bus over a window, then again while N loops each run `upsc` on a
// unit (all its variables) once a second, and prints both.
//   nut_clients_bench [--seconds N] [--warmup N] [--units N] [--clients N] [--bin DIR]
// Needs upsc (nut-client). Runs with QT_QPA_PLATFORM=offscreen unless the caller sets another.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <netinet/in.h>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "bench_process.h"
#include "bench_units.h"

extern char** environ;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

struct Options
{
    int seconds = 30;
    int warmup = 10;
    int units = 8;
    int clients = 20;
    fs::path bin;
};

[[noreturn]] void Fail(const std::string& what)
{
    std::fprintf(stderr, "nut_clients_bench: %s\n", what.c_str());
    std::exit(2);
}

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
        else
            Fail("unknown option " + a);
    }
    if (o.seconds < 1 || o.units < 1 || o.units > 252 || o.clients < 0)
        Fail("--seconds at least 1, --units 1 to 252, --clients 0 or more");
    return o;
}

// Starts a program with its stdout and stderr on the given descriptors (-1: inherited).
pid_t Start(const std::vector<std::string>& args, int out, int err)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (out >= 0)
        posix_spawn_file_actions_adddup2(&actions, out, 1);
    if (err >= 0)
        posix_spawn_file_actions_adddup2(&actions, err, 2);
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        Fail("cannot start " + args[0]);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

int FreePort()
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof addr;
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length) != 0)
        Fail("no free port");
    close(fd);
    return ntohs(addr.sin_port);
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
};

Cadence Measure(BusTrace& trace, int seconds)
{
    {
        std::lock_guard guard(trace.lock);
        trace.times.clear();
    }
    trace.counting = true;
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    trace.counting = false;
    std::vector<double> times;
    {
        std::lock_guard guard(trace.lock);
        times = trace.times;
    }
    Cadence c;
    c.Requests = times.size();
    if (times.size() < 2)
        return c;
    std::vector<double> gaps;
    for (size_t i = 1; i < times.size(); ++i)
        gaps.push_back(times[i] - times[i - 1]);
    std::sort(gaps.begin(), gaps.end());
    c.Mean = (times.back() - times.front()) / double(times.size() - 1);
    c.P99 = gaps[std::min(gaps.size() - 1, gaps.size() * 99 / 100)];
    c.Max = gaps.back();
    return c;
}

void Print(const char* what, const Cadence& c)
{
    std::printf("%-28s %6zu requests, one every %.3f s on average, 99th percentile gap %.3f s, longest %.3f s\n",
                what, c.Requests, c.Mean, c.P99, c.Max);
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
    const int port = FreePort();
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
        Start({sim.string(), "--units", unitList, "--link", (home / "dev" / "COM1").string(), "--verbose"}, simOut[1],
              simErr[1]);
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
    const pid_t monPid = Start({monitor.string()}, monitorLog, monitorLog);
    std::this_thread::sleep_for(std::chrono::seconds(o.warmup));

    const Cadence quiet = Measure(trace, o.seconds);

    // Each loop reads every variable of one unit, then waits a second, as a dashboard would.
    std::vector<pid_t> loops;
    const std::string count = (home / "served").string();
    for (int k = 0; k < o.clients; ++k) {
        char ups[64];
        std::snprintf(ups, sizeof ups, "com1-%03d@127.0.0.1:%d", k % o.units + 1, port);
        const std::string script = std::string("while :; do upsc ") + ups + " >/dev/null 2>&1 && echo >> " + count +
                                   "; sleep 1; done";
        loops.push_back(Start({"/bin/sh", "-c", script}, -1, -1));
    }
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const auto servedBefore = fs::exists(count) ? fs::file_size(count) : 0;
    const Cadence busy = Measure(trace, o.seconds);
    const auto servedAfter = fs::exists(count) ? fs::file_size(count) : 0;
    for (pid_t pid : loops)
        StopProcess(pid);

    StopProcess(monPid);
    StopProcess(simPid);
    reader.join();
    close(simOut[0]);

    std::printf("%d units on the bus, windows of %d s after %d s\n", o.units, o.seconds, o.warmup);
    Print("no NUT clients:", quiet);
    char label[64];
    std::snprintf(label, sizeof label, "%d upsc loops (1/s each):", o.clients);
    Print(label, busy);
    std::printf("upsc runs answered in full during the second window: %llu (%.1f a second)\n",
                static_cast<unsigned long long>(servedAfter - servedBefore),
                double(servedAfter - servedBefore) / o.seconds);
    std::error_code ec;
    fs::remove_all(home, ec);
    return 0;
}
