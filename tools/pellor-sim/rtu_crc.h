#pragma once
// CRC-16 of Modbus RTU, kept here apart from the monitor's own so that a fault in one side's
// framing cannot hide behind the same fault in the other.
#include <cstddef>
#include <cstdint>

namespace pellor::sim {

uint16_t RtuCrc(const uint8_t* data, std::size_t length);

} // namespace pellor::sim
