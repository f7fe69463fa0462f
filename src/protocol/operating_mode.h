#pragma once
// The operating modes a codec writes into `DeviceRecord::Mode` (the codes of the mode texts);
// -1 is "not yet read".
#include <cstdint>

namespace pellor {

constexpr int32_t kModeNotRead = -1;
constexpr int32_t kModeStandby = 1;
constexpr int32_t kModeNoOutput = 2;
constexpr int32_t kModeBypass = 3;
constexpr int32_t kModeOnline = 4;
constexpr int32_t kModeBattery = 5;
constexpr int32_t kModeBatteryTest = 6;
constexpr int32_t kModeSoftStart = 7;
constexpr int32_t kModeEco = 8;
constexpr int32_t kModeEpo = 9;
constexpr int32_t kModeMaintBypass = 10;
constexpr int32_t kModeFault = 11;
constexpr int32_t kModeCommLost = 18;   // no device mode: the window's text for a lost link or closed port

}  // namespace pellor
