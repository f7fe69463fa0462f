#include "engine/poll_engine.h"

#include "protocol/protocol_kind.h"

#include "engine/change_detection.h"
#include "engine/link_bookkeeping.h"
#include "equipment/equipment_list.h"
#include "log/event_log.h"
#include "log/event_triggers.h"
#include "platform/com_name.h"
#include "protocol/device_table.h"
#include "protocol/protocol_kind.h"
#include "protocol/request_plan.h"
#include "state/command_queue.h"
#include "state/engine_state.h"
#include "state/user_params.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <exception>
#include <vector>

namespace pellor {

namespace {

constexpr uint8_t kFlagSet = 0xFF;
constexpr uint8_t kLedTicks = 3;
// 3.5 characters of silence after a frame, in half characters.
constexpr int64_t kSilenceHalfChars = 7;
// The host's own delays on top of the line's: the serial adapter, the threads, the scheduler.
constexpr int64_t kLineLatencyAllowanceUs = 20000;
// While the line timer carries the requests on, the ticks sleep up to a second.
constexpr int kLinePacedQuietTicks = 10;

void LogProgramEvent(uint8_t trigger)
{
    if (EventLog != nullptr)
        EventLog->AddProgramEvent(trigger);
}

// Without a port no unit can be heard: none may go on looking live, and each logs its
// "communication established" again when it first answers on the reopened port. The port's
// own event stands for all of them, so none logs a loss of its own.
void MarkDevicesLost()
{
    constexpr uint8_t kLinkLost = 2;
    for (DeviceRecord& rec : DeviceTable)
        rec.LinkState = kLinkLost;
}

} // namespace

void TPollEngine::SetCodec(int slot, TCodec* codec)
{
    if (slot >= 0 && slot < kCodecSlots)
        Codecs[static_cast<std::size_t>(slot)] = codec;
}

TCodec* TPollEngine::CurrentCodec() const
{
    const int slot = ProtocolTraitsOf(PortInfo.Protocol).CodecSlot;
    return slot >= 0 && slot < kCodecSlots ? Codecs[static_cast<std::size_t>(slot)] : nullptr;
}

void TPollEngine::OpenCommPort()
{
    FReconnect.Disarm();
    FDeviceWatch.Clear();
    OpenFromSettings(false);
}

void TPollEngine::OpenFromSettings(bool reopening)
{
    HeardSinceOpen.Forget();
    if (Port.IsOpen()) {
        Port.Close();
        ForgetPortWork();
    }
    PortConfig config;
    config.BaudRate = PortInfo.BaudRate;
    config.ReadIntervalTimeout = PortInfo.ReadIntervalTimeout;
    if (PortInfo.StopBits != 2)
        PortInfo.StopBits = 1;
    config.TwoStopBits = PortInfo.StopBits == 2;
    const std::optional<TPortDevice> device = ChoosePortDevice(PortInfo.ComName, reopening ? &FDevice : nullptr);
    if (!device) {
        FDevice = {};
        return;
    }
    FDevice = *device;
    FDevice.Opened.clear();
    config.DevicePath = FDevice.Path;
    Port.Open(config);
    FDevice.Opened = ResolvedDevice(FDevice.Path);
}

void TPollEngine::CloseCommPort()
{
    HeardSinceOpen.Forget();
    FReconnect.Disarm();
    FDeviceWatch.Clear();
    if (Port.IsOpen())
        Port.Close();
    ForgetPortWork();
}

void TPollEngine::PortLost()
{
    // A report from a line the operator has closed meanwhile is stale: nothing to reopen.
    if (!Port.IsOpen())
        return;
    Port.Close();
    ForgetPortWork();
    FReconnect.Arm();
    WatchForDevice();
}

void TPollEngine::RetryOpen()
{
    if (Port.IsOpen())
        return;
    FReconnect.Arm();
    WatchForDevice();
}

void TPollEngine::WatchForDevice()
{
    // The device kept to, or else whatever the name would open now, and the name's link, whose
    // appearance changes what the name opens.
    std::vector<std::string> paths;
    if (const auto device = ChoosePortDevice(PortInfo.ComName, &FDevice)) {
        paths.push_back(device->Path);
        if (!device->ThroughLink)
            paths.push_back(ComLinkPath(PortInfo.ComName));
    }
    FDeviceWatch.Watch(paths);
}

void TPollEngine::DeviceWatchReady()
{
    if (FDeviceWatch.TakeEvents() && FReconnect.Armed() && !Port.IsOpen())
        TryReconnect(true);
}

void TPollEngine::TryReconnect(bool onDeviceEvent)
{
    // Same port, same settings in memory: the device may have come back under its old name.
    try {
        OpenFromSettings(true);
    } catch (const std::exception&) {
        // Expected while the line is away; the next attempt waits longer.
    }
    if (Port.IsOpen()) {
        FReconnect.Succeeded();
        FDeviceWatch.Clear();
        return;
    }
    // A sign that came too early (a node not yet given its group) keeps the planned wait.
    if (!onDeviceEvent)
        FReconnect.AttemptFailed();
    WatchForDevice();
}

void TPollEngine::ForgetPortWork()
{
    // A command kept for the reopened line, or a write built and waiting for its next
    // transmission, would act minutes later with nobody watching.
    DropPendingCommands(TCommandDrop::PortClosed);
    FRequestActive = 0;
    FWaitTicks = 0;
    FSendCount = 0;
    FTxLength = 0;
    FLineDue = -1;
    FAnswered = false;
}

bool TPollEngine::IsCommOpen() const
{
    return Port.IsOpen();
}

void TPollEngine::TransmitFrame(const uint8_t* bytes, uint16_t length)
{
    Port.Send(bytes, length);
    TxLedTicks = kLedTicks;
    if (FTraceVisible && TraceView != nullptr)
        TraceView->ShowTxFrame(bytes, length);
    CommDebug.TxCount += 1;
}

void TPollEngine::SendTypedFrame(const uint8_t* bytes, uint16_t length)
{
    if (length > TxBuffer.size())
        return;
    FRequestActive = 0;
    if (length > 0)
        std::memcpy(TxBuffer.data(), bytes, length);
    FTxLength = length;
    TransmitFrame(TxBuffer.data(), length);
}

void TPollEngine::Timer1Timer()
{
    DebugVars[kDebugPollTimerMs] = FTimerInterval;
    DebugVars[kDebugPollTicks] += 1;

    // Advanced on every tick: it also times how long a reopened port holds.
    if (FReconnect.Advance(FTimerInterval) && !IsCommOpen())
        TryReconnect(false);

    if (IsCommOpen()) {
        if (!FPortWasOpen) {
            FPortWasOpen = true;
            LogProgramEvent(kTriggerPortRecovered);
        }
        // Before the step that may take one: a command must go out soon after the operator
        // gave it or not at all (a search or manual mode holds the queue up).
        AgePendingCommands(FTimerInterval);
        PollStep();
    } else {
        // However the port went away, what was heard before and what was to be sent do not
        // outlive it.
        HeardSinceOpen.Forget();
        ForgetPortWork();
        if (FPortWasOpen) {
            FPortWasOpen = false;
            LogProgramEvent(kTriggerPortLost);
            ResetDeviceStats();
            MarkDevicesLost();
        }
    }

    if (FTraceVisible && TraceView != nullptr)
        TraceView->RefreshDiagnostics();

    DataLogTick(HeardSinceOpen);
    if (TraceView != nullptr)
        TraceView->ShowRecordCountdown(RecordCountdown);
}

int TPollEngine::QuietTicksAhead() const
{
    if (FTraceVisible || !Port.IsOpen() || !FPortWasOpen || FReconnect.Armed())
        return 0;
    int quiet = 0;
    if (LinePaced()) {
        // The ticks change nothing while the line timer carries the requests on.
        if (FLineDue < 0)
            return 0;
        quiet = kLinePacedQuietTicks;
    } else {
        if (FRequestActive == 0)
            return 0;
        quiet = FWaitTicks;
        // After the wait the request either goes out again or is given up; giving it up only
        // clears the flag for the tick after, which builds the next request.
        if (FSendCount + 1 >= FMaxSends)
            quiet += 1;
    }
    // The snapshot comes on the tick after the countdown has reached 0.
    if (RecInterval > 0)
        quiet = std::min(quiet, std::max<int>(RecordCountdown, 0));
    return quiet;
}

bool TPollEngine::LinePaced() const
{
    return PortInfo.FastPoll != 0;
}

int64_t TPollEngine::Now() const
{
    if (NowMicros)
        return NowMicros();
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

void TPollEngine::PollStep()
{
    FEngineState = 0;
    if (LinePaced()) {
        if (FRequestActive != 0) {
            FEngineState = kStateWaiting;
            // A request the ticks built (the pace was changed meanwhile) has no reply time.
            if (FLineDue < 0) {
                FLineDue = Now();
                LineTimer();
            }
            return;
        }
        // During the silence after a reply the line timer sends the next request.
        if (FLineDue < 0)
            SendNextOnLine();
        return;
    }
    FLineDue = -1;
    if (FReplyHinted) {
        Port.ExpectReply(0, -1);
        FReplyHinted = false;
    }
    if (FRequestActive != 0) {
        if (FWaitTicks > 0) {
            FWaitTicks -= 1;
            FEngineState = kStateWaiting;
            return;
        }
        FEngineState = kStateTransmitStep;
        if (FSendCount > 0 && !FAnswered)
            TransmissionUnanswered();
        FSendCount += 1;
        if (FSendCount < FMaxSends) {
            TransmitFrame(TxBuffer.data(), static_cast<uint16_t>(FTxLength));
            FWaitTicks = kWaitTicksAfterSend;
            CountRequest(DeviceAt(EquipmentList.PollAddress));
            FAnswered = false;
        } else {
            FRequestActive = 0;
        }
        return;
    }
    BuildNext();
}

bool TPollEngine::BuildNext()
{
    FEngineState = kStateIdle;
    FSendCount = 0;
    FWaitTicks = 0;
    FTxLength = 0;

    if (ManualMode != 0)
        return false;

    if (SearchMode != 0) {
        FEngineState = kStateSearchProbe;
        if (SearchHooks != nullptr)
            SearchAddress = SearchHooks->NextSearchAddress();
        else
            SearchMode = 0; // nobody drives the search: end it rather than probe one address forever
        if (SearchMode == 0) {
            FEngineState = kStateSearchEnded;
            return false;
        }
    } else {
        FEngineState = kStateNormalPoll;
    }

    TCodec* codec = CurrentCodec();
    if (codec == nullptr)
        return false;
    codec->BuildRequest();
    // A codec never builds past the buffer; the clamp keeps a faulty one from sending beyond it.
    FTxLength = std::clamp(codec->TxLength, 0, kTxBufferSize);
    // Address 0 is the Modbus broadcast address, which every unit obeys and none answers:
    // with no unit to ask (an empty list, a command for no unit) the engine waits instead.
    EquipmentList.PollAddress = codec->TargetAddress;
    if (codec->TargetAddress == 0)
        FTxLength = 0;

    if (FTxLength > 0) {
        FEngineState = kStateRequestBuilt;
        FRequestActive = kFlagSet;
        FMaxSends = PortInfo.MaxReSend;
        return true;
    }
    return false;
}

void TPollEngine::SendNextOnLine()
{
    FLineDue = -1;
    if (!BuildNext())
        return; // nothing to send now: the next tick asks again
    // As in the ticked pace, a MaxReSend below 2 builds requests but never sends one.
    if (FMaxSends < 2) {
        FRequestActive = 0;
        return;
    }
    TransmitRequest();
}

void TPollEngine::TransmitRequest()
{
    const TCodec* codec = CurrentCodec();
    const TReplyEnd end = codec != nullptr ? codec->ReplyEnd() : TReplyEnd{0, -1, kRxBufferSize};
    Port.ExpectReply(static_cast<uint32_t>(std::max(end.Length, 0)), end.Terminator);
    FReplyHinted = true;
    FEngineState = kStateTransmitStep;
    FSendCount += 1;
    TransmitFrame(TxBuffer.data(), static_cast<uint16_t>(FTxLength));
    CountRequest(DeviceAt(EquipmentList.PollAddress));
    FAnswered = false;
    // The request's and the reply's wire time, the silence after each and the unit's turnaround.
    const int64_t charUs = CharacterMicros();
    const int replyBytes = std::max(end.Length, end.MaxLength);
    FLineDue = Now() + (FTxLength + replyBytes) * charUs + kSilenceHalfChars * charUs +
               int64_t{PortInfo.WaitTimer} * 1000 + kLineLatencyAllowanceUs;
}

void TPollEngine::TransmissionUnanswered()
{
    CountUnanswered(DeviceAt(EquipmentList.PollAddress));
}

void TPollEngine::LineTimer()
{
    if (FLineDue < 0 || Now() < FLineDue)
        return;
    FLineDue = -1;
    if (!IsCommOpen() || !FPortWasOpen || !LinePaced())
        return;
    if (FRequestActive != 0) {
        // The reply's time is up, or what came was no valid reply.
        if (FSendCount > 0 && !FAnswered)
            TransmissionUnanswered();
        if (FSendCount + 1 < FMaxSends && !FAnswered) {
            TransmitRequest();
            return;
        }
        FRequestActive = 0;
    }
    SendNextOnLine();
}

int64_t TPollEngine::LineWaitMicros() const
{
    if (FLineDue < 0 || !LinePaced())
        return -1;
    return std::max<int64_t>(FLineDue - Now(), 0);
}

void TPollEngine::Comm1ReceiveData(const uint8_t* buffer, uint16_t length)
{
    CommDebug.RxCount += 1;
    RxLedTicks = kLedTicks;
    const int n = std::min<int>(length, kRxBufferSize);
    if (n > 0)
        std::memcpy(RxBuffer.data(), buffer, static_cast<std::size_t>(n));

    if (FTraceVisible && TraceView != nullptr)
        TraceView->ShowRxFrame(RxBuffer.data(), n);

    TCodec* codec = CurrentCodec();
    const bool ok = codec != nullptr && codec->DecodeReply(RxBuffer.data(), n);
    DeviceRecord& rec = DeviceAt(EquipmentList.PollAddress);
    if (ok) {
        CommDebug.AckOkCount += 1;
        CountReply(rec);
        if (OnReplyCounted)
            OnReplyCounted(rec);
        if (codec->MeasurementsDecoded)
            HeardSinceOpen.MeasurementsDecoded(EquipmentList.PollAddress);
        CheckModeChange(rec);
        CheckAlarmChanges(rec);
        if (SearchMode != 0 && SearchHooks != nullptr)
            SearchHooks->ReportFoundAddress(EquipmentList.PollAddress);
    } else {
        RejectedFrames() += 1;
    }
    CountReception(rec);

    if (FRequestActive != 0 && FSendCount > 0 && ok) {
        FAnswered = true;
        // The line pace goes on after the silence that ends a frame. A chunk that is no valid
        // reply (a late answer to the request before, a damaged frame) leaves the wait as it
        // is: the reply may still come, and ending early would make the next request meet it.
        if (LinePaced() && FLineDue >= 0) {
            FRequestActive = 0;
            FLineDue = Now() + kSilenceHalfChars * CharacterMicros() / 2;
        }
    }
}

} // namespace pellor
