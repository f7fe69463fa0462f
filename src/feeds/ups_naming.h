#pragma once
// How a listed unit is named to other monitoring systems: one ASCII token per unit ("com1-003"),
// a serial number unique per site, port and address, and its description in UTF-8.
#include <cstdint>
#include <string>
#include <string_view>

namespace pellor {

// "com1-003": the port name lowered to letters and digits, a dash, the address in three digits.
std::string UpsName(std::string_view portName, uint8_t address);
// True when name is the unit's token in any mix of cases, as NUT servers take UPS names.
bool SameUpsName(std::string_view name, std::string_view token);
// "plant-7-COM1-003": the site's name, a dash, the port name's letters and digits as written, a
// dash, the address in three digits. Another monitor on its own COM1 (another site, another app
// folder) thus never hands out the same serial; without a site name the serial starts at the port.
std::string UpsSerial(std::string_view siteName, std::string_view portName, uint8_t address);
// The unit's name in UTF-8, converted from its GBK bytes and trimmed of blanks. The token instead
// when the name is empty, holds control characters or bytes that are not GBK (clients would show
// mojibake or choke). A double-byte character cut at the end, as older programs cut names to
// their 40 bytes, is dropped and the name before it kept.
std::string UpsDescription(std::string_view nameBytes, std::string_view token);
// A site name fit for a serial number and a label: well-formed UTF-8 without control characters
// (a bad byte becomes '?'), blanks trimmed, at most 64 bytes cut between characters.
std::string CleanSiteName(std::string_view text);

}  // namespace pellor
