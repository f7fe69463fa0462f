#pragma once
// When each unit last gave a valid reply. The record counts replies but keeps no time, so the
// clock is shown the record whenever the engine counts a reply and notes the time a count moved.
#include <array>

#include "protocol/device_record.h"

namespace pellor {

class TReplyClock
{
public:
    // Notes now (Unix seconds) for a unit whose reply count rose since the last look while its
    // link is up.
    void Observe(const DeviceRecord& rec, double now);
    // 0 until a reply was seen.
    double LastReply(uint8_t address) const;

private:
    std::array<int32_t, kDeviceCount> FReplyCount{};
    std::array<double, kDeviceCount> FLastReply{};
};

}  // namespace pellor
