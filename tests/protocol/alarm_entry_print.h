#pragma once
// Prints an AlarmEntry as (code, mask) in test failures instead of its raw bytes.
#include <ostream>

#include "protocol/device_record.h"

namespace pellor {

inline void PrintTo(const AlarmEntry& e, std::ostream* os)
{
    *os << "(" << e.Code << ", " << int(e.Mask) << ")";
}

}  // namespace pellor
