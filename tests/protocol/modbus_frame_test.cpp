/*
 * Tests BuildFrame and Crc16 against known Modbus RTU frames. BuildFrame takes a request, a
 * callback that supplies write values by one-based register number, and an output buffer with its
 * size. It returns the frame length, or 0 when the request cannot be framed.
 */
#include "protocol/modbus_frame.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace pellor {
namespace {

// Spaces are dropped and the rest is parsed two hex digits at a time; an odd trailing digit is
// ignored, and "" gives an empty vector.
std::vector<uint8_t> FromHex(std::string hex)
{
    std::erase(hex, ' ');
    std::vector<uint8_t> out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

// Reads never ask for a write value; a value showing up in a read frame would be a fault.
uint16_t NoWriteValue(uint32_t)
{
    // A recognisable pattern, so that a read frame which wrongly called the lookup would show it
    // in its bytes.
    return 0xEEEE;
}

// Requests whose frames are published Modbus RTU examples (or the device family's own
// first read step); the register numbers are one above the wire address.
struct FrameCase
{
    const char* name;
    // Fields in order: address, function, one-based register, and count.
    ModbusRequest req;
    const char* frame;
};

TEST(ModbusFrame, BuildsPublishedFrames)
{
    const std::array<FrameCase, 6> cases{{
        {"first read step of device 1", {1, 4, 30001, 17}, "01 04 75 30 00 11 2A 05"},
        {"read holding registers", {0x11, 3, 0x6C, 3}, "11 03 00 6B 00 03 76 87"},
        {"read input register", {0x11, 4, 9, 1}, "11 04 00 08 00 01 B2 98"},
        {"read coils", {0x11, 1, 0x14, 0x25}, "11 01 00 13 00 25 0E 84"},
        {"read discrete inputs", {0x11, 2, 0xC5, 0x16}, "11 02 00 C4 00 16 BA A9"},
        {"ten registers from the first", {1, 3, 1, 10}, "01 03 00 00 00 0A C5 CD"},
    }};
    for (const FrameCase& c : cases) {
        std::array<uint8_t, 256> buf{};
        // The returned length sizes the compared vector, so a refused request (0) would compare as
        // empty.
        const int n = BuildFrame(c.req, NoWriteValue, buf.data(), static_cast<int>(buf.size()));
        EXPECT_EQ(std::vector<uint8_t>(buf.begin(), buf.begin() + n), FromHex(c.frame)) << c.name;
    }
}

TEST(ModbusFrame, WritesCarryTheLookedUpValues)
{
    std::array<uint8_t, 256> buf{};
    // Write register (wire 1) with 3, and write 0x000A, 0x0102 to wire registers 1 and 2.
    auto single = [](uint32_t reg) -> uint16_t { return reg == 2 ? 3 : 0xFFFF; };
    int n = BuildFrame({0x11, 6, 2, 0}, single, buf.data(), 256);
    EXPECT_EQ(std::vector<uint8_t>(buf.begin(), buf.begin() + n), FromHex("11 06 00 01 00 03 9A 9B"));

    auto pair = [](uint32_t reg) -> uint16_t { return reg == 2 ? 0x000A : reg == 3 ? 0x0102 : 0xFFFF; };
    // Function 16 with a count of 2 asks for registers 2 and 3 and lays out address, function,
    // start, count, byte count 4, the two words and the CRC: 13 bytes.
    n = BuildFrame({0x11, 16, 2, 2}, pair, buf.data(), 256);
    EXPECT_EQ(std::vector<uint8_t>(buf.begin(), buf.begin() + n),
              FromHex("11 10 00 01 00 02 04 00 0A 01 02 C6 F0"));
}

TEST(ModbusFrame, RefusesWhatCannotBeFramed)
{
    std::array<uint8_t, 256> buf{};
    auto zero = [](uint32_t) -> uint16_t { return 0; };
    struct Case
    {
        const char* name;
        ModbusRequest req;
        int expected;
    };
    // A function 16 frame takes 9 + 2 × count bytes: 123 registers give 255, which fits the
    // 256-byte buffer, while 124 give 257 and are refused; a zero or negative count is refused
    // too.
    const std::array<Case, 6> cases{{
        {"unsupported function 5", {1, 5, 1, 1}, 0},
        {"unsupported function 0x17", {1, 0x17, 1, 1}, 0},
        {"function 16 filling the buffer but for one byte", {1, 16, 40001, 123}, 255},
        {"function 16 one register too many for the buffer", {1, 16, 40001, 124}, 0},
        {"function 16 without registers", {1, 16, 40001, 0}, 0},
        {"function 16 with a negative count", {1, 16, 40001, -3}, 0},
    }};
    for (const Case& c : cases)
        EXPECT_EQ(BuildFrame(c.req, zero, buf.data(), 256), c.expected) << c.name;
}

TEST(ModbusCrc, ChecksPublishedFramesToZero)
{
    for (const char* hex :
         {"01 04 75 30 00 11 2A 05", "01 03 00 12 00 08 E4 09", "11 10 00 01 00 02 04 00 0A 01 02 C6 F0"}) {
        const auto bytes = FromHex(hex);
        EXPECT_EQ(Crc16(bytes.data(), static_cast<int>(bytes.size())), 0) << hex;
    }
    const auto body = FromHex("01 03 00 12 00 08");
    // The body's CRC is 0x09E4, which goes out low byte first as E4 09, matching the tail of the
    // second frame above.
    EXPECT_EQ(Crc16(body.data(), static_cast<int>(body.size())), 0x09E4);
    // Empty input returns the initial register value 0xFFFF untouched.
    EXPECT_EQ(Crc16(nullptr, 0), 0xFFFF);
}

} // namespace
} // namespace pellor
