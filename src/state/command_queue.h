#pragma once
// Operator commands waiting for the Modbus codec: a setting write (slot 0) or a control
// command (slot 1). The codec sends the first pending slot before its read cycle.
#include <array>
#include <cstdint>

namespace pellor {

struct PendingCommand
{
    uint8_t Active = 0;     // 0 free, any other value pending (writers store 0xFF)
    uint8_t Address = 0;
    uint8_t Function = 0;
    int32_t Register = 0;   // five-digit register number; on the wire it is this minus one
    int32_t Count = 0;
};

constexpr int kCommandSlots = 10;
constexpr int kSettingSlot = 0;
constexpr int kControlSlot = 1;

extern std::array<PendingCommand, kCommandSlots> CommandQueue;
// The value written with registers 20001..20003 (battery test time, on/off code).
extern int16_t ControlValue;

// Fills the slot and marks it pending; a command still pending in that slot is replaced.
void QueueCommand(int slot, uint8_t address, uint8_t function, int32_t reg);
void QueueCommand(int slot, uint8_t address, uint8_t function, int32_t reg, int32_t count);

// Takes the first pending slot (lowest index) and frees it; null when none is pending.
const PendingCommand* TakePendingCommand();

// Frees every slot and zeroes ControlValue; for a fresh start and for tests.
void ClearCommandQueue();

}  // namespace pellor
