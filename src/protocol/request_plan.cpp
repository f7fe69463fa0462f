#include "protocol/request_plan.h"

#include "equipment/equipment_list.h"
#include "protocol/device_table.h"
#include "protocol/link_state.h"
#include "state/command_queue.h"
#include "state/engine_state.h"
#include "state/user_params.h"

#include <algorithm>
#include <array>

namespace pellor {

namespace {

// The other steps get this share (in thirds) of the wire time the watch reads of a round took:
// more makes the measurements come round sooner and each mode change later.
constexpr int64_t kOthersThirds = 2;
constexpr int kStartAndDataBits = 9;
// The reply of a request whose length the protocol cannot tell is taken to be half its longest.
constexpr int kUnknownReplyDivisor = 2;

// Moves the poll cursor onto the unit at list position pos (0-based).
void PointCursorAt(int pos)
{
    EquipmentList.PollIndex = static_cast<uint8_t>(pos + 1);
    EquipmentList.PollAddress = EquipmentList.Entries[static_cast<std::size_t>(pos)].Address;
}

int ListedCount()
{
    return std::min<int>(EquipmentList.Count, kMaxEquipment);
}

bool IsLost(uint8_t address)
{
    return DeviceAt(address).LinkState == kLinkLost;
}

// The specified pace: the current unit's next step, and the next listed unit after its last.
void PlanCycleStep(TCodec& codec)
{
    CycleLength = codec.CycleLengthFor(DeviceAt(codec.Address));
    ++CycleStep;
    // Address 0 is the broadcast address, never a unit: start at once with the first listed one.
    if (CycleStep > CycleLength || codec.Address == 0) {
        CycleStep = 1;
        AdvancePollCursor();
        codec.Address = EquipmentList.PollAddress;
        if (EquipmentList.PollIndex == 1)
            ++PollRounds;
    }
    codec.FrameStep(static_cast<uint8_t>(codec.Address), CycleStep);
}

// A unit's other steps in the order the line pace reads them: its first two uncovered steps
// (the measurements) before each of the remaining ones. Fixed storage: nothing is allocated per
// request.
struct OtherOrder
{
    std::array<uint8_t, 3 * 255> Steps{};
    std::size_t Count = 0;
};

OtherOrder OtherSteps(const TCodec& codec, const DeviceRecord& rec)
{
    std::array<uint8_t, 255> uncovered{};
    std::size_t n = 0;
    const uint8_t length = codec.CycleLengthFor(rec);
    for (uint8_t step = 1; step <= length && step != 0; ++step)
        if (!codec.WatchCoversStep(step))
            uncovered[n++] = step;
    OtherOrder order;
    if (n <= 2) {
        std::copy(uncovered.begin(), uncovered.begin() + static_cast<std::ptrdiff_t>(n), order.Steps.begin());
        order.Count = n;
        return order;
    }
    for (std::size_t i = 2; i < n; ++i) {
        order.Steps[order.Count++] = uncovered[0];
        order.Steps[order.Count++] = uncovered[1];
        order.Steps[order.Count++] = uncovered[i];
    }
    return order;
}

bool FrameFollowUp(TCodec& codec)
{
    TRequestPlanState& plan = RequestPlan;
    if (plan.FollowAddress == 0)
        return false;
    const DeviceRecord& rec = DeviceAt(plan.FollowAddress);
    CycleLength = codec.CycleLengthFor(rec);
    if (plan.FollowStep >= CycleLength) {
        plan.FollowAddress = 0;
        return false;
    }
    CycleStep = ++plan.FollowStep;
    codec.FrameStep(plan.FollowAddress, CycleStep);
    return true;
}

bool FrameWatchRead(TCodec& codec, int count)
{
    TRequestPlanState& plan = RequestPlan;
    while (plan.WatchPos < count) {
        const uint8_t address = EquipmentList.Entries[plan.WatchPos].Address;
        const int reads = IsLost(address) ? std::min(codec.WatchReads(), 1) : codec.WatchReads();
        if (address == 0 || plan.WatchRead >= reads) {
            ++plan.WatchPos;
            plan.WatchRead = 0;
            continue;
        }
        PointCursorAt(plan.WatchPos);
        codec.FrameWatch(address, plan.WatchRead++);
        CycleStep = 0;
        CycleLength = codec.CycleLengthFor(DeviceAt(address));
        plan.WatchUs += ExchangeMicros(codec);
        return true;
    }
    return false;
}

bool FrameOtherStep(TCodec& codec, int count)
{
    TRequestPlanState& plan = RequestPlan;
    if (plan.OthersUs * 3 >= plan.WatchUs * kOthersThirds && plan.OthersUs > 0)
        return false;
    // One step of the next unit that is not lost; none when every unit is.
    for (int tried = 0; tried < count; ++tried) {
        const int pos = plan.OthersPos % count;
        plan.OthersPos = static_cast<uint8_t>((pos + 1) % count);
        const uint8_t address = EquipmentList.Entries[static_cast<std::size_t>(pos)].Address;
        if (address == 0 || IsLost(address))
            continue;
        const DeviceRecord& rec = DeviceAt(address);
        const OtherOrder order = OtherSteps(codec, rec);
        if (order.Count == 0)
            continue;
        uint8_t& next = plan.NextOther[address];
        if (next >= order.Count)
            next = 0;
        CycleStep = order.Steps[next++];
        CycleLength = codec.CycleLengthFor(rec);
        PointCursorAt(pos);
        codec.FrameStep(address, CycleStep);
        plan.OthersUs += ExchangeMicros(codec);
        return true;
    }
    return false;
}

// The line pace: the watch reads of every unit, then other steps for their share of the round.
void PlanLinePaced(TCodec& codec)
{
    if (FrameFollowUp(codec))
        return;
    const int count = ListedCount();
    if (count == 0) {
        codec.FrameStep(0, 1); // the broadcast address: framed, never sent
        return;
    }
    TRequestPlanState& plan = RequestPlan;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!plan.Others && FrameWatchRead(codec, count))
            return;
        plan.Others = true;
        if (FrameOtherStep(codec, count))
            return;
        // The round is over: the next one starts with the watch reads again.
        ++PollRounds;
        plan.Others = false;
        plan.WatchPos = 0;
        plan.WatchRead = 0;
        plan.WatchUs = 0;
        plan.OthersUs = 0;
    }
}

} // namespace

void ResetRequestPlan()
{
    RequestPlan = TRequestPlanState{};
}

void PlanNextRequest(TCodec& codec)
{
    // A request that is not built must not leave the previous frame's length behind for resending.
    codec.TxLength = 0;
    if (SearchMode != 0) {
        codec.FrameProbe(SearchAddress);
        return;
    }
    if (ManualMode != 0)
        return;
    if (codec.TakesCommands()) {
        if (const PendingCommand* cmd = TakePendingCommand()) {
            EquipmentList.PollAddress = cmd->Address;
            codec.FrameCommand(*cmd);
            RequestPlan.FollowAddress = cmd->Address;
            RequestPlan.FollowStep = 0;
            return;
        }
    }
    if (PortInfo.FastPoll != 0)
        PlanLinePaced(codec);
    else
        PlanCycleStep(codec);
}

int64_t CharacterMicros()
{
    const int64_t baud = std::max<int32_t>(PortInfo.BaudRate, 1);
    const int bits = kStartAndDataBits + (PortInfo.StopBits == 2 ? 2 : 1);
    return (bits * 1000000 + baud - 1) / baud;
}

int64_t ExchangeMicros(const TCodec& codec)
{
    const TReplyEnd end = codec.ReplyEnd();
    const int replyBytes = end.Length > 0 ? end.Length : end.MaxLength / kUnknownReplyDivisor;
    const int64_t charUs = CharacterMicros();
    // Each frame is followed by 3.5 characters of silence: 7 half-characters for the two.
    return (codec.TxLength + replyBytes) * charUs + 7 * charUs + int64_t{PortInfo.WaitTimer} * 1000;
}

}  // namespace pellor
