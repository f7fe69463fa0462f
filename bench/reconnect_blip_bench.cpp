// What a short blip of the line costs right after the port was reopened: starts pellor-sim
// behind a dev/COM1 link and `pellor5000 --headless` on it, takes the line away for a first,
// longer outage (so the monitor has just reopened after a long wait), then drops it again at
// once for a short blip, and reports how long the monitor was without its port: from the drop
// (SIGUSR1 to the simulator) and from the line's return (SIGUSR2) until the monitor logs the
// port recovered. With --compare the same runs alternate with another build's
// monitor, so both are measured side by side on a busy machine.
//   reconnect_blip_bench [--bin DIR] [--compare DIR] [--rounds N] [--blip-ms N] [--first-outage-ms N]
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <fcntl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "bench_process.h"
#include "bench_units.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace {

struct Options
{
    fs::path bin;
    std::optional<fs::path> compare;
    int rounds = 3;
    int blipMs = 2400;
    int firstOutageMs = 20000;
};

Options Parse(int argc, char** argv)
{
    Options o;
    o.bin = fs::canonical("/proc/self/exe").parent_path();
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&] { return OptionValue(argc, argv, i); };
        if (a == "--bin")
            o.bin = value();
        else if (a == "--compare")
            o.compare = fs::path(value());
        else if (a == "--rounds")
            o.rounds = std::atoi(value().c_str());
        else if (a == "--blip-ms")
            o.blipMs = std::atoi(value().c_str());
        else if (a == "--first-outage-ms")
            o.firstOutageMs = std::atoi(value().c_str());
        else
            Fail("unknown option " + a);
    }
    return o;
}

// Starts a program that dies with this bench, without a display; its output goes to logFile.
pid_t Start(const std::vector<std::string>& args, const std::vector<std::string>& env, const fs::path& logFile)
{
    const int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (log < 0)
        Fail("cannot write " + logFile.string());
    std::vector<std::string> changes = env;
    changes.insert(changes.end(), {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"});
    const pid_t pid = StartProgram(args, changes, log, log);
    close(log);
    return pid;
}

// Program events of this code in the monitor's event log: 18 the port lost, 23 the port
// recovered (96-byte records: address at byte 8, kind at 9, event code at 12, little-endian).
int ProgramEvents(const fs::path& home, int code)
{
    std::ifstream in(home / "Record/EventLog.dat", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    int count = 0;
    for (size_t at = 0; at + 96 <= bytes.size(); at += 96) {
        const auto byte = [&](size_t i) { return static_cast<uint8_t>(bytes[at + i]); };
        const int event = byte(12) | (byte(13) << 8) | (byte(14) << 16) | (byte(15) << 24);
        if (byte(8) == 0 && byte(9) == 0 && event == code)
            ++count;
    }
    return count;
}

constexpr int kPortLost = 18;
constexpr int kPortRecovered = 23;

template <typename Condition> bool WaitFor(Condition condition, std::chrono::milliseconds limit)
{
    const auto end = Clock::now() + limit;
    while (!condition()) {
        if (Clock::now() > end)
            return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

struct Round
{
    double firstReturnMs = -1; // line back after the long outage until the port was held again
    double blipCostMs = -1;    // blip's drop until the port was held again
    double blipReturnMs = -1;  // blip's return until the port was held again
};

Round RunOnce(const fs::path& monitorBin, const fs::path& simBin, const Options& o)
{
    char pattern[] = "/tmp/reconnect-blip-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        Fail("mkdtemp failed");
    const fs::path home = pattern;
    fs::create_directories(home / "Record");
    fs::create_directories(home / "dev");
    std::ofstream(home / "Record/TreeNode.dat", std::ios::binary) << BenchEquipmentFile(1);
    std::ofstream(home / "UserParaIni.ini") << "[CommPort]\nComName=COM1\nProtocol=2\n";
    const fs::path link = home / "dev/COM1";

    Round r;
    const pid_t sim = Start({(simBin / "pellor-sim").string(), "--units", "1", "--link", link.string()}, {},
                            home / "sim.log");
    if (!WaitFor([&] { return fs::exists(link); }, 10s))
        Fail("the simulator made no link");
    const pid_t monitor = Start({(monitorBin / "pellor5000").string(), "--headless"},
                                {"PELLOR5000_HOME=" + home.string()}, home / "monitor.log");
    // The pseudo-terminal may come back under its old number: the monitor's own log of the port
    // being lost and recovered tells what it did.
    int lost = 0, recovered = 0;
    const auto held = [&] { return ProgramEvents(home, kPortRecovered) > recovered; };
    const auto away = [&] { return ProgramEvents(home, kPortLost) > lost; };
    if (!WaitFor(held, 30s))
        Fail("the monitor never opened the port");
    const auto note = [&] {
        lost = ProgramEvents(home, kPortLost);
        recovered = ProgramEvents(home, kPortRecovered);
    };
    note();

    // The long outage: the monitor goes through its growing waits and reopens late.
    kill(sim, SIGUSR1);
    if (WaitFor(away, 10s)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(o.firstOutageMs));
        kill(sim, SIGUSR2);
        const auto back = Clock::now();
        if (WaitFor(held, 60s)) {
            r.firstReturnMs = Ms(Clock::now() - back);
            note();
            // The blip, right after that reopening.
            std::this_thread::sleep_for(300ms);
            const auto drop = Clock::now();
            kill(sim, SIGUSR1);
            if (WaitFor(away, 10s)) {
                std::this_thread::sleep_until(drop + std::chrono::milliseconds(o.blipMs));
                kill(sim, SIGUSR2);
                const auto blipBack = Clock::now();
                if (WaitFor(held, 60s)) {
                    r.blipCostMs = Ms(Clock::now() - drop);
                    r.blipReturnMs = Ms(Clock::now() - blipBack);
                }
            }
        }
    }
    StopProcess(monitor);
    StopProcess(sim);
    std::error_code ec;
    fs::remove_all(home, ec);
    return r;
}

void Print(const char* label, const Round& r)
{
    std::printf("%-8s first outage: back->held %8.0f ms | blip: drop->held %8.0f ms, back->held %8.0f ms\n", label,
                r.firstReturnMs, r.blipCostMs, r.blipReturnMs);
}

} // namespace

int main(int argc, char** argv)
{
    const Options o = Parse(argc, argv);
    std::printf("blip %d ms right after a reopening that followed a %d ms outage; %d round(s)\n", o.blipMs,
                o.firstOutageMs, o.rounds);
    for (int round = 1; round <= o.rounds; ++round) {
        const Round mine = RunOnce(o.bin, o.bin, o);
        std::printf("round %d\n", round);
        Print("this", mine);
        if (o.compare) {
            const Round other = RunOnce(*o.compare, o.bin, o);
            Print("compare", other);
        }
        std::fflush(stdout);
    }
    return 0;
}
