#pragma once
// YD/T 1363 V3.1 as the simulated units speak it (VER 0x31): five read commands answered with
// hex words at fixed positions, values taken from the same unit state the Modbus side reads.
#include "ascii_responder.h"

namespace pellor::sim {

class YdtResponder : public AsciiResponder
{
public:
    explicit YdtResponder(UnitBus& bus) : AsciiResponder(bus, 0x31) {}

protected:
    std::optional<std::string> Info(const UnitModel& unit, uint8_t cid2, double now) const override;
};

}  // namespace pellor::sim
