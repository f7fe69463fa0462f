#pragma once
// The Modbus register map of this device family: the field of a DeviceRecord each register feeds,
// how its 16-bit word is scaled and read, and which registers a setting write may carry. Decoding
// a reply and building a write both go through this one table.
#include "protocol/device_record.h"

#include <cstdint>
#include <span>
#include <variant>

namespace pellor {

// How a register's word becomes the field's value; a write turns the value back into the word.
enum class RegisterScale : uint8_t {
    Whole,   // the word as it is
    Tenths,  // word / 10 as a double
    LowByte, // the word's low byte
    DivTen,  // word / 10 in whole numbers; a write sends value * 10
};

enum class RegisterSign : uint8_t {
    Unsigned,
    Signed, // two's complement
};

enum class RegisterAccess : uint8_t {
    Read,      // read by the cycle only
    ReadWrite, // a setting write may also carry it, with the value from SettingValues
};

// The field a register lands in: a member of the record, of its measurement or status block, or
// of its settings block (the layout SettingValues shares).
using RegisterField =
    std::variant<double MeasurementBlock::*, int32_t MeasurementBlock::*, uint16_t MeasurementBlock::*,
                 double DeviceRecord::*, uint16_t StatusBlock::*, uint8_t StatusBlock::*,
                 uint8_t SettingsBlock::*, uint16_t SettingsBlock::*, int32_t SettingsBlock::*>;

struct ModbusRegister
{
    uint32_t Register; // five-digit number; on the wire it is this minus one
    RegisterField Field;
    RegisterScale Scale;
    RegisterSign Sign;
    RegisterAccess Access;
};

// Every mapped register, in ascending register order.
std::span<const ModbusRegister> ModbusRegisterMap();
// The row of a register; null for a register that feeds no field.
const ModbusRegister* FindModbusRegister(uint32_t reg);

// Stores one register word into its field of rec; a register without a field changes nothing
// but the mode. The second register of a battery pair also stores the pair's sum, and every
// register from 30071 to 30108, mapped or not, takes the mode from UpsState.
void StoreModbusRegister(DeviceRecord& rec, uint32_t reg, uint16_t word);
// The word a setting write of reg carries: the register's field of settings, scaled back and
// widened to 16 bits (SetMode sends its low 16 bits); 0 for a register that is not writable.
uint16_t ModbusSettingWord(const SettingsBlock& settings, uint32_t reg);

} // namespace pellor
