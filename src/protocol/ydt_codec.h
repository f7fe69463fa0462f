#pragma once
// The YD/T 1363 V3.1 codec: VER 0x31, five read commands per device, replies as fixed-position
// hex words. It sends no writes and leaves the command queue alone.
#include "protocol/ascii_codec.h"

namespace pellor {

class TYdtV31Protocol : public TAsciiCodec
{
public:
    TYdtV31Protocol(uint8_t* txBuffer, const uint8_t* rxBuffer);

protected:
    uint8_t StepCommand(uint8_t step) const override;
    void DecodeStep(uint8_t step, const AsciiInfo& info) override;
};

}  // namespace pellor
