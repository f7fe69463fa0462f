#pragma once
// Counts the 10 ms timer ticks of the main window: every 11th tick is a work tick (port state,
// lamps, menus), every 6th work tick also a full refresh (tree, values, alarms).
#include <cstdint>

namespace pellor {

constexpr int kTimerTickMs = 10;   // the tick the cycle counts in
constexpr int kTicksPerWork = 11;  // a work tick on every 11th tick
constexpr int kWorkTickMs = kTimerTickMs * kTicksPerWork;
constexpr int kWorkPerFull = 6;    // a full refresh on every 6th work tick

struct TickResult
{
    bool work = false;
    bool full = false;
};

class TRefreshCadence
{
public:
    TickResult Tick();
    // Work ticks still to come before the next one that is also a full refresh.
    int WorkOnlyTicksAhead() const { return kWorkPerFull - 1 - FWorkCount; }

    uint8_t FTickCount = 0;   // timer ticks since the last work tick, 0 to 10
    uint8_t FWorkCount = 0;   // work ticks since the last full refresh, 0 to 5
};

// One work tick of a lamp countdown: lit while it is non-zero, counting it down.
bool LampStep(uint8_t& ticks);

}  // namespace pellor
