#pragma once
// What the poll engine asks of a device protocol: frame one given request (a read-cycle step, a
// watch read, a search probe or an operator command) into the transmit buffer, say how its reply
// ends, and decode a received chunk into the record of the polled address. Which request comes
// next is the request plan's choice (request_plan.h), the same for every protocol.
#include <cstdint>

namespace pellor {

struct DeviceRecord;
struct PendingCommand;

// How the reply to the request framed last ends on the line.
struct TReplyEnd
{
    int Length = 0;          // bytes of a complete reply when known (Modbus); 0 when not
    int Terminator = -1;     // the byte that ends every reply (the ASCII protocols' CR); -1 none
    int MaxLength = 0;       // the longest reply this request can get, for its reply time
};

class TCodec
{
public:
    TCodec(uint8_t* txBuffer, const uint8_t* rxBuffer) : TxBuffer(txBuffer), RxBuffer(rxBuffer) {}
    virtual ~TCodec() = default;
    TCodec(const TCodec&) = delete;
    TCodec& operator=(const TCodec&) = delete;

    // Lets the request plan choose the next request and frames it into TxBuffer (256 bytes);
    // sets TxLength (0: nothing to send) and TargetAddress.
    virtual void BuildRequest();
    // True when the chunk is a valid reply decoded into the DeviceRecord of PollAddress.
    virtual bool DecodeReply(const uint8_t* frame, int length) = 0;

    // Framing: each sets Address, TxLength (0 when it cannot be framed) and TargetAddress. The
    // defaults frame nothing, for a codec that builds its requests all by itself.
    virtual void FrameProbe(uint8_t address);
    virtual void FrameStep(uint8_t address, uint8_t step);
    // The index-th read of a unit's mode and alarm words (0 .. WatchReads() - 1).
    virtual void FrameWatch(uint8_t address, int index);
    // Protocols that take no operator commands leave the queue alone.
    virtual bool TakesCommands() const { return false; }
    virtual void FrameCommand(const PendingCommand& command);

    // Steps of a unit's read cycle: fewer for a lost unit, which is only asked its first step.
    virtual uint8_t CycleLengthFor(const DeviceRecord& rec) const;
    // Reads of the mode and alarm words the line-paced plan makes of every unit in every round.
    virtual int WatchReads() const { return 0; }
    // A cycle step that a watch read already covers, and the line-paced plan leaves out.
    virtual bool WatchCoversStep(uint8_t /*step*/) const { return false; }
    // How the reply to the request framed last ends; by default unknown, up to a full chunk.
    virtual TReplyEnd ReplyEnd() const;

    int TxLength = 0;
    uint8_t TargetAddress = 0;
    uint16_t Address = 0; // device of the current request and of the read cycle
    // Set by DecodeReply: the accepted reply was the read-cycle step that carries the unit's
    // voltages. Until that step is read, a unit's measurements are whatever was left before
    // (zeros after a search probe), which a data-log snapshot must not take for readings.
    bool MeasurementsDecoded = false;

protected:
    uint8_t* TxBuffer;
    const uint8_t* RxBuffer;
};

}  // namespace pellor
