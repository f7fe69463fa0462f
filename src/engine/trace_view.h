#pragma once
// What the poll engine shows on the trace console while it is visible: every frame sent and
// received, the diagnostics after each tick, and the countdown to the next data-log snapshot.
#include <cstdint>

namespace pellor {

class TTraceView
{
public:
    virtual ~TTraceView() = default;
    virtual void ShowTxFrame(const uint8_t* bytes, int length) = 0;
    virtual void ShowRxFrame(const uint8_t* bytes, int length) = 0;
    virtual void RefreshDiagnostics() = 0;
    virtual void ShowRecordCountdown(int32_t ticks) = 0;
};

} // namespace pellor
