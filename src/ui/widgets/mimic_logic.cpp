/*
 * Turns a device record into what the mimic shows: the picture, the status text code, the battery
 * pipe's motion and the mask of failed blocks. ShowModeAnimation writes picture and text from the
 * mode as given. ApplyMimicMode rewrites them only when the mode byte differs from lastMimicMode,
 * and stores the new byte there. BatteryPipeFlow reads that stored byte, so it gives the intended
 * result only after ApplyMimicMode has run in the same refresh. All functions are plain and keep
 * no state of their own.
 */
#include "ui/widgets/mimic_logic.h"

#include "protocol/operating_mode.h"
#include "protocol/protocol_kind.h"

#include <algorithm>
#include <cmath>

namespace pellor {

MimicPicture PictureForMode(int32_t mode, uint16_t recState1)
{
    switch (mode) {
    case kModeNotRead:
        return MimicPicture::None;
    case kModeBypass:
        // Both bit fields of recState1 must hold the given values for Economy; any other
        // combination draws this mode as Bypass.
        if ((recState1 & 0x600) == 0x200 && (recState1 & 0x1800) == 0x1000)
            return MimicPicture::Economy;
        return MimicPicture::Bypass;
    case kModeOnline:
        return MimicPicture::Online;
    case kModeBattery:
        return MimicPicture::Battery;
    case kModeBatteryTest:
        return MimicPicture::BatteryTest;
    case kModeEco:
        return MimicPicture::Economy;
    case kModeFault:
        return MimicPicture::Fault;
    default:
        return MimicPicture::Standby;
    }
}

void ShowModeAnimation(MimicView& view, int32_t mode, uint16_t recState1)
{
    view.Picture = PictureForMode(mode, recState1);
    view.HasText = true;
    // A mode that was never read shows the communication-lost text, although its picture is None.
    view.TextCode = mode == kModeNotRead ? kCommLostText : mode;
    view.TrimText = false;
}

void ApplyMimicMode(MimicView& view, uint8_t& lastMimicMode, const DeviceRecord& rec)
{
    // The mode byte wraps like the unsigned field it is kept in: -1 becomes 255.
    const uint8_t m = rec.LinkState != kLinkOk ? kCommLostText : static_cast<uint8_t>(rec.Mode & 0xFF);
    // An unchanged byte leaves the view exactly as it was, TrimText included.
    if (m == lastMimicMode)
        return;
    lastMimicMode = m;
    // m is unsigned, so a mode of -1 arrives here as 255 and gives Standby rather than None.
    view.Picture = PictureForMode(m, rec.Status.RecState1);
    view.HasText = true;
    view.TextCode = m;
    view.TrimText = true;
}

namespace {

// Interval of the pipe's marker step: shorter as the current grows, down to a floor. trunc of a
// current beyond any int is avoided by taking the minimum in floating point first.
int FlowInterval(double current, double maxAmps, int msPerAmp)
{
    // Example: 7.8 A with a 120 A cap and 4 ms per amp truncates to 7 and gives 500 - 28 = 472 ms.
    // At the cap the interval is 20 ms, the shortest it can be.
    const double amps = std::trunc(std::min(maxAmps, current));
    return 500 - msPerAmp * static_cast<int>(amps);
}

}  // namespace

PipeFlow BatteryPipeFlow(const DeviceRecord& rec, uint8_t protocol, uint8_t lastMimicMode)
{
    PipeFlow flow;
    const bool protocolHasPipe = ProtocolTraitsOf(protocol).HasBatteryPipe;
    // The pipe stays hidden, with every other field at its default, unless the link is good, the
    // masked field of RecState1 has the required value and the protocol has a pipe.
    if (rec.LinkState != kLinkOk || (rec.Status.RecState1 & 0x1800) != 0x1000 || !protocolHasPipe)
        return flow;

    flow.Visible = true;
    // With any of these alarm bits set, or in EPO, fault or standby mode, the pipe is drawn but
    // does not move.
    if ((rec.Status.RecAlarm1 & 0x900) != 0 || lastMimicMode == kModeEpo || lastMimicMode == kModeFault ||
        lastMimicMode == kModeStandby)
        return flow;

    if (((rec.Status.RecState1 & 0xFF) & 0x3C) != 0) {
        flow.Reversed = true;
        // This branch takes its speed from BattChargeCurr, capped at 20 A at 22 ms per amp. For
        // example, 10 A gives 500 - 220 = 280 ms, and 20 A or more gives 60 ms.
        if (rec.Meas.BattChargeCurr > 0) {
            flow.On = true;
            flow.IntervalMs = FlowInterval(rec.Meas.BattChargeCurr, 20, 22);
        }
    } else if (rec.Meas.BattCurr > 0) {
        flow.On = true;
        flow.IntervalMs = FlowInterval(rec.Meas.BattCurr, 120, 4);
    }
    return flow;
}

unsigned FailedBlocks(const StatusBlock& s)
{
    unsigned blocks = kNoFailedBlock;
    // A block counts as failed when any of its four fault words is nonzero. For example, rectifier
    // and static-switch faults together give 1 | 4 = 5.
    if (s.RecFaultA1 | s.RecFaultA2 | s.RecFaultB1 | s.RecFaultB2)
        blocks |= kRectifierFailed;
    if (s.INVFaultA1 | s.INVFaultA2 | s.INVFaultB1 | s.INVFaultB2)
        blocks |= kInverterFailed;
    if (s.ECUFaultA1 | s.ECUFaultA2 | s.ECUFaultB1 | s.ECUFaultB2)
        blocks |= kStaticSwitchFailed;
    return blocks;
}

}  // namespace pellor
