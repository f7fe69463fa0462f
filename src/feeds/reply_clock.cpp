#include "feeds/reply_clock.h"

namespace pellor {

void TReplyClock::Observe(const DeviceRecord& rec, double now)
{
    if (rec.Address >= kDeviceCount)
        return;
    int32_t& seen = FReplyCount[rec.Address];
    // Only a rise is a reply: the count drops when a lost link resets it and when the success-rate
    // statistics rescale it at a request.
    if (rec.ReplyCount > seen && rec.LinkState != kLinkLost)
        FLastReply[rec.Address] = now;
    seen = rec.ReplyCount;
}

double TReplyClock::LastReply(uint8_t address) const
{
    return address < kDeviceCount ? FLastReply[address] : 0;
}

}  // namespace pellor
