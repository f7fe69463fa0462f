#pragma once
// The settings block by register for the setting windows: a field's current value, storing a
// written word at the field's width, and the fields a row click copies into SettingValues.
#include <cstdint>
#include <string>

#include "protocol/device_record.h"
#include "settings/device_context.h"

namespace pellor {

// The field of a register a setting write may carry (the Modbus map's writable rows, among
// them every parameter row's and 40027) as the block holds it; 0 for any other register.
// SetMode is returned whole; 40023 in amperes as the block keeps it.
int32_t SettingField(const SettingsBlock& block, uint32_t reg);

// Stores a checked word into its field: a byte field takes the low 8 bits, SetMode the word as
// a signed 16-bit number.
void StoreSettingField(SettingsBlock& block, uint32_t reg, uint16_t word);

// Copies the fields of the settable rows except 40105, and 40027, from a unit's block.
void CopySettableFields(const SettingsBlock& from, SettingsBlock& to);

// What a unit's choices and limits depend on.
TDeviceContext ContextOf(const SettingsBlock& block, const std::string& model);

} // namespace pellor
