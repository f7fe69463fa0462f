#pragma once
// What a caller tells the event log happened: the trigger of AddProgramEvent and AddDeviceEvent.
// The log turns it into the record's kind and event code.
#include <cstdint>

namespace pellor {

// AddProgramEvent
constexpr uint8_t kTriggerProgramStarted = 0;
constexpr uint8_t kTriggerProgramClosed = 1;
constexpr uint8_t kTriggerPortLost = 3;
constexpr uint8_t kTriggerPortRecovered = 4;
// A network feed (NUT or metrics server) could not listen on its port; far from the codes above
// so a future trigger of the original table cannot collide with it.
constexpr uint8_t kTriggerNetworkServerFailed = 16;

// AddDeviceEvent
constexpr uint8_t kTriggerEstablished = 2;
constexpr uint8_t kTriggerLost = 3;
constexpr uint8_t kTriggerRecovered = 4;
constexpr uint8_t kTriggerError = 5;
constexpr uint8_t kTriggerModeChange = 6;

} // namespace pellor
