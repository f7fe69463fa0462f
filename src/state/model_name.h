#pragma once
// The UPS model the operator named at the password prompt; empty until then. It decides the
// Modbus read cycle and which setting choices are offered.
#include <string_view>

#include "state/operator_input.h"   // ModelName

namespace pellor {

// True for the models that have an operation-mode register (40029) worth reading and showing.
bool ModelHasOperationMode(std::string_view model);

} // namespace pellor
