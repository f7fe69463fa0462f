#pragma once
// The Ziruvo protocol as the simulated units speak it (VER 0x11): analog values as little-endian
// floats, supply and switch states as two-character codes, alarms as one byte each.
#include "ascii_responder.h"

namespace pellor::sim {

class ZiruvoResponder : public AsciiResponder
{
public:
    explicit ZiruvoResponder(UnitBus& bus) : AsciiResponder(bus, 0x11) {}

protected:
    std::optional<std::string> Info(const UnitModel& unit, uint8_t cid2, double now) const override;
};

}  // namespace pellor::sim
