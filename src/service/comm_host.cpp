#include "service/comm_host.h"

#include "log/event_log.h"
#include "log/event_triggers.h"
#include "protocol/device_table.h"
#include "protocol/modbus_codec.h"
#include "protocol/protocol_kind.h"
#include "protocol/ydt_codec.h"
#include "protocol/ziruvo_codec.h"
#include "service/qt_dispatcher.h"
#include "state/engine_state.h"
#include "state/user_params.h"

#include <QtGlobal>

#include <algorithm>
#include <cstring>

namespace pellor {

namespace {

constexpr int kTickMs = 100;

void LogProgramEvent(uint8_t trigger)
{
    if (EventLog != nullptr)
        EventLog->AddProgramEvent(trigger);
}

} // namespace

TCommHost::TCommHost(ErrorHandler onStartOpenError, QObject* parent)
    : QObject(parent), FDispatcher(std::make_shared<TQtDispatcher>()), FComm1(FDispatcher), FPortLink(FComm1),
      FEngine(FPortLink), FTicker(std::chrono::milliseconds(kTickMs))
{
    ManualMode = 0;
    FEngine.SetTraceVisible(false);
    SearchMode = 0;

    FYdtCodec = std::make_unique<TYdtV31Protocol>(TxBuffer.data(), RxBuffer.data());
    FZiruvoCodec = std::make_unique<TZiruvoProtocol>(TxBuffer.data(), RxBuffer.data());
    FModbusCodec = std::make_unique<TMModbus>(TxBuffer.data(), RxBuffer.data());
    FEngine.SetCodec(ProtocolTraits(TProtocolKind::Ydt1363).CodecSlot, FYdtCodec.get());
    FEngine.SetCodec(ProtocolTraits(TProtocolKind::Ziruvo).CodecSlot, FZiruvoCodec.get());
    FEngine.SetCodec(ProtocolTraits(TProtocolKind::ModbusRtu).CodecSlot, FModbusCodec.get());

    FComm1.OnReceiveData = [this](const uint8_t* buffer, uint16_t length) {
        Comm1ReceiveData(buffer, length);
    };
    // The line went away (adapter unplugged, bridge gone): see it now, not when the units time out.
    FComm1.OnRequestHangup = [this] {
        FTicker.CatchUp();
        FEngine.PortLost();
    };

    // A log that refuses the entry (a link planted in its place, a full disk) is reported and
    // the program still starts: watching the units matters more than the log.
    try {
        LogProgramEvent(kTriggerProgramStarted);
    } catch (const std::exception& e) {
        ReportHandlerError(e);
    }

    if (FEngine.DeviceWatchFd() >= 0) {
        FDeviceWatch = new QSocketNotifier(FEngine.DeviceWatchFd(), QSocketNotifier::Read, this);
        connect(FDeviceWatch, &QSocketNotifier::activated, this, [this] { DeviceWatchReady(); });
    }

    FLineTimer.setSingleShot(true);
    FLineTimer.setTimerType(Qt::PreciseTimer);
    connect(&FLineTimer, &QTimer::timeout, this, [this] { LineTimer(); });

    FEngine.SetTimerInterval(kTickMs);
    FTicker.OnTick = [this] { Timer1Timer(); };
    FTicker.QuietTicksAhead = [this] { return FEngine.QuietTicksAhead(); };
    FTicker.Start();

    try {
        OpenCommPort();
    } catch (const std::exception& e) {
        if (onStartOpenError)
            onStartOpenError(e);
        else
            qWarning("Serial port not opened: %s", e.what());
    }
    ResetDeviceStats();
}

TCommHost::~TCommHost()
{
    try {
        LogProgramEvent(kTriggerProgramClosed);
    } catch (const std::exception& e) {
        qWarning("Program close not logged: %s", e.what());
    }
    FTicker.Stop();
    FLineTimer.stop();
    try {
        CloseCommPort();
    } catch (...) {
        // Shutting down: nothing useful can be done about a port that will not close.
    }
    // Before the engine closes the descriptor it watches.
    delete FDeviceWatch;
    FDeviceWatch = nullptr;
    FComm1.OnReceiveData = nullptr;
    FEngine.TraceView = nullptr;
    FComm1.OnRequestHangup = nullptr;
}

void TCommHost::OpenCommPort()
{
    // The waiting ticks slept through came before the operator's change.
    FTicker.CatchUp();
    FEngine.OpenCommPort();
    ArmLineTimer();
}

void TCommHost::CloseCommPort()
{
    FTicker.CatchUp();
    FEngine.CloseCommPort();
    ArmLineTimer();
}

bool TCommHost::IsCommOpen() const
{
    return FEngine.IsCommOpen();
}

void TCommHost::btnComClick()
{
    if (IsCommOpen()) {
        CloseCommPort();
        return;
    }
    LoadUserParams();
    OpenCommPort();
}

void TCommHost::Timer1Timer()
{
    try {
        FEngine.Timer1Timer();
    } catch (const std::exception& e) {
        ReportHandlerError(e);
        ArmLineTimer();
        return;
    }
    ArmLineTimer();
    if (FHandlerFailing) {
        FHandlerFailing = false;
        if (OnHandlerRecovered)
            OnHandlerRecovered();
    }
}

void TCommHost::Comm1ReceiveData(const uint8_t* buffer, uint16_t length)
{
    try {
        FEngine.Comm1ReceiveData(buffer, length);
    } catch (const std::exception& e) {
        ReportHandlerError(e);
    }
    ArmLineTimer();
}

void TCommHost::LineTimer()
{
    try {
        FEngine.LineTimer();
    } catch (const std::exception& e) {
        ReportHandlerError(e);
    }
    ArmLineTimer();
}

void TCommHost::ArmLineTimer()
{
    const int64_t waitUs = FEngine.LineWaitMicros();
    if (waitUs < 0) {
        FLineTimer.stop();
        return;
    }
    // Rounded up: a timer a little late only lengthens the silence, one early would find
    // the engine not yet due.
    FLineTimer.start(static_cast<int>((waitUs + 999) / 1000));
}

void TCommHost::DeviceWatchReady()
{
    // The ticks slept through came before the device's return.
    FTicker.CatchUp();
    try {
        FEngine.DeviceWatchReady();
    } catch (const std::exception& e) {
        ReportHandlerError(e);
    }
    ArmLineTimer();
}

void TCommHost::ReportHandlerError(const std::exception& e)
{
    FHandlerFailing = true;
    if (OnHandlerError)
        OnHandlerError(e);
    else
        qWarning("Poll engine: %s", e.what());
}

void TCommHost::ShowTrace(bool shown)
{
    FEngine.SetTraceVisible(shown);
}

void TCommHost::SendTypedFrame(const uint8_t* bytes, uint16_t length)
{
    FEngine.SendTypedFrame(bytes, length);
}

void TCommHost::ZeroDiagnostics()
{
    FEngine.DebugVars.fill(0);
    FEngine.DiagCounters.fill(0);
}

void TCommHost::SetManualMode(bool manual)
{
    // A set flag is all ones, as the engine writes its own flags.
    ManualMode = manual ? 0xFF : 0;
}

void TCommHost::ShowDebugReadouts(bool shown)
{
    CommDebug.DebugShow = shown;
}

void TCommHost::ZeroTraceCounters()
{
    CommDebug.TxCount = 0;
    CommDebug.RxCount = 0;
    CommDebug.AckOkCount = 0;
    CommDebug.ErrorCount.fill(0);
}

} // namespace pellor
