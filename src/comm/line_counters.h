#pragma once
// Watches the driver's line-event counters (errors, carrier detect, ring) of a serial line and
// turns their growth into the flags of OnReceiveError and OnModemStateChange.
#include <cstdint>
#include <optional>

namespace pellor {

// The counters that matter here, as the driver keeps them (they only grow).
struct TLineCounts
{
    uint32_t Frame = 0;
    uint32_t Parity = 0;
    uint32_t Overrun = 0;
    uint32_t Break = 0;
    uint32_t BufferOverrun = 0;
    uint32_t CarrierDetect = 0;
    uint32_t Ring = 0;
};

struct TLineChanges
{
    uint32_t Errors = 0;  // kLineError* flags
    uint32_t Modem = 0;   // kModemCarrierDetect, kModemRing
};

TLineChanges CompareLineCounts(const TLineCounts& before, const TLineCounts& after);

// Null when the driver keeps no counters (a pseudo-terminal, many USB adapters).
std::optional<TLineCounts> ReadLineCounts(int fd);

class TLineWatch
{
public:
    explicit TLineWatch(int fd);
    bool Available() const { return FLast.has_value(); }
    // What changed since the previous call (or since construction).
    TLineChanges Poll();

private:
    int FFd;
    std::optional<TLineCounts> FLast;
};

}  // namespace pellor
