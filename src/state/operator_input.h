#pragma once
// What the operator has asked of the units, in one record: the queued commands, the value a
// control command carries, the values a setting write sends and the model named at the password
// prompt. The Modbus codec reads it; the command and setting windows write it.
#include <array>
#include <cstdint>
#include <string>

#include "state/settings_block.h"

namespace pellor {

// Why a pending command was dropped instead of sent.
enum class TCommandDrop : uint8_t {
    None,       // not dropped: sent, or still pending
    PortClosed, // the port closed or was lost before the command went out
    TooLate,    // the command had waited too long to go out
};

struct PendingCommand
{
    uint8_t Active = 0; // 0 free, any other value pending (writers store 0xFF)
    uint8_t Address = 0;
    uint8_t Function = 0;
    int32_t Register = 0; // five-digit register number; on the wire it is this minus one
    int32_t Count = 0;
    // The word a single-register write sends, fixed when it was queued, so that what goes out
    // is what the operator confirmed whatever the windows store meanwhile.
    bool CarriesValue = false;
    uint16_t Value = 0;
    int32_t WaitedMs = 0;                    // since it was queued, in engine ticks
    TCommandDrop Dropped = TCommandDrop::None; // set when the slot was freed without sending
};

constexpr int kCommandSlots = 10;

struct TOperatorInput
{
    std::array<PendingCommand, kCommandSlots> CommandQueue{};
    int16_t ControlValue = 0;    // the value written with registers 20001..20003
    SettingsBlock SettingValues; // the value of each register a setting write may send
    std::string ModelName;       // empty until the operator names the model
};

inline TOperatorInput OperatorInput;

// Nothing queued, nothing to write, no model named.
void ResetOperatorInput();

// The names every reader and writer uses; each is a field of OperatorInput.
inline std::array<PendingCommand, kCommandSlots>& CommandQueue = OperatorInput.CommandQueue;
inline int16_t& ControlValue = OperatorInput.ControlValue;
inline SettingsBlock& SettingValues = OperatorInput.SettingValues;
inline std::string& ModelName = OperatorInput.ModelName;

} // namespace pellor
