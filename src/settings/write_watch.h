#pragma once
// Follows one queued setting write to its end: queued until the codec takes it, sent until a
// read of the unit's settings shows the value, and "not confirmed" when the unit still reports
// another value after two full read cycles.
#include <cstdint>

namespace pellor {

enum class TWriteStage : uint8_t { Idle, Queued, Sent, Confirmed, NotConfirmed };

class TWriteWatch
{
public:
    // A write of expected was queued; requests counts the requests made to the unit so far.
    void Start(int32_t expected, int32_t requests);
    // One look at the bus: whether the write still waits in its slot, the unit's request count,
    // the requests in one full read cycle and the value the unit now reports.
    void Observe(bool pending, int32_t requests, int32_t cycleLength, int32_t reported);

    TWriteStage Stage() const { return FStage; }
    // The value the unit reported when the watch ended.
    int32_t Reported() const { return FReported; }

private:
    TWriteStage FStage = TWriteStage::Idle;
    int32_t FExpected = 0;
    int32_t FRequestsAtSend = 0;
    int32_t FReported = 0;
};

} // namespace pellor
