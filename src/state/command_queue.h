#pragma once
// Operator commands waiting for the Modbus codec: a setting write (slot 0) or a control
// command (slot 1). The codec sends the first pending slot before its read cycle.
#include <cstdint>

#include "state/operator_input.h"   // PendingCommand, CommandQueue, ControlValue

namespace pellor {

constexpr int kSettingSlot = 0;
constexpr int kControlSlot = 1;

// Fills the slot and marks it pending; a command still pending in that slot is replaced.
void QueueCommand(int slot, uint8_t address, uint8_t function, int32_t reg);
void QueueCommand(int slot, uint8_t address, uint8_t function, int32_t reg, int32_t count);

// Takes the first pending slot (lowest index) and frees it; null when none is pending.
const PendingCommand* TakePendingCommand();

// Frees every slot and zeroes ControlValue; for a fresh start and for tests.
void ClearCommandQueue();

}  // namespace pellor
