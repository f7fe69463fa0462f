#pragma once
// How a listed unit is named to other monitoring systems: one ASCII token per unit ("com1-003"),
// a serial number unique per port and address, and an ASCII-only description.
#include <cstdint>
#include <string>
#include <string_view>

namespace pellor {

// "com1-003": the port name lowered to letters and digits, a dash, the address in three digits.
std::string UpsName(std::string_view portName, uint8_t address);
// "COM1-003": the port name's letters and digits as written, a dash, the address in three digits.
std::string UpsSerial(std::string_view portName, uint8_t address);
// The unit's name when it is printable ASCII (trimmed, not empty), otherwise the token: clients
// drop or choke on other bytes, and a GBK name would reach them as mojibake.
std::string UpsDescription(std::string_view nameBytes, std::string_view token);

}  // namespace pellor
