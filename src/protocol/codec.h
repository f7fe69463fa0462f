#pragma once
// What the poll engine asks of a device protocol: build the next request into the transmit
// buffer, and decode a received chunk into the record of the polled address.
#include <cstdint>

namespace pellor {

class TCodec
{
public:
    TCodec(uint8_t* txBuffer, const uint8_t* rxBuffer) : TxBuffer(txBuffer), RxBuffer(rxBuffer) {}
    virtual ~TCodec() = default;
    TCodec(const TCodec&) = delete;
    TCodec& operator=(const TCodec&) = delete;

    // Writes the next request into TxBuffer (256 bytes) and sets TxLength (0: nothing to send)
    // and TargetAddress.
    virtual void BuildRequest() = 0;
    // True when the chunk is a valid reply decoded into the DeviceRecord of PollAddress.
    virtual bool DecodeReply(const uint8_t* frame, int length) = 0;

    int TxLength = 0;
    uint8_t TargetAddress = 0;
    // Set by DecodeReply: the accepted reply was the read-cycle step that carries the unit's
    // voltages. Until that step is read, a unit's measurements are whatever was left before
    // (zeros after a search probe), which a data-log snapshot must not take for readings.
    bool MeasurementsDecoded = false;

protected:
    uint8_t* TxBuffer;
    const uint8_t* RxBuffer;
};

}  // namespace pellor
