#pragma once
// The values of DeviceRecord::LinkState, as the link bookkeeping moves a unit between them.
#include <cstdint>

namespace pellor {

constexpr uint8_t kLinkOk = 0;    // communicating
constexpr uint8_t kLinkError = 1; // failing, not yet lost
constexpr uint8_t kLinkLost = 2;  // communication lost; every record starts here

} // namespace pellor
