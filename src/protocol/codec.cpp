/*
 * BuildRequest hands the choice of request to the request plan, which calls back into the Frame
 * methods. These defaults frame nothing, leaving TxLength 0.
 */
#include "protocol/codec.h"

#include "protocol/request_plan.h"
#include "state/engine_state.h"
#include "state/operator_input.h"

namespace pellor {

void TCodec::BuildRequest()
{
    PlanNextRequest(*this);
}

void TCodec::FrameProbe(uint8_t address)
{
    Address = address;
    TargetAddress = address;
    // Zero means nothing to send for this request.
    TxLength = 0;
}

void TCodec::FrameStep(uint8_t address, uint8_t /*step*/)
{
    FrameProbe(address);
}

void TCodec::FrameWatch(uint8_t address, int /*index*/)
{
    FrameProbe(address);
}

void TCodec::FrameCommand(const PendingCommand& command)
{
    FrameProbe(command.Address);
}

uint8_t TCodec::CycleLengthFor(const DeviceRecord& /*rec*/) const
{
    return 1;
}

TReplyEnd TCodec::ReplyEnd() const
{
    // With no known length or terminator, a reply may fill the whole receive buffer.
    return TReplyEnd{0, -1, kRxBufferSize};
}

}  // namespace pellor
