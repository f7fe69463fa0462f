/*
 * Updates a unit's record on each request and reply: requests raise a fail count that replies
 * clear, and that count moves the link from ok to error to lost. The counters feed a success
 * percentage and are rescaled before they pass a limit.
 */
#include "engine/link_bookkeeping.h"

#include <chrono>
#include <cstdint>

#include "log/event_log.h"
#include "log/event_triggers.h"
#include "protocol/device_table.h"
#include "state/engine_state.h"

namespace pellor {

namespace {

constexpr int32_t kMaxFailCount = 100;
constexpr int32_t kLostAfter = 10; // failed transmissions in a row
constexpr int32_t kErrorAfter = 3; // more than this many make a communicating link "error"
constexpr int32_t kCounterLimit = 10000;
constexpr int32_t kRescaleBase = 100;

// replies * 100 / requests rounded half to even, in integers so no floating-point
// environment can change the result.
int32_t RoundedRate(int32_t replies, int32_t requests)
{
    const int64_t num = static_cast<int64_t>(replies) * 100;
    // Needs requests above 0. For 7 replies of 8, 700 / 8 is 87 remainder 4, twice that equals 8
    // and 87 is odd, so the result is 88.
    int64_t quot = num / requests;
    const int64_t twiceRem = 2 * (num % requests);
    if (twiceRem > requests || (twiceRem == requests && quot % 2 != 0))
        ++quot;
    return static_cast<int32_t>(quot);
}

void LogDeviceEvent(uint8_t trigger, uint8_t address)
{
    if (EventLog != nullptr)
        EventLog->AddDeviceEvent(trigger, address);
}

}  // namespace

void CountRequest(DeviceRecord& rec)
{
    ++rec.TotalRequests;
    if (rec.FailCount < kMaxFailCount)
        ++rec.FailCount;

    // Ten requests in a row without a reply mark the link lost, and this is logged once until a
    // reply restores it.
    if (rec.FailCount >= kLostAfter) {
        if (rec.LinkState != kLinkLost) {
            rec.LinkState = kLinkLost;
            ++rec.TotalLinkLosses;
            ResetDeviceLink(rec);
            LogDeviceEvent(kTriggerLost, rec.Address);
        }
    } else if (rec.FailCount > kErrorAfter && rec.LinkState == kLinkOk) {
        rec.LinkState = kLinkError;
    }

    if (rec.RequestCount >= kCounterLimit) {
        // Rescale to a base of 100 keeping the ratio, so the rate still follows changes.
        rec.RequestCount = kRescaleBase;
        // SuccessRate, a percentage, becomes the replies out of 100, so a rate of 87 leaves 87 of
        // 100.
        rec.ReplyCount = rec.SuccessRate;
    } else {
        if (rec.RequestCount > 0)
            rec.SuccessRate = RoundedRate(rec.ReplyCount, rec.RequestCount);
        ++rec.RequestCount;
    }
}

void CountReply(DeviceRecord& rec)
{
    rec.FailCount = 0;
    rec.Unanswered = false;
    rec.RepliedAt = std::chrono::duration_cast<std::chrono::seconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    rec.RepliedRound = PollRounds;
    if (rec.Address == 0)
        return;
    ++rec.TotalReplies;
    if (rec.ReplyCount < kCounterLimit)
        ++rec.ReplyCount;
    // Only a lost link logs re-establishment; an error link turns ok without an event.
    if (rec.LinkState == kLinkLost)
        LogDeviceEvent(kTriggerEstablished, rec.Address);
    rec.LinkState = kLinkOk;
}

void CountUnanswered(DeviceRecord& rec)
{
    rec.Unanswered = true;
}

void CountReception(DeviceRecord& rec)
{
    if (rec.ReceptionCount < kCounterLimit)
        ++rec.ReceptionCount;
}

}  // namespace pellor
