#include "ui/frm_com.h"

#include "log/event_log.h"
#include "protocol/device_table.h"
#include "protocol/modbus_codec.h"
#include "protocol/ydt_codec.h"
#include "protocol/ziruvo_codec.h"
#include "state/engine_state.h"
#include "state/user_params.h"
#include "ui/qt_dispatcher.h"
#include "ui/trace_console.h"

#include <QDebug>
#include <QHideEvent>
#include <QShowEvent>
#include <QVBoxLayout>

namespace pellor {

namespace {

constexpr int kTickMs = 100;
constexpr uint8_t kTriggerProgramStarted = 0;
constexpr uint8_t kTriggerProgramClosed = 1;

void LogProgramEvent(uint8_t trigger)
{
    if (EventLog != nullptr)
        EventLog->AddProgramEvent(trigger);
}

} // namespace

TFrmCom::TFrmCom(ErrorHandler onStartOpenError, QWidget* parent)
    : QWidget(parent), FDispatcher(std::make_shared<TQtDispatcher>()), FComm1(FDispatcher), FPortLink(FComm1),
      FEngine(FPortLink)
{
    setObjectName(QStringLiteral("FrmCom"));
    setWindowTitle(QStringLiteral("Trace"));
    // An open console must not keep the program running after the main window closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    FConsole = new TTraceConsole(FEngine, FComm1, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FConsole);
    resize(820, 580);
    FEngine.TraceView = FConsole;
    ManualMode = 0;
    FEngine.TraceVisible = false;
    SearchMode = 0;

    FYdtCodec = std::make_unique<TYdtV31Protocol>(TxBuffer.data(), RxBuffer.data());
    FZiruvoCodec = std::make_unique<TZiruvoProtocol>(TxBuffer.data(), RxBuffer.data());
    FModbusCodec = std::make_unique<TMModbus>(TxBuffer.data(), RxBuffer.data());
    FEngine.SetCodec(0, FYdtCodec.get());
    FEngine.SetCodec(1, FZiruvoCodec.get());
    FEngine.SetCodec(2, FModbusCodec.get());

    FComm1.OnReceiveData = [this](const uint8_t* buffer, uint16_t length) {
        Comm1ReceiveData(buffer, length);
    };
    // The line went away (adapter unplugged, bridge gone): see it now, not when the units time out.
    FComm1.OnRequestHangup = [this] { FEngine.PortLost(); };

    // A log that refuses the entry (a link planted in its place, a full disk) is reported and
    // the program still starts: watching the units matters more than the log.
    try {
        LogProgramEvent(kTriggerProgramStarted);
    } catch (const std::exception& e) {
        ReportHandlerError(e);
    }

    FEngine.TimerInterval = kTickMs;
    FTimer1.setInterval(kTickMs);
    connect(&FTimer1, &QTimer::timeout, this, &TFrmCom::Timer1Timer);
    FTimer1.start();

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

TFrmCom::~TFrmCom()
{
    try {
        LogProgramEvent(kTriggerProgramClosed);
    } catch (const std::exception& e) {
        qWarning("Program close not logged: %s", e.what());
    }
    FTimer1.stop();
    try {
        CloseCommPort();
    } catch (...) {
        // Shutting down: nothing useful can be done about a port that will not close.
    }
    FComm1.OnReceiveData = nullptr;
    FEngine.TraceView = nullptr;
    FComm1.OnRequestHangup = nullptr;
}

int32_t TFrmCom::ReadDiagValue(uint16_t code) const
{
    return FConsole->ReadDiagValue(code);
}

void TFrmCom::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        FConsole->FormShow();
}

// Closing and hiding (the About dialog hides the console) both end the trace and give polling
// back to the engine: a hidden console must not leave the bus in manual mode. Minimising is
// spontaneous and changes nothing.
void TFrmCom::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous())
        FConsole->FormClose();
}

void TFrmCom::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FConsole->FormActivate();
}

void TFrmCom::OpenCommPort()
{
    FEngine.OpenCommPort();
}

void TFrmCom::CloseCommPort()
{
    FEngine.CloseCommPort();
}

bool TFrmCom::IsCommOpen() const
{
    return FEngine.IsCommOpen();
}

void TFrmCom::btnComClick()
{
    if (IsCommOpen()) {
        CloseCommPort();
        return;
    }
    LoadUserParams();
    OpenCommPort();
}

void TFrmCom::Timer1Timer()
{
    try {
        FEngine.Timer1Timer();
    } catch (const std::exception& e) {
        ReportHandlerError(e);
        return;
    }
    if (FHandlerFailing) {
        FHandlerFailing = false;
        if (OnHandlerRecovered)
            OnHandlerRecovered();
    }
}

void TFrmCom::Comm1ReceiveData(const uint8_t* buffer, uint16_t length)
{
    try {
        FEngine.Comm1ReceiveData(buffer, length);
    } catch (const std::exception& e) {
        ReportHandlerError(e);
    }
}

void TFrmCom::ReportHandlerError(const std::exception& e)
{
    FHandlerFailing = true;
    if (OnHandlerError)
        OnHandlerError(e);
    else
        qWarning("Poll engine: %s", e.what());
}

} // namespace pellor
