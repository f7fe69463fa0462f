#include "rtu_crc.h"

#include <array>

namespace pellor::sim {

namespace {

// Table-driven on purpose: the monitor computes the CRC bit by bit.
std::array<uint16_t, 256> MakeTable()
{
    std::array<uint16_t, 256> table{};
    for (unsigned n = 0; n < 256; ++n) {
        unsigned c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1u) ? (c >> 1) ^ 0xA001u : c >> 1;
        table[n] = static_cast<uint16_t>(c);
    }
    return table;
}

} // namespace

uint16_t RtuCrc(const uint8_t* data, std::size_t length)
{
    static const std::array<uint16_t, 256> table = MakeTable();
    unsigned crc = 0xFFFF;
    for (std::size_t i = 0; i < length; ++i)
        crc = (crc >> 8) ^ table[(crc ^ data[i]) & 0xFFu];
    return static_cast<uint16_t>(crc);
}

} // namespace pellor::sim
