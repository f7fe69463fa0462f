/*
 * Checks a port's settings against what the poll engine needs, and returns one "Key=value: why"
 * line for each setting that would stop every poll. Each check stands alone, so one port can yield
 * several lines. The upper bound on ReadIntervalTimeout comes from the engine's wait after a send.
 */
#include "engine/polling_settings_check.h"

#include "engine/poll_engine.h"
#include "protocol/protocol_kind.h"

namespace pellor {

namespace {

// The engine's tick; after a transmission it waits kWaitTicksAfterSend of them.
constexpr int kTickMs = 100;
// The wait after a send in ms, for example 3 ticks give 300 ms. A ReadIntervalTimeout must stay
// below it, so 1 to 299 ms would be accepted.
constexpr int kReplyWaitMs = kWaitTicksAfterSend * kTickMs;

// For example, Line("BaudRate", 0, why) gives "BaudRate=0: " followed by why.
std::string Line(const char* key, long long value, const std::string& why)
{
    return std::string(key) + "=" + std::to_string(value) + ": " + why;
}

}  // namespace

std::vector<std::string> PollingSettingProblems(const TPortInfo& port)
{
    std::vector<std::string> problems;
    if (port.BaudRate <= 0)
        problems.push_back(Line("BaudRate", port.BaudRate, "a baud rate must be positive; the port cannot be opened"));
    if (ProtocolKindOf(port.Protocol) == TProtocolKind::None)
        problems.push_back(Line("Protocol", port.Protocol,
                                "no protocol has this number (0 to 3 are known); no unit is polled"));
    if (port.ReadIntervalTimeout <= 0)
        problems.push_back(Line("ReadIntervalTimeout", port.ReadIntervalTimeout,
                                "no pause on the line ends a reply, so replies are never read; "
                                "1 to " + std::to_string(kReplyWaitMs - 1) + " ms works"));
    else if (port.ReadIntervalTimeout >= kReplyWaitMs)
        problems.push_back(Line("ReadIntervalTimeout", port.ReadIntervalTimeout,
                                "a reply would end only after the wait for it (" + std::to_string(kReplyWaitMs) +
                                    " ms) is over; 1 to " + std::to_string(kReplyWaitMs - 1) + " ms works"));
    // The count is taken before it is compared: a request goes out MaxReSend - 1 times.
    if (port.MaxReSend <= 1)
        problems.push_back(Line("MaxReSend", port.MaxReSend,
                                "a request is sent MaxReSend - 1 times, so none is ever sent; 2 sends each once"));
    return problems;
}

}  // namespace pellor
