/*
 * Answers Modbus RTU requests on behalf of the units on the bus. RequestLength cuts a frame from
 * the pending bytes by function code. Answer checks the CRC, the address and whether the unit is
 * silent. It then reads input or holding registers, writes one register or writes several, sending
 * an exception frame for anything the unit refuses. UnitModel numbers registers from 1, while the
 * wire counts from 0.
 */
#include "modbus_responder.h"

#include "rtu_crc.h"

namespace pellor::sim {

namespace {

// Modbus exception codes sent in refusal replies.
constexpr uint8_t kIllegalFunction = 1;
constexpr uint8_t kIllegalAddress = 2;
constexpr uint8_t kIllegalValue = 3;
constexpr uint8_t kDeviceFailure = 4;

// Reads the big-endian word at at and at + 1.
uint16_t Word(const Bytes& b, std::size_t at)
{
    return static_cast<uint16_t>(b[at] << 8 | b[at + 1]);
}

void PutWord(Bytes& b, uint16_t w)
{
    b.push_back(static_cast<uint8_t>(w >> 8));
    b.push_back(static_cast<uint8_t>(w));
}

// Appends the CRC, low byte first.
Bytes WithCrc(Bytes b)
{
    const uint16_t crc = RtuCrc(b.data(), b.size());
    b.push_back(static_cast<uint8_t>(crc));
    b.push_back(static_cast<uint8_t>(crc >> 8));
    return b;
}

// Builds the refusal reply: the address, the function code with its top bit set, the code, and the
// CRC.
Bytes Exception(const Bytes& req, uint8_t code)
{
    return WithCrc({req[0], static_cast<uint8_t>(req[1] | 0x80), code});
}

// Any refusal other than a bad address or a bad value becomes a device failure.
uint8_t ExceptionFor(WriteResult r)
{
    switch (r) {
    case WriteResult::IllegalAddress:
        return kIllegalAddress;
    case WriteResult::IllegalValue:
        return kIllegalValue;
    default:
        return kDeviceFailure;
    }
}

// The wire carries the register number minus one.
uint32_t RegisterAt(const Bytes& req)
{
    return Word(req, 2) + 1u;
}

} // namespace

// Functions 1 to 6 have a fixed 8-byte frame. Functions 15 and 16 carry a byte count at index 6
// and take 9 bytes plus that count, so writing two registers takes 13 bytes. Any other function
// code gives 0, the same as an incomplete request.
std::size_t ModbusResponder::RequestLength(const Bytes& pending) const
{
    if (pending.size() < 2)
        return 0;
    switch (pending[1]) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
        return pending.size() >= 8 ? 8 : 0;
    case 15:
    case 16:
        if (pending.size() < 7)
            return 0;
        return pending.size() >= 9u + pending[6] ? 9u + pending[6] : 0;
    default:
        return 0;
    }
}

Bytes ModbusResponder::Answer(const Bytes& req, double now)
{
    // Over a whole intact frame, CRC bytes included, RtuCrc gives 0. Short or corrupt frames get
    // no answer.
    if (req.size() < 4 || RtuCrc(req.data(), req.size()) != 0)
        return {};
    UnitModel* unit = FBus.Find(req[0]);
    if (unit == nullptr || unit->IsSilent(now))
        return {};
    // A forced exception answers every function code before that code is looked at.
    if (auto code = unit->ForcedException())
        return Exception(req, *code);

    switch (req[1]) {
    case 3:
    case 4:
        // RequestLength cuts frames for functions 1, 2, 5 and 15, but they are answered here as
        // illegal functions.
        return req.size() == 8 ? ReadRegisters(*unit, req, now) : Exception(req, kIllegalValue);
    case 6:
        return req.size() == 8 ? WriteSingle(*unit, req, now) : Exception(req, kIllegalValue);
    case 16:
        return WriteMultiple(*unit, req, now);
    default:
        return Exception(req, kIllegalFunction);
    }
}

Bytes ModbusResponder::ReadRegisters(UnitModel& unit, const Bytes& req, double now)
{
    const uint32_t first = RegisterAt(req);
    const uint16_t count = Word(req, 4);
    // A count from 1 to 125 keeps the byte count, 2 * count, at no more than 250, so it fits one
    // byte.
    if (count < 1 || count > 125)
        return Exception(req, kIllegalValue);
    Bytes reply{req[0], req[1], static_cast<uint8_t>(2 * count)};
    // One missing register turns the whole reply into an illegal-address exception.
    for (uint32_t r = first; r < first + count; ++r) {
        const auto v = req[1] == 4 ? unit.ReadInput(r, now) : unit.ReadHolding(r);
        if (!v)
            return Exception(req, kIllegalAddress);
        PutWord(reply, *v);
    }
    return WithCrc(reply);
}

Bytes ModbusResponder::WriteSingle(UnitModel& unit, const Bytes& req, double now)
{
    const WriteResult r = unit.Write(RegisterAt(req), Word(req, 4), now);
    if (r != WriteResult::Done)
        return Exception(req, ExceptionFor(r));
    return Bytes(req.begin(), req.end()); // the echo of the request, CRC included
}

Bytes ModbusResponder::WriteMultiple(UnitModel& unit, const Bytes& req, double now)
{
    if (req.size() < 9)
        return Exception(req, kIllegalValue);
    const uint32_t first = RegisterAt(req);
    const uint16_t count = Word(req, 4);
    // The byte count must be twice the count, and the frame exactly 9 bytes plus the byte count.
    if (count < 1 || count > 123 || req[6] != 2 * count || req.size() != 9u + req[6])
        return Exception(req, kIllegalValue);
    // Registers are written one at a time, so a refusal partway leaves the earlier registers
    // written.
    for (uint16_t i = 0; i < count; ++i) {
        const WriteResult r = unit.Write(first + i, Word(req, 7 + 2u * i), now);
        if (r != WriteResult::Done)
            return Exception(req, ExceptionFor(r));
    }
    // The reply echoes the address, the function, the start and the count, then adds a new CRC.
    Bytes reply(req.begin(), req.begin() + 6);
    return WithCrc(reply);
}

} // namespace pellor::sim
