#include "settings/write_watch.h"

namespace pellor {

void TWriteWatch::Start(int32_t expected, int32_t requests)
{
    FStage = TWriteStage::Queued;
    FExpected = expected;
    FRequestsAtSend = requests;
    FReported = 0;
}

void TWriteWatch::Observe(bool pending, int32_t requests, int32_t cycleLength, int32_t reported)
{
    if (FStage == TWriteStage::Queued) {
        if (pending) {
            FRequestsAtSend = requests;
            return;
        }
        FStage = TWriteStage::Sent;
        // The write itself may or may not have been counted yet; counting from before it
        // waits at most one request longer than two cycles.
        FRequestsAtSend = requests;
        return;
    }
    if (FStage != TWriteStage::Sent)
        return;
    // Only a read made after the write can confirm it: the first cycle step after the write
    // is a new request, so wait for at least one.
    const int32_t since = requests - FRequestsAtSend;
    if (since >= 2 && reported == FExpected) {
        FStage = TWriteStage::Confirmed;
        FReported = reported;
    } else if (since > 2 * cycleLength + 1) {
        FStage = reported == FExpected ? TWriteStage::Confirmed : TWriteStage::NotConfirmed;
        FReported = reported;
    }
}

} // namespace pellor
