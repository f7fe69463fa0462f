/*
 * Turns the argument list into SimOptions and checks each value as it goes. Each option that takes
 * a value reads the next argument through one helper. Compound values are cut at ':' or ',', and
 * each piece goes through a range-checked number reader, so a bad piece throws
 * std::invalid_argument naming what was wrong. Unit addresses are only range-checked here; whether
 * they appear in --units is left to the runner.
 */
#include "sim_options.h"

#include <charconv>
#include <stdexcept>

namespace pellor::sim {

namespace {

// Always yields at least one part: "3" gives {"3"}, "3:10:20" gives {"3", "10", "20"}, and an
// empty text gives one empty part.
std::vector<std::string> Split(const std::string& text, char sep)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(sep, start);
        parts.push_back(text.substr(start, at - start));
        if (at == std::string::npos)
            return parts;
        start = at + 1;
    }
}

template <typename T> T Number(const std::string& text, T lo, T hi, const std::string& what)
{
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must parse and lie within [lo, hi], both ends included, so "12x", a leading
    // space or "300" as a unit address all fail.
    if (ec != std::errc() || end != text.data() + text.size() || value < lo || value > hi)
        throw std::invalid_argument("bad " + what + ": '" + text + "'");
    return value;
}

uint8_t Address(const std::string& text)
{
    // Only 1 to 252 are accepted as unit addresses.
    return Number<uint8_t>(text, 1, 252, "unit address");
}
double Seconds(const std::string& text)
{
    return Number<double>(text, 0, 1e9, "seconds");
}

// Pieces missing from the end leave From or Until at TimeWindow's defaults; "--silent 1:10" sets
// only From, to 10.
TimeWindow Window(const std::vector<std::string>& parts, std::size_t from)
{
    TimeWindow w;
    if (parts.size() > from)
        w.From = Seconds(parts[from]);
    if (parts.size() > from + 1)
        w.Until = Seconds(parts[from + 1]);
    return w;
}

void ExpectParts(const std::vector<std::string>& parts, std::size_t lo, std::size_t hi,
                 const std::string& opt)
{
    if (parts.size() < lo || parts.size() > hi)
        throw std::invalid_argument("bad value for " + opt);
}

} // namespace

const char* UsageText()
{
    return "usage: pellor-sim [options]\n"
           "  --units A,B,...          addresses that answer (default 1)\n"
           "  --protocol modbus        line protocol (default modbus)\n"
           "  --link PATH              also reach the port through a symbolic link at PATH\n"
           "  --silent A:FROM[:UNTIL]  unit A stops answering FROM seconds after start (until UNTIL)\n"
           "  --silent-on-signal A     unit A stops answering at SIGRTMIN (prints \"silent A\") and\n"
           "                           answers again at SIGRTMIN+1 (prints \"speaking A\")\n"
           "  --alarm A:REG:BIT[:FROM[:UNTIL]]  set bit BIT (0-15) of input register REG of unit A\n"
           "  --exception A:CODE       unit A answers every request with exception CODE\n"
           "  --mode A:MODE[:AT]       unit A in MODE (1 standby ... 8 ECO; default 4 online) from\n"
           "                           the start, or AT seconds after it (repeatable)\n"
           "  --delay-ms N             wait N ms before every reply\n"
           "  --baud N                 take requests and send replies at N baud (10 bits a byte)\n"
           "  --turnaround-ms N        wait N ms between a request's end and its reply (default 0)\n"
           "  --verbose                print the traffic on stderr\n"
           "Prints the pseudo-terminal's path on the first line of stdout; stops on SIGINT or SIGTERM.\n"
           "SIGUSR1 drops the line as an unplugged adapter does (the port hangs up, the link stays\n"
           "and leads nowhere); SIGUSR2 brings it back on a new pseudo-terminal behind the same link\n"
           "and prints the new path.\n";
}

SimOptions ParseOptions(const std::vector<std::string>& args)
{
    SimOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& opt = args[i];
        // Each call consumes the following argument by advancing i, so the loop resumes after the
        // value.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size())
                throw std::invalid_argument(opt + " needs a value");
            return args[++i];
        };
        // Help only sets a flag; the remaining arguments are still parsed and can still throw.
        if (opt == "--help" || opt == "-h") {
            o.Help = true;
        } else if (opt == "--verbose") {
            o.Verbose = true;
        } else if (opt == "--units") {
            // The default unit list is discarded, so "--units 2,3" serves units 2 and 3 but not 1,
            // and a repeated --units replaces the earlier list.
            o.Units.clear();
            for (const std::string& a : Split(value(), ','))
                o.Units.push_back(Address(a));
        } else if (opt == "--protocol") {
            o.Protocol = value(); // checked where the responder is made
        } else if (opt == "--link") {
            o.LinkPath = value();
        } else if (opt == "--delay-ms") {
            o.DelayMs = Number<int>(value(), 0, 60000, "delay");
        } else if (opt == "--silent") {
            const auto p = Split(value(), ':');
            ExpectParts(p, 2, 3, opt);
            o.Silences.push_back({Address(p[0]), Window(p, 1)});
        } else if (opt == "--silent-on-signal") {
            o.SilentOnSignal.push_back(Address(value()));
        } else if (opt == "--alarm") {
            const auto p = Split(value(), ':');
            ExpectParts(p, 3, 5, opt);
            AlarmBit a;
            // Example: "2:30005:3:10:20" sets bit 3 of input register 30005 on unit 2 from 10 to
            // 20 seconds.
            a.Register = Number<uint32_t>(p[1], 30001, 30120, "alarm register");
            a.Bit = Number<int>(p[2], 0, 15, "alarm bit");
            a.When = Window(p, 3);
            o.Alarms.push_back({Address(p[0]), a});
        } else if (opt == "--exception") {
            const auto p = Split(value(), ':');
            ExpectParts(p, 2, 2, opt);
            o.Exceptions.push_back({Address(p[0]), Number<uint8_t>(p[1], 1, 255, "exception code")});
        } else if (opt == "--mode") {
            const auto p = Split(value(), ':');
            ExpectParts(p, 2, 3, opt);
            // Without AT the mode applies from the start; "1:3:12.5" puts unit 1 in mode 3 at 12.5
            // seconds.
            const double at = p.size() > 2 ? Seconds(p[2]) : 0;
            o.Modes.push_back({Address(p[0]), static_cast<UnitMode>(Number<int>(p[1], 1, 8, "mode")), at});
        } else if (opt == "--baud") {
            o.Baud = Number<int>(value(), 50, 4000000, "baud rate");
        } else if (opt == "--turnaround-ms") {
            o.TurnaroundMs = Number<int>(value(), 0, 60000, "turnaround");
        } else {
            throw std::invalid_argument("unknown option '" + opt + "'");
        }
    }
    return o;
}

} // namespace pellor::sim
