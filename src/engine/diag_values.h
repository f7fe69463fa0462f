#pragma once
// The values behind the trace console's numeric diagnostic codes: port, settings, engine state,
// traffic counters, per-unit link counters, DebugVars and DiagCounters.
#include "engine/poll_engine.h"

#include <cstdint>

namespace pellor {

// What the diagnostics show of the serial port itself.
struct TDiagPort
{
    bool Open = false;
    int32_t BaudRate = 0;
    int32_t ReadIntervalTimeout = 0;
};

// The value of one code; every code without a meaning reads 0.
int32_t ReadDiagValue(uint16_t code, const TPollEngine& engine, const TDiagPort& port);

} // namespace pellor
