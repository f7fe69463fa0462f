#pragma once
// The values a setting write sends: the setting dialog stores the new value in the field of its
// register, then queues the write; the Modbus codec reads it back when it builds the frame.
#include "protocol/device_record.h"

namespace pellor {

extern SettingsBlock SettingValues;

} // namespace pellor
