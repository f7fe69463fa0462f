#pragma once
// Switch positions and supply paths read from the status words, the same for every protocol.
#include "protocol/device_record.h"

namespace pellor {

void DeriveSwitchStates(DeviceRecord& rec);

}  // namespace pellor
