#pragma once
// Poll-engine state shared with the codecs, the trace console and the main window.
// Process-wide, fixed size, touched only on the main thread.
#include <array>
#include <cstdint>

namespace pellor {

constexpr int kTxBufferSize = 256;
constexpr int kRxBufferSize = 400;

extern uint8_t SearchMode;      // flag: a bus search is running
extern uint8_t SearchAddress;   // address the next search probe goes to
extern uint8_t ManualMode;      // flag: the trace console sends by hand; the engine builds nothing
extern uint8_t CycleStep;       // read-cycle position of the codecs
extern uint8_t CycleLength;
extern std::array<uint8_t, kTxBufferSize> TxBuffer;
extern std::array<uint8_t, kRxBufferSize> RxBuffer;
extern uint8_t TxLedTicks, RxLedTicks;

struct TCommDebug
{
    int32_t TxCount = 0;
    int32_t RxCount = 0;
    int32_t AckOkCount = 0;
    std::array<int32_t, 6> ErrorCount{};   // frame-error classes A..F of the ASCII protocols
    double SuccessRate = 0;
    bool DebugShow = false;
};
extern TCommDebug CommDebug;

}  // namespace pellor
