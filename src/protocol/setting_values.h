#pragma once
// The values a setting write sends: the setting dialog stores the new value in the field of its
// register, then queues the write; the Modbus codec reads it back when it builds the frame.
// SettingValues is a field of the operator's input record.
#include "state/operator_input.h"
