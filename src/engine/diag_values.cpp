/*
 * Maps each numeric diagnostic code to one live value: fixed codes through a switch, then ranges
 * where the offset from a base indexes an error counter array, a unit record, DebugVars or
 * DiagCounters. Codes with no meaning, including those in the gaps between ranges, fall through to
 * 0.
 */
#include "engine/diag_values.h"

#include "protocol/device_table.h"
#include "state/engine_state.h"
#include "state/user_params.h"

#include <cstdint>

namespace pellor {

namespace {

int32_t ReplyPercent()
{
    // With no transmissions yet this reads 0 instead of dividing by zero.
    if (CommDebug.TxCount <= 0)
        return 0;
    // The 64-bit product keeps RxCount * 100 from overflowing, and division truncates, so 7
    // replies to 3 transmissions read 233.
    return static_cast<int32_t>(static_cast<int64_t>(CommDebug.RxCount) * 100 / CommDebug.TxCount);
}

// Truncates toward zero; a rate beyond the int32 range (more accepted replies than transmissions
// can do that) is held at the range's end instead of overflowing.
int32_t Truncated(double value)
{
    // NaN is the only value unequal to itself, and it reads 0.
    if (!(value == value))
        return 0;
    if (value >= 2147483647.0)
        return INT32_MAX;
    if (value <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

// Codes of ranges: base + index selects entry index.
bool InRange(uint16_t code, int base, int count)
{
    return code >= base && code < base + count;
}

} // namespace

int32_t ReadDiagValue(uint16_t code, const TPollEngine& engine, const TDiagPort& port)
{
    switch (code) {
    case 21:
        return port.Open ? 1 : 0;
    case 22:
        return port.BaudRate;
    case 23:
        return port.ReadIntervalTimeout;
    case 24:
        return CommDebug.TxCount;
    case 25:
        return CommDebug.RxCount;
    case 26:
        return ReplyPercent();
    case 27:
        return PortInfo.WaitTimer;
    case 28:
        return PortInfo.MaxReSend;
    case 29:
        return PortInfo.CommErrCnt;
    case 30:
        return PortInfo.CommLostCnt;
    case 50:
        return engine.RequestActive() != 0 ? 1 : 0;
    case 53:
        return engine.WaitTicks();
    case 54:
        return engine.SendCount();
    case 55:
        return engine.MaxSends();
    case 56:
        return engine.TxLength();
    case 57:
        return engine.EngineState();
    case 58:
        return PortInfo.Protocol;
    // Codes 100, 102 and 105 repeat the values of codes 24, 25 and 26.
    case 100:
        return CommDebug.TxCount;
    case 102:
        return CommDebug.RxCount;
    case 103:
        return CommDebug.AckOkCount;
    case 104:
        return Truncated(CommDebug.SuccessRate);
    case 105:
        return ReplyPercent();
    default:
        break;
    }
    if (InRange(code, 110, 6))
        return CommDebug.ErrorCount[code - 110u];
    if (InRange(code, 200, 10))
        return DeviceAt(code - 200u).RequestCount;
    if (InRange(code, 210, 10))
        return DeviceAt(code - 210u).ReplyCount;
    if (InRange(code, 220, 10))
        return DeviceAt(code - 220u).ReceptionCount;
    if (InRange(code, 300, kDebugVarCount))
        return engine.DebugVars[code - 300u];
    // 1101 and beyond lie past the counters and read 0.
    if (InRange(code, 1000, kDiagCounterCount))
        return engine.DiagCounters[code - 1000u];
    return 0;
}

} // namespace pellor
