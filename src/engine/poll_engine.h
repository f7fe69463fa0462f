#pragma once
// The poll engine: it has the codec the Protocol setting selects build each request (the request
// plan chooses which) and hands every received chunk to that codec, then to the link bookkeeping
// and the change detection. Its pace is the Fast Poll setting's: at 0 each request waits out,
// (re)transmits or is built on the 100 ms ticks; at 1 the line sets the pace (line timer below).
// Single-threaded: the ticks, the line timer and the chunks arrive on the main thread.
#include "engine/port_device.h"
#include "engine/port_link.h"
#include "engine/port_reconnect.h"
#include "engine/search_hooks.h"
#include "engine/snapshot_gate.h"
#include "engine/trace_view.h"
#include "platform/device_watch.h"
#include "protocol/codec.h"
#include "protocol/device_record.h"

#include <array>
#include <cstdint>
#include <functional>

namespace pellor {

// Codec slots by protocol: 0 YD/T 1363, 1 Ziruvo, 2 Modbus RTU (Protocol 2 and 3).
constexpr int kCodecSlots = 3;
constexpr int kDiagCounterCount = 101;
constexpr int kDebugVarCount = 20;
// The slots of DiagCounters and DebugVars that somebody writes; the others stay 0.
constexpr int kDiagRejectedFrames = 0;    // chunks no codec accepted
constexpr int kDebugMainTimerMs = 0;      // the main window's timer interval
constexpr int kDebugPollTimerMs = 1;      // the poll timer's interval
constexpr int kDebugMainTicks = 10;       // main-window timer ticks
constexpr int kDebugPollTicks = 11;       // poll timer ticks
constexpr int kDebugFullRefreshes = 16;   // full refreshes of the main window
constexpr uint8_t kWaitTicksAfterSend = 10;

// What the last tick did, for the trace console.
enum EngineStateCode : uint8_t {
    kStateWaiting = 1,
    kStateTransmitStep = 2,
    kStateIdle = 3,
    kStateNormalPoll = 4,
    kStateRequestBuilt = 5,
    kStateSearchProbe = 11,
    kStateSearchEnded = 12,
};

class TPollEngine
{
public:
    explicit TPollEngine(TPortLink& port) : Port(port) {}

    // The codec objects stay owned by the caller; a null slot means no codec for that protocol.
    void SetCodec(int slot, TCodec* codec);
    // The codec the Protocol setting selects right now, or null.
    TCodec* CurrentCodec() const;

    // Configures the port from the settings and opens it. A ComName whose characters 4 and 5 are
    // not a number from 1 to 256 leaves the port closed without a word; open failures throw.
    // Opening and closing are the operator's: either ends any automatic reconnecting.
    void OpenCommPort();
    void CloseCommPort();
    bool IsCommOpen() const;
    // The line went away under the port (hang-up, read or write error): close it as the port
    // button would, and reopen it on its own with a growing wait until it opens again.
    void PortLost();
    // The port could not be opened and nobody is there to press the port button (the monitor
    // without a window): try again on its own, as after a loss, until it opens.
    void RetryOpen();
    // True while the port is closed after a loss and is being reopened automatically.
    bool Reconnecting() const { return FReconnect.Armed(); }
    // Whole seconds until the next reopening attempt; 0 when not reconnecting.
    int32_t SecondsToReconnect() const { return FReconnect.SecondsToNextAttempt(); }
    // The device the port has open, or keeps to while it is reopened; meaningless while the
    // port is closed and nothing is being reopened.
    const TPortDevice& PortDevice() const { return FDevice; }
    // Readable when the device or link a reopening waits for may be back; -1 without inotify.
    // While nothing is being reopened nothing is watched, and nothing makes it readable.
    int DeviceWatchFd() const { return FDeviceWatch.Fd(); }
    // DeviceWatchFd is readable: a device or link back in place is tried at once, ahead of the
    // growing wait, which stays for devices that come back without a sign.
    void DeviceWatchReady();
    // Sends a frame as it is (engine requests and the trace console's manual send alike).
    void TransmitFrame(const uint8_t* bytes, uint16_t length);

    // The 100 ms tick.
    void Timer1Timer();
    // How many of the next ticks would only count down: a request waiting out its reply time
    // (and then given up) with the port open, nothing to reopen, no snapshot due and nobody
    // watching the ticks. The tick's timer may sleep through them and run them when it wakes.
    int QuietTicksAhead() const;
    // The request step of the tick; runs only while the port is open.
    void PollStep();
    // One received chunk.
    void Comm1ReceiveData(const uint8_t* buffer, uint16_t length);

    // The line pace (FastPoll 1): a request goes out as soon as the reply to the one before is
    // complete and the line has been silent for 3.5 characters, or once that reply's time is up
    // (its wire time at the baud rate, plus WaitTimer ms for the unit to turn round). The owner
    // calls LineTimer when LineWaitMicros says, and asks again after every call into the engine.
    void LineTimer();
    // Microseconds from now until LineTimer is due; -1 when the line pace waits for nothing.
    int64_t LineWaitMicros() const;
    // Monotonic microseconds; tests set their own clock.
    std::function<int64_t()> NowMicros;

    // The trace console's manual send: the typed frame goes into TxBuffer and out as it is, and
    // replaces the request under way, which would otherwise send the buffer again in its unit's
    // name and count it there. A frame longer than TxBuffer is not sent.
    void SendTypedFrame(const uint8_t* bytes, uint16_t length);

    // The trace console shows every frame and refreshes its diagnostics on every tick while it is
    // showing; it says so here when it shows and when it goes.
    void SetTraceVisible(bool visible) { FTraceVisible = visible; }
    bool TraceVisible() const { return FTraceVisible; }
    // The interval the tick's timer runs at, in ms; the engine ages commands and counts down the
    // reopening by it.
    void SetTimerInterval(int32_t ms) { FTimerInterval = ms; }
    int32_t TimerInterval() const { return FTimerInterval; }

    // The request under way, for the trace console and the diagnostic codes.
    uint8_t RequestActive() const { return FRequestActive; }
    uint8_t WaitTicks() const { return FWaitTicks; }
    uint8_t MaxSends() const { return FMaxSends; }
    uint8_t SendCount() const { return FSendCount; }
    int32_t TxLength() const { return FTxLength; }
    // What the last tick did (EngineStateCode), 0 before any.
    uint8_t EngineState() const { return FEngineState; }
    bool PortWasOpen() const { return FPortWasOpen; }

    // Only kDiagRejectedFrames counts; the rest are spare.
    std::array<int32_t, kDiagCounterCount> DiagCounters{};
    int32_t& RejectedFrames() { return DiagCounters[kDiagRejectedFrames]; }
    // The engine sets kDebugPollTimerMs and kDebugPollTicks, the main window the kDebugMain* slots.
    std::array<int32_t, kDebugVarCount> DebugVars{};

    // Units whose measurements were read since the port opened; only they get data-log snapshots.
    TSnapshotGate HeardSinceOpen;

    // Called with the unit's record each time a reply was counted; set by whoever feeds the
    // reply times to others (the network servers), so they need no timer of their own.
    std::function<void(const DeviceRecord&)> OnReplyCounted;

    TSearchHooks* SearchHooks = nullptr; // the search window while it exists
    TTraceView* TraceView = nullptr;     // the trace console while it exists

private:
    bool LinePaced() const;
    int64_t Now() const;
    // Builds the next request (the specified pace's steps 3 to 8); true when one is under way.
    bool BuildNext();
    // The line pace: builds and sends the next request, or leaves the line to the ticks.
    void SendNextOnLine();
    void TransmitRequest();
    // The current transmission got no valid reply in its time.
    void TransmissionUnanswered();
    void OpenFromSettings(bool reopening);
    void TryReconnect(bool onDeviceEvent);
    void WatchForDevice();
    // The port closed: drops the pending commands and the request under way.
    void ForgetPortWork();

    TPortLink& Port;
    TPortReconnect FReconnect;
    TPortDevice FDevice;
    TDeviceWatch FDeviceWatch;
    std::array<TCodec*, kCodecSlots> Codecs{};
    uint8_t FRequestActive = 0; // flag: a request is in TxBuffer and under way
    uint8_t FWaitTicks = 0;
    uint8_t FMaxSends = 0;  // MaxReSend taken when the request was built
    uint8_t FSendCount = 0; // transmission steps of the current request ("Resend")
    int32_t FTxLength = 0;
    uint8_t FEngineState = 0;
    bool FPortWasOpen = false;    // port state seen by the previous tick
    bool FTraceVisible = false;   // the trace console is showing
    int32_t FTimerInterval = 100; // ms, as the tick's timer runs
    bool FAnswered = false;      // the latest transmission got a valid reply
    bool FReplyHinted = false;   // the port was told how the reply ends
    int64_t FLineDue = -1;       // when LineTimer is due (NowMicros); -1 none
};

} // namespace pellor
