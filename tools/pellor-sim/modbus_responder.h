#pragma once
// Modbus RTU as the units speak it: register number minus one on the wire, functions 3, 4, 6 and
// 16, exceptions 1 to 4, no reply to a frame with a bad CRC or for an address nobody holds.
#include "responder.h"
#include "unit_bus.h"

namespace pellor::sim {

class ModbusResponder : public Responder
{
public:
    explicit ModbusResponder(UnitBus& bus) : FBus(bus) {}

    std::size_t RequestLength(const Bytes& pending) const override;
    Bytes Answer(const Bytes& request, double now) override;

private:
    Bytes ReadRegisters(UnitModel& unit, const Bytes& req, double now);
    Bytes WriteSingle(UnitModel& unit, const Bytes& req, double now);
    Bytes WriteMultiple(UnitModel& unit, const Bytes& req, double now);

    UnitBus& FBus;
};

} // namespace pellor::sim
