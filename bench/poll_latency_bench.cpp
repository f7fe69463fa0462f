// How soon the real monitor sees a unit go on battery, at the line's pace: starts pellor-sim with
// Modbus units at 9600 baud and a 15 ms turnaround, switches units to battery at random moments
// (--mode A:5:AT, each change on another unit), and asks the monitor's NUT server every 20 ms for
// `ups.status` until it says OB. Reports, per bus size:
//   - p50, p99 and max of the time from a unit's change to OB over NUT;
//   - the longest time between two reads of a unit's measurements (the read of 30001) against the
//     wire limit of a full read cycle of all units (frame lengths, baud rate, turnaround and the
//     3.5-character silences), as a ratio;
//   - the monitor's own processor time over the run, as a share of one core;
// and, with FastPoll=0, the cadence of the specified pace (one request every 1.300 s).
//   poll_latency_bench [--units 16,64] [--changes N] [--cadence-seconds N] [--bin DIR]
// A benchmark, not a test: the figures go to the output; nothing is checked against them.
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
#include <random>
#include <set>
#include <sstream>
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

constexpr int kBaud = 9600;
constexpr int kTurnaroundMs = 15;
constexpr double kCharSeconds = 10.0 / kBaud;
constexpr int kRequestBytes = 8;
constexpr int kQuietSeconds = 20;
// Replies of the five read steps of a unit without an operation mode: 5 bytes and the words.
constexpr int kReplyBytes[] = {39, 43, 85, 61, 25};

struct Options
{
    std::vector<int> units{16, 64};
    int changes = 12;
    int cadenceSeconds = 30;
    fs::path bin;
};

Options Parse(int argc, char** argv)
{
    Options o;
    o.bin = fs::canonical("/proc/self/exe").parent_path();
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&] { return OptionValue(argc, argv, i); };
        if (a == "--units") {
            o.units.clear();
            std::stringstream list(value());
            for (std::string n; std::getline(list, n, ',');)
                o.units.push_back(std::atoi(n.c_str()));
        } else if (a == "--changes") {
            o.changes = std::atoi(value().c_str());
        } else if (a == "--cadence-seconds") {
            o.cadenceSeconds = std::atoi(value().c_str());
        } else if (a == "--bin") {
            o.bin = value();
        } else {
            Fail("unknown option " + a);
        }
    }
    for (int n : o.units)
        if (n < 2 || n > 252)
            Fail("--units are 2 to 252");
    return o;
}

double Since(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// What the simulator's trace tells: every request with its time and the mode changes it made.
struct SimTrace
{
    std::mutex lock;
    std::vector<std::pair<double, std::vector<unsigned>>> requests; // time, first six bytes
    std::map<int, double> changedAt;                                 // unit -> when it went on battery
};

void ReadTrace(int fd, SimTrace& trace, Clock::time_point start)
{
    FILE* in = fdopen(fd, "r");
    char line[4096];
    while (in && std::fgets(line, sizeof line, in)) {
        const double t = Since(start);
        unsigned b[6];
        int unit = 0, mode = 0;
        double at = 0;
        if (std::sscanf(line, "rx %2X %2X %2X %2X %2X %2X", &b[0], &b[1], &b[2], &b[3], &b[4], &b[5]) == 6) {
            std::lock_guard guard(trace.lock);
            trace.requests.push_back({t, std::vector<unsigned>(b, b + 6)});
        } else if (std::sscanf(line, "unit %d mode %d at %lf", &unit, &mode, &at) == 3 && mode == 5) {
            std::lock_guard guard(trace.lock);
            trace.changedAt[unit] = t;
        }
    }
    if (in)
        std::fclose(in);
}

// A line-based NUT client on loopback.
class NutClient
{
public:
    explicit NutClient(int port)
    {
        FFd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(static_cast<uint16_t>(port));
        for (int i = 0; i < 100; ++i) {
            if (connect(FFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        Fail("the NUT server does not listen");
    }
    ~NutClient() { close(FFd); }

    std::string Ask(const std::string& request)
    {
        const std::string line = request + "\n";
        if (write(FFd, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
            Fail("NUT write failed");
        for (;;) {
            const std::size_t nl = FBuffer.find('\n');
            if (nl != std::string::npos) {
                std::string answer = FBuffer.substr(0, nl);
                FBuffer.erase(0, nl + 1);
                return answer;
            }
            char chunk[512];
            const ssize_t n = read(FFd, chunk, sizeof chunk);
            if (n <= 0)
                Fail("NUT connection closed");
            FBuffer.append(chunk, static_cast<std::size_t>(n));
        }
    }

private:
    int FFd = -1;
    std::string FBuffer;
};

std::string UpsName(int address)
{
    char name[16];
    std::snprintf(name, sizeof name, "com1-%03d", address);
    return name;
}

double Percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t i = std::min(v.size() - 1, static_cast<std::size_t>(std::ceil(p * double(v.size())) - 1));
    return v[i];
}

// The wire limit of one full read cycle of all units: request, turnaround, reply and the silence
// after each frame, for the five steps of every unit.
double WireLimitSeconds(int units)
{
    double unit = 0;
    for (int reply : kReplyBytes)
        unit += (kRequestBytes + reply + 7) * kCharSeconds + kTurnaroundMs / 1000.0;
    return unit * units;
}

struct Run
{
    fs::path home;
    pid_t sim = -1;
    pid_t monitor = -1;
    int simOut = -1;
    std::thread reader;
    SimTrace trace;
    Clock::time_point start;
    int nutPort = 0;
};

void StartRun(Run& run, const Options& o, int units, bool fast, const std::vector<std::string>& modes)
{
    char pattern[] = "/tmp/pellor-latency-XXXXXX";
    if (!mkdtemp(pattern))
        Fail("mkdtemp failed");
    run.home = pattern;
    fs::create_directories(run.home / "Record");
    fs::create_directories(run.home / "dev");
    run.nutPort = FreeLoopbackPort();
    WriteFile(run.home / "UserParaIni.ini",
              "[CommPort]\nComName=COM1\nBaudRate=" + std::to_string(kBaud) +
                  "\nProtocol=2\n[CommMast]\nWaitTimer=" + std::to_string(kTurnaroundMs) +
                  "\nFastPoll=" + (fast ? "1" : "0") +
                  "\n[Language]\nLanguage=0\n[DataLog]\nRecInterval=0\n[Network]\nNutEnabled=1\nNutListen=127.0.0.1\n"
                  "NutPort=" +
                  std::to_string(run.nutPort) + "\n");
    WriteFile(run.home / "Record" / "TreeNode.dat", BenchEquipmentFile(units));

    std::string unitList;
    for (int a = 1; a <= units; ++a)
        unitList += (a > 1 ? "," : "") + std::to_string(a);
    std::vector<std::string> simArgs{(o.bin / "pellor-sim").string(),
                                     "--units",
                                     unitList,
                                     "--link",
                                     (run.home / "dev" / "COM1").string(),
                                     "--verbose",
                                     "--baud",
                                     std::to_string(kBaud),
                                     "--turnaround-ms",
                                     std::to_string(kTurnaroundMs)};
    for (const std::string& m : modes) {
        simArgs.push_back("--mode");
        simArgs.push_back(m);
    }
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0)
        Fail("pipe failed");
    run.sim = StartProgram(simArgs, {}, out[1], err[1]);
    close(out[1]);
    close(err[1]);
    char c;
    while (read(out[0], &c, 1) == 1 && c != '\n') {
    }
    run.simOut = out[0];
    run.start = Clock::now();
    run.reader = std::thread(ReadTrace, err[0], std::ref(run.trace), run.start);
    const int log = open((run.home / "monitor.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    run.monitor = StartProgram({(o.bin / "pellor5000").string(), "--headless"}, {"PELLOR5000_HOME=" + run.home.string()},
                        log, log);
    close(log);
}

void StopRun(Run& run)
{
    StopProcess(run.monitor);
    StopProcess(run.sim);
    run.reader.join();
    close(run.simOut);
    std::error_code ec;
    fs::remove_all(run.home, ec);
}

void MeasureFastPace(const Options& o, int units)
{
    // Each change on another unit, at a random moment of its own slot after a warm-up.
    std::mt19937 random(12345u + static_cast<unsigned>(units));
    std::vector<int> pool;
    for (int a = 1; a <= units; ++a)
        pool.push_back(a);
    std::shuffle(pool.begin(), pool.end(), random);
    const int changes = std::min<int>(o.changes, units);
    const double warmup = 6.0 + 0.3 * units;
    const double slot = units <= 16 ? 3.0 : 7.0;
    std::uniform_real_distribution<double> within(0.0, slot * 0.6);
    std::vector<std::string> modes;
    std::vector<int> changed(pool.begin(), pool.begin() + changes);
    for (int i = 0; i < changes; ++i) {
        char at[32];
        std::snprintf(at, sizeof at, "%.3f", warmup + slot * i + within(random));
        modes.push_back(std::to_string(changed[static_cast<std::size_t>(i)]) + ":5:" + at);
    }

    Run run;
    StartRun(run, o, units, true, modes);
    NutClient nut(run.nutPort);
    // Fresh data after a start: every unit answers its status over NUT.
    double allFresh = -1;
    while (Since(run.start) < warmup) {
        bool fresh = true;
        for (int a = 1; a <= units && fresh; ++a)
            fresh = nut.Ask("GET VAR " + UpsName(a) + " ups.status").rfind("VAR ", 0) == 0;
        if (fresh && allFresh < 0)
            allFresh = Since(run.start);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    const double cpu0 = CpuSeconds(run.monitor);
    const double wall0 = Since(run.start);
    std::map<int, double> seenOb;
    const double end = warmup + slot * changes + 10.0;
    while (Since(run.start) < end && static_cast<int>(seenOb.size()) < changes) {
        for (int a : changed) {
            if (seenOb.count(a) != 0)
                continue;
            const std::string answer = nut.Ask("GET VAR " + UpsName(a) + " ups.status");
            const std::size_t q = answer.find('"');
            if (q != std::string::npos && answer.find("OB", q) != std::string::npos)
                seenOb[a] = Since(run.start);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const double askedCpu = CpuSeconds(run.monitor) - cpu0;
    const double askedWall = Since(run.start) - wall0;
    // The plain pace, with nobody asking the NUT server, for the processor time of the polling
    // itself (and more of the measurement figure).
    const double cpu1 = CpuSeconds(run.monitor);
    const double wall1 = Since(run.start);
    std::this_thread::sleep_for(std::chrono::seconds(kQuietSeconds));
    const double cpu = CpuSeconds(run.monitor) - cpu1;
    const double wall = Since(run.start) - wall1;
    StopRun(run);

    std::vector<double> latencies;
    int missed = 0;
    for (int a : changed) {
        const auto at = run.trace.changedAt.find(a);
        const auto ob = seenOb.find(a);
        if (at == run.trace.changedAt.end() || ob == seenOb.end()) {
            ++missed;
            continue;
        }
        latencies.push_back(ob->second - at->second);
    }
    // Reads of a unit's measurements (function 4 at 30001, 17 registers) after the warm-up.
    std::map<int, std::vector<double>> reads;
    for (const auto& [t, b] : run.trace.requests)
        if (t >= warmup && b[1] == 4 && (b[2] << 8 | b[3]) == 0x7530 && b[5] == 17)
            reads[int(b[0])].push_back(t);
    double longest = 0;
    std::vector<double> gaps;
    for (const auto& [unit, times] : reads)
        for (std::size_t i = 1; i < times.size(); ++i) {
            gaps.push_back(times[i] - times[i - 1]);
            longest = std::max(longest, times[i] - times[i - 1]);
        }
    const double limit = WireLimitSeconds(units);

    std::printf("FastPoll=1, %d units, %d baud, %d ms turnaround, NUT on, headless:\n", units, kBaud, kTurnaroundMs);
    std::printf("  all units fresh over NUT %.1f s after the start\n", allFresh);
    std::printf("  change to OB over NUT, %zu changes on different units%s: p50 %.2f s, p99 %.2f s, max %.2f s\n",
                latencies.size(), missed > 0 ? (" (" + std::to_string(missed) + " not seen)").c_str() : "",
                Percentile(latencies, 0.5), Percentile(latencies, 0.99), Percentile(latencies, 1.0));
    std::printf("  measurements read again: median %.2f s, longest %.2f s; wire limit of a full cycle of all units "
                "%.2f s; ratio %.2f (median %.2f)\n",
                Percentile(gaps, 0.5), longest, limit, longest / limit, Percentile(gaps, 0.5) / limit);
    std::printf("  monitor processor time %.3f s over %.1f s = %.2f %% of one core (polling, NUT server on, no "
                "client); %.2f %% while the bench asked the NUT server every 20 ms\n",
                cpu, wall, 100 * cpu / wall, 100 * askedCpu / askedWall);
}

void MeasureSpecifiedPace(const Options& o)
{
    Run run;
    StartRun(run, o, 4, false, {});
    std::this_thread::sleep_for(std::chrono::seconds(o.cadenceSeconds));
    StopRun(run);
    std::vector<double> times;
    for (const auto& [t, b] : run.trace.requests)
        if (t >= 2.0)
            times.push_back(t);
    const double cadence =
        times.size() > 1 ? (times.back() - times.front()) / double(times.size() - 1) : 0.0;
    std::printf("FastPoll=0, 4 units: %zu requests, one every %.3f s on average\n", times.size(), cadence);
}

}  // namespace

int main(int argc, char** argv)
{
    const Options o = Parse(argc, argv);
    if (!fs::exists(o.bin / "pellor5000") || !fs::exists(o.bin / "pellor-sim"))
        Fail("pellor5000 and pellor-sim are not in " + o.bin.string() + " (use --bin)");
    for (int units : o.units)
        MeasureFastPace(o, units);
    if (o.cadenceSeconds > 0)
        MeasureSpecifiedPace(o);
    return 0;
}
