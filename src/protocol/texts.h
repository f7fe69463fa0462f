#pragma once
// Texts of program and link events, operating modes and alarms, in the language of the
// Language setting (1 Chinese, anything else English). UTF-8; an unknown code gives "".
#include <cstdint>
#include <string>

#include "protocol/device_record.h"

namespace pellor {

std::string CommEventText(int32_t code);
std::string ModeText(int32_t mode);
// "005-03 REC Power Fault": code as three hex digits, mask as two digits, then the name.
std::string AlarmText(const AlarmEntry& alarm);

}  // namespace pellor
