#pragma once
// What the simulated units do on an ASCII-hex line: cut requests at the carriage return, answer
// framing faults with the return codes of the YD/T 1363 family, stay quiet for other addresses
// and for silent units. A subclass says what INFO a unit sends for each command.
#include "responder.h"
#include "unit_bus.h"

#include <optional>
#include <string>

namespace pellor::sim {

class AsciiResponder : public Responder
{
public:
    static constexpr uint8_t kCid1 = 0x2A;

    AsciiResponder(UnitBus& bus, uint8_t version) : FBus(bus), FVersion(version) {}

    std::size_t RequestLength(const Bytes& pending) const override;
    Bytes Answer(const Bytes& request, double now) override;

protected:
    // The INFO characters answering the command, or nothing for a command the unit lacks.
    virtual std::optional<std::string> Info(const UnitModel& unit, uint8_t cid2, double now) const = 0;

    // A register of the unit's input bank (tenths, raw words), 0 outside it.
    static uint16_t In(const UnitModel& unit, uint32_t reg, double now);
    // Pads the INFO with '0' up to the frame position where the next field starts.
    static void At(std::string& info, std::size_t framePos);

private:
    UnitBus& FBus;
    uint8_t FVersion;
};

}  // namespace pellor::sim
