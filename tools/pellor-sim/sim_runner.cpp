/*
 * Builds the units, the protocol responder and the pseudo-terminal from the options, then runs one
 * polling loop until the stop flag is set. Each pass first acts on drop and restore requests. It
 * reads for up to 10 ms and stamps new bytes with seconds since start. It then applies due mode
 * changes, advances every unit to that time and handles the silence signals. Finally it cuts as
 * many complete requests from the pending bytes as it can, holds each to the line's rate and
 * turnaround, and writes back each non-empty reply.
 */
#include "sim_runner.h"

#include "modbus_responder.h"
#include "pty_endpoint.h"
#include "unit_bus.h"
#include "ydt_responder.h"
#include "ziruvo_responder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

namespace pellor::sim {

namespace {

// A request whose length its bytes cannot tell ends when the line has been quiet this long.
constexpr double kRequestGapSeconds = 0.05;
constexpr int kPollMs = 10;

// Every unit named by another option must already be on the bus; this is where an address missing
// from --units is reported.
UnitModel& ListedUnit(UnitBus& bus, uint8_t address)
{
    UnitModel* u = bus.Find(address);
    if (u == nullptr)
        throw std::invalid_argument("unit " + std::to_string(address) + " is not in --units");
    return *u;
}

void BuildBus(const SimOptions& o, UnitBus& bus)
{
    // Duplicate addresses in --units add one unit only.
    for (uint8_t a : o.Units)
        if (bus.Find(a) == nullptr)
            bus.Add(a);
    for (const UnitStartMode& m : o.Modes)
        if (m.At <= 0)
            ListedUnit(bus, m.Address).SetMode(m.Mode);
        else
            ListedUnit(bus, m.Address); // checked now, changed when its time comes
    for (const UnitSilence& s : o.Silences)
        ListedUnit(bus, s.Address).AddSilence(s.When);
    for (const UnitAlarm& a : o.Alarms)
        ListedUnit(bus, a.Address).AddAlarm(a.Alarm);
    for (const UnitException& e : o.Exceptions)
        ListedUnit(bus, e.Address).SetException(e.Code);
}

std::unique_ptr<Responder> MakeResponder(const std::string& protocol, UnitBus& bus)
{
    if (protocol == "modbus")
        return std::make_unique<ModbusResponder>(bus);
    if (protocol == "ydt")
        return std::make_unique<YdtResponder>(bus);
    if (protocol == "ziruvo")
        return std::make_unique<ZiruvoResponder>(bus);
    throw std::invalid_argument("unknown protocol '" + protocol + "'");
}

// Seconds one byte takes on the line: a start bit, eight data bits and a stop bit.
double ByteSeconds(int baud)
{
    constexpr double kBitsPerByte = 10;
    // At 9600 baud one byte takes 10 / 9600 seconds, about 1.04 ms; a baud of 0 gives 0 and turns
    // off all rate timing.
    return baud > 0 ? kBitsPerByte / baud : 0;
}

// Writes the reply a byte at a time, each when its last bit would have left at the line's rate.
bool WriteAtLineRate(PtyEndpoint& pty, const Bytes& reply, double byteSeconds)
{
    if (byteSeconds <= 0)
        return pty.Write(reply);
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    for (std::size_t i = 0; i < reply.size(); ++i) {
        // Each deadline counts from the same start, so oversleeping on one byte does not push back
        // the later ones: at 9600 baud the 8th byte of a reply leaves about 8.3 ms after start.
        std::this_thread::sleep_until(start + std::chrono::duration_cast<Clock::duration>(
                                                  std::chrono::duration<double>(byteSeconds * double(i + 1))));
        if (!pty.Write(Bytes{reply[i]}))
            return false;
    }
    return true;
}

void Trace(const char* dir, const Bytes& bytes)
{
    std::fprintf(stderr, "%s", dir);
    for (uint8_t b : bytes)
        std::fprintf(stderr, " %02X", b);
    std::fprintf(stderr, "\n");
}

} // namespace

int RunSimulator(const SimOptions& options, SimSignals& signals)
{
    UnitBus bus;
    BuildBus(options, bus);
    // Checked before the pseudo-terminal exists, as the bus and protocol are, so a bad address
    // fails before any path is printed.
    for (uint8_t a : options.SilentOnSignal)
        ListedUnit(bus, a);
    // Counts seen so far; comparing for inequality means that several signals between two passes
    // still trigger only one pass.
    std::sig_atomic_t silencesSeen = 0;
    std::sig_atomic_t speaksSeen = 0;
    const std::unique_ptr<Responder> responder = MakeResponder(options.Protocol, bus);
    PtyEndpoint pty;
    if (!options.LinkPath.empty())
        pty.Link(options.LinkPath);
    std::printf("%s\n", pty.SlavePath().c_str());
    std::fflush(stdout);

    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    auto now = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };

    const double byteSeconds = ByteSeconds(options.Baud);
    auto sleepUntil = [&](double at) {
        const double wait = at - now();
        if (wait > 0)
            std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    };
    std::vector<bool> modeChanged(options.Modes.size(), false);

    Bytes pending;
    double lastByte = 0;
    double firstByte = 0; // when the first byte of what is pending arrived
    while (signals.stop == 0) {
        if (signals.dropLine != 0) {
            signals.dropLine = 0;
            pty.Drop();
            // Bytes of a half-received request are lost with the line.
            pending.clear();
            std::fprintf(stderr, "pellor-sim: line dropped\n");
        }
        if (signals.restoreLine != 0) {
            signals.restoreLine = 0;
            if (pty.Dropped()) {
                pty.Restore();
                std::printf("%s\n", pty.SlavePath().c_str());
                std::fflush(stdout);
            }
        }
        const std::size_t before = pending.size();
        pty.Read(pending, kPollMs);
        const double t = now();
        if (pending.size() != before) {
            // firstByte is set only when the buffer was empty, so it marks the start of the oldest
            // pending request.
            if (before == 0)
                firstByte = t;
            lastByte = t;
        }
        for (std::size_t i = 0; i < options.Modes.size(); ++i) {
            const UnitStartMode& m = options.Modes[i];
            // Each timed mode change fires once, on the first pass at or after its time.
            if (m.At > 0 && !modeChanged[i] && t >= m.At) {
                modeChanged[i] = true;
                ListedUnit(bus, m.Address).SetMode(m.Mode);
                if (options.Verbose)
                    std::fprintf(stderr, "unit %d mode %d at %.3f s\n", m.Address, int(m.Mode), t);
            }
        }
        bus.Advance(t);
        if (signals.silence != silencesSeen) {
            silencesSeen = signals.silence;
            for (uint8_t a : options.SilentOnSignal) {
                ListedUnit(bus, a).AddSilence({t, kForever});
                std::printf("silent %d\n", a);
            }
            std::fflush(stdout);
        }
        if (signals.speak != speaksSeen) {
            speaksSeen = signals.speak;
            for (uint8_t a : options.SilentOnSignal) {
                ListedUnit(bus, a).EndSilences(t);
                std::printf("speaking %d\n", a);
            }
            std::fflush(stdout);
        }

        for (;;) {
            std::size_t n = responder->RequestLength(pending);
            // When the responder returns 0, all pending bytes count as one request once the line
            // has been quiet for kRequestGapSeconds.
            if (n == 0 && !pending.empty() && t - lastByte >= kRequestGapSeconds)
                n = pending.size();
            if (n == 0)
                break;
            const Bytes request(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(n));
            pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(n));
            if (options.Verbose)
                Trace("rx", request);
            // At the line's rate the request has not all arrived before its wire time is over.
            const double requestEnd = firstByte + byteSeconds * double(n);
            // The next request in the same buffer is taken to start where this one ended on the
            // wire: at 9600 baud, an 8-byte request whose first byte came at 2.000 s ends at about
            // 2.0083 s.
            firstByte = requestEnd;
            if (byteSeconds > 0)
                sleepUntil(requestEnd);
            const Bytes reply = responder->Answer(request, now());
            // No reply means no turnaround, delay or trace; the loop goes on to the next pending
            // request.
            if (reply.empty())
                continue;
            if (options.TurnaroundMs > 0)
                sleepUntil(std::max(requestEnd, t) + options.TurnaroundMs / 1000.0);
            // DelayMs adds to the turnaround rather than replacing it.
            if (options.DelayMs > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(options.DelayMs));
            if (options.Verbose)
                Trace("tx", reply);
            WriteAtLineRate(pty, reply, byteSeconds);
        }
    }
    return 0;
}

} // namespace pellor::sim
