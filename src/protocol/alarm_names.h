#pragma once
// Chinese and English names of the alarms, one row per alarm code, sorted by code.
#include <array>
#include <cstdint>

namespace pellor {

struct AlarmName
{
    int32_t Code;
    const char* Chinese; // UTF-8
    const char* English;
};

constexpr int kAlarmNameRows = 84;

extern const std::array<AlarmName, kAlarmNameRows> AlarmNames;

// The names of an alarm code, also for the second and later bits of a multi-bit alarm;
// null when the code has no name.
const AlarmName* FindAlarmName(int32_t code);

}  // namespace pellor
