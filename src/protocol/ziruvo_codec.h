#pragma once
// The Ziruvo codec: the YD/T 1363 framing with VER 0x11, its own five read commands, analog values
// as single-precision floats, and status and alarm bytes turned into switches, mode and alarm codes.
// It sends no writes and leaves the command queue alone.
#include "protocol/ascii_codec.h"
#include "protocol/device_record.h"

namespace pellor {

class TZiruvoProtocol : public TAsciiCodec
{
public:
    TZiruvoProtocol(uint8_t* txBuffer, const uint8_t* rxBuffer);

protected:
    uint8_t StepCommand(uint8_t step) const override;
    void DecodeStep(uint8_t step, const AsciiInfo& info) override;
};

// The operating mode the Ziruvo status reply implies, from the switch and supply fields.
int32_t ZiruvoDerivedMode(const DeviceRecord& rec);

}  // namespace pellor
