#pragma once
// Poll-engine state shared with the codecs, the trace console and the main window, kept in one
// record so a test puts it back with one call. Process-wide, fixed size, main thread only.
#include <array>
#include <cstdint>

namespace pellor {

constexpr int kTxBufferSize = 256;
constexpr int kRxBufferSize = 400;

// The slots of TCommDebug::ErrorCount: the classes A to F of a rejected ASCII-hex reply.
constexpr int kFrameErrorSoi = 0;      // A: first character is not "~"
constexpr int kFrameErrorVer = 1;      // B: VER differs
constexpr int kFrameErrorAdr = 2;      // C: ADR differs from the polled address
constexpr int kFrameErrorCid = 3;      // D: CID1 differs, or RTN is not 0
constexpr int kFrameErrorLength = 4;   // E: LENGTH does not fit the INFO received
constexpr int kFrameErrorChksum = 5;   // F: CHKSUM differs
constexpr int kFrameErrorClasses = 6;

struct TCommDebug
{
    int32_t TxCount = 0;
    int32_t RxCount = 0;
    int32_t AckOkCount = 0;
    std::array<int32_t, kFrameErrorClasses> ErrorCount{};
    double SuccessRate = 0;
    bool DebugShow = false;
};

struct TBusState
{
    uint8_t SearchMode = 0;      // flag: a bus search is running
    uint8_t SearchAddress = 0;   // address the next search probe goes to
    uint8_t ManualMode = 0;      // flag: the trace console sends by hand; the engine builds nothing
    uint8_t CycleStep = 0;       // read-cycle position of the codecs
    uint8_t CycleLength = 0;
    uint32_t PollRounds = 0;     // rounds over the listed units begun since the start
    std::array<uint8_t, kTxBufferSize> TxBuffer{};
    std::array<uint8_t, kRxBufferSize> RxBuffer{};
    uint8_t TxLedTicks = 0;      // lamp countdowns in main-window work ticks
    uint8_t RxLedTicks = 0;
    TCommDebug CommDebug;
    // Engine ticks left to the next data-log snapshot; 0 takes one at the next tick (the
    // log-settings dialog sets it to 0 after storing a new RecInterval).
    int32_t RecordCountdown = 0;
};

inline TBusState BusState;

// Back to the start: no search, no manual mode, cycle at its beginning, empty buffers, zero counters.
void ResetBusState();

// The names every reader and writer uses; each is a field of BusState.
inline uint8_t& SearchMode = BusState.SearchMode;
inline uint8_t& SearchAddress = BusState.SearchAddress;
inline uint8_t& ManualMode = BusState.ManualMode;
inline uint8_t& CycleStep = BusState.CycleStep;
inline uint8_t& CycleLength = BusState.CycleLength;
inline uint32_t& PollRounds = BusState.PollRounds;
inline std::array<uint8_t, kTxBufferSize>& TxBuffer = BusState.TxBuffer;
inline std::array<uint8_t, kRxBufferSize>& RxBuffer = BusState.RxBuffer;
inline uint8_t& TxLedTicks = BusState.TxLedTicks;
inline uint8_t& RxLedTicks = BusState.RxLedTicks;
inline TCommDebug& CommDebug = BusState.CommDebug;
inline int32_t& RecordCountdown = BusState.RecordCountdown;
// The logging settings changed: the next engine tick takes a data-log snapshot at once.
inline void SnapshotAtNextTick()
{
    RecordCountdown = 0;
}

}  // namespace pellor
