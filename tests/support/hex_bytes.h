/*
 * Turns hex text into bytes two digits at a time, skipping spaces, tabs and newlines, and throws
 * invalid_argument on any other character or on a digit left without its pair.
 */
#pragma once
// Byte fixtures written out by hand as hex text: "00 0A ff" (spaces and line breaks ignored).
#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace pellor::test {

inline std::vector<uint8_t> HexBytes(std::string_view text)
{
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    std::vector<uint8_t> out;
    // The first digit of the pair being built, or -1 when none is pending.
    int high = -1;
    for (char c : text) {
        // Whitespace may fall even between the two digits of one byte: "0 A" gives 0x0A. A
        // carriage return is not skipped and throws.
        if (c == ' ' || c == '\n' || c == '\t')
            continue;
        const int v = nibble(c);
        if (v < 0)
            throw std::invalid_argument("bad hex digit in fixture");
        if (high < 0) {
            high = v;
        } else {
            // The first digit is the high nibble: "ff" gives 15 << 4 | 15 = 255.
            out.push_back(static_cast<uint8_t>(high << 4 | v));
            high = -1;
        }
    }
    if (high >= 0)
        throw std::invalid_argument("odd number of hex digits in fixture");
    return out;
}

}  // namespace pellor::test
