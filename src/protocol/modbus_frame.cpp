/*
 * Builds Modbus RTU requests with their CRC. BuildFrame writes the fixed header and fetches any
 * write data through the caller's WriteValueFn. AppendCrc then runs Crc16 over everything written
 * so far and adds the result after it. Register numbers lose one on the wire, so 40001 goes out as
 * 40000, bytes 9C 40.
 */
#include "protocol/modbus_frame.h"

namespace pellor {

uint16_t Crc16(const uint8_t* bytes, int length)
{
    uint16_t crc = 0xFFFF;
    for (int i = 0; i < length; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : static_cast<uint16_t>(crc >> 1);
    }
    return crc;
}

namespace {

void PutWord(uint8_t* at, uint32_t word)
{
    at[0] = static_cast<uint8_t>(word >> 8);
    at[1] = static_cast<uint8_t>(word);
}

int AppendCrc(uint8_t* out, int length)
{
    const uint16_t crc = Crc16(out, length);
    out[length] = static_cast<uint8_t>(crc);
    out[length + 1] = static_cast<uint8_t>(crc >> 8);
    return length + 2;
}

} // namespace

int BuildFrame(const ModbusRequest& req, const WriteValueFn& writeValue, uint8_t* out, int capacity)
{
    const uint32_t wireRegister = req.Register - 1;
    switch (req.Function) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 6: {
        if (capacity < 8)
            return 0;
        out[0] = req.Address;
        out[1] = req.Function;
        PutWord(out + 2, wireRegister);
        // Function 6 carries the register's value in the slot where the reads carry the count.
        PutWord(out + 4, req.Function == 6 ? writeValue(req.Register) : static_cast<uint32_t>(req.Count));
        return AppendCrc(out, 6);
    }
    case 16: {
        // The byte count field is one byte, so 127 registers is the most a frame can even describe;
        // the buffer limit comes first.
        if (req.Count < 1 || 2 * req.Count + 9 > capacity || 2 * req.Count > 255)
            return 0;
        out[0] = req.Address;
        out[1] = req.Function;
        PutWord(out + 2, wireRegister);
        PutWord(out + 4, static_cast<uint32_t>(req.Count));
        out[6] = static_cast<uint8_t>(2 * req.Count);
        for (int i = 0; i < req.Count; ++i)
            PutWord(out + 7 + 2 * i, writeValue(req.Register + static_cast<uint32_t>(i)));
        return AppendCrc(out, 7 + 2 * req.Count);
    }
    default:
        return 0;
    }
}

} // namespace pellor
