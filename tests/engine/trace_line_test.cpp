/*
 * Checks TraceLine on a table of byte runs. In hex mode each byte becomes two uppercase hex digits
 * and a blank. Otherwise kept characters pass through and every other byte becomes 0x7F. An empty
 * run gives an empty line in either mode.
 */
#include "engine/trace_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pellor {
namespace {

TEST(TraceLine, HexOrFilteredCharacters)
{
    struct Case
    {
        std::vector<uint8_t> bytes;
        bool hex;
        std::string line;
    };
    const Case cases[] = {
        {{0x01, 0x03, 0x02, 0x00, 0x0A}, true, "01 03 02 00 0A "},
        {{0x01, 0x03, 0x02, 0x00, 0x0A}, false, "\x7f\x7f\x7f\x7f\n"},
        // '0' to 'z', '~', CR and LF stay; the blank, '/', '{', '}' and 0x7F itself do not.
        {{'~', '2', '0', '0', '1', 'z', 'A', '\r', '\n'}, false, "~2001zA\r\n"},
        {{' ', '/', '{', '}', 0x7F, 0x80, 0xFF}, false, "\x7f\x7f\x7f\x7f\x7f\x7f\x7f"},
        {{}, true, ""},
        {{}, false, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TraceLine(c.bytes.data(), static_cast<int>(c.bytes.size()), c.hex), c.line);
}

} // namespace
} // namespace pellor
