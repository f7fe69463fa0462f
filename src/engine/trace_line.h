#pragma once
// How the trace console writes one frame as a line: hex bytes, or the bytes as characters with
// everything unprintable shown as 0x7F.
#include <cstdint>
#include <string>

namespace pellor {

// hex: every byte as two upper-case digits and a blank. Otherwise line feed, carriage return,
// '0' to 'z' and '~' stand for themselves and every other byte (the blank too) becomes 0x7F.
std::string TraceLine(const uint8_t* bytes, int n, bool hex);

} // namespace pellor
