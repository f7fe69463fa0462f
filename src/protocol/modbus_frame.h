#pragma once
// Modbus RTU request framing as the monitor sends it: the register number goes on the wire
// minus one (30001 as 0x7530), words big-endian, CRC-16 appended low byte first.
#include <cstdint>
#include <functional>

namespace pellor {

// CRC-16 of the Modbus line (reflected 0xA001, start 0xFFFF). A frame checked together with
// its own two CRC bytes gives 0.
uint16_t Crc16(const uint8_t* bytes, int length);

struct ModbusRequest
{
    uint8_t Address = 0;
    uint8_t Function = 0;
    uint32_t Register = 0; // five-digit register number
    int32_t Count = 0;     // registers to read or to write
};

// The value a write carries for one register (function 6, and every register of function 16).
using WriteValueFn = std::function<uint16_t(uint32_t reg)>;

// Lays out the request with its CRC into out and returns its length: 8 for functions 1 to 4 and
// 6, 2 * Count + 9 for function 16. Returns 0, leaving nothing usable in out, for any other
// function and for a function-16 request with no registers or one that would not fit capacity.
int BuildFrame(const ModbusRequest& req, const WriteValueFn& writeValue, uint8_t* out, int capacity);

} // namespace pellor
