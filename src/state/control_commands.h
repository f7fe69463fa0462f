#pragma once
// The operator's control commands for one unit (battery test, cancel test, output on and off):
// what the test-time text means, and queueing them in the control slot for the Modbus codec.
#include <cstdint>
#include <optional>
#include <string_view>

#include "state/operator_input.h"   // TCommandDrop

namespace pellor {

constexpr uint8_t kFunctionWriteSingle = 6;
constexpr int32_t kRegTurnOn = 20001;
constexpr int32_t kRegTurnOff = 20002;
constexpr int32_t kRegBatteryTest = 20003;
constexpr uint16_t kOnOffCode = 0xA001; // the value a turn-on or turn-off write carries

enum class TQueueResult {
    Queued,
    PortClosed,     // a command kept for a port that opens later would act with nobody watching
    NoUnitSelected, // address 0 is the broadcast address: every unit on the bus would obey
    NotModbus,      // only the Modbus codec sends commands
};

// Seconds from the test-time text: nothing when the text is empty or the number does not fit
// the 16-bit register (negative or above 65535); 1 when the text is not a whole number.
std::optional<uint16_t> ParseTestTime(std::string_view text);

// Battery test for the given seconds (0 cancels a running test); needs the port open and a
// protocol that takes commands (its record says so). The command carries its value (also left in
// ControlValue).
TQueueResult QueueBatteryTest(uint8_t address, uint16_t seconds, bool protocolTakesCommands, bool portOpen);

// Output on or off; needs the port open. Queued whatever the protocol; only the Modbus codec
// reads the queue (and a command it never takes is dropped after kCommandLifetimeMs).
TQueueResult QueueTurnOnOff(uint8_t address, bool on, bool portOpen);

// True while a control command waits for the codec to take it.
bool ControlCommandPending();
// Why the last control command left its slot without being sent; None when it was sent.
TCommandDrop ControlCommandDropped();

} // namespace pellor
