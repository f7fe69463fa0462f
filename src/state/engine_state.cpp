#include "state/engine_state.h"

namespace pellor {

uint8_t SearchMode = 0;
uint8_t SearchAddress = 0;
uint8_t ManualMode = 0;
uint8_t CycleStep = 0;
uint8_t CycleLength = 0;
std::array<uint8_t, kTxBufferSize> TxBuffer{};
std::array<uint8_t, kRxBufferSize> RxBuffer{};
uint8_t TxLedTicks = 0, RxLedTicks = 0;
TCommDebug CommDebug;

}  // namespace pellor
