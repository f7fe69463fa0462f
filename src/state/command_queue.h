#pragma once
// Operator commands waiting for the Modbus codec: a setting write (slot 0) or a control
// command (slot 1). The codec sends the first pending slot before its read cycle.
#include <cstdint>

#include "state/operator_input.h"   // PendingCommand, CommandQueue, ControlValue

namespace pellor {

constexpr int kSettingSlot = 0;
constexpr int kControlSlot = 1;

// A command that has not gone out this long after it was queued is dropped: nobody may still
// be watching the unit when it would act.
constexpr int32_t kCommandLifetimeMs = 10000;

// Fills the slot and marks it pending; a command still pending in that slot is replaced.
void QueueCommand(int slot, uint8_t address, uint8_t function, int32_t reg);
void QueueCommand(int slot, uint8_t address, uint8_t function, int32_t reg, int32_t count);
// A single-register write (function 6) of one register that carries its own value.
void QueueWrite(int slot, uint8_t address, int32_t reg, uint16_t value);

// Frees every pending slot, marking it dropped for reason; returns how many were pending.
int DropPendingCommands(TCommandDrop reason);
// Adds ms to the wait of every pending slot and drops, as too late, those that have waited
// kCommandLifetimeMs or more; returns how many were dropped.
int AgePendingCommands(int32_t ms);

// Takes the first pending slot (lowest index) and frees it; null when none is pending.
const PendingCommand* TakePendingCommand();

// Frees every slot and zeroes ControlValue; for a fresh start and for tests.
void ClearCommandQueue();

}  // namespace pellor
